#include "engine/generation/rp_report_run.h"

#include "engine/export/rp_export_filter.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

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

bool eventsAllowed(const TReport& report)
{
    return !report.isLoading() && !report.isDestroying();
}

} // namespace

namespace rprunhooks {

int add(TRpRunHook hook)
{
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
}

TRpReportRun::~TRpReportRun()
{
    if (!m_started)
        return;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->afterRun)
            hook->afterRun(m_report, m_mode);
    }
}

bool TRpReportRun::start()
{
    m_started = true;
    for (const TRpRunHook* hook : rprunhooks::installed()) {
        if (hook->beforeRun && !hook->beforeRun(m_report, m_mode))
            return false;
    }
    return true;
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
    return runPass(std::move(options));
}

TRpPassOutcome TRpReportRun::exportTo(TRpExportFilter& filter)
{
    TRpPassOptions options;
    options.exportFilter = &filter;
    return runPass(std::move(options));
}

TRpPassOutcome TRpReportRun::runPass(TRpPassOptions options)
{
    m_session.fillPassOptions(options);
    TRpPass pass(m_report, std::move(options));
    return pass.run();
}
