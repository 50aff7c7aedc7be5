// Data browser benchmark, offscreen: the browser opened on a query over an SQLite table of
// 1,000,000 rows (integer, text, real and date columns). Each run is a process of its own,
// so that the memory it holds is its alone; it measures
// - the processor time until the grid has painted its first rows (opening the query,
//   counting its records, making and showing the window), against 500 ms;
// - the resident memory that took, against 100 MB;
// - scrolling the grid to its end and painting the last rows, against 1 s, and Ctrl+End,
//   which moves the dataset itself to the last record;
// - the resident memory after 200 jumps of the scrollbar up and down the table.
// Prints the medians of the runs.
#include "bench/common/bench_timing.h"
#include "bench_rows.h"

#include "core/strings.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/local/query.h"
#include "data/plugins/dataset_info.h"
#include "data_ui/data_browser_window.h"
#include "data_ui/dataset_table_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kRuns = 5;
constexpr int kJumps = 200;

// Resident memory of the process now, in megabytes.
double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The first and last rows the grid paints, after painting it.
std::pair<int, int> paintedRows(QTableView* grid)
{
    grid->viewport()->grab();
    const QRect area = grid->viewport()->rect();
    return {grid->rowAt(area.top() + 1), grid->rowAt(area.bottom() - 1)};
}

QString shownText(QTableView* grid, int row)
{
    return grid->model()->index(row, 0).data().toString();
}

struct RunFigures {
    benchtiming::Sample firstRows;
    double openedMb;
    benchtiming::Sample toTheEnd;
    benchtiming::Sample ctrlEnd;
    double afterJumpsMb;
};

// One run, in this process: prints its figures on one line.
int runOnce(const QString& database)
{
    dsinfo::registerLocalEngine();
    const double before = residentMegabytes();
    TQuery query;
    query.setNameUnchecked(QStringLiteral("Big"));
    query.setDatabaseName(database);
    query.sql()->setText(QStringLiteral("SELECT ID, NAME, AMOUNT, CREATED FROM BIG ORDER BY ID"));
    std::unique_ptr<TfrmShowData> window;
    QTableView* grid = nullptr;
    const benchtiming::Sample firstRows = benchtiming::measure([&] {
        query.open();
        window = std::make_unique<TfrmShowData>(query);
        window->resize(1200, 900);
        window->show();
        grid = window->grids().first();
        paintedRows(grid);
    });
    if (grid->model()->rowCount() != kRows || shownText(grid, 0) != QLatin1String("1")) {
        std::fprintf(stderr, "the browser does not show the first of %d rows\n", kRows);
        return 1;
    }
    const double openedMb = residentMegabytes() - before;

    std::pair<int, int> shown;
    const benchtiming::Sample toTheEnd = benchtiming::measure([&] {
        grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        shown = paintedRows(grid);
    });
    if (shown.second != kRows - 1 || shownText(grid, kRows - 1) != QString::number(kRows) || query.recNo() != 0) {
        std::fprintf(stderr, "scrolled to the end, the grid shows row %d, and the dataset moved\n", shown.second + 1);
        return 1;
    }

    grid->setFocus();
    const benchtiming::Sample ctrlEnd = benchtiming::measure([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(grid, &press);
        paintedRows(grid);
    });
    if (query.recNo() != kRows - 1 || query.fieldByName(u"ID")->asString() != QString::number(kRows)) {
        std::fprintf(stderr, "Ctrl+End left the dataset on record %d\n", query.recNo() + 1);
        return 1;
    }

    // Jumps up and down the whole table, as a person dragging the scrollbar about.
    QScrollBar* bar = grid->verticalScrollBar();
    for (int jump = 0; jump < kJumps; ++jump) {
        const int value = int((qint64(jump) * 7919 % kJumps) * bar->maximum() / (kJumps - 1));
        bar->setValue(value);
        const int top = paintedRows(grid).first;
        if (shownText(grid, top) != QString::number(top + 1)) {
            std::fprintf(stderr, "after a jump the grid shows the wrong row at %d\n", top + 1);
            return 1;
        }
    }
    const double afterJumpsMb = residentMegabytes() - before;
    std::printf("%f %f %f %f %f %f %f %f\n", firstRows.cpuMs, firstRows.wallMs, openedMb, toTheEnd.cpuMs,
                toTheEnd.wallMs, ctrlEnd.cpuMs, ctrlEnd.wallMs, afterJumpsMb);
    return 0;
}

bool measureRun(const QString& database, RunFigures& figures)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), database});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "a run failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 8)
        return false;
    std::vector<double> n;
    for (const QByteArray& word : words)
        n.push_back(word.toDouble());
    figures = {{n[0], n[1]}, n[2], {n[3], n[4]}, {n[5], n[6]}, n[7]};
    return true;
}

double medianOf(const std::vector<RunFigures>& runs, double RunFigures::*field)
{
    std::vector<double> values;
    for (const RunFigures& run : runs)
        values.push_back(run.*field);
    return benchrows::median(values);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--one") == 0)
        return runOnce(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("big.db"));
    if (!folder.isValid() || !benchrows::writeSqlite(database, kRows))
        return 1;
    std::vector<RunFigures> runs(kRuns);
    for (RunFigures& run : runs) {
        if (!measureRun(database, run))
            return 1;
    }
    const auto samples = [&runs](benchtiming::Sample RunFigures::*field) {
        std::vector<benchtiming::Sample> picked;
        for (const RunFigures& run : runs)
            picked.push_back(run.*field);
        return picked;
    };
    benchtiming::report("browser on 1,000,000 rows: first rows shown", samples(&RunFigures::firstRows), 500);
    benchtiming::report("scrollbar to the end, last rows shown", samples(&RunFigures::toTheEnd), 1000);
    benchtiming::report("Ctrl+End, dataset on the last record", samples(&RunFigures::ctrlEnd), 1000);
    std::printf("%-52s %8.1f MB  target 100 MB  ratio %.2f  (median of %d)\n", "memory held once the first rows show",
                medianOf(runs, &RunFigures::openedMb), medianOf(runs, &RunFigures::openedMb) / 100, kRuns);
    std::printf("%-52s %8.1f MB  target 100 MB  ratio %.2f  (median of %d)\n", "memory held after 200 jumps up and down",
                medianOf(runs, &RunFigures::afterJumpsMb), medianOf(runs, &RunFigures::afterJumpsMb) / 100, kRuns);
    return 0;
}
