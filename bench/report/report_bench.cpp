// The orders benchmark: N orders (1,000; 10,000; 100,000) of five fields in SQLite,
// grouped by city with a group footer sum, page header and footer with page numbers and
// a summary with count and sum, rendered to PDF and, separately, to an uncompressed
// prepared report. Each measurement runs in a process of its own so that its peak
// memory and processor time are its own, and the run of median processor time among
// three is shown. Processor time (user plus system, of every thread of the measuring
// process, over the measured work only) is the figure to compare; wall time is shown
// beside it. The floor, measured in the same run, is reading the rows alone: each output's
// processor time is also given as a ratio to the floor's.
//
// velmor_report_bench            every N, both outputs, and the floor; for the largest N
//                                also PDF written with the writer thread, for reference
// velmor_report_bench --one KIND DATABASE OUTPUT   one measurement (KIND: pdf, pdf-thread, rpp, read)
#include "measure_process.h"
#include "orders_report.h"

#include "data/field.h"
#include "data/local/query.h"
#include "engine/generation/rp_pass.h"
#include "engine/pdf/rp_pdf_file.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchorders::OrdersReport;
using benchorders::peakKilobytes;
using benchorders::processorSeconds;
using benchorders::writeOrders;

// One measurement; prints "pages processor-seconds wall-seconds peak-kB".
int measure(const QString& kind, const QString& database, const QString& output)
{
    OrdersReport orders(database);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    int pages = 0;
    if (kind == QLatin1String("read")) {
        pages = benchorders::readAllRows(orders.query()) > 0 ? 0 : -1;
    } else {
        TRpPrinter sink;
        // The writer thread is off by default: on two cores it made this report slower.
        TRpPdfFile::setBackgroundWriting(kind == QLatin1String("pdf-thread"));
        if (kind.startsWith(QLatin1String("pdf"))) {
            sink.setDestination(TRpDestination::Pdf);
            sink.setPdfFile(output);
        }
        TRpPassOptions options;
        options.sink = &sink;
        TRpPass pass(orders.report(), options);
        if (pass.run() != TRpPassOutcome::Finished)
            return 1;
        pages = sink.pagesGenerated();
        if (kind == QLatin1String("rpp"))
            sink.saveToFile(output);
    }
    const double processor = processorSeconds() - processorStart;
    std::printf("%d %.3f %.3f %ld\n", pages, processor, timer.elapsed() / 1000.0, peakKilobytes());
    return 0;
}

struct Result {
    int pages = 0;
    double processor = 0; // seconds
    double wall = 0;
    double megabytes = 0;
};

// The run of median processor time among three.
bool runMedian(const QString& kind, const QString& database, const QString& output, Result& result)
{
    QList<double> numbers;
    if (!benchorders::runMedian(kind, database, output, 4, numbers))
        return false;
    result = {int(numbers[0]), numbers[1], numbers[2], numbers[3] / 1024.0};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--one")) {
        const int status = measure(args.at(2), args.at(3), args.at(4));
        return status;
    }

    QTemporaryDir dir;
    std::printf("processor seconds (user + system) of the median run of three; wall seconds beside them\n");
    std::printf("%7s %5s %11s %11s %6s %8s %11s %6s %8s\n", "rows", "pages", "read cpu/wall", "pdf cpu/wall", "pdf MB",
                "pdf/read", "rpp cpu/wall", "rpp MB", "rpp/read");
    double previousPdf = 0;
    for (int rows : {1000, 10000, 100000}) {
        const QString database = dir.filePath(QStringLiteral("orders-%1.db").arg(rows));
        if (!writeOrders(database, rows)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(database));
            return 1;
        }
        Result read, pdf, rpp;
        if (!runMedian(QStringLiteral("read"), database, {}, read)
            || !runMedian(QStringLiteral("pdf"), database, dir.filePath(QStringLiteral("orders-%1.pdf").arg(rows)), pdf)
            || !runMedian(QStringLiteral("rpp"), database, dir.filePath(QStringLiteral("orders-%1.rpp").arg(rows)), rpp))
            return 1;
        const double floor = std::max(read.processor, 0.001);
        std::printf("%7d %5d %6.3f/%-6.3f %6.3f/%-6.3f %6.1f %8.1f %6.3f/%-6.3f %6.1f %8.1f\n", rows, pdf.pages,
                    read.processor, read.wall, pdf.processor, pdf.wall, pdf.megabytes, pdf.processor / floor,
                    rpp.processor, rpp.wall, rpp.megabytes, rpp.processor / floor);
        if (previousPdf > 0)
            std::printf("%7s growth of the PDF processor time for ten times the rows: %.1f\n", "", pdf.processor / previousPdf);
        previousPdf = pdf.processor;
        if (rows == 100000) {
            std::printf("%7s prepared report / PDF, processor time: %.2f\n", "", rpp.processor / std::max(pdf.processor, 0.001));
            Result thread;
            if (!runMedian(QStringLiteral("pdf-thread"), database, dir.filePath(QStringLiteral("thread.pdf")), thread))
                return 1;
            std::printf("%7s PDF with the writer thread: %.3f/%.3f s, %.1f MB; processor time against the generating "
                        "thread alone: %.2f\n",
                        "", thread.processor, thread.wall, thread.megabytes, thread.processor / std::max(pdf.processor, 0.001));
        }
    }
    std::printf("targets: 100,000 rows to PDF under 2.5 s and 150 MB; ten times the rows at most eleven times the time; "
                "a prepared report no slower than PDF\n");
    return 0;
}
