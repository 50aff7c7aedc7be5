/*
 * Keeps a process-wide list of run hooks and a table from each report to its run in progress, and
 * drives one run through them. start runs the before-run hooks; askParameters and runLabels ask
 * the hooks in turn; generate and exportTo build pass options, let the session fill them and run a
 * TRpPass. Cancelling is shared: the run's flag, the sink's cancel state and the export's stop
 * function all feed cancelRequested. The destructor drops the table entry and, only after start
 * was called, runs every after-run hook.
 */
#include "engine/generation/rp_report_run.h"

#include "engine/export/rp_export_filter.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QHash>

#include <map>

namespace {

std::map<int, TRpRunHook>& hookTable()
{
    static std::map<int, TRpRunHook> hooks;
    return hooks;
}

int& nextHandle()
{
    static int handle = 0;
    return handle;
}

QHash<const TReport*, TRpReportRun*>& activeRuns()
{
    static QHash<const TReport*, TRpReportRun*> runs;
    return runs;
}

bool eventsAllowed(const TReport& report)
{
    return !report.isLoading() && !report.isDestroying();
}

} // namespace

namespace rprunhooks {

int add(TRpRunHook hook)
{
    // Handles start at 1 and only grow, so a removed handle is not handed out again, and the map's
    // order by handle is the order of adding.
    const int handle = ++nextHandle();
    hookTable().emplace(handle, std::move(hook));
    return handle;
}

void remove(int handle)
{
    hookTable().erase(handle);
}

QList<const TRpRunHook*> installed()
{
    QList<const TRpRunHook*> hooks;
    for (const auto& [handle, hook] : hookTable())
        hooks.append(&hook);
    return hooks;
}

} // namespace rprunhooks

TRpReportRun::TRpReportRun(TReport& report, QList<TComponent*> dataModules, TRpRunMode mode)
    : m_report(report), m_mode(mode), m_session(report, std::move(dataModules))
{
    // One entry per report: a later run of the same report replaces this one.
    activeRuns().insert(&m_report, this);
}

TRpReportRun::~TRpReportRun()
{
    activeRuns().remove(&m_report);
    if (!m_started)
        return;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->afterRun)
            hook->afterRun(m_report, m_mode);
    }
}

bool TRpReportRun::start()
{
    // Set before the hooks run, so the after-run hooks still run at destruction when a before-run
    // hook refuses.
    m_started = true;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->beforeRun && !hook->beforeRun(m_report, m_mode))
            return false;
    }
    return !cancelRequested();
}

void TRpReportRun::cancel()
{
    m_cancelRequested = true;
    if (m_sink)
        m_sink->cancel();
}

bool TRpReportRun::cancelRequested() const
{
    return m_cancelRequested || (m_sink && m_sink->cancelled()) || (m_exportStop && m_exportStop());
}

TRpReportRun* TRpReportRun::active(const TReport& report)
{
    return activeRuns().value(&report);
}

bool TRpReportRun::askParameters()
{
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->askParameters && !hook->askParameters(m_report, m_session.dataSets()))
            return false;
    }
    return true;
}

bool TRpReportRun::runLabels()
{
    // Bit 8 of the tag marks a label report; the first hook that answers true ends the search.
    if ((m_report.tag() & kLabelReportTag) == 0)
        return false;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->runLabels && hook->runLabels(m_report, m_mode))
            return true;
    }
    return false;
}

void TRpReportRun::raisePreviewShown()
{
    if (!eventsAllowed(m_report))
        return;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->onPreview)
            hook->onPreview(m_report);
    }
}

TRpPassOutcome TRpReportRun::generate(TRpPrinter& sink)
{
    TReport* report = &m_report;
    // The callbacks capture the report, not the run, and check eventsAllowed when they fire, so a
    // report that is loading or being destroyed gets no event.
    sink.onAfterPrint = [report] {
        if (report->handlers().afterPrint && eventsAllowed(*report))
            report->handlers().afterPrint(*report);
    };
    sink.onAfterPreview = [report] {
        if (report->handlers().afterPreview && eventsAllowed(*report))
            report->handlers().afterPreview(*report);
    };
    TRpPassOptions options;
    options.sink = &sink;
    m_sink = &sink;
    // The guard clears m_sink when the pass returns or throws, so cancel() and cancelRequested()
    // stop reaching the sink afterwards.
    struct SinkReset {
        TRpPrinter*& sink;
        ~SinkReset() { sink = nullptr; }
    } reset{m_sink};
    return runPass(std::move(options));
}

TRpPassOutcome TRpReportRun::exportTo(TRpExportFilter& filter, std::function<bool()> stopRequested)
{
    TRpPassOptions options;
    options.exportFilter = &filter;
    options.stopRequested = stopRequested;
    m_exportStop = std::move(stopRequested);
    struct StopReset {
        std::function<bool()>& stop;
        ~StopReset() { stop = nullptr; }
    } reset{m_exportStop};
    return runPass(std::move(options));
}

TRpPassOutcome TRpReportRun::runPass(TRpPassOptions options)
{
    m_session.fillPassOptions(options);
    // Wraps the caller's stop so cancel() also ends the pass; for generate the caller's stop is
    // empty and only the run's flag is read.
    options.stopRequested = [this, stop = std::move(options.stopRequested)] {
        return m_cancelRequested || (stop && stop());
    };
    TRpPass pass(m_report, std::move(options));
    return pass.run();
}
