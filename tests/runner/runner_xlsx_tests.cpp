// velmor-run --export xlsx on the example reports, read back with openpyxl: the cells are
// those of the comma-separated export, with numbers, dates and booleans as values, the
// masks as number formats, the controls' fonts and printed widths; the same report gives
// the same bytes with SOURCE_DATE_EPOCH; limits stop the export and keep the old file.
#include "runner_support.h"

#include "support/xlsx_reader.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

using namespace runnertest;

namespace {

// Every sheet's rows one after the other, as the comma-separated export writes its pages.
struct SheetRow {
    // The sheet object as read back, held by value so a row can be looked up in it later.
    QJsonObject sheet;
    // One-based row number within that sheet, as the spreadsheet numbers its rows.
    int row;
};

// Walks the sheets in order and each one's rows from 1 to its max_row, so an index into the list
// matches the row index of the comma-separated file; a sheet with max_row 0 or no max_row adds
// nothing.
QList<SheetRow> sheetRows(const QJsonObject& book)
{
    QList<SheetRow> rows;
    for (const QJsonValue& sheet : book.value(QStringLiteral("sheets")).toArray()) {
        const int count = sheet.toObject().value(QStringLiteral("max_row")).toInt();
        for (int row = 1; row <= count; ++row)
            rows.append({sheet.toObject(), row});
    }
    return rows;
}

// Passed to the runner's environment so the creation stamp it writes is the same on every run.
const QHash<QString, QString> kFixedDate{{QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000")}};

} // namespace

TEST_F(RunnerTest, XlsxExportsHoldTheCsvCellsAsValues)
{
    // Each example is exported twice: first to comma-separated text as the reference, then to xlsx
    // with one sheet per page, so the sheets' rows taken in order should equal the reference rows.
    for (const char* name : {"grouped_list.vtx", "invoice.vtx", "multi_column.vtx"}) {
        const QString report = example(name);
        ASSERT_EQ(run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("csv"), path("r.csv"), report}).exitCode, 0);
        const RunResult exported = run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("xlsx"),
                                        path("r.xlsx"), QStringLiteral("--xlsx-sheet-per-page"), report});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const QJsonObject book = testsupport::readXlsx(path("r.xlsx"));
        ASSERT_FALSE(book.contains(QStringLiteral("error"))) << book.value(QStringLiteral("error")).toString().toStdString();

        const QList<QStringList> csv = csvRows(QString::fromUtf8(testsupport::readFile(path("r.csv"))));
        const QList<SheetRow> rows = sheetRows(book);
        // A page broken differently, or a row dropped, fails here before any cell is compared.
        ASSERT_EQ(rows.size(), csv.size()) << name;
        int numbers = 0;
        int dates = 0;
        for (qsizetype index = 0; index < csv.size(); ++index) {
            for (qsizetype column = 0; column < csv[index].size(); ++column) {
                const QString text = csv[index][column];
                // Spreadsheet columns start at 1 and the list's at 0, hence the +1.
                const QJsonObject cell = testsupport::xlsxCell(rows[index].sheet, rows[index].row, int(column) + 1);
                const std::string where = std::string(name) + " row " + std::to_string(index + 1) + " column "
                                          + std::to_string(column + 1) + ": " + text.toStdString();
                // An empty field must be no cell at all, not a cell holding an empty string.
                if (text.isEmpty()) {
                    EXPECT_TRUE(cell.isEmpty()) << where;
                    continue;
                }
                const QString type = cell.value(QStringLiteral("type")).toString();
                if (cell.value(QStringLiteral("is_date")).toBool()) {
                    ++dates;
                    // The runner shows dates in the system locale's short form.
                    const QDate date = QDate::fromString(cell.value(QStringLiteral("value")).toString().left(10), Qt::ISODate);
                    EXPECT_EQ(QLocale::system().toString(date, QLocale::ShortFormat), text) << where;
                } else if (type == QLatin1String("n")) {
                    ++numbers;
                    // Thousands separators are dropped before parsing, so "1,234.50" compares as
                    // 1234.5; the 0.005 tolerance allows for the printed text being rounded to two
                    // places.
                    const double printed = QString(text).remove(u',').toDouble();
                    EXPECT_NEAR(cell.value(QStringLiteral("value")).toDouble(), printed, 0.005) << where;
                    // Text printed with a decimal point must carry the two-decimal mask as its
                    // number format, so the spreadsheet shows it as it was printed.
                    if (text.contains(u'.'))
                        EXPECT_EQ(cell.value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00")) << where;
                } else {
                    // A cell that is neither a date nor a number must be text equal to the printed
                    // field.
                    EXPECT_EQ(type, QStringLiteral("s")) << where;
                    EXPECT_EQ(cell.value(QStringLiteral("value")).toString(), text) << where;
                }
            }
        }
        // The counts catch a workbook that stores everything as text, which the loop above would
        // accept.
        EXPECT_GT(numbers, 0) << name;
        if (QLatin1String(name) != QLatin1String("multi_column.vtx"))
            EXPECT_GT(dates, 0) << name;
    }
}

TEST_F(RunnerTest, XlsxExportKeepsFontsWidthsAndPageHeaderTitles)
{
    // Without --xlsx-sheet-per-page the whole invoice goes onto a single sheet named Report.
    const RunResult exported = run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("xlsx"),
                                    path("invoice.xlsx"), example("invoice.vtx")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QJsonObject book = testsupport::readXlsx(path("invoice.xlsx"));
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    EXPECT_EQ(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("Report"));
    // The invoice prints its page header (the title) at the top: a title row.
    EXPECT_EQ(sheet.value(QStringLiteral("print_title_rows")).toString(), QStringLiteral("$1:$1"));

    bool sawHeading = false;
    for (const QJsonValue& value : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject cell = value.toObject();
        const QString text = cell.value(QStringLiteral("value")).toString();
        // The lines' column headings are bold labels; the lines themselves are not.
        if (text == QLatin1String("Product") || text == QLatin1String("Quantity")) {
            sawHeading = true;
            EXPECT_TRUE(cell.value(QStringLiteral("bold")).toBool()) << text.toStdString();
        }
        if (cell.value(QStringLiteral("type")).toString() == QLatin1String("n"))
            EXPECT_FALSE(cell.value(QStringLiteral("bold")).toBool());
        // Every cell, heading or not, has a 10-point font.
        EXPECT_EQ(cell.value(QStringLiteral("size")).toDouble(), 10) << text.toStdString();
        // Black is the spreadsheet's own font colour, which the file need not name.
        const QJsonValue color = cell.value(QStringLiteral("color"));
        EXPECT_TRUE(color.isNull() || color.toString() == QLatin1String("FF000000")) << text.toStdString();
    }
    EXPECT_TRUE(sawHeading);
    // Columns as wide as the controls printed in them, to the pixel: the product (80 mm),
    // the price (25 mm).
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    bool product = false;
    bool price = false;
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        // Sizes are in tenths of a millimetre. At 96 pixels per inch (254 tenths per inch), 800 is
        // about 302.4 pixels, or about 43.2 units at 7 pixels each. The price's 250 gives about
        // 94.5 pixels, or 13.5 units. Any column within 0.2 of a value counts.
        product = product || std::abs(it.value().toDouble() - 800 * 96.0 / 254 / 7) < 0.2;
        price = price || std::abs(it.value().toDouble() - 250 * 96.0 / 254 / 7) < 0.2;
    }
    EXPECT_TRUE(product && price) << QJsonDocument(widths).toJson().toStdString();
}

TEST_F(RunnerTest, XlsxExportIsTheSameBytesWithSourceDateEpoch)
{
    const QString report = example("grouped_list.vtx");
    for (const char* name : {"a.xlsx", "b.xlsx"}) {
        const RunResult result = run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("xlsx"),
                                      path(name), report},
                                     kFixedDate);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    const QByteArray first = testsupport::readFile(path("a.xlsx"));
    // An xlsx is a zip archive, and its local file headers begin with "PK".
    EXPECT_TRUE(first.startsWith("PK"));
    // Byte-for-byte equality means no stamp or generated name in the archive differs between the
    // two runs.
    EXPECT_EQ(first, testsupport::readFile(path("b.xlsx")));
    // The creation stamp is the fixed epoch read as a calendar time, not the moment of the run.
    EXPECT_EQ(testsupport::readXlsx(path("a.xlsx")).value(QStringLiteral("created")).toString(),
              QStringLiteral("2023-11-14T22:13:20"));
}

TEST_F(RunnerTest, AnXlsxTextOverTheCellLimitStopsTheExportAndKeepsTheOldFile)
{
    // A report whose label prints one line longer than a spreadsheet cell holds.
    QString report = QString::fromUtf8(testsupport::readFile(example("loop_strings.vtx")));
    // Finds the label's caption and takes the last WordWrap setting before it as that label's.
    const qsizetype caption = report.indexOf(QLatin1String("Caption = '"));
    const qsizetype wrap = report.lastIndexOf(QLatin1String("WordWrap = True"), caption);
    ASSERT_GE(wrap, 0);
    // 11 is the length of "Caption = '", so the 33000 x characters go right after the opening
    // quote; 33000 is more than the 32,767 characters a cell holds.
    report.insert(caption + 11, QString(33000, u'x'));
    // 15 is the length of "WordWrap = True". With wrapping off, the caption prints as one line and
    // reaches the export as one cell.
    report.replace(wrap, 15, QStringLiteral("WordWrap = False"));
    ASSERT_TRUE(testsupport::writeFile(path("long.vtx"), report.toUtf8()));
    // A placeholder at the target path shows whether the failed export left it untouched.
    ASSERT_TRUE(testsupport::writeFile(path("r.xlsx"), "old"));

    const RunResult result = run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("xlsx"),
                                  path("r.xlsx"), path("long.vtx")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("32,767"))) << result.err.toStdString();
    EXPECT_EQ(testsupport::readFile(path("r.xlsx")), QByteArray("old"));
    // Only long.vtx and r.xlsx may remain. Hidden files are counted too, so a leftover temporary
    // file fails this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing else was written";
}
