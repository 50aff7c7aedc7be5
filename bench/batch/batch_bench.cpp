// Throughput of velmor-run --batch: N one-page invoices over SQLite in one process, against
// separate velmor-run processes (a sample of M of them, as a process per invoice takes
// long), and two --shard workers side by side against one. Reports processor time and
// wall time, jobs per second, the ratios, and the batch's peak memory at N/2 and N jobs of
// one job file (near 1: memory stays flat over the batch; the job list itself is read
// whole before the first job). Each figure is the median of three runs.
// Usage: velmor_batch_bench [N [M]] (default 10000 and 300); VELMOR_RUNNER names another
// runner. Run with QT_QPA_PLATFORM=offscreen.
#include "../report/orders_report.h"

#include "data/params.h"
#include "document/class_registration.h"
#include "document/vel_design.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct Usage {
    double wallSeconds = 0;
    double processorSeconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Starts each command line at once and waits for all; processor time is theirs summed,
// memory the largest peak.
Usage runTogether(const QList<QStringList>& commands)
{
    Usage usage;
    QElapsedTimer timer;
    timer.start();
    std::vector<pid_t> children;
    for (const QStringList& command : commands) {
        std::vector<QByteArray> words;
        for (const QString& word : command)
            words.push_back(QFile::encodeName(word));
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            children.push_back(child);
        posix_spawn_file_actions_destroy(&actions);
    }
    usage.ok = children.size() == size_t(commands.size());
    for (pid_t child : children) {
        int status = 0;
        rusage used{};
        if (wait4(child, &status, 0, &used) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            usage.ok = false;
        usage.processorSeconds += seconds(used.ru_utime) + seconds(used.ru_stime);
        usage.peakKilobytes = std::max(usage.peakKilobytes, used.ru_maxrss);
    }
    usage.wallSeconds = timer.nsecsElapsed() / 1e9;
    return usage;
}

Usage runOne(const QStringList& command)
{
    return runTogether({command});
}

Usage medianOfThree(const std::function<Usage()>& measure)
{
    std::vector<Usage> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(measure());
        if (!runs.back().ok)
            return runs.back();
    }
    std::sort(runs.begin(), runs.end(), [](const Usage& a, const Usage& b) { return a.processorSeconds < b.processorSeconds; });
    return runs[1];
}

// An invoice per order: one page whose query takes the order's ID as a parameter.
bool writeInvoiceReport(const QString& fileName, const QString& database)
{
    TfrmVelDesign document;
    auto* query = new TQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabaseName(database);
    query->sql()->setText(QStringLiteral("SELECT ID, CITY, CUSTOMER, ORDER_DATE, AMOUNT FROM ORDERS WHERE ID = :ID"));
    if (TParam* id = query->params()->findParam(u"ID"))
        id->setDataType(TFieldType::ftInteger);
    document.report()->setDataSet(query);
    auto* detail = new TRpBand(&document);
    detail->setNameUnchecked(QStringLiteral("Detail"));
    detail->setParentControl(document.report());
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 300);
    const QStringList lines = {QStringLiteral("'Invoice '+STR(Orders.ID)"), QStringLiteral("Orders.CUSTOMER"),
                               QStringLiteral("Orders.CITY"), QStringLiteral("'Amount '+STR(Orders.AMOUNT)")};
    for (int i = 0; i < lines.size(); ++i) {
        auto* text = new TRpExpr(&document);
        text->setNameUnchecked(QStringLiteral("Line%1").arg(i + 1));
        text->setParentControl(detail);
        text->size()->setNativeValue(TRpPrintableSize::TopValue, 10 + 60 * i);
        text->size()->setNativeValue(TRpPrintableSize::WidthValue, 1200);
        text->size()->setNativeValue(TRpPrintableSize::HeightValue, 50);
        text->setExpression(lines.at(i));
    }
    return document.saveToFile(fileName);
}

bool writeJobs(const QString& fileName, int count)
{
    QByteArray jobs = "ID,OUT\n";
    for (int i = 1; i <= count; ++i)
        jobs += QByteArray::number(i) + ",invoices/" + QByteArray::number(i) + ".pdf\n";
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(jobs) == jobs.size();
}

void show(const char* what, int jobs, const Usage& usage)
{
    std::printf("%-44s %6d jobs  %8.2f s processor  %8.2f s wall  %8.1f jobs/s processor  %8.1f jobs/s wall  %7ld kB peak\n",
                what, jobs, usage.processorSeconds, usage.wallSeconds, jobs / usage.processorSeconds,
                jobs / usage.wallSeconds, usage.peakKilobytes);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    const int separate = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
    const QString runner = qEnvironmentVariable("VELMOR_RUNNER", QStringLiteral(VELMOR_BINARY_DIR "/cli/velmor-run"));
    classregistration::registerStorableClasses();
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("orders.db"));
    const QString report = dir.filePath(QStringLiteral("invoice.vtx"));
    const QString jobs = dir.filePath(QStringLiteral("jobs.csv"));
    if (!benchorders::writeOrders(database, count) || !writeInvoiceReport(report, database) || !writeJobs(jobs, count)
) {
        std::fprintf(stderr, "could not write the benchmark's files\n");
        return 1;
    }
    const auto batch = [&](const QString& jobFile, const QStringList& shard = {}) {
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir(out).removeRecursively();
        return QStringList{runner, QStringLiteral("--quiet"), QStringLiteral("--output-dir"), out} + shard
               + QStringList{QStringLiteral("--batch"), jobFile, report};
    };
    const Usage whole = medianOfThree([&] { return runOne(batch(jobs)); });
    // Every second job of the same file: the job list read up front is the same, so what
    // differs is what running twice the jobs adds.
    const Usage half = medianOfThree([&] { return runOne(batch(jobs, {QStringLiteral("--shard"), QStringLiteral("0/2")})); });
    const Usage shards = medianOfThree([&] {
        return runTogether({batch(jobs, {QStringLiteral("--shard"), QStringLiteral("0/2")}),
                            batch(jobs, {QStringLiteral("--shard"), QStringLiteral("1/2")})});
    });
    const Usage processes = medianOfThree([&] {
        Usage sum;
        sum.ok = true;
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= separate && sum.ok; ++i) {
            const Usage one = runOne({runner, QStringLiteral("--quiet"), QStringLiteral("--param"), QStringLiteral("ID=%1").arg(i),
                                      QStringLiteral("--pdf"), dir.filePath(QStringLiteral("single.pdf")), report});
            sum.ok = one.ok;
            sum.processorSeconds += one.processorSeconds;
            sum.peakKilobytes = std::max(sum.peakKilobytes, one.peakKilobytes);
        }
        sum.wallSeconds = timer.nsecsElapsed() / 1e9;
        return sum;
    });
    if (!whole.ok || !half.ok || !shards.ok || !processes.ok) {
        std::fprintf(stderr, "a run of %s failed\n", qPrintable(runner));
        return 1;
    }
    show("one batch process", count, whole);
    show("one batch process, every second job", count / 2, half);
    show("two --shard processes side by side", count, shards);
    show("a process per job", separate, processes);
    std::printf("batch / separate processes, jobs per processor second: %.1f (wall: %.1f)\n",
                (count / whole.processorSeconds) / (separate / processes.processorSeconds),
                (count / whole.wallSeconds) / (separate / processes.wallSeconds));
    std::printf("two shards / one process, jobs per wall second: %.2f\n", whole.wallSeconds / shards.wallSeconds);
    std::printf("peak memory, %d jobs / %d jobs: %.2f\n", count, count / 2, double(whole.peakKilobytes) / half.peakKilobytes);
    return 0;
}
