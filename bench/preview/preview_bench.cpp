// The preview benchmark over the orders report of 100,000 rows: processor time from the
// command to the first page on the screen, paging to a generated page, the longest turn
// of the event loop while the report generates, and the peak memory of a whole preview.
// Each measurement runs in a process of its own so that its peak memory is its own; the
// median of three runs is shown, next to its ratio to the reference measured in the same
// run: the processor time reading the rows alone.
//
// velmor_preview_bench                      every measurement
// velmor_preview_bench --one KIND DATABASE  one measurement (KIND: read, first, whole)
#include "bench/report/measure_process.h"
#include "bench/report/orders_report.h"
#include "engine/generation/rp_report_run.h"
#include "preview/preview_window.h"
#include "engine/sink/rp_printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPagingSamples = 15;

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// One sample of each figure a run gives; what a kind does not measure stays 0.
struct Sample {
    double seconds = 0;      // reading the rows, or the first page on the screen
    double longestTurn = 0;  // seconds between two turns of the event loop
    double paging = 0;       // seconds to show a generated page, median
    int pages = 0;
    double megabytes = 0;
};

double readRows(benchorders::OrdersReport& orders)
{
    const double start = processorSeconds();
    return benchorders::readAllRows(orders.query()) > 0 ? processorSeconds() - start : -1;
}

// The preview as the designer runs it; `firstPageOnly` cancels once page 1 is on the screen.
Sample preview(benchorders::OrdersReport& orders, bool firstPageOnly)
{
    Sample sample;
    const double start = processorSeconds();
    TRpReportRun run(orders.report(), {}, TRpRunMode::Preview);
    run.openDataSets();
    TRpPrinter sink;
    TfrmPreview window(sink, &orders.report());
    window.show();
    QObject::connect(&sink, &TRpPrinter::pagesAvailableChanged, &window, [&](int pages) {
        if (pages != 1)
            return;
        window.grab(); // the window with page 1, drawn
        sample.seconds = processorSeconds() - start;
        if (firstPageOnly)
            sink.cancel();
    });
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, &turns, [&] {
        sample.longestTurn = std::max(sample.longestTurn, sinceTurn.nsecsElapsed() / 1e9);
        sinceTurn.restart();
    });
    turns.start(0);
    run.generate(sink);
    turns.stop();
    window.generationEnded();
    sample.pages = window.pageCount();
    if (firstPageOnly || sample.pages < 2)
        return sample;
    std::vector<double> times;
    for (int i = 0; i < kPagingSamples; ++i) {
        const int page = 1 + int((qint64(i) * 7919) % sample.pages);
        const double before = processorSeconds();
        window.showPage(page);
        window.grab();
        times.push_back(processorSeconds() - before);
    }
    std::sort(times.begin(), times.end());
    sample.paging = times[times.size() / 2];
    return sample;
}

// One measurement; prints "seconds longest-turn paging pages peak-kB".
int measure(const QString& kind, const QString& database)
{
    benchorders::OrdersReport orders(database);
    Sample sample;
    if (kind == QLatin1String("read"))
        sample.seconds = readRows(orders);
    else
        sample = preview(orders, kind == QLatin1String("first"));
    std::printf("%.4f %.4f %.4f %d %ld\n", sample.seconds, sample.longestTurn, sample.paging, sample.pages,
                benchorders::peakKilobytes());
    return sample.seconds < 0 ? 1 : 0;
}

bool runOne(const QString& kind, const QString& database, Sample& sample)
{
    const QList<QByteArray> parts = benchorders::runMeasurement({QStringLiteral("--one"), kind, database});
    if (parts.size() != 5)
        return false;
    sample = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toInt(),
              parts[4].toDouble() / 1024.0};
    return true;
}

bool runMedian(const QString& kind, const QString& database, Sample& sample)
{
    const bool whole = kind == QLatin1String("whole");
    return benchorders::medianOfThree([&](Sample& run) { return runOne(kind, database, run); },
                                      [whole](const Sample& s) { return whole ? s.paging : s.seconds; }, sample);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--one"))
        return measure(args.at(2), args.at(3));

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("orders.db"));
    if (!benchorders::writeOrders(database, kRows)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(database));
        return 1;
    }
    Sample read, first, whole;
    if (!runMedian(QStringLiteral("read"), database, read) || !runMedian(QStringLiteral("first"), database, first)
        || !runMedian(QStringLiteral("whole"), database, whole))
        return 1;
    const double floor = std::max(read.seconds, 0.001);
    std::printf("%d rows, %d pages; reference: reading the rows %.3f s of processor time\n", kRows, whole.pages,
                read.seconds);
    std::printf("%-34s %10s %10s\n", "", "seconds", "/reference");
    std::printf("%-34s %10.3f %10.3f\n", "first page on the screen", first.seconds, first.seconds / floor);
    std::printf("%-34s %10.3f %10.3f\n", "paging to a generated page", whole.paging, whole.paging / floor);
    std::printf("%-34s %10.3f %10.3f\n", "longest event-loop turn", whole.longestTurn, whole.longestTurn / floor);
    std::printf("%-34s %10.1f MB\n", "peak memory of a whole preview", whole.megabytes);
    std::printf("targets: first page within 0.5 s, paging under 50 ms, event-loop turns under 50 ms, memory under 200 MB\n");
    return 0;
}
