// One preview or print of a report as the designer runs it: the run session (datasets of
// the document and of its linked datamodules, objects out of the designing state), the
// hooks other layers install around every run (the report script, the parameter prompt,
// label reports), and the passes onto a page sink or an export filter.
#pragma once

#include "engine/generation/rp_pass.h"
#include "engine/generation/rp_run_session.h"

#include <QList>

#include <functional>
#include <memory>

class TComponent;
class TReport;
class TRpExportFilter;
class TRpPrinter;

enum class TRpRunMode { Preview, Print };

// What another layer does around every run. Every member is optional.
struct TRpRunHook {
    // Before the datasets open (the report script is loaded and bound here); answering
    // false stops the run.
    std::function<bool(TReport& report, TRpRunMode mode)> beforeRun;
    // After the run, whether it ran, was refused or failed (the script host is released).
    std::function<void(TReport& report, TRpRunMode mode)> afterRun;
    // Asks for the report's parameters before the datasets open; false stops the run.
    std::function<bool(TReport& report, const QList<TDataSet*>& dataSets)> askParameters;
    // The report's OnPreview event: the preview window has been shown.
    std::function<void(TReport& report)> onPreview;
    // Runs a label report in place of the normal preview or print; answers whether it did.
    std::function<bool(TReport& report, TRpRunMode mode)> runLabels;
};

namespace rprunhooks {

// Installs a hook; answers a handle for remove().
int add(TRpRunHook hook);
void remove(int handle);
// The installed hooks, in the order they were added.
QList<const TRpRunHook*> installed();

} // namespace rprunhooks

class TRpReportRun {
public:
    // Takes every object out of the designing state.
    TRpReportRun(TReport& report, QList<TComponent*> dataModules, TRpRunMode mode);
    // Runs the after-run hooks of a started run, closes the document's datasets and puts
    // every object back into the designing state it had.
    ~TRpReportRun();
    TRpReportRun(const TRpReportRun&) = delete;
    TRpReportRun& operator=(const TRpReportRun&) = delete;

    TReport& report() const { return m_report; }
    TRpRunMode mode() const { return m_mode; }
    TRpRunSession& session() { return m_session; }

    // The before-run hooks in turn; false as soon as one refuses or the run was cancelled
    // while they ran (a report script that took too long).
    bool start();
    // The parameter prompt of the installed hooks; false when it was cancelled.
    bool askParameters();
    // Opens every dataset with its master chain; raises EVelError with the first failure.
    // Stops opening further datasets once the run is cancelled.
    void openDataSets()
    {
        m_session.openDataSets([this] { return cancelRequested(); });
    }
    // The installed label run, when the report is a label report and one is installed.
    bool runLabels();
    // Raises the report's OnPreview event.
    void raisePreviewShown();

    // A pass onto the sink with the report's after-print and after-preview events on it.
    // Raises on a failure of the datasets, the drawing or the output.
    TRpPassOutcome generate(TRpPrinter& sink);
    // A counting pass that feeds the filter; `stopRequested` (the Cancel of the window that
    // asked for the export) ends it, and a report script running in it, as cancel() does,
    // without cancelling the run.
    TRpPassOutcome exportTo(TRpExportFilter& filter, std::function<bool()> stopRequested = {});

    // Stops the run as the Cancel of its window does: the pass ends at its next record
    // and a running report script at its next step. The pages made so far stay.
    void cancel();
    // True once cancel() was called, or while the sink being generated into is cancelled
    // or the export in progress is asked to stop.
    bool cancelRequested() const;
    // The run in progress for the report, or null.
    static TRpReportRun* active(const TReport& report);

    // The report's Tag bit that marks a label report.
    static constexpr int kLabelReportTag = 8;

private:
    TRpPassOutcome runPass(TRpPassOptions options);

    TReport& m_report;
    TRpRunMode m_mode;
    TRpRunSession m_session;
    bool m_started = false;
    bool m_cancelRequested = false;
    // The sink of the pass that is generating, while it generates.
    TRpPrinter* m_sink = nullptr;
    // Whether the export in progress is to stop, while it runs.
    std::function<bool()> m_exportStop;
};
