/*
 * Builds the shared test setup. SetUp writes the ORDERS table into a SQLite file in the test's
 * temporary folder. buildDocument assembles a document from scratch: the Orders query, Title,
 * Detail, an optional Lines and a Summary band, their labels, and optionally a script in the memo.
 * writeReport saves such a document, and runToCsv runs velmor-run on the file to export CSV and
 * reads the rows back with csvRows. SetUp has to come first, because the query's database name is
 * the m_database it sets.
 */
#include "script_report_fixture.h"

#include "core/font.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "document/vel_memo.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace scripttest {

namespace {

// Creates a control owned by the document and places it in the band. Every control gets top 5,
// width 400 and height 45, and only left varies, so controls in one band sit side by side.
template <class Control>
Control* place(TfrmVelDesign& document, TControl* band, const QString& name, double left)
{
    auto* control = new Control(&document);
    control->setNameUnchecked(name);
    control->setParentControl(band);
    control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
    control->size()->setNativeValue(TRpPrintableSize::TopValue, 5);
    control->size()->setNativeValue(TRpPrintableSize::WidthValue, 400);
    control->size()->setNativeValue(TRpPrintableSize::HeightValue, 45);
    return control;
}

TRpLabel* label(TfrmVelDesign& document, TControl* band, const QString& name, const QString& caption, double left)
{
    auto* control = place<TRpLabel>(document, band, name, left);
    control->setCaption(caption);
    return control;
}

} // namespace

void ScriptReportTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The runner binary is required even by the tests that run in this process.
    ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
    // Classes are registered before any document is built or saved.
    classregistration::registerStorableClasses();
    m_database = path(QStringLiteral("orders.db"));
    {
        // The connection gets a name of its own. The inner scope ends db and query before
        // removeDatabase, which Qt expects when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("script-orders"));
        db.setDatabaseName(m_database);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE ORDERS (ID INTEGER, CITY VARCHAR(20), AMOUNT DOUBLE)")));
        for (const Order& order : kOrders) {
            // Each order becomes one row, and the city is put between single quotes in the SQL
            // text.
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ORDERS VALUES (%1, '%2', %3)")
                                       .arg(order.id)
                                       .arg(QLatin1String(order.city))
                                       .arg(order.amount)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("script-orders"));
}

void ScriptReportTest::buildDocument(TfrmVelDesign& document, const QString& script, const ReportShape& shape)
{
    TReport* report = document.report();
    report->setReportTitle(QStringLiteral("Scripted orders"));
    auto* orders = new TQuery(&document);
    orders->setNameUnchecked(QStringLiteral("Orders"));
    orders->setDatabaseName(m_database);
    orders->sql()->setText(QStringLiteral("SELECT ID, CITY, AMOUNT FROM ORDERS ORDER BY ID"));
    // The Orders query is the report's main dataset and drives the Detail band, one band per row.
    report->setDataSet(orders);

    auto* title = rpNewBand<TRpBand>(&document, report, QStringLiteral("Title"), TRpBandType::rbTitle, 60);
    label(document, title, QStringLiteral("TitleLabel"), QStringLiteral("Orders"), 0);
    auto* detail = rpNewBand<TRpBand>(&document, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 60);
    // IdText gives the first CSV cell of a record and Mark, at left 600, the second, as in
    // "1|plain".
    auto* id = place<TRpDBText>(document, detail, QStringLiteral("IdText"), 0);
    id->setDataSet(orders);
    id->setDataField(QStringLiteral("ID"));
    label(document, detail, QStringLiteral("Mark"), QStringLiteral("plain"), 600);
    if (shape.subDetail) {
        auto* lines = rpNewBand<TRpSubDetail>(&document, report, QStringLiteral("Lines"), TRpBandType::rbSubDetail, 60);
        // With PrintIfEmpty off, a record for which OnNeedData yields nothing prints no Lines band
        // (order 3 in SubDetailOnNeedDataDrivesExtraRecords).
        lines->setPrintIfEmpty(false);
        label(document, lines, QStringLiteral("LineLabel"), QStringLiteral("line"), 200);
    }
    auto* summary = rpNewBand<TRpBand>(&document, report, QStringLiteral("Summary"), TRpBandType::rbSummary, 60);
    label(document, summary, QStringLiteral("TotalLabel"), QStringLiteral("none"), 0);

    // An empty script leaves the memo untouched.
    if (!script.isEmpty())
        document.scriptHolder()->memo()->setLines(script.split(QLatin1Char('\n')));
}

QString ScriptReportTest::writeReport(const QString& name, const QString& script, const ReportShape& shape)
{
    TfrmVelDesign document;
    buildDocument(document, script, shape);
    const QString file = path(name);
    // A non-fatal expectation is used because the function returns a value. A failed save is
    // reported, and the path is still returned.
    EXPECT_TRUE(document.saveToFile(file));
    return file;
}

runnertest::RunResult ScriptReportTest::runToCsv(const QString& report, QStringList& rows, const QStringList& extra)
{
    // The CSV goes next to the report. It is deleted first so that a failed run gives no rows
    // instead of old ones.
    const QString csv = report + QStringLiteral(".csv");
    QFile::remove(csv);
    runnertest::RunResult result =
        runnertest::run(QStringList{QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("csv"), csv}
                        + extra + QStringList{report});
    // rows is empty when the run wrote no file.
    rows = csvRows(csv);
    return result;
}

// Turns each CSV line into its non-blank cells joined by '|'. For example, "\"1\",\"\",\"plain\""
// gives "1|plain", and a line with no non-blank cell is dropped.
QStringList csvRows(const QString& file)
{
    QStringList rows;
    QFile csv(file);
    if (!csv.open(QIODevice::ReadOnly))
        return rows;
    for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'))) {
        // Cells are quoted, with quotes inside doubled; commas inside quotes belong to the cell.
        QStringList cells;
        QString cell;
        bool quoted = false;
        const QString text = line.trimmed();
        for (qsizetype i = 0; i <= text.size(); ++i) {
            // Reading one position past the end as a comma flushes the last cell.
            const QChar c = i < text.size() ? text.at(i) : QLatin1Char(',');
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote adds one quote and skips the second.
                if (quoted && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                    cell += text.at(++i);
                else
                    quoted = !quoted;
            } else if (c == QLatin1Char(',') && !quoted) {
                // Blank cells are dropped, so an empty column never appears in a row.
                if (!cell.trimmed().isEmpty())
                    cells.append(cell.trimmed());
                cell.clear();
            } else {
                cell += c;
            }
        }
        if (!cells.isEmpty())
            rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace scripttest
