// Builds the sample reports over the example database and saves them in the text report
// form: a grouped list with totals and page numbers, a master-detail invoice with
// sub-detail bands, a multi-column list, loop and strings bands, and a list whose script
// colours large orders, hides a band and keeps a running total.
//
// make_examples DATABASE OUTPUT_DIR
#include "core/font.h"
#include "core/strings.h"
#include "data/data_source.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "document/vel_memo.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Places bands and controls on one document's report; positions in tenths of a millimetre.
class ReportBuilder {
public:
    // The report belongs to m_document; the builder keeps a pointer to it for every band and
    // control it adds. Every example prints on A4.
    explicit ReportBuilder(const QString& title)
    {
        m_report = m_document.report();
        m_report->setReportTitle(title);
        m_report->page()->setPaperSize(TRpPaperSize::A4);
    }

    TfrmVelDesign& document() { return m_document; }
    TReport* report() { return m_report; }

    // Created on the document. Its name is the one that report expressions and the script use for
    // its fields, as in Orders.CITY.
    TQuery* query(const QString& name, const QString& database, const QString& sql)
    {
        auto* query = new TQuery(&m_document);
        query->setNameUnchecked(name);
        query->setDatabaseName(database);
        query->sql()->setText(sql);
        return query;
    }

    // The invoice hands this source to the Items query, whose SQL selects by the :ID parameter,
    // the name of a column that Orders selects.
    TDataSource* source(const QString& name, TDataSet* dataSet)
    {
        auto* source = new TDataSource(&m_document);
        source->setNameUnchecked(name);
        source->setDataSet(dataSet);
        return source;
    }

    // Band chooses the class made, for groups, sub-details, loop, strings and child bands. Height
    // is in tenths of a millimetre, like every position here.
    template <class Band = TRpBand>
    Band* band(const QString& name, TRpBandType type, double height)
    {
        return rpNewBand<Band>(&m_document, m_report, name, type, height);
    }

    // Each control gets a default name made from its class name, which scriptedOrders replaces
    // where the script needs a fixed one. The default height, 45, is 4.5 mm.
    template <class Control>
    Control* control(TControl* parent, double left, double top, double width, double height = 45)
    {
        auto* control = new Control(&m_document);
        control->setNameUnchecked(names::defaultName(&m_document, control->className()));
        control->setParentControl(parent);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::TopValue, top);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, height);
        return control;
    }

    // When bold is set, the bold style is added to the label's own font.
    TRpLabel* label(TControl* parent, const QString& caption, double left, double top, double width, bool bold = false)
    {
        auto* label = control<TRpLabel>(parent, left, top, width);
        label->setCaption(caption);
        if (bold)
            boldFont(label);
        return label;
    }

    // Prints the value of a formula such as SUM(Orders.AMOUNT); left alignment and no mask unless
    // given.
    TRpExpr* expression(TControl* parent, const QString& text, double left, double top, double width,
                        TAlignment alignment = TAlignment::taLeftJustify, const QString& mask = {})
    {
        auto* expr = control<TRpExpr>(parent, left, top, width);
        expr->setExpression(text);
        expr->setAlignment(alignment);
        expr->setMask(mask);
        return expr;
    }

    // Prints one column of dataSet's current row, named as in the query's SELECT list.
    TRpDBText* field(TControl* parent, TDataSet* dataSet, const QString& name, double left, double top, double width,
                     TAlignment alignment = TAlignment::taLeftJustify, const QString& mask = {})
    {
        auto* text = control<TRpDBText>(parent, left, top, width);
        text->setDataSet(dataSet);
        text->setDataField(name);
        text->setAlignment(alignment);
        text->setMask(mask);
        return text;
    }

    // Shared by every example: a page header with the report title above a bottom rule, and a
    // footer with a top rule. The footer holds the date at its left and "Page " with the page
    // number, right-aligned in the 40 mm ending at 190 mm.
    void pageHeaderAndFooter()
    {
        TRpBand* header = band(QStringLiteral("PageHeader"), TRpBandType::rbPageHeader, 80);
        expression(header, QStringLiteral("REPORTTITLE"), 0, 10, 1200);
        header->frame()->setDrawBottom(true);
        TRpBand* footer = band(QStringLiteral("PageFooter"), TRpBandType::rbPageFooter, 70);
        footer->frame()->setDrawTop(true);
        auto* page = control<TRpSysData>(footer, 1500, 15, 400);
        page->setData(TRpSysDataType::rpsPageNumber);
        page->setText(QStringLiteral("Page "));
        page->setAlignment(TAlignment::taRightJustify);
        auto* date = control<TRpSysData>(footer, 0, 15, 600);
        date->setData(TRpSysDataType::rpsDate);
    }

    // Adds FirstPageHeader and LastPageFooter to the options the report already has, then answers
    // whether the file was saved.
    bool save(const QString& fileName)
    {
        m_report->setOptions(m_report->options() | TReportOption::FirstPageHeader | TReportOption::LastPageFooter);
        return m_document.saveToFile(fileName);
    }

private:
    // Keeps the font's other styles and adds bold.
    static void boldFont(TRpCustomLabel* label)
    {
        label->font()->setStyle(label->font()->style() | TFontStyle::fsBold);
    }

    // Declared before m_report, which the constructor takes from it.
    TfrmVelDesign m_document;
    TReport* m_report;
};

// Orders are sorted by city and then by ID, so each city's rows come together. The group band on
// Orders.CITY opens once per city, reprints its header on a new page and closes with the footer
// linked by setFooterBand.
bool groupedList(const QString& database, const QString& fileName)
{
    ReportBuilder b(QStringLiteral("Orders by city"));
    TQuery* orders = b.query(QStringLiteral("Orders"), database,
                             QStringLiteral("SELECT O.ID, O.ORDER_DATE, O.CITY, C.NAME, O.AMOUNT FROM ORDERS O "
                                            "JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID ORDER BY O.CITY, O.ID"));
    b.report()->setDataSet(orders);
    b.pageHeaderAndFooter();
    TRpBand* title = b.band(QStringLiteral("Title"), TRpBandType::rbTitle, 120);
    b.label(title, QStringLiteral("Orders by city"), 0, 20, 1200, true);

    auto* city = b.band<TRpGroup>(QStringLiteral("CityGroup"), TRpBandType::rbGroupHeader, 70);
    city->setExpression(QStringLiteral("Orders.CITY"));
    city->setReprintOnNewPage(true);
    b.field(city, orders, QStringLiteral("CITY"), 0, 15, 800);
    TRpBand* cityFooter = b.band(QStringLiteral("CityFooter"), TRpBandType::rbGroupFooter, 70);
    city->setFooterBand(cityFooter);
    cityFooter->frame()->setDrawTop(true);
    b.expression(cityFooter, QStringLiteral("'Total '+Orders.CITY"), 0, 10, 800);
    // The city total resets after it prints, so each footer sums only its own city; the summary's
    // SUM has no reset and adds every order.
    auto* cityTotal = b.expression(cityFooter, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 10, 500,
                                   TAlignment::taRightJustify, QStringLiteral("#,##0.00"));
    cityTotal->setResetAfterPrint(true);

    TRpBand* detail = b.band(QStringLiteral("Detail"), TRpBandType::rbDetail, 55);
    b.field(detail, orders, QStringLiteral("ID"), 0, 5, 150, TAlignment::taRightJustify);
    b.field(detail, orders, QStringLiteral("ORDER_DATE"), 250, 5, 300);
    b.field(detail, orders, QStringLiteral("NAME"), 600, 5, 700);
    b.field(detail, orders, QStringLiteral("AMOUNT"), 1400, 5, 500, TAlignment::taRightJustify, QStringLiteral("#,##0.00"));

    TRpBand* summary = b.band(QStringLiteral("Summary"), TRpBandType::rbSummary, 120);
    summary->frame()->setDrawTop(true);
    // STR turns COUNT into text before it is joined to the caption.
    b.expression(summary, QStringLiteral("'Orders: '+STR(COUNT)"), 0, 20, 800);
    b.expression(summary, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 20, 500, TAlignment::taRightJustify,
                 QStringLiteral("#,##0.00"));
    return b.save(fileName);
}

// Each invoice head starts a new page. The item lines are a sub-detail band over Items with a
// header of bold titles. Its footer shows the order's AMOUNT column as the invoice total rather
// than a sum of the lines.
bool invoice(const QString& database, const QString& fileName)
{
    ReportBuilder b(QStringLiteral("Invoices"));
    // Only orders with IDs up to 12.
    TQuery* orders = b.query(QStringLiteral("Orders"), database,
                             QStringLiteral("SELECT O.ID, O.ORDER_DATE, C.NAME, C.CITY, C.COUNTRY, O.AMOUNT FROM ORDERS O "
                                            "JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID WHERE O.ID <= 12 ORDER BY O.ID"));
    TDataSource* ordersSource = b.source(QStringLiteral("OrdersSource"), orders);
    TQuery* items = b.query(QStringLiteral("Items"), database,
                            QStringLiteral("SELECT LINE, PRODUCT, QUANTITY, PRICE, QUANTITY * PRICE AS TOTAL "
                                           "FROM ORDER_ITEMS WHERE ORDER_ID = :ID ORDER BY LINE"));
    items->setDataSource(ordersSource);
    b.report()->setDataSet(orders);
    b.pageHeaderAndFooter();

    TRpBand* detail = b.band(QStringLiteral("InvoiceHead"), TRpBandType::rbDetail, 260);
    detail->setForceNewPage(true);
    b.expression(detail, QStringLiteral("'Invoice '+STR(Orders.ID)"), 0, 20, 900);
    b.field(detail, orders, QStringLiteral("ORDER_DATE"), 1400, 20, 500, TAlignment::taRightJustify);
    b.field(detail, orders, QStringLiteral("NAME"), 0, 90, 900);
    b.expression(detail, QStringLiteral("Orders.CITY+', '+Orders.COUNTRY"), 0, 145, 900);

    auto* lines = b.band<TRpSubDetail>(QStringLiteral("Lines"), TRpBandType::rbSubDetail, 55);
    lines->setDataSet(items);
    lines->bands()->setHasHeader(true);
    lines->bands()->setHasFooter(true);
    // Taken after setHasHeader and setHasFooter have switched the bands on; their heights are then
    // set directly.
    TRpBand* linesHeader = lines->headerBand();
    linesHeader->size()->setNativeValue(TRpBandSize::HeightValue, 60);
    linesHeader->frame()->setDrawBottom(true);
    b.label(linesHeader, QStringLiteral("Line"), 0, 10, 150, true);
    b.label(linesHeader, QStringLiteral("Product"), 200, 10, 800, true);
    b.label(linesHeader, QStringLiteral("Quantity"), 1000, 10, 250, true);
    b.label(linesHeader, QStringLiteral("Price"), 1300, 10, 250, true);
    b.label(linesHeader, QStringLiteral("Total"), 1600, 10, 300, true);
    b.field(lines, items, QStringLiteral("LINE"), 0, 5, 150, TAlignment::taRightJustify);
    b.field(lines, items, QStringLiteral("PRODUCT"), 200, 5, 800);
    b.field(lines, items, QStringLiteral("QUANTITY"), 1000, 5, 250, TAlignment::taRightJustify);
    b.field(lines, items, QStringLiteral("PRICE"), 1300, 5, 250, TAlignment::taRightJustify, QStringLiteral("#,##0.00"));
    b.field(lines, items, QStringLiteral("TOTAL"), 1600, 5, 300, TAlignment::taRightJustify, QStringLiteral("#,##0.00"));
    TRpBand* linesFooter = lines->footerBand();
    linesFooter->size()->setNativeValue(TRpBandSize::HeightValue, 70);
    linesFooter->frame()->setDrawTop(true);
    b.label(linesFooter, QStringLiteral("Invoice total"), 1000, 10, 500, true);
    b.field(linesFooter, orders, QStringLiteral("AMOUNT"), 1500, 10, 400, TAlignment::taRightJustify,
            QStringLiteral("#,##0.00"));
    return b.save(fileName);
}

// Three columns with 5 mm between them. Each customer takes a 10 mm detail band, with name and
// city on the first row and the ID on a second row starting 5 mm down.
bool multiColumn(const QString& database, const QString& fileName)
{
    ReportBuilder b(QStringLiteral("Customers"));
    b.report()->page()->setColumns(3);
    b.report()->page()->setNativeValue(TRpPage::ColumnSpaceValue, 50);
    TQuery* customers = b.query(QStringLiteral("Customers"), database,
                                QStringLiteral("SELECT ID, NAME, CITY FROM CUSTOMERS ORDER BY NAME"));
    b.report()->setDataSet(customers);
    b.pageHeaderAndFooter();
    TRpBand* columnHeader = b.band(QStringLiteral("ColumnHeader"), TRpBandType::rbColumnHeader, 60);
    columnHeader->frame()->setDrawBottom(true);
    b.label(columnHeader, QStringLiteral("Customer"), 0, 10, 400, true);
    b.label(columnHeader, QStringLiteral("City"), 420, 10, 150, true);
    TRpBand* detail = b.band(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    b.field(detail, customers, QStringLiteral("NAME"), 0, 5, 400);
    b.field(detail, customers, QStringLiteral("CITY"), 420, 5, 160);
    b.field(detail, customers, QStringLiteral("ID"), 0, 50, 150);
    return b.save(fileName);
}

// Sets no data set and ignores the database; the sub-detail bands take their values from their own
// names.
bool loopAndStrings(const QString&, const QString& fileName)
{
    ReportBuilder b(QStringLiteral("Loop and strings bands"));
    b.pageHeaderAndFooter();
    TRpBand* detail = b.band(QStringLiteral("Detail"), TRpBandType::rbDetail, 80);
    b.label(detail, QStringLiteral("Multiplication table of 7"), 0, 15, 1200, true);
    // The expression reads the loop band by its name, Counter: when Counter is 2 it prints "3 x 7
    // = 21".
    auto* loop = b.band<TRpLoopBand>(QStringLiteral("Counter"), TRpBandType::rbSubDetail, 55);
    loop->setPrintCount(10);
    b.expression(loop, QStringLiteral("STR(Counter+1)+' x 7 = '+STR((Counter+1)*7)"), 100, 5, 800);
    auto* strings = b.band<TRpStringsBand>(QStringLiteral("Weekday"), TRpBandType::rbSubDetail, 55);
    strings->items()->setLines({QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                QStringLiteral("Thursday"), QStringLiteral("Friday")});
    // Weekday in the expression is the strings band's name.
    b.expression(strings, QStringLiteral("'Weekday: '+Weekday"), 100, 5, 800);
    return b.save(fileName);
}

// The script: orders above 500 print their amount in red (detail _BeforePrint), the
// note band under the detail prints only for them (its _BeforePrint answers False for
// the others), and a script variable keeps the running total shown on every line.
const char* const kScriptedOrdersScript = R"(' Orders above the threshold in red, a running total, a note only for large orders.
Const Threshold = 500
Dim total

Function InitializeReport
  total = 0
End Function

Function Detail_BeforePrint
  If Orders.field("AMOUNT") > Threshold Then
    Amount.Font.Color = "clRed"
  Else
    Amount.Font.Color = "clBlack"
  End If
  total = total + Orders.field("AMOUNT")
  RunningTotal.Caption = FormatNumber(total, 2)
End Function

Function LargeOrderNote_BeforePrint
  LargeOrderNote_BeforePrint = Orders.field("AMOUNT") > Threshold
End Function

Sub Summary_BeforePrint
  TotalLabel.Caption = "Total of all orders: " & FormatNumber(total, 2)
End Sub)";

// The band names Detail, LargeOrderNote and Summary, and the control names Amount, RunningTotal
// and TotalLabel, are those the script's functions and assignments use, so they must change
// together with the script.
bool scriptedOrders(const QString& database, const QString& fileName)
{
    ReportBuilder b(QStringLiteral("Orders with a script"));
    TQuery* orders = b.query(QStringLiteral("Orders"), database,
                             QStringLiteral("SELECT O.ID, O.ORDER_DATE, C.NAME, O.AMOUNT FROM ORDERS O "
                                            "JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID ORDER BY O.ID"));
    b.report()->setDataSet(orders);
    b.pageHeaderAndFooter();
    TRpBand* title = b.band(QStringLiteral("Title"), TRpBandType::rbTitle, 120);
    b.label(title, QStringLiteral("Orders above 500 in red, with a running total"), 0, 20, 1500, true);

    TRpBand* detail = b.band(QStringLiteral("Detail"), TRpBandType::rbDetail, 55);
    b.field(detail, orders, QStringLiteral("ID"), 0, 5, 150, TAlignment::taRightJustify);
    b.field(detail, orders, QStringLiteral("ORDER_DATE"), 250, 5, 300);
    b.field(detail, orders, QStringLiteral("NAME"), 600, 5, 600);
    TRpDBText* amount = b.field(detail, orders, QStringLiteral("AMOUNT"), 1200, 5, 350, TAlignment::taRightJustify,
                                QStringLiteral("#,##0.00"));
    // Replaces the default name given by control().
    amount->setNameUnchecked(QStringLiteral("Amount"));
    TRpLabel* running = b.label(detail, QStringLiteral("0.00"), 1600, 5, 350);
    running->setNameUnchecked(QStringLiteral("RunningTotal"));
    running->setAlignment(TAlignment::taRightJustify);

    // The detail is its parent band; LargeOrderNote_BeforePrint decides for each order whether it
    // prints.
    auto* note = b.band<TRpChildBand>(QStringLiteral("LargeOrderNote"), TRpBandType::rbChild, 45);
    note->setParentBand(detail);
    b.label(note, QStringLiteral("Large order: confirm the stock before shipping"), 250, 0, 1200);

    TRpBand* summary = b.band(QStringLiteral("Summary"), TRpBandType::rbSummary, 120);
    summary->frame()->setDrawTop(true);
    // Empty until Summary_BeforePrint sets its caption.
    TRpLabel* total = b.label(summary, QString(), 0, 20, 1900, true);
    total->setNameUnchecked(QStringLiteral("TotalLabel"));

    // Stored as lines, split at '\n', in the document's script memo.
    b.document().scriptHolder()->memo()->setLines(QString::fromUtf8(kScriptedOrdersScript).split(QLatin1Char('\n')));
    return b.save(fileName);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is made, since the platform is chosen then; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Three arguments, counting the program's own name. A wrong count exits with 2 and a failed
    // report with 1.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: make_examples DATABASE OUTPUT_DIR" << Qt::endl;
        return 2;
    }
    // Registered before any report is built or saved.
    classregistration::registerStorableClasses();
    // Made absolute, so each query stores a full path rather than one relative to the current
    // directory.
    const QString database = QFileInfo(args.at(1)).absoluteFilePath();
    const QDir out(args.at(2));
    // Creates the output directory along with any missing parents.
    QDir().mkpath(out.path());
    using Maker = bool (*)(const QString&, const QString&);
    // Each maker takes the database and the file to write; loopAndStrings ignores the database.
    const std::pair<const char*, Maker> reports[] = {
        {"grouped_list.vtx", groupedList},
        {"invoice.vtx", invoice},
        {"multi_column.vtx", multiColumn},
        {"loop_strings.vtx", loopAndStrings},
        {"scripted_orders.vtx", scriptedOrders},
    };
    // Stops at the first report that cannot be saved; files written before it stay.
    for (const auto& [name, make] : reports) {
        if (!make(database, out.filePath(QLatin1String(name)))) {
            QTextStream(stderr) << "make_examples: cannot write " << name << Qt::endl;
            return 1;
        }
    }
    return 0;
}
