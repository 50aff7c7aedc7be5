// A 10,000-row list rendered to PDF with, on every detail line, a data-bound barcode, a
// rotated label and a graphic table line under a table header, against the same list
// with plain labels in their place (one for each of those controls). Reports the
// processor time of each (median of five runs) and their ratio; the target is a ratio of
// at most 1.5.
//
// velmor_controls_bench [ROWS]
//
// VELMOR_BENCH_ONLY=plain or =controls renders only that list, for a profiler.
#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "data/local/query.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Creates the ITEMS table at `path` and fills it with `rows` rows, returning false at the first
// step that fails. Row i gets ID i+1, name "Item i" and a twelve-digit code 400000000000 + 37·i;
// row 2, for example, gets 400000000074.
bool writeItems(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // BEGIN runs in the same exec as CREATE, so every insert lands in one transaction that the
    // COMMIT below closes.
    bool ok = sqlite3_exec(db, "CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY, CODE VARCHAR(12), NAME VARCHAR(30)); BEGIN;",
                           nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO ITEMS VALUES (?,?,?)", -1, &insert, nullptr) == SQLITE_OK;
    // The loop stops at the first insert that does not finish, because ok is part of its
    // condition.
    for (int i = 0; ok && i < rows; ++i) {
        const QByteArray code = QByteArray::number(400000000000LL + i * 37LL);
        const QByteArray name = "Item " + QByteArray::number(i);
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // Resetting lets the one prepared statement serve the next row; the next pass binds new
        // values over the old ones.
        sqlite3_reset(insert);
    }
    // Finalize and close run after a failure too; sqlite3_finalize accepts a null statement.
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The list report; with `controls` its detail carries the new controls, otherwise labels.
class ItemsReport {
public:
    // Every component is created with m_root as owner. The query selects rows in ID order, and the
    // page header and detail band are 80 and 120 high.
    ItemsReport(const QString& database, bool controls)
    {
        m_report = new TReport(&m_root);
        m_report->setNameUnchecked(QStringLiteral("Report"));
        m_report->page()->setPaperSize(TRpPaperSize::A4);
        m_query = new TQuery(&m_root);
        m_query->setNameUnchecked(QStringLiteral("Items"));
        m_query->setDatabaseName(database);
        m_query->sql()->setText(QStringLiteral("SELECT ID, CODE, NAME FROM ITEMS ORDER BY ID"));
        m_report->setDataSet(m_query);
        auto* heading = rpNewBand(&m_root, m_report, QStringLiteral("Heading"), TRpBandType::rbPageHeader, 80);
        auto* detail = rpNewBand(&m_root, m_report, QStringLiteral("Detail"), TRpBandType::rbDetail, 120);
        if (controls)
            addControls(heading, detail);
        else
            addLabels(heading, detail);
    }

    TReport& report() { return *m_report; }

private:
    // Each control gets a unique name, C1, C2, … from the running counter. It sits 10 from its
    // band's top and is 100 high; only left and width vary between controls.
    template <class Control>
    Control* control(TControl* parent, double left, double width)
    {
        auto* control = new Control(&m_root);
        control->setNameUnchecked(QStringLiteral("C%1").arg(++m_controls));
        control->setParentControl(parent);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::TopValue, 10);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, 100);
        return control;
    }

    // The detail line is tied to the heading's table header. The barcode prints CODE as EAN-13,
    // the rotated label is turned by 15, and NAME prints as data text.
    void addControls(TRpBand* heading, TRpBand* detail)
    {
        auto* header = control<TRpHeader>(heading, 0, 1900);
        header->setColumns(QStringLiteral("40;70"));
        header->setLineColors(true);
        header->setLineColor2(TColor{0xF0F0F0});
        auto* line = control<TRpLine>(detail, 0, 1900);
        line->setHeader(header);
        auto* code = control<TRpBarcode>(detail, 50, 650);
        code->setBarCodeType(TBarCodeType::EAN13);
        code->setDataSet(m_query);
        code->setDataField(QStringLiteral("CODE"));
        control<TRpRLabel>(detail, 800, 500)->setAngle(15);
        auto* name = control<TRpDBText>(detail, 1350, 500);
        name->setDataSet(m_query);
        name->setDataField(QStringLiteral("NAME"));
    }

    // Uses the same places and widths as addControls. The barcode's place takes a data text on
    // CODE, so both reports read the same fields and differ only in the kinds of control.
    void addLabels(TRpBand* heading, TRpBand* detail)
    {
        control<TRpLabel>(heading, 0, 1900)->setCaption(QStringLiteral("Heading"));
        control<TRpLabel>(detail, 0, 1900)->setCaption(QStringLiteral("Line"));
        auto* code = control<TRpDBText>(detail, 50, 650);
        code->setDataSet(m_query);
        code->setDataField(QStringLiteral("CODE"));
        control<TRpLabel>(detail, 800, 500)->setCaption(QStringLiteral("Rotated"));
        auto* name = control<TRpDBText>(detail, 1350, 500);
        name->setDataSet(m_query);
        name->setDataField(QStringLiteral("NAME"));
    }

    TComponent m_root;
    TReport* m_report;
    TQuery* m_query;
    int m_controls = 0;
};

// Processor time of the whole process in seconds, every thread included.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Processor seconds of one PDF rendering; negative when it fails. `pages` gets the count.
double renderOnce(const QString& database, bool controls, const QString& output, int& pages)
{
    ItemsReport items(database, controls);
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Pdf);
    sink.setPdfFile(output);
    TRpPassOptions options;
    options.sink = &sink;
    // The report, query and sink are built before the clock starts, so only the pass itself is
    // timed.
    const double start = processorSeconds();
    TRpPass pass(items.report(), options);
    // On a failed pass `pages` is left as it was.
    if (pass.run() != TRpPassOutcome::Finished)
        return -1;
    const double seconds = processorSeconds() - start;
    pages = sink.pagesGenerated();
    return seconds;
}

// Takes the values by copy so it can sort them; with five runs it returns the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform unless another is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // At least one row; an argument that is not a number reads as 0 and so becomes 1.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    // VELMOR_BENCH_KEEP keeps the database and the last PDF files for a look at them.
    if (qEnvironmentVariableIsSet("VELMOR_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    const QString database = dir.filePath(QStringLiteral("items.db"));
    if (!writeItems(database, rows)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(database));
        return 1;
    }
    const QByteArray only = qgetenv("VELMOR_BENCH_ONLY");
    // Any other value of VELMOR_BENCH_ONLY falls through to the full comparison.
    if (only == "plain" || only == "controls") {
        int pages = 0;
        const double seconds = renderOnce(database, only == "controls", dir.filePath(QStringLiteral("only.pdf")), pages);
        std::printf("%d rows, %d pages, %s: %.3f processor seconds\n", rows, pages, only.constData(), seconds);
        return seconds < 0 ? 1 : 0;
    }
    std::vector<double> plain, controls;
    int plainPages = 0;
    int controlsPages = 0;
    for (int run = 0; run < 5; ++run) {
        // Alternating, so that a slow spell of the machine touches both sides alike.
        plain.push_back(renderOnce(database, false, dir.filePath(QStringLiteral("plain.pdf")), plainPages));
        controls.push_back(renderOnce(database, true, dir.filePath(QStringLiteral("controls.pdf")), controlsPages));
        // Equal page counts show that both lists laid out the same rows. Any failure ends the
        // benchmark with status 1.
        if (plain.back() < 0 || controls.back() < 0 || plainPages != controlsPages) {
            std::fprintf(stderr, "a rendering failed (pages %d and %d)\n", plainPages, controlsPages);
            return 1;
        }
    }
    const double plainSeconds = median(plain);
    const double controlsSeconds = median(controls);
    // For example, 2.4 processor seconds against 1.8 gives a ratio of 1.33, which meets the
    // target.
    const double ratio = controlsSeconds / plainSeconds;
    std::printf("%d rows, %d pages to PDF, processor seconds (median of 5)\n", rows, plainPages);
    std::printf("  plain labels             %8.3f\n", plainSeconds);
    std::printf("  barcode, rotated, table  %8.3f\n", controlsSeconds);
    std::printf("  ratio                    %8.2f  (target at most 1.50: %s)\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    // Status 2 marks a missed target, kept apart from status 1 for a failed rendering.
    return ratio <= 1.5 ? 0 : 2;
}
