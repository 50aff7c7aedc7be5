// The XLSX export filter, read back with openpyxl: values and their types, number and date
// formats made from display masks, fonts, column widths, print titles, sheets per page, and
// the format's limits, which stop the export before anything is written.
#include "engine/export/rp_export_output.h"
#include "engine/export/rp_xlsx_export_filter.h"
#include "engine/export/rp_xlsx_formats.h"
#include "support/test_support.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kind = TRpExportCell::Kind;

// Font passed to start(); cells use it unless a test gives another.
TRpExportFont reportFont()
{
    return {QFont(QStringLiteral("Liberation Sans"), 10), QColor(Qt::black)};
}

// Builds the typed data a control passes with its text: kind, numeric value, display mask and
// printed width in native units, 300 by default.
TRpExportCell value(Kind kind, double number, const QString& mask = {}, double width = 300)
{
    TRpExportCell cell;
    cell.kind = kind;
    cell.number = number;
    cell.mask = mask;
    cell.width = width;
    return cell;
}

// Day serial counted from the spreadsheet epoch: one day is 1.0 and a time of day is the fraction.
double dayOf(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Fixture holding a temporary folder for the workbooks.
class XlsxExport : public ::testing::Test {
protected:
    using Page = std::function<void(TRpExportFilter&, int page)>;

    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // Runs one export of `pages` pages and reads the workbook back.
    QJsonObject run(TRpXlsxExportFilter& filter, const QString& fileName, int pages, const Page& drawPage)
    {
        // readXlsx reads the finished workbook back as JSON, reporting a failure under an error
        // key.
        filter.setFileName(fileName);
        filter.start(2100, 2970, reportFont());
        for (int page = 1; page <= pages; ++page) {
            filter.newPage();
            drawPage(filter, page);
            filter.endPage();
        }
        filter.finish();
        return testsupport::readXlsx(fileName);
    }

    // Sends one cell with its typed data. The background is an invalid QColor, and y goes before x
    // as cellOut takes them.
    static void cell(TRpExportFilter& filter, const QString& text, double x, double y, const TRpExportCell& cell = {},
                     const TRpExportFont& font = reportFont(), Qt::Alignment alignment = Qt::AlignLeft)
    {
        filter.cellOut(font, QColor(), text, alignment, y, x, cell);
    }

    QTemporaryDir m_folder;
};

QJsonObject firstSheet(const QJsonObject& book)
{
    return book.value(QStringLiteral("sheets")).toArray().first().toObject();
}

} // namespace

TEST_F(XlsxExport, CellsKeepTheirValuesTypesAndFormats)
{
    struct Case {
        const char* text;
        TRpExportCell cell;
        const char* type;    // openpyxl's data type
        bool isDate;
        const char* format;  // the number format read back
        QJsonValue expected; // the value read back
    };
    const QDate day(2024, 3, 15);
    // The 0% mask becomes the literal 0\% so that 12 stays 12 rather than 0.12, and 0.5 + 0.75 /
    // 24 days is 12:45. A mask's nn becomes mm, and a date with no mask gets m/d/yy.
    const Case cases[] = {
        {"Madrid", {}, "s", false, "General", QStringLiteral("Madrid")},
        {"1,234.50", value(Kind::Number, 1234.5, QStringLiteral("#,##0.00")), "n", false, "#,##0.00", 1234.5},
        {"42", value(Kind::Number, 42), "n", false, "General", 42},
        {"12%", value(Kind::Number, 12, QStringLiteral("0%")), "n", false, "0\\%", 12},
        {"(3.5)", value(Kind::Number, -3.5, QStringLiteral("0.0;(0.0)")), "n", false, "0.0;(0.0)", -3.5},
        {"True", value(Kind::Boolean, 1), "b", false, "General", true},
        {"15/03/2024", value(Kind::Date, dayOf(day), QStringLiteral("dd/mm/yyyy")), "d", true, "dd/mm/yyyy",
         QStringLiteral("2024-03-15T00:00:00")},
        {"2024-03-15 12:45", value(Kind::DateTime, dayOf(day) + 0.5 + 0.75 / 24, QStringLiteral("yyyy-mm-dd hh:nn")),
         "d", true, "yyyy-mm-dd hh:mm", QStringLiteral("2024-03-15T12:45:00")},
        {"3/15/2024", value(Kind::Date, dayOf(day)), "d", true, "m/d/yy", QStringLiteral("2024-03-15T00:00:00")},
        // Before March 1900 spreadsheets count a day that never was: the text stands.
        {"1/1/1900", value(Kind::Date, dayOf(QDate(1900, 1, 1))), "s", false, "General", QStringLiteral("1/1/1900")},
    };
    TRpXlsxExportFilter filter;
    const QJsonObject book = run(filter, path("values.xlsx"), 1, [&cases](TRpExportFilter& f, int) {
        double y = 100;
        for (const Case& c : cases) {
            cell(f, QString::fromUtf8(c.text), 200, y, c.cell);
            y += 50;
        }
    });
    ASSERT_FALSE(book.contains(QStringLiteral("error"))) << book.value(QStringLiteral("error")).toString().toStdString();
    const QJsonObject sheet = firstSheet(book);
    int row = 1;
    for (const Case& c : cases) {
        const QJsonObject read = testsupport::xlsxCell(sheet, row++, 1);
        EXPECT_EQ(read.value(QStringLiteral("type")).toString(), QLatin1String(c.type)) << c.text;
        EXPECT_EQ(read.value(QStringLiteral("is_date")).toBool(), c.isDate) << c.text;
        EXPECT_EQ(read.value(QStringLiteral("format")).toString(), QLatin1String(c.format)) << c.text;
        EXPECT_EQ(read.value(QStringLiteral("value")), c.expected) << c.text;
    }
}

TEST_F(XlsxExport, CellsKeepTheControlsFontAndColumnsTheirPrintedWidths)
{
    QFont heading(QStringLiteral("Liberation Serif"), 14);
    heading.setBold(true);
    QFont note(QStringLiteral("Liberation Sans"), 8);
    note.setItalic(true);
    TRpXlsxExportFilter filter;
    const QJsonObject book = run(filter, path("fonts.xlsx"), 1, [&](TRpExportFilter& f, int) {
        cell(f, QStringLiteral("Heading"), 100, 100, value(Kind::Text, 0, {}, 600), {heading, QColor(Qt::red)});
        cell(f, QStringLiteral("note"), 800, 100, value(Kind::Text, 0, {}, 254), {note, QColor(0x12, 0x34, 0x56)});
        cell(f, QStringLiteral("plain"), 100, 150, value(Kind::Text, 0, {}, 400));
        cell(f, QStringLiteral("lone title"), 800, 200, value(Kind::Text, 0, {}, 2000));
    });
    const QJsonObject sheet = firstSheet(book);
    const QJsonObject first = testsupport::xlsxCell(sheet, 1, 1);
    EXPECT_EQ(first.value(QStringLiteral("font")).toString(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(first.value(QStringLiteral("size")).toDouble(), 14);
    EXPECT_TRUE(first.value(QStringLiteral("bold")).toBool());
    EXPECT_FALSE(first.value(QStringLiteral("italic")).toBool());
    // Colours are read back as ARGB: FF followed by the control's RGB.
    EXPECT_EQ(first.value(QStringLiteral("color")).toString(), QStringLiteral("FFFF0000"));
    const QJsonObject second = testsupport::xlsxCell(sheet, 1, 2);
    EXPECT_EQ(second.value(QStringLiteral("size")).toDouble(), 8);
    EXPECT_TRUE(second.value(QStringLiteral("italic")).toBool());
    EXPECT_FALSE(second.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(second.value(QStringLiteral("color")).toString(), QStringLiteral("FF123456"));
    // Widths in characters of seven pixels at 96 dpi: the widest control on lines of more
    // than one cell (the lone title does not count).
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    // 600 native units × 96 / 254 is about 226.8 pixels, which ÷ 7 is about 32.4 characters.
    EXPECT_NEAR(widths.value(QStringLiteral("A")).toDouble(), 600 * 96.0 / 254 / 7, 0.05);
    // 254 native units are one inch, 96 pixels, about 13.7 characters. The lone title's 2000 in
    // column B is ignored.
    EXPECT_NEAR(widths.value(QStringLiteral("B")).toDouble(), 254 * 96.0 / 254 / 7, 0.05);
}

// Cells marked pageHeader become the sheet's print title rows, rows 1 and 2 here, even the one at
// x 0 outside every column.
TEST_F(XlsxExport, PageHeaderRowsAreTitlesAndEachPageCanBeASheet)
{
    TRpExportCell header;
    header.pageHeader = true;
    const Page page = [&header](TRpExportFilter& f, int number) {
        cell(f, QStringLiteral("Orders"), 0, 50, header); // outside every column, still a title row
        cell(f, QStringLiteral("Amount"), 300, 100, header);
        cell(f, QStringLiteral("row %1").arg(number), 300, 200);
    };
    TRpXlsxExportFilter perPage;
    // One sheet per page makes the filter non-continuous. Each sheet, named Page n, repeats the
    // title rows and has its data in row 3.
    perPage.setSheetPerPage(true);
    EXPECT_FALSE(perPage.continuousOutput());
    const QJsonArray sheets = run(perPage, path("pages.xlsx"), 3, page).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 3);
    for (int index = 0; index < 3; ++index) {
        const QJsonObject sheet = sheets[index].toObject();
        EXPECT_EQ(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("Page %1").arg(index + 1));
        EXPECT_EQ(sheet.value(QStringLiteral("print_title_rows")).toString(), QStringLiteral("$1:$2"));
        EXPECT_EQ(testsupport::xlsxCell(sheet, 3, 1).value(QStringLiteral("value")).toString(),
                  QStringLiteral("row %1").arg(index + 1));
    }

    // By default all pages go to one sheet. Page 2's three rows follow page 1's, which puts its
    // data in row 6, while the titles stay rows 1 and 2.
    TRpXlsxExportFilter whole;
    EXPECT_TRUE(whole.continuousOutput());
    const QJsonArray one = run(whole, path("whole.xlsx"), 2, page).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].toObject().value(QStringLiteral("print_title_rows")).toString(), QStringLiteral("$1:$2"));
    EXPECT_EQ(testsupport::xlsxCell(one[0].toObject(), 6, 1).value(QStringLiteral("value")).toString(),
              QStringLiteral("row 2"));
}

TEST_F(XlsxExport, TheSameInputGivesTheSameBytesWithSourceDateEpoch)
{
    // A fixed SOURCE_DATE_EPOCH sets the creation time, so two runs give identical bytes. It is
    // removed before the checks so later tests do not see it.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const Page page = [](TRpExportFilter& f, int) {
        cell(f, QStringLiteral("a"), 100, 100);
        cell(f, QStringLiteral("1"), 300, 100, value(Kind::Number, 1, QStringLiteral("0.00")));
    };
    TRpXlsxExportFilter first;
    const QJsonObject book = run(first, path("first.xlsx"), 1, page);
    TRpXlsxExportFilter second;
    run(second, path("second.xlsx"), 1, page);
    qunsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(book.value(QStringLiteral("created")).toString(), QStringLiteral("2023-11-14T22:13:20"));
    const QByteArray bytes = testsupport::readFile(path("first.xlsx"));
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, testsupport::readFile(path("second.xlsx")));
}

// Beyond the format's limits the export stops with the limit named and the old file kept.
TEST_F(XlsxExport, BeyondTheFormatsLimitsNothingIsWritten)
{
    struct Case {
        const char* limit;
        Page page;
    };
    // 32768 characters exceed the per-cell limit, 16385 distinct x values make as many columns,
    // and 1048577 distinct y values make as many rows even with empty text at x 0.
    const Case cases[] = {
        {"32,767", [](TRpExportFilter& f, int) { cell(f, QString(32768, u'x'), 100, 100); }},
        {"16,384 columns",
         [](TRpExportFilter& f, int) {
             for (int column = 1; column <= 16385; ++column)
                 cell(f, QStringLiteral("c"), column, 100);
         }},
        // Lines without a cell in any column still take a row.
        {"1,048,576 rows",
         [](TRpExportFilter& f, int) {
             for (int line = 1; line <= 1048577; ++line)
                 cell(f, QString(), 0, line);
         }},
    };
    const QString fileName = path("limit.xlsx");
    // Each case first writes old, then expects an error naming the limit and saying nothing was
    // written, and finally checks that the file still holds old.
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(fileName, "old"));
        TRpXlsxExportFilter filter;
        try {
            run(filter, fileName, 1, c.page);
            // Reached only when run() did not throw.
            ADD_FAILURE() << "no error for " << c.limit;
        } catch (const ERpExportError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.limit))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("nothing was written"))) << error.message().toStdString();
        }
        EXPECT_EQ(testsupport::readFile(fileName), QByteArray("old")) << c.limit;
    }
}

// Number masks map to spreadsheet formats, with literal text escaped one character at a time with
// a backslash.
TEST(XlsxFormats, DisplayMasksBecomeSpreadsheetFormats)
{
    const std::pair<const char*, const char*> numbers[] = {
        {"#,##0.00", "#,##0.00"},
        {"0.00", "0.00"},
        {"0,000", "0,000"},
        {",0.0", "#,##0.0"},               // a comma anywhere before the point groups thousands
        {"0.00,", "0.00"},                 // not a scaling comma after the point
        {"0.0;(0.0);zero", "0.0;(0.0);\\z\\e\\r\\o"},
        {"0.00;;", "0.00;General;General"}, // empty sections show the value, not nothing
        {"0%", "0\\%"},                    // the mask's % does not multiply by 100
        {"0.00E+00", "0.00E+00"},
        {"'EUR' 0.00", "\\E\\U\\R 0.00"},
        {"", ""},
    };
    for (const auto& [mask, format] : numbers)
        EXPECT_EQ(rpXlsxNumberFormat(QString::fromUtf8(mask)), QString::fromUtf8(format)) << mask;

    // Date masks are converted with a US English locale, so ddddd becomes its short date m/d/yy
    // and t its short time h:mm AM/PM. nn and zzz become mm and 000.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const std::pair<const char*, const char*> dates[] = {
        {"dd/mm/yyyy", "dd/mm/yyyy"},
        {"d mmm yy", "d mmm yy"},
        {"dddd, mmmm d", "dddd, mmmm d"},
        {"hh:nn:ss", "hh:mm:ss"},
        {"h:mm am/pm", "h:mm AM/PM"}, // m right after the hour: minutes
        {"hh:nn:ss.zzz", "hh:mm:ss.000"},
        {"ddddd", "m/d/yy"},
        {"\"Day\" d", "\\D\\a\\y d"},
        {"yyyy-mm-dd t", "yyyy-mm-dd h:mm AM/PM"},
    };
    for (const auto& [mask, format] : dates)
        EXPECT_EQ(rpXlsxDateFormat(QString::fromUtf8(mask), us), QString::fromUtf8(format)) << mask;
}
