#include "preview/run_command.h"

#include "core/error.h"
#include "core/settings/preferences.h"
#include "data/plugins/dataset_info.h"
#include "document/document_messages.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "data/statement_cancel.h"
#include "preview/data_opening_window.h"
#include "preview/report_preview.h"
#include "preview/script_start_window.h"
#include "engine/generation/rp_event_turn.h"
#include "engine/generation/rp_run_steps.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

namespace {

bool g_running = false;

rpruncommand::DataViewer& dataViewer()
{
    static rpruncommand::DataViewer viewer;
    return viewer;
}

// The primary dataset shown first when it has a master; false when the person cancelled.
bool chooseMasterRecord(TRpReportRun& run, QWidget* parent)
{
    TDataSet* primary = run.report().dataSet();
    if (!primary || !dataViewer() || !dsinfo::masterOf(primary))
        return true;
    return dataViewer()(*primary, parent);
}

class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

// The root's parameter bit is set for the time of the run and then given back its old
// value, so the run leaves the document as it found it.
class AskParametersBit {
public:
    explicit AskParametersBit(TfrmVelDesign& document)
        : m_document(document), m_wasSet(document.tag() & TfrmVelDesign::kAskParametersTag)
    {
        document.setTag(document.tag() | TfrmVelDesign::kAskParametersTag);
    }
    ~AskParametersBit()
    {
        if (!m_wasSet)
            m_document.setTag(m_document.tag() & ~TfrmVelDesign::kAskParametersTag);
    }
    AskParametersBit(const AskParametersBit&) = delete;
    AskParametersBit& operator=(const AskParametersBit&) = delete;

private:
    TfrmVelDesign& m_document;
    bool m_wasSet;
};

// While a report prints, the windows that were open take no input: an edit of the report
// or a closed document would pull objects from under the running pass. (A preview is
// modal, as is the printing progress window.)
class WindowsWithoutInput {
public:
    WindowsWithoutInput()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isEnabled()) {
                window->setEnabled(false);
                m_disabled.append(window);
            }
        }
    }
    ~WindowsWithoutInput()
    {
        for (const QPointer<QWidget>& window : std::as_const(m_disabled)) {
            if (window)
                window->setEnabled(true);
        }
    }
    WindowsWithoutInput(const WindowsWithoutInput&) = delete;
    WindowsWithoutInput& operator=(const WindowsWithoutInput&) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};

QList<TComponent*> linkedDataModules(const TfrmVelDesign& document)
{
    QList<TComponent*> dataModules;
    for (TVelDataModuleLink* link : document.dataModuleLinks()) {
        if (link->dataModule())
            dataModules.append(link->dataModule());
    }
    return dataModules;
}

bool askPrinterFirst(TRpRunMode mode)
{
    return mode == TRpRunMode::Preview ? preferences().setUpPreview : preferences().setupPrint;
}

// The before-run hooks, with a window that lets a person stop a script that takes long.
bool startRun(TRpReportRun& run, QWidget* parent)
{
    TfrmScriptStart window(run, parent);
    return run.start();
}

// While a run lasts, a statement the database is still working on lets the windows turn,
// so that the Cancel in front of the person can stop it. The designer's own turn (with
// its waiting window) comes back when the run ends.
class StatementTurns {
public:
    StatementTurns() : m_previous(statementcancel::waitTurnNow())
    {
        statementcancel::setWaitTurn([] { rpevents::letEventsRun(); });
    }
    ~StatementTurns() { statementcancel::setWaitTurn(m_previous); }
    StatementTurns(const StatementTurns&) = delete;
    StatementTurns& operator=(const StatementTurns&) = delete;

private:
    std::function<void()> m_previous;
};

// Opens the datasets with a window that lets a person stop a statement that takes long;
// `cancelled` tells whether they did, in which case the run ends without a message.
void openDataSets(TRpReportRun& run, QWidget* parent, bool& cancelled)
{
    TfrmDataOpening window(run, parent);
    try {
        run.openDataSets();
    } catch (...) {
        cancelled = window.cancelled();
        throw;
    }
}

void runReport(TRpReportRun& run, QWidget* parent, const std::function<void(bool)>& suspendUpdates,
               const previewdialogs::ReportEdit& edit)
{
    const bool askPrinter = askPrinterFirst(run.mode());
    std::unique_ptr<QPrinter> printer;
    TRpRunSteps steps;
    steps.startScript = [&] { return startRun(run, parent); };
    steps.choosePrinter = [&] {
        if (askPrinter || run.mode() == TRpRunMode::Print)
            printer = rppreview::choosePrinter(run, askPrinter, parent, edit);
        return printer || !(askPrinter || run.mode() == TRpRunMode::Print);
    };
    steps.askParameters = [&] { return run.askParameters(); };
    bool openingCancelled = false;
    steps.openDataSets = [&] { openDataSets(run, parent, openingCancelled); };
    try {
        if (rprunsteps::prepare(steps))
            return;
    } catch (const EVelError& error) {
        if (!openingCancelled)
            docmessages::show(error.message());
        return;
    }
    if (!chooseMasterRecord(run, parent))
        return;
    if (run.runLabels())
        return;
    if (run.mode() == TRpRunMode::Preview) {
        rppreview::previewReport(run, parent, edit);
        return;
    }
    if (suspendUpdates)
        suspendUpdates(true);
    {
        WindowsWithoutInput blocked;
        rppreview::printReport(run, std::move(printer), parent, edit);
    }
    if (suspendUpdates)
        suspendUpdates(false);
}

} // namespace

namespace rpruncommand {

bool run(TfrmVelDesign& document, TRpRunMode mode, QWidget* parent, const std::function<void(bool)>& suspendUpdates,
         const previewdialogs::ReportEdit& edit)
{
    if (g_running)
        return false;
    TReport* report = document.report();
    if (!report)
        return true;
    RunningFlag running;
    StatementTurns statementTurns;
    AskParametersBit askParameters(document);
    try {
        TRpReportRun run(*report, linkedDataModules(document), mode);
        runReport(run, parent, suspendUpdates, edit);
    } catch (const std::exception& error) {
        docmessages::show(QString::fromUtf8(error.what()));
    }
    return true;
}

bool isRunning()
{
    return g_running;
}

void setDataViewer(DataViewer viewer)
{
    dataViewer() = std::move(viewer);
}

} // namespace rpruncommand
