// Report scripts around a run. Before the run the report's script (the lines of the
// document's "VELSCRIPTMEMO") is loaded into a fresh script host named "VelmorScript",
// owned by the report; the document window is exposed as "Owner" with global members, so
// the script names every component of the document directly; the report's and bands'
// events are bound to the script's procedures (BeforePrint, AfterPrint, OnNeedData,
// <band>_BeforePrint, <band>_AfterPrint, <band>_OnNeedData), and InitializeReport may
// cancel the run. After the run the host goes and every handler, and every property value
// the script changed, is restored.
#pragma once

#include "engine/rp_report.h"

#include <QPointer>
#include <QString>

#include <functional>

class TReport;
class TRpPrinter;
class TRpScript;

// How a run's script reports and when it must stop.
struct TReportScriptSettings {
    // Where script errors go; the application's exception display when not set.
    std::function<void(const QString& message)> showError;
    // Polled while the script runs: true stops it (a run's cancel or time limit).
    std::function<bool()> stopRequested;
};

namespace reportscript {

// The before-run hook: false when the script's InitializeReport answered False or was
// stopped (the run must not take place; everything is already cleaned up). True
// otherwise, also for a report without a script.
bool beforeRun(TReport& report, const TReportScriptSettings& settings = {});
// The after-run hook: lets pending events run, then destroys the report's script host,
// which restores the handlers and the property values the script changed. Harmless when
// there is none.
void afterRun(TReport& report);
// The run's script host, or null.
TRpScript* runningScript(TReport& report);

// Raises the report's AfterPrint and AfterPreview events from the page sink.
void connectSinkEvents(TReport& report, TRpPrinter& sink);

// How a designer run's script behaves: while it runs, the events keep turning (the
// windows repaint, the run's Cancel can be pressed), and the run's cancel stops it.
TReportScriptSettings designerRunSettings(TReport& report);

// Makes every designer run (preview and print) load, bind and release the report's script
// through the run hooks; script errors go to the application's exception display. Once.
void installRunHook();

} // namespace reportscript

// One run with its script, for callers that run a report (the runner, preview, print):
//     TReportScriptSettings settings;
//     settings.stopRequested = [&sink] { return sink.cancelled(); }; // the run's cancel
//     TReportScriptRun script(report, settings);
//     if (!script.begin()) return;   // cancelled by InitializeReport: no run, no message
//     reportscript::connectSinkEvents(report, sink);
//     ... run the pass ...
// The destructor is the after-run hook.
class TReportScriptRun {
public:
    TReportScriptRun(TReport& report, TReportScriptSettings settings = {});
    ~TReportScriptRun();
    TReportScriptRun(const TReportScriptRun&) = delete;
    TReportScriptRun& operator=(const TReportScriptRun&) = delete;

    // The before-run hook; false when the script cancelled the run.
    bool begin();
    // Script errors shown during the run.
    int errorCount() const { return m_errors; }

private:
    QPointer<TReport> m_report;
    TReportScriptSettings m_settings;
    bool m_begun = false;
    int m_errors = 0;
};
