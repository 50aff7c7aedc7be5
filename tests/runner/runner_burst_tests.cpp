// velmor-run --burst, run as users run it: one file per value of a group for each output
// asked for (PDF, prepared report, the exports), each with its own pages and totals, read
// back with pdftotext and pdfinfo, the runner itself (prepared reports), as text (CSV)
// and with openpyxl (XLSX); and the names refused before anything is written.
#include "runner_support.h"

#include "data/local/query.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

using namespace runnertest;

namespace {

// What the example data say of one customer: the IDs of the orders and their sum.
struct Customer {
    // The order IDs as the query returns them, ascending within a customer, so they can be
    // compared directly with the IDs a file lists from top to bottom.
    QList<int> orders;
    // The sum of AMOUNT over the customer's orders. It is formatted with printedSum before it is
    // looked for in a file.
    double total = 0;
};

// Reads the expected data straight from the example SQLite file, apart from the runner. The map is
// keyed by customer name, and a customer's rows collect in one entry however many orders there
// are. If the file cannot be opened the map comes back empty, and SetUp's size check then stops
// the test.
QMap<QString, Customer> customersOf(const QString& database)
{
    QMap<QString, Customer> customers;
    {
        // The connection gets its own name and lives in an inner scope, so the QSqlDatabase and
        // QSqlQuery handles are destroyed before removeDatabase below runs. Otherwise Qt would
        // remove a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("burst-expected"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT C.NAME, O.ID, O.AMOUNT FROM ORDERS O JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID "
                                      "ORDER BY C.NAME, O.ID"));
            while (query.next()) {
                // operator[] creates the entry the first time a name is seen, so later rows of the
                // same customer add to it.
                Customer& customer = customers[query.value(0).toString()];
                customer.orders.append(query.value(1).toInt());
                customer.total += query.value(2).toDouble();
            }
        }
    }
    // Removing the connection lets the next SetUp add it again under the same name.
    QSqlDatabase::removeDatabase(QStringLiteral("burst-expected"));
    return customers;
}

// The sums as the report's mask #,##0.00 prints them.
QString printedSum(double sum)
{
    // Fixed US English formatting gives the mask's comma grouping and two decimals whatever the
    // machine's locale is, e.g. 12037.15 becomes "12,037.15".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(sum, 'f', 2);
}

// The grouped list by customer instead of by city (its group named CityGroup still, with
// `expression`), details tall enough that customers with many orders take several pages.
bool writeCustomerReport(const QString& fileName, const QString& expression = QStringLiteral("Orders.NAME"))
{
    // groupedListVariant saves an edited copy of the grouped list example. The lambda changes the
    // document before the save, and returning false makes the whole call fail when one of the
    // three components is not found.
    return groupedListVariant(fileName, [&expression](TfrmVelDesign& document) {
        auto* orders = qobject_cast<TQuery*>(document.findComponent(u"Orders"));
        auto* group = qobject_cast<TRpGroup*>(document.findComponent(u"CityGroup"));
        auto* detail = qobject_cast<TRpCustomBand*>(document.findComponent(u"Detail"));
        if (!orders || !group || !detail)
            return false;
        // Sorting by customer name and then order ID keeps each customer's rows together, so the
        // group breaks once per customer. The test with Orders.CITY relies on cities not being
        // together under this order.
        orders->sql()->setText(QStringLiteral("SELECT O.ID, O.ORDER_DATE, O.CITY, C.NAME, O.AMOUNT FROM ORDERS O "
                                              "JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID ORDER BY C.NAME, O.ID"));
        // The group keeps the name CityGroup, so --burst CityGroup still selects it, but it now
        // breaks on `expression`.
        group->setExpression(expression);
        // A detail height of 600 makes each line tall enough that customers with many orders run
        // onto several pages, which the tests check through mostPages.
        detail->size()->setNativeValue(TRpBandSize::HeightValue, 600);
        return true;
    });
}

// One file's lines: the order IDs of the detail lines (the first cell of a line that is a
// whole number), the texts "Page N" and whether a line holds "Total ..." with `sum`.
struct FileLines {
    // Whole numbers taken from the first non-empty cell of a row, in row order.
    QList<int> orders;
    // Every cell that starts with "Page ", in the order found.
    QStringList pages;
    // Set once any row has both a cell starting with "Total " and a cell equal to the expected
    // sum.
    bool total = false;
};

// Scans rows that come from CSV or from xlsxRows. A row counts as a detail line when its first
// non-empty cell parses as an integer: {"", "17", "Berlin"} adds 17, while a row starting "Total
// Oslo" adds nothing. An all-empty row gives number == false and is skipped.
FileLines linesOf(const QList<QStringList>& rows, const QString& sum)
{
    FileLines found;
    for (const QStringList& row : rows) {
        // Leading empty cells are skipped, so an ID in an indented column still counts.
        const auto first = std::find_if(row.begin(), row.end(), [](const QString& cell) { return !cell.isEmpty(); });
        bool number = false;
        const int id = first == row.end() ? 0 : first->toInt(&number);
        if (number)
            found.orders.append(id);
        for (const QString& cell : row) {
            if (cell.startsWith(QLatin1String("Page ")))
                found.pages.append(cell);
        }
        // The sum has to equal a whole cell (QStringList::contains compares entire strings), not
        // just appear inside one. The flag stays true once it is set.
        found.total = found.total
                      || (std::any_of(row.begin(), row.end(), [](const QString& cell) { return cell.startsWith(u"Total "); })
                          && row.contains(sum));
    }
    return found;
}

// The rows of the workbook's sheets, each cell as its text (numbers as the runner prints
// them: with the sums' mask where the cell has it).
QList<QStringList> xlsxRows(const QJsonObject& book)
{
    // Sheets are scanned in order and their rows concatenated, so a workbook with several sheets
    // is read as one list of rows.
    QList<QStringList> rows;
    for (const QJsonValue& sheet : book.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject object = sheet.toObject();
        // Each sheet is sized to its max_row first, so cells can be placed by row number. Rows
        // without cells stay empty.
        QList<QStringList> sheetRows(object.value(QStringLiteral("max_row")).toInt());
        for (const QJsonValue& value : object.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject cell = value.toObject();
            // Row and column in the reader's JSON are 1-based, hence the -1 here and on the column
            // below.
            QStringList& row = sheetRows[cell.value(QStringLiteral("row")).toInt() - 1];
            const int column = cell.value(QStringLiteral("column")).toInt();
            // Pads the row with empty cells up to the cell's column, so the cell keeps its
            // position and linesOf's search for the first non-empty cell sees the same layout as
            // in CSV.
            while (row.size() < column)
                row.append(QString());
            const QJsonValue content = cell.value(QStringLiteral("value"));
            // Date cells are kept out of number formatting and taken as the text value the reader
            // gave.
            const bool number = cell.value(QStringLiteral("type")).toString() == QLatin1String("n")
                                && !cell.value(QStringLiteral("is_date")).toBool();
            const bool masked = cell.value(QStringLiteral("format")).toString() == QLatin1String("#,##0.00");
            // Masked numbers are printed the way printedSum prints the expected totals, so linesOf
            // can compare them exactly. Other numbers use up to 15 significant digits, so an ID
            // stored as 17 comes back as "17" and still parses as an integer.
            row[column - 1] = !number ? content.toVariant().toString()
                              : masked ? printedSum(content.toDouble())
                                       : QString::number(content.toDouble(), 'g', 15);
        }
        rows += sheetRows;
    }
    return rows;
}

// Replaces every "{}" in a copy of the pattern, e.g. "pdf/{}.pdf" for customer X gives
// "pdf/X.pdf". This is how the tests build the path expected for one group value.
QString customerFile(QString pattern, const QString& customer)
{
    return pattern.replace(QLatin1String("{}"), customer);
}

// Before each test the fixture writes the customer-grouped report and loads the expected orders
// and totals. The test bodies then share both.
class BurstTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        report = path("customers.vtx");
        // A failed write stops the test here, before any run.
        ASSERT_TRUE(writeCustomerReport(report));
        customers = customersOf(kExamples + QStringLiteral("/velmor_examples.db"));
        // Requires more than ten customers, so the burst writes many files; an empty map from a
        // database that failed to open also stops here.
        ASSERT_GT(customers.size(), 10);
    }

    // Builds the command line as --quiet, --burst CityGroup, the caller's outputs, and then the
    // report file last. An empty `file` means the fixture's report.
    RunResult burst(const QStringList& outputs, const QString& file = QString())
    {
        return run(QStringList{QStringLiteral("--quiet"), QStringLiteral("--burst"), QStringLiteral("CityGroup")} + outputs
                   + QStringList{file.isEmpty() ? report : file});
    }

    // Path of the customer report written in SetUp.
    QString report;
    // Expected orders and totals by customer name, from customersOf.
    QMap<QString, Customer> customers;
};

} // namespace

TEST_F(BurstTest, ABurstByCustomerWritesEachCustomersPagesAsPdfPreparedReportAndCsv)
{
    const QString pdf = path("pdf/{}.pdf");
    const QString rpp = path("rpp/{}.rpp");
    const QString csv = path("csv/{}.csv");
    const RunResult result = burst({QStringLiteral("--pdf"), pdf, QStringLiteral("--rpp"), rpp, QStringLiteral("--compress"),
                                    QStringLiteral("--export"), QStringLiteral("csv"), csv});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // One output line is expected per written file: three formats for each customer.
    EXPECT_EQ(outputLines(result).size(), 3 * customers.size()) << result.outText().toStdString();
    int mostPages = 0;
    for (auto it = customers.begin(); it != customers.end(); ++it) {
        const std::string name = it.key().toStdString();
        const QString sum = printedSum(it.value().total);
        // Each customer's three paths must appear among the lines reporting "written".
        for (const QString& pattern : {pdf, rpp, csv})
            EXPECT_TRUE(outputsWith(result, QStringLiteral("written")).contains(customerFile(pattern, it.key()))) << name;

        // The prepared report holds the pages of the PDF, page for page.
        const QString fromRpp = path("from-rpp.pdf");
        // The customer's prepared report is rendered into a second PDF, overwritten for every
        // customer, so its pages and text can be compared with the PDF the burst wrote directly.
        const RunResult again = run({QStringLiteral("--pdf"), fromRpp, customerFile(rpp, it.key())});
        ASSERT_EQ(again.exitCode, 0) << name << again.err.toStdString();
        const int pages = pdfPages(customerFile(pdf, it.key()));
        ASSERT_GE(pages, 1) << name;
        mostPages = std::max(mostPages, pages);
        EXPECT_EQ(pdfPages(fromRpp), pages) << name;
        const QString text = pdfText(customerFile(pdf, it.key()));
        EXPECT_EQ(pdfText(fromRpp), text) << name;
        // The customer's own printed sum must appear in its PDF, which shows the totals are
        // computed per file.
        EXPECT_TRUE(text.contains(sum)) << name << "\n" << text.toStdString();

        // The CSV file: this customer's orders and total, its pages numbered from 1.
        const FileLines lines = linesOf(csvRows(QString::fromUtf8(testsupport::readFile(customerFile(csv, it.key())))), sum);
        EXPECT_EQ(lines.orders, it.value().orders) << name;
        EXPECT_TRUE(lines.total) << name << " " << sum.toStdString();
        QStringList numbers;
        // The CSV must carry "Page 1" up to "Page N" in order, where N is the page count of the
        // same customer's PDF, so page numbers restart in every file.
        for (int page = 1; page <= pages; ++page)
            numbers.append(QStringLiteral("Page %1").arg(page));
        EXPECT_EQ(lines.pages, numbers) << name;
    }
    // At least one customer must span several pages; otherwise the page-numbering checks above
    // would prove nothing.
    EXPECT_GT(mostPages, 1);
    // Each folder holds exactly one file per customer, hidden files included, so no temporary file
    // is left behind.
    for (const char* folder : {"pdf", "rpp", "csv"})
        EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files | QDir::Hidden).size(), customers.size()) << folder;
}

TEST_F(BurstTest, EachExportFormatWritesOneFilePerCustomerWithItsOrdersAndTotal)
{
    // Every customer's order IDs, sorted, are the candidates searched for in each HTML or text
    // file.
    QList<int> allOrders;
    for (const Customer& customer : std::as_const(customers))
        allOrders += customer.orders;
    std::sort(allOrders.begin(), allOrders.end());
    for (const char* format : {"xlsx", "html", "txt"}) {
        // For "xlsx" this gives path("xlsx/{}.xlsx"): one folder per format.
        const QString pattern = path("%1/{}.%1").arg(QLatin1String(format));
        const RunResult result = burst({QStringLiteral("--export"), QLatin1String(format), pattern});
        ASSERT_EQ(result.exitCode, 0) << format << result.err.toStdString();
        EXPECT_EQ(outputsWith(result, QStringLiteral("written")).size(), customers.size()) << format;
        EXPECT_EQ(QDir(path(format)).entryList(QDir::Files | QDir::Hidden).size(), customers.size()) << format;
        for (auto it = customers.begin(); it != customers.end(); ++it) {
            const QString file = customerFile(pattern, it.key());
            const std::string where = std::string(format) + " " + it.key().toStdString();
            const QString sum = printedSum(it.value().total);
            // XLSX is read through the workbook reader and checked with the same linesOf as CSV;
            // the text search below is used only for HTML and plain text.
            if (QLatin1String(format) == QLatin1String("xlsx")) {
                const QJsonObject book = testsupport::readXlsx(file);
                // The reader reports a workbook it could not read through an "error" key.
                ASSERT_FALSE(book.contains(QStringLiteral("error"))) << where;
                const FileLines lines = linesOf(xlsxRows(book), sum);
                EXPECT_EQ(lines.orders, it.value().orders) << where;
                EXPECT_TRUE(lines.total) << where;
                continue;
            }
            // The order IDs as cells of a table, or at the start of a line of text (but for
            // the page footer's, which starts with the date).
            const bool html = QLatin1String(format) == QLatin1String("html");
            QString text = QString::fromUtf8(testsupport::readFile(file));
            EXPECT_TRUE(text.contains(sum)) << where;
            if (!html)
                text.remove(QRegularExpression(QStringLiteral("(?m)^.*Page \\d+\\s*$")));
            // In HTML an ID must be a table cell's whole content (">17<", spaces allowed). In text
            // it must be the first token of a line followed by whitespace. Either way, 17 does not
            // match inside 170 or inside a sum.
            const QString id = html ? QStringLiteral(">\\s*%1\\s*<") : QStringLiteral("(?m)^\\s*%1\\s");
            QList<int> orders;
            // Searching in ascending ID order gives a sorted list, which matches the customer's
            // list because customersOf also orders IDs ascending.
            for (int order : allOrders) {
                if (QRegularExpression(id.arg(order)).match(text).hasMatch())
                    orders.append(order);
            }
            EXPECT_EQ(orders, it.value().orders) << where;
        }
    }
}

TEST_F(BurstTest, AFileThatCannotBeWrittenFailsAloneForEveryOutput)
{
    // A file where one customer's folder would go.
    const QString blocked = customers.firstKey();
    ASSERT_TRUE(QDir().mkpath(path("out")));
    ASSERT_TRUE(testsupport::writeFile(path("out/") + blocked, "a file"));
    // Each pattern puts the group value in a folder name rather than the file name. The third
    // entry's option is the export format, passed after --export.
    const QList<std::pair<QString, QString>> outputs = {{QStringLiteral("--pdf"), path("out/{}/s.pdf")},
                                                        {QStringLiteral("--rpp"), path("out/{}/s.rpp")},
                                                        {QStringLiteral("csv"), path("out/{}/s.csv")}};
    const RunResult result = burst({outputs[0].first, outputs[0].second, outputs[1].first, outputs[1].second,
                                    QStringLiteral("--export"), outputs[2].first, outputs[2].second});
    // Exit status 1 reports the failed files, while the other customers' files are still written.
    EXPECT_EQ(result.exitCode, 1);
    for (const auto& [option, pattern] : outputs) {
        // Exactly one "failed" line per format names the blocked customer's path.
        EXPECT_EQ(outputsWith(result, QStringLiteral("failed")).count(customerFile(pattern, blocked)), 1) << option.toStdString();
        // Starting after the first key skips the blocked customer. Every other customer needs a
        // non-empty file in every format.
        for (auto it = std::next(customers.begin()); it != customers.end(); ++it)
            EXPECT_TRUE(QFileInfo(customerFile(pattern, it.key())).size() > 0) << option.toStdString() << " " << it.key().toStdString();
    }
    // In all, three failures (one per format) and three written files for each of the remaining
    // customers.
    EXPECT_EQ(outputsWith(result, QStringLiteral("failed")).size(), 3);
    EXPECT_EQ(outputsWith(result, QStringLiteral("written")).size(), 3 * (customers.size() - 1));
}

TEST_F(BurstTest, PatternsWithoutBracesOrValuesThatCannotNameFilesWriteNothing)
{
    struct Case {
        QStringList outputs;
        const char* message;
    };
    // Each case must give status 2 with the quoted text in the error: a burst output pattern
    // without "{}", even when another output has it, a page-image output (--png), or printing.
    const QList<Case> usage = {
        {{QStringLiteral("--rpp"), path("out/all.rpp")}, "--rpp needs {}"},
        {{QStringLiteral("--export"), QStringLiteral("csv"), path("out/all.csv")}, "--export needs {}"},
        {{QStringLiteral("--export"), QStringLiteral("xlsx"), path("out/all.xlsx")}, "--export needs {}"},
        {{QStringLiteral("--pdf"), path("out/{}.pdf"), QStringLiteral("--rpp"), path("out/all.rpp")}, "--rpp needs {}"},
        {{QStringLiteral("--pdf"), path("out/{}.pdf"), QStringLiteral("--png"), path("out/png")}, "not pages (--png)"},
        {{QStringLiteral("--rpp"), path("out/{}.rpp"), QStringLiteral("--print")}, "or prints"},
    };
    for (const Case& c : usage) {
        const RunResult result = burst(c.outputs);
        EXPECT_EQ(result.exitCode, 2) << c.outputs.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
        // The refusal comes before anything is written, so not even the out folder is made.
        EXPECT_FALSE(QFileInfo::exists(path("out")));
    }

    // Values with a folder separator, and values that come twice (the customers' names
    // are sorted, their cities are not), refused for every format before any file.
    const QString changed = path("changed.vtx");
    // 'north/'+Orders.NAME puts a folder separator into every value. Orders.CITY gives repeated
    // values, because rows sorted by customer bring the same city back in separate groups.
    for (const char* expression : {"'north/'+Orders.NAME", "Orders.CITY"}) {
        // changed.vtx is rewritten for each expression.
        ASSERT_TRUE(writeCustomerReport(changed, QString::fromLatin1(expression)));
        for (const QStringList& outputs : QList<QStringList>{{QStringLiteral("--rpp"), path("out/{}.rpp")},
                                                              {QStringLiteral("--export"), QStringLiteral("csv"), path("out/{}.csv")},
                                                              {QStringLiteral("--export"), QStringLiteral("xlsx"), path("out/{}.xlsx")},
                                                              {QStringLiteral("--export"), QStringLiteral("html"), path("out/{}.htm")}}) {
            const RunResult result = burst(outputs, changed);
            const std::string where = std::string(expression) + " " + outputs.join(u' ').toStdString();
            // Status 1, not 2: the command line is valid, yet the values are refused with "nothing
            // was written" and no out folder exists.
            EXPECT_EQ(result.exitCode, 1) << where;
            EXPECT_TRUE(result.err.contains(QLatin1String("nothing was written"))) << where << result.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path("out"))) << where;
        }
    }
}

TEST_F(RunnerTest, ABurstWritesOneFilePerGroupValueWithItsOwnPagesAndTotals)
{
    // Details tall enough that the larger cities take several pages.
    const QString report = path("tall.vtx");
    // Only the Detail band changes. At height 300 the larger cities spill onto more pages.
    ASSERT_TRUE(groupedListVariant(report, u"Detail", [](TComponent* detail) {
        qobject_cast<TRpCustomBand*>(detail)->size()->setNativeValue(TRpBandSize::HeightValue, 300);
    }));
    const QString pattern = path("statements/{}.pdf");
    const RunResult result = run({QStringLiteral("--quiet"), QStringLiteral("--burst"), QStringLiteral("CityGroup"),
                                  QStringLiteral("--pdf"), pattern, report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    struct City {
        const char* name;
        const char* total;
    };
    // The orders' sums per city of the example data.
    const QList<City> cities = {{"Berlin", "4,529.50"}, {"Lyon", "3,268.80"},   {"Madrid", "5,154.50"},
                                {"Oslo", "6,340.20"},   {"Porto", "12,037.15"}, {"Turin", "6,124.35"}};
    // One output line per city file.
    EXPECT_EQ(outputLines(result).size(), cities.size()) << result.outText().toStdString();
    int mostPages = 0;
    for (const City& city : cities) {
        // e.g. "statements/{}.pdf" for Berlin gives "statements/Berlin.pdf".
        const QString file = QString(pattern).replace(QLatin1String("{}"), QLatin1String(city.name));
        EXPECT_TRUE(outputsWith(result, QStringLiteral("written")).contains(file)) << city.name;
        // pdftotext ends each page with a form feed, so splitting on '\f' without empty parts
        // gives one string per page. Their number must equal pdfinfo's page count.
        const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), pdfPages(file)) << city.name;
        ASSERT_GE(pages.size(), 1) << city.name;
        mostPages = std::max(mostPages, int(pages.size()));
        // Page numbers restart in each file: the k-th page of a city's PDF must say "Page k".
        for (int page = 0; page < pages.size(); ++page)
            EXPECT_TRUE(pages.at(page).contains(QStringLiteral("Page %1").arg(page + 1))) << city.name << " page " << page + 1;
        const QString text = pages.join(QString());
        EXPECT_TRUE(text.contains(QStringLiteral("Total %1").arg(QLatin1String(city.name)))) << city.name;
        EXPECT_TRUE(text.contains(QLatin1String(city.total))) << city.name << "\n" << text.toStdString();
        // No other city's total line may appear, so each file holds only its own group.
        for (const City& other : cities) {
            if (QLatin1String(other.name) != QLatin1String(city.name)) {
                EXPECT_FALSE(text.contains(QStringLiteral("Total %1").arg(QLatin1String(other.name)))) << city.name;
            }
        }
    }
    EXPECT_GT(mostPages, 1);
    // The folder holds exactly one PDF per city and nothing else.
    EXPECT_EQ(QDir(path("statements")).entryList(QDir::Files).size(), cities.size());
}

TEST_F(RunnerTest, ABurstWhoseValuesCannotNameFilesWritesNothing)
{
    struct Case {
        const char* expression;
        const char* message;
    };
    // A separator of either kind, or an empty value, cannot be part of a file name. Orders.NAME
    // repeats because the grouped list is sorted by city.
    const QList<Case> cases = {
        {"'north/'+Orders.CITY", "cannot be part of a file name"},
        {"'north\\'+Orders.CITY", "cannot be part of a file name"},
        {"''", "cannot be part of a file name"},
        {"Orders.NAME", "comes twice"}, // the data are sorted by city, not by customer
    };
    const QString report = path("changed.vtx");
    RunResult result;
    for (const Case& c : cases) {
        // Each case replaces the group expression of the grouped list and overwrites changed.vtx.
        ASSERT_TRUE(groupedListVariant(report, u"CityGroup", [&c](TComponent* group) {
            qobject_cast<TRpGroup*>(group)->setExpression(QString::fromLatin1(c.expression));
        }));
        result = run({QStringLiteral("--quiet"), QStringLiteral("--burst"), QStringLiteral("CityGroup"),
                      QStringLiteral("--pdf"), path("out/{}.pdf"), report});
        EXPECT_EQ(result.exitCode, 1) << c.expression;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << c.expression << ": " << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("out"))) << c.expression;
    }

    // An unknown group is refused with status 1, and the message names it.
    result = run({QStringLiteral("--burst"), QStringLiteral("NoSuchGroup"), QStringLiteral("--pdf"), path("out/{}.pdf"),
                  example("grouped_list.vtx")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("no group NoSuchGroup"))) << result.err.toStdString();
}
