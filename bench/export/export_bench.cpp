// The spreadsheet export against the comma-separated one: the orders report (100,000
// orders of five fields in SQLite, grouped by city, page header and footer, summary)
// exported to CSV and to XLSX in the same run. Each measurement runs in a process of its
// own so that its peak memory and processor time are its own; the run of median processor
// time among three is shown, with wall time beside it.
//
// velmor_export_bench            10,000 and 100,000 rows, CSV and XLSX (one worksheet), and
//                                XLSX with a worksheet per page for the largest
// velmor_export_bench --one KIND DATABASE OUTPUT   one measurement (KIND: csv, xlsx, xlsx-pages)
#include "measure_process.h"
#include "orders_report.h"

#include "engine/export/rp_csv_export_filter.h"
#include "engine/export/rp_xlsx_export_filter.h"
#include "engine/generation/rp_pass.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using benchorders::OrdersReport;
using benchorders::peakKilobytes;
using benchorders::processorSeconds;

std::unique_ptr<TRpExportFilter> filterFor(const QString& kind)
{
    if (kind == QLatin1String("csv"))
        return std::make_unique<TRpCommaSeparatedFilter>();
    auto xlsx = std::make_unique<TRpXlsxExportFilter>();
    xlsx->setSheetPerPage(kind == QLatin1String("xlsx-pages"));
    return xlsx;
}

// One measurement; prints "0 processor-seconds wall-seconds peak-kB".
int measure(const QString& kind, const QString& database, const QString& output)
{
    OrdersReport orders(database);
    std::unique_ptr<TRpExportFilter> filter = filterFor(kind);
    filter->setFileName(output);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    TRpPassOptions options;
    options.exportFilter = filter.get();
    TRpPass pass(orders.report(), options);
    if (pass.run() != TRpPassOutcome::Finished)
        return 1;
    const double processor = processorSeconds() - processorStart;
    std::printf("0 %.3f %.3f %ld\n", processor, timer.elapsed() / 1000.0, peakKilobytes());
    return 0;
}

struct Result {
    double processor = 0; // seconds
    double wall = 0;
    double megabytes = 0;
};

bool runMedian(const QString& kind, const QString& database, const QString& output, Result& result)
{
    QList<double> numbers;
    if (!benchorders::runMedian(kind, database, output, 4, numbers))
        return false;
    result = {numbers[1], numbers[2], numbers[3] / 1024.0};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--one"))
        return measure(args.at(2), args.at(3), args.at(4));

    QTemporaryDir dir;
    std::printf("processor seconds (user + system) of the median run of three; wall seconds beside them\n");
    std::printf("%7s %13s %6s %13s %6s %9s\n", "rows", "csv cpu/wall", "csv MB", "xlsx cpu/wall", "xlsx MB", "xlsx/csv");
    for (int rows : {10000, 100000}) {
        const QString database = dir.filePath(QStringLiteral("orders-%1.db").arg(rows));
        if (!benchorders::writeOrders(database, rows)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(database));
            return 1;
        }
        Result csv, xlsx;
        if (!runMedian(QStringLiteral("csv"), database, dir.filePath(QStringLiteral("orders.csv")), csv)
            || !runMedian(QStringLiteral("xlsx"), database, dir.filePath(QStringLiteral("orders.xlsx")), xlsx))
            return 1;
        std::printf("%7d %6.3f/%-6.3f %6.1f %6.3f/%-6.3f %6.1f %9.2f\n", rows, csv.processor, csv.wall, csv.megabytes,
                    xlsx.processor, xlsx.wall, xlsx.megabytes, xlsx.processor / std::max(csv.processor, 0.001));
        if (rows == 100000) {
            Result pages;
            if (!runMedian(QStringLiteral("xlsx-pages"), database, dir.filePath(QStringLiteral("pages.xlsx")), pages))
                return 1;
            std::printf("%7s a worksheet per page: %.3f/%.3f s, %.1f MB; against CSV %.2f\n", "", pages.processor,
                        pages.wall, pages.megabytes, pages.processor / std::max(csv.processor, 0.001));
        }
    }
    std::printf("targets: 100,000 rows to XLSX in at most twice the processor time of CSV, under 150 MB\n");
    return 0;
}
