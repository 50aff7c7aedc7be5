// velmor-run --batch JOBS.csv [--shard K/N] [--skip-existing] [--output-dir DIR] FILE: loads
// the report once and runs it for each job of the job file, one line per job on standard
// output:
//   written<TAB>LINE<TAB>OUT
//   skipped<TAB>LINE<TAB>OUT<TAB>REASON
//   failed<TAB>LINE<TAB>OUT<TAB>REASON
// where LINE is the job file's line the job is on. The job file is checked whole before
// any job runs; a job that fails leaves no output and the next job runs. Each output is put
// in place whole as its job ends; the disk is flushed once, when the batch ends.
#include "cli/command.h"

#include "cli/batch_jobs.h"
#include "cli/batch_options.h"
#include "cli/batch_progress.h"
#include "cli/loaded_report.h"
#include "cli/render_options.h"
#include "cli/render_report.h"
#include "core/error.h"
#include "core/output_file.h"
#include "data/data_notices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cli {

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void printJobLine(const char* outcome, const BatchJob& job, const QString& reason = QString())
{
    QString line = QStringLiteral("%1\t%2\t%3").arg(QLatin1String(outcome)).arg(job.line).arg(oneLine(job.out));
    if (!reason.isEmpty())
        line += QLatin1Char('\t') + oneLine(reason);
    printOut(line);
}

RenderOptions renderOptionsFor(const BatchJob& job, const BatchOptions& options)
{
    RenderOptions render;
    render.input = options.report;
    render.quiet = true;
    render.timeoutSeconds = options.timeoutSeconds;
    switch (job.format) {
    case JobFormat::Pdf:
        render.pdf = job.outputPath;
        break;
    case JobFormat::Rpp:
        render.rpp = job.outputPath;
        break;
    case JobFormat::Csv:
    case JobFormat::Html:
    case JobFormat::Text:
    case JobFormat::Xlsx:
        render.exportFormat = job.format == JobFormat::Csv    ? QStringLiteral("csv")
                              : job.format == JobFormat::Html ? QStringLiteral("html")
                              : job.format == JobFormat::Xlsx ? QStringLiteral("xlsx")
                                                              : QStringLiteral("txt");
        render.exportFile = job.outputPath;
        render.xlsxSheetPerPage = job.format == JobFormat::Xlsx && options.xlsxSheetPerPage;
        break;
    }
    return render;
}

// Every column but OUT must name a parameter, every job's values must be values of the
// parameters' types, and no output may be the report, the job file or a file the report
// reads; raises EVelError naming the line.
void checkJobsAgainstReport(LoadedReport& loaded, const QList<BatchJob>& jobs, const BatchOptions& options)
{
    const QStringList known = loaded.parameterNames();
    for (const QString& column : jobs.isEmpty() ? QStringList() : jobs.first().params.keys()) {
        if (!known.contains(column.toUpper()))
            throw EVelError(QStringLiteral("%1: line 1: the report has no parameter %2").arg(options.jobsFile, column));
    }
    QStringList outputs;
    for (const BatchJob& job : jobs) {
        try {
            loaded.setParameters(job.params);
        } catch (const EVelError& fault) {
            throw EVelError(QStringLiteral("%1: line %2: %3").arg(options.jobsFile).arg(job.line).arg(fault.message()));
        }
        outputs.append(job.outputPath);
    }
    for (const QString& input : {options.report, options.jobsFile}) {
        const QString absolute = QFileInfo(input).absoluteFilePath();
        for (const QString& output : outputs) {
            if (QFileInfo(output).absoluteFilePath() == absolute || velSameFile(output, input))
                throw EVelError(QStringLiteral("the output \"%1\" is the file \"%2\" the batch reads").arg(output, input));
        }
    }
    const QString clash = loaded.outputOverDataFile(outputs);
    if (!clash.isEmpty())
        throw EVelError(QStringLiteral("the output \"%1\" is a file the report reads its data from").arg(clash));
}

void runJob(LoadedReport& loaded, const BatchJob& job, const BatchOptions& options)
{
    const QString folder = QFileInfo(job.outputPath).absolutePath();
    if (!QDir().mkpath(folder))
        throw EVelError(QStringLiteral("could not make the folder \"%1\"").arg(folder));
    int scriptErrors = 0;
    try {
        loaded.startRun(job.params);
        const RenderOptions jobOptions = renderOptionsFor(job, options);
        scriptErrors = renderReport(loaded.report(), loaded.session(), jobOptions, runDeadline(jobOptions));
    } catch (...) {
        loaded.closeDataSets();
        throw;
    }
    loaded.closeDataSets();
    if (scriptErrors > 0) {
        // The job counts as failed, so its output must not pass for a finished one.
        QFile::remove(job.outputPath);
        throw EVelError(QStringLiteral("the report's script failed; no output was kept"));
    }
}

// An empty file is no finished output (a machine that stopped before the batch's final
// flush can leave one), so its job runs again.
bool skipped(const BatchJob& job, const BatchOptions& options)
{
    const QFileInfo existing(job.outputPath);
    if (!options.skipExisting || !existing.exists() || (existing.isFile() && existing.size() == 0))
        return false;
    printJobLine("skipped", job, QStringLiteral("the output exists"));
    return true;
}

// The jobs of this shard: K, K + N, K + 2N, ... counted from 0.
QList<BatchJob> shardOf(const QList<BatchJob>& jobs, const BatchOptions& options)
{
    QList<BatchJob> mine;
    for (qsizetype at = options.shardIndex; at < jobs.size(); at += options.shardCount)
        mine.append(jobs.at(at));
    return mine;
}

} // namespace

int runBatch(const BatchOptions& options)
{
    QList<BatchJob> jobs;
    try {
        jobs = readJobs(options.jobsFile, options.outputDir);
    } catch (const EVelError& fault) {
        printError(QStringLiteral("velmor-run: %1").arg(fault.message()));
        return Usage;
    }
    LoadedReport loaded;
    try {
        if (!loaded.load(options.report))
            return Failure;
    } catch (const std::exception& failure) {
        printError(QStringLiteral("velmor-run: %1").arg(QString::fromUtf8(failure.what())));
        return Failure;
    }
    try {
        checkJobsAgainstReport(loaded, jobs, options);
    } catch (const EVelError& fault) {
        printError(QStringLiteral("velmor-run: %1").arg(fault.message()));
        return Usage;
    }
    // Standard output carries the job lines; a script's messages go to standard error.
    datanotices::setMessageDisplay([](const QString& text) { printError(text); });
    const QList<BatchJob> mine = shardOf(jobs, options);
    BatchProgress progress(int(mine.size()), options.quiet);
    TVelDeferredSync diskFlush;
    int failed = 0;
    for (const BatchJob& job : mine) {
        if (skipped(job, options)) {
            progress.jobDone(false);
            continue;
        }
        try {
            runJob(loaded, job, options);
            printJobLine("written", job);
            progress.jobDone(false);
        } catch (const std::exception& failure) {
            ++failed;
            printJobLine("failed", job, QString::fromUtf8(failure.what()));
            progress.jobDone(true);
        }
    }
    progress.finish();
    if (!diskFlush.flush()) {
        printError(QStringLiteral("velmor-run: %1").arg(diskFlush.errorString()));
        return Failure;
    }
    return failed == 0 ? Success : Failure;
}

} // namespace cli
