// The price of a report script: the 100,000-row orders report rendered to PDF without a
// script, and with a detail _BeforePrint that sets the AMOUNT text's font colour on a
// condition for every record. Each measurement runs in a process of its own; the
// processor time (user + system) of the median of three runs is shown, with the ratio.
//
// velmor_script_bench [ROWS]            both measurements (ROWS defaults to 100,000)
// velmor_script_bench --one KIND DATABASE OUTPUT   one measurement (KIND: plain, script)
#include "measure_process.h"
#include "orders_report.h"

#include "document/vel_memo.h"
#include "engine/generation/rp_pass.h"
#include "engine/sink/rp_printer.h"
#include "scripting/report_script.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The detail's AMOUNT text is C10 (see orders_report.h).
const char* const kScript = R"(Function Detail_BeforePrint
  If Orders.field("AMOUNT") > 600 Then
    C10.Font.Color = "clRed"
  Else
    C10.Font.Color = "clBlack"
  End If
End Function)";

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One measurement; prints "pages processor-seconds".
int measure(const QString& kind, const QString& database, const QString& output)
{
    benchorders::OrdersReport orders(database);
    if (kind == QLatin1String("script")) {
        auto* holder = new TVelMemo(&orders.root());
        holder->setNameUnchecked(QString::fromLatin1(TVelMemo::kScriptHolderName));
        holder->memo()->setLines(QString::fromLatin1(kScript).split(QLatin1Char('\n')));
    }
    const double start = processorSeconds();
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Pdf);
    sink.setPdfFile(output);
    int errors = 0;
    TReportScriptSettings settings;
    settings.showError = [&errors](const QString& message) {
        ++errors;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    };
    {
        TReportScriptRun script(orders.report(), settings);
        if (!script.begin())
            return 1;
        TRpPassOptions options;
        options.sink = &sink;
        TRpPass pass(orders.report(), options);
        if (pass.run() != TRpPassOutcome::Finished || errors > 0)
            return 1;
    }
    std::printf("%d %.3f\n", sink.pagesGenerated(), processorSeconds() - start);
    return 0;
}

struct Result {
    int pages = 0;
    double seconds = 0;
};

bool runMedian(const QString& kind, const QString& database, const QString& output, Result& result)
{
    QList<double> numbers;
    if (!benchorders::runMedian(kind, database, output, 2, numbers))
        return false;
    result = {int(numbers[0]), numbers[1]};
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

    const int rows = args.size() == 2 ? args.at(1).toInt() : 100000;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("orders.db"));
    if (rows < 1 || !benchorders::writeOrders(database, rows)) {
        std::fprintf(stderr, "cannot write %d orders to %s\n", rows, qPrintable(database));
        return 1;
    }
    Result plain, scripted;
    if (!runMedian(QStringLiteral("plain"), database, dir.filePath(QStringLiteral("plain.pdf")), plain)
        || !runMedian(QStringLiteral("script"), database, dir.filePath(QStringLiteral("script.pdf")), scripted))
        return 1;
    const double ratio = scripted.seconds / std::max(plain.seconds, 0.001);
    std::printf("%8s %6s %12s %12s %7s\n", "rows", "pages", "plain cpu s", "script cpu s", "ratio");
    std::printf("%8d %6d %12.3f %12.3f %7.2f\n", rows, plain.pages, plain.seconds, scripted.seconds, ratio);
    std::printf("target: with the script at most 1.5 times the time without: %s\n", ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
