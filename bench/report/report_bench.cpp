// The orders benchmark: N orders (1,000; 10,000; 100,000) of five fields in SQLite,
// grouped by city with a group footer sum, page header and footer with page numbers and
// a summary with count and sum, rendered to PDF and, separately, to an uncompressed
// prepared report. Each measurement runs in a process of its own so that its peak
// memory is its own, and the median of three runs is shown; the floor is the time reading
// the rows alone takes.
//
// velmor_report_bench            every N, both outputs, and the floor; for the largest N
//                                also PDF written without the writer thread, for reference
// velmor_report_bench --one KIND N DATABASE   one measurement (KIND: pdf, pdf-single, rpp, read)
#include "measure_process.h"
#include "orders_report.h"

#include "data/field.h"
#include "data/query.h"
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
using benchorders::writeOrders;

// One measurement; prints "pages seconds peak-kB".
int measure(const QString& kind, const QString& database, const QString& output)
{
    OrdersReport orders(database);
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    if (kind == QLatin1String("read")) {
        pages = benchorders::readAllRows(orders.query()) > 0 ? 0 : -1;
    } else {
        TRpPrinter sink;
        TRpPdfFile::setBackgroundWriting(kind != QLatin1String("pdf-single"));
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
    std::printf("%d %.3f %ld\n", pages, timer.elapsed() / 1000.0, peakKilobytes());
    return 0;
}

struct Result {
    int pages = 0;
    double seconds = 0;
    double megabytes = 0;
};

bool runMedian(const QString& kind, const QString& database, const QString& output, Result& result)
{
    QList<double> numbers;
    if (!benchorders::runMedian(kind, database, output, 3, numbers))
        return false;
    result = {int(numbers[0]), numbers[1], numbers[2] / 1024.0};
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
    std::printf("%8s %6s %7s %9s %9s %8s %9s %9s %8s\n", "rows", "pages", "read s", "pdf s", "pdf MB", "pdf/read",
                "rpp s", "rpp MB", "rpp/read");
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
        const double floor = std::max(read.seconds, 0.001);
        std::printf("%8d %6d %7.3f %9.3f %9.1f %8.1f %9.3f %9.1f %8.1f\n", rows, pdf.pages, read.seconds, pdf.seconds,
                    pdf.megabytes, pdf.seconds / floor, rpp.seconds, rpp.megabytes, rpp.seconds / floor);
        if (previousPdf > 0)
            std::printf("%8s growth of the PDF time for ten times the rows: %.1f\n", "", pdf.seconds / previousPdf);
        previousPdf = pdf.seconds;
        if (rows == 100000) {
            Result single;
            if (!runMedian(QStringLiteral("pdf-single"), database, dir.filePath(QStringLiteral("single.pdf")), single))
                return 1;
            std::printf("%8s PDF with the writer on the generating thread: %.3f s, %.1f MB; writer thread / that: %.2f\n",
                        "", single.seconds, single.megabytes, pdf.seconds / std::max(single.seconds, 0.001));
        }
    }
    std::printf("targets: 100,000 rows to PDF under 2.5 s and 150 MB; ten times the rows at most eleven times the time\n");
    return 0;
}
