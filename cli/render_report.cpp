/*
 * Runs a loaded report once per requested output, each time through `runPass`. That function
 * applies the session's pass options and wires up progress lines, the time limit and the report
 * script. It then takes the script, parameter and dataset steps, runs the pass and closes the
 * datasets again. One `RunLimits` carries the deadline and the script error count across all
 * passes of a call, so --timeout covers the whole run and the returned count adds up every pass.
 * `renderReport` drives recorded pages, PDF, printer and export in that order, while
 * `recordReport` and `exportReport` each run one pass with the caller's burst settings.
 */
#include "cli/render_report.h"

#include "cli/command.h"
#include "cli/render_options.h"
#include "cli/render_pages.h"
#include "core/error.h"
#include "data/plugins/ask_parameters.h"
#include "engine/export/rp_export_filter.h"
#include "engine/export/rp_export_filter_library.h"
#include "engine/export/rp_xlsx_export_filter.h"
#include "engine/generation/rp_pass.h"
#include "engine/generation/rp_run_steps.h"
#include "engine/generation/rp_run_session.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_page_target.h"
#include "engine/sink/rp_printer.h"
#include "scripting/report_script.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>

namespace cli {

namespace {

// Progress lines on standard error, once a run has taken longer than a second: every ten
// percent, or once a second with the records done when the total is unknown.
class ProgressLine {
public:
    ProgressLine(const RenderOptions& options, QString what) : m_quiet(options.quiet), m_what(std::move(what))
    {
        // Tests see the lines of a short run without waiting for them.
        bool set = false;
        const int delay = qEnvironmentVariableIntValue("VELMOR_TEST_PROGRESS_DELAY_MS", &set);
        // The delay in milliseconds comes from the environment variable when it is set, else 1000.
        m_delay = set ? delay : 1000;
        m_timer.start();
    }

    // A negative `percent` means the total is unknown, so only the record count is reported.
    void operator()(int records, int percent)
    {
        // Nothing prints until the delay has passed, so a run shorter than a second prints no
        // progress at all.
        if (m_quiet || m_timer.elapsed() < m_delay)
            return;
        if (percent < 0) {
            if (m_timer.elapsed() < m_nextRecordsLine)
                return;
            printError(QStringLiteral("velmor-run: %1: %2 records").arg(m_what).arg(records));
            // Record-count lines come at most once a second.
            m_nextRecordsLine = m_timer.elapsed() + 1000;
            return;
        }
        if (percent < m_next)
            return;
        printError(QStringLiteral("velmor-run: %1: %2%").arg(m_what).arg(percent));
        // Rounds up to the next tenth: at 37 the next line waits for 40. A jump from 12 to 55
        // prints 55 once, then waits for 60.
        m_next = percent - percent % 10 + 10;
    }

private:
    bool m_quiet;
    QString m_what;
    QElapsedTimer m_timer;
    int m_next = 0;
    qint64 m_nextRecordsLine = 0;
    qint64 m_delay = 1000;
};

// What every pass of one runner call shares: the time limit and the script errors.
struct RunLimits {
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    int timeoutSeconds = 0;
    int scriptErrors = 0;

    // With `timeoutSeconds` at 0, `expired` is false even if a deadline were set.
    bool expired() const { return timeoutSeconds > 0 && deadline.hasExpired(); }
    void throwIfExpired() const
    {
        if (expired())
            throw EVelError(QStringLiteral("the run took longer than %1 seconds and was stopped").arg(timeoutSeconds));
    }
};

// `options` is taken by value, so the progress and stop callbacks set here stay out of the
// caller's copy.
void runPass(TReport& report, TRpRunSession& session, TRpPassOptions options, const RenderOptions& render,
             const QString& what, RunLimits& limits)
{
    limits.throwIfExpired();
    session.fillPassOptions(options);
    // The shared pointer lets every copy of the std::function use one timer and one threshold.
    auto progress = std::make_shared<ProgressLine>(render, what);
    options.progress = [progress](int records, int percent) { (*progress)(records, percent); };
    // `limits` is captured by reference, so the caller's `RunLimits` must outlive the pass; each
    // caller's local one does.
    options.stopRequested = [&limits] { return limits.expired(); };
    if (options.sink)
        reportscript::connectSinkEvents(report, *options.sink);
    TReportScriptSettings scriptSettings;
    scriptSettings.showError = [](const QString& message) { printError(QStringLiteral("velmor-run: %1").arg(message)); };
    scriptSettings.stopRequested = options.stopRequested;
    TReportScriptRun script(report, scriptSettings);
    TRpRunSteps steps;
    steps.startScript = [&script] { return script.begin(); };
    steps.askParameters = [&report] { return paramprompt::AskParameters(report.owner()); };
    steps.openDataSets = [&session] { session.openDataSets(); };
    // Answers the step that refused, or nothing when every step went through.
    const std::optional<TRpRunStep> refused = rprunsteps::prepare(steps);
    limits.throwIfExpired();
    if (refused == TRpRunStep::Script)
        throw EVelError(QStringLiteral("the report's script cancelled the run"));
    // Any refused step other than the script is reported as missing parameters.
    if (refused)
        throw EVelError(QStringLiteral("the report's parameters were not given"));
    TRpPass pass(report, std::move(options));
    const TRpPassOutcome outcome = pass.run();
    // Every pass starts as the first did, with the datasets closed for the script.
    session.closeDataSets();
    limits.throwIfExpired();
    switch (outcome) {
    case TRpPassOutcome::Finished:
        break;
    case TRpPassOutcome::Busy:
        throw EVelError(QStringLiteral("The report is already running"));
    case TRpPassOutcome::Refused:
        throw EVelError(QStringLiteral("The report refused to run (BeforePrint)"));
    case TRpPassOutcome::Cancelled:
        throw EVelError(QStringLiteral("The run was cancelled"));
    }
    // Only finished passes reach this line, since the other outcomes throw first.
    limits.scriptErrors += script.errorCount();
}

void renderRecorded(TReport& report, TRpRunSession& session, const RenderOptions& options, RunLimits& limits)
{
    TRpPrinter sink;
    TRpPassOptions pass;
    pass.sink = &sink;
    // One recorded pass serves both the RPP file and the PNG images.
    runPass(report, session, pass, options, QStringLiteral("pages"), limits);
    if (!options.rpp.isEmpty())
        sink.saveToFile(options.rpp);
    if (!options.pngDir.isEmpty())
        writePngPages(sink, options.pngDir, options.dpi);
}

// A report that produced no pages leaves the device untouched (no PDF is written, an
// older one stays as it was): that is a failure, not a success.
void renderOnDevice(TReport& report, TRpRunSession& session, const RenderOptions& options, TRpPrinter& sink,
                    const QString& what, const QString& nothingWritten, RunLimits& limits)
{
    TRpPassOptions pass;
    pass.sink = &sink;
    runPass(report, session, pass, options, what, limits);
    // A pass that produced no pages throws, even though the pass itself finished.
    if (sink.pagesAvailable() < 1)
        throw EVelError(QStringLiteral("The report has no pages; %1").arg(nothingWritten));
}

int exportFilterIndex(const QString& format)
{
    // "html" maps to the HTM extension and other formats are upper-cased ("xlsx" becomes "XLSX").
    // Matching ignores case, and the first entry that matches wins.
    const QString extension = format == QLatin1String("html") ? QStringLiteral("HTM") : format.toUpper();
    const auto& entries = rpExportFilters().entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].extension.compare(extension, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw EVelError(QStringLiteral("No export filter writes %1").arg(format));
}

void renderExport(TReport& report, TRpRunSession& session, const RenderOptions& options, RunLimits& limits)
{
    std::unique_ptr<TRpExportFilter> filter = makeExportFilter(report, options, options.exportFile);
    TRpPassOptions pass;
    pass.exportFilter = filter.get();
    runPass(report, session, pass, options, QFileInfo(options.exportFile).fileName(), limits);
}

RunLimits limitsOf(const RenderOptions& options, QDeadlineTimer deadline)
{
    RunLimits limits;
    // A timeout of zero or less keeps the Forever deadline and zero seconds, so `expired` never
    // fires.
    if (options.timeoutSeconds > 0) {
        limits.timeoutSeconds = options.timeoutSeconds;
        limits.deadline = deadline;
    }
    return limits;
}

} // namespace

std::unique_ptr<TRpExportFilter> makeExportFilter(TReport& report, const RenderOptions& options, const QString& fileName)
{
    std::unique_ptr<TRpExportFilter> filter = rpExportFilters().create(exportFilterIndex(options.exportFormat), fileName, &report);
    // Only the XLSX filter takes the sheet-per-page option.
    if (auto* xlsx = dynamic_cast<TRpXlsxExportFilter*>(filter.get()))
        xlsx->setSheetPerPage(options.xlsxSheetPerPage);
    return filter;
}

int exportReport(TReport& report, TRpRunSession& session, const RenderOptions& options, TRpExportFilter& filter,
                 TRpPassOptions pass, QDeadlineTimer deadline)
{
    RunLimits limits = limitsOf(options, deadline);
    pass.exportFilter = &filter;
    runPass(report, session, std::move(pass), options, QStringLiteral("export"), limits);
    return limits.scriptErrors;
}

int recordReport(TReport& report, TRpRunSession& session, const RenderOptions& options, TRpPrinter& sink,
                 TRpPassOptions pass, QDeadlineTimer deadline)
{
    RunLimits limits = limitsOf(options, deadline);
    pass.sink = &sink;
    runPass(report, session, std::move(pass), options, QStringLiteral("pages"), limits);
    return limits.scriptErrors;
}

QDeadlineTimer runDeadline(const RenderOptions& options)
{
    // Seconds become milliseconds in 64 bits (90 becomes 90000); -1 means no deadline.
    return QDeadlineTimer(options.timeoutSeconds > 0 ? qint64(options.timeoutSeconds) * 1000 : -1);
}

int renderReport(TReport& report, TRpRunSession& session, const RenderOptions& options, QDeadlineTimer deadline)
{
    RunLimits limits = limitsOf(options, deadline);
    // The Compression flag is ORed into the report's options and stays set after this call.
    if (options.compress)
        report.setOptions(report.options() | TReportOption::Compression);
    // Outputs are produced in a fixed order, each in its own pass: recorded pages, PDF, printer,
    // export.
    if (!options.rpp.isEmpty() || !options.pngDir.isEmpty())
        renderRecorded(report, session, options, limits);
    if (!options.pdf.isEmpty()) {
        TRpPrinter sink;
        sink.setDestination(TRpDestination::Pdf);
        sink.setPdfFile(options.pdf);
        renderOnDevice(report, session, options, sink, QFileInfo(options.pdf).fileName(),
                       QStringLiteral("no PDF was written to \"%1\"").arg(options.pdf), limits);
    }
    if (options.print) {
        TRpPrinter sink;
        sink.setDestination(TRpDestination::Printer);
        sink.setTarget(printerTarget(options.printer));
        renderOnDevice(report, session, options, sink, QStringLiteral("printing"), QStringLiteral("nothing was printed"),
                       limits);
    }
    if (!options.exportFile.isEmpty())
        renderExport(report, session, options, limits);
    // Script errors from every pass of this call, summed in `limits`.
    return limits.scriptErrors;
}

} // namespace cli
