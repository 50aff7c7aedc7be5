/*
 * Sets up and tears down a report's script around one run. beforeRun reads the script from the
 * document's script memo, replaces any leftover host with a new TRpScript owned by the report, and
 * configures it. It then attaches a property journal, exposes the document root as "Owner", binds
 * the report and each control, and calls InitializeReport. afterRun deletes the host, and with it
 * everything the host owns. TReportScriptRun wraps the two calls for one run and counts shown
 * errors. installRunHook registers both calls once as run hooks for designer runs.
 */
#include "scripting/report_script.h"

#include "data/data_notices.h"
#include "document/vel_memo.h"
#include "engine/generation/rp_event_turn.h"
#include "engine/generation/rp_report_run.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"
#include "scripting/msg_handlers.h"
#include "scripting/rp_script.h"
#include "scripting/rp_vcl_dispatch.h"
#include "scripting/run_property_journal.h"
#include "scripting/vbscript/variant.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QString kHostName = QStringLiteral("VelmorScript");

QString scriptOf(TReport& report)
{
    TComponent* document = report.root();
    auto* holder = qobject_cast<TVelMemo*>(document->findComponent(QString::fromLatin1(TVelMemo::kScriptHolderName)));
    if (!holder || holder->memo()->count() == 0)
        return {};
    // Memo lines are joined with '\n'. An empty memo gives an empty text, which means no script.
    return holder->memo()->lines().join(QLatin1Char('\n'));
}

} // namespace

namespace reportscript {

TRpScript* runningScript(TReport& report)
{
    return qobject_cast<TRpScript*>(report.findComponent(kHostName));
}

bool beforeRun(TReport& report, const TReportScriptSettings& settings)
{
    const QString text = scriptOf(report);
    if (text.isEmpty())
        return true;
    // The host is found by its fixed name, so at most one is kept per report.
    delete runningScript(report); // left over from a run that was not ended
    auto* script = new TRpScript(&report);
    script->setNameUnchecked(kHostName);
    if (settings.showError)
        script->setErrorDisplay(settings.showError);
    if (settings.stopRequested)
        script->setInterruptCheck(settings.stopRequested);
    script->setScriptText(text);
    new TRunPropertyJournal(script); // the script's changes go when the script host goes
    script->addNamedObject(QStringLiteral("Owner"), std::make_shared<TRpVcl2Dispatch>(report.root()), true);
    // Only objects whose class has a registered binder get one. The null returns for the rest are
    // ignored.
    msghandlers::create(&report, script);
    for (TControl* control : report.controls())
        msghandlers::create(control, script);
    const vbs::Variant go = script->callFunction(QStringLiteral("InitializeReport"));
    // Only an explicit False refuses. A missing InitializeReport, or one with no boolean result,
    // lets the run go ahead.
    const bool refused = go.type() == vbs::VarType::Boolean && !go.boolValue();
    if (refused || script->stopped()) {
        // Cleans up here, so a caller that got false must not call afterRun again.
        afterRun(report);
        return false;
    }
    return true;
}

void afterRun(TReport& report)
{
    // Pending events are processed before the host is deleted, and only when an application object
    // exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    delete runningScript(report);
}

void connectSinkEvents(TReport& report, TRpPrinter& sink)
{
    // A QPointer, so the sink's callbacks do nothing once the report is destroyed.
    QPointer<TReport> target(&report);
    sink.onAfterPrint = [target] {
        if (target && target->handlers().afterPrint)
            target->handlers().afterPrint(*target);
    };
    sink.onAfterPreview = [target] {
        if (target && target->handlers().afterPreview)
            target->handlers().afterPreview(*target);
    };
}

} // namespace reportscript

TReportScriptRun::TReportScriptRun(TReport& report, TReportScriptSettings settings)
    : m_report(&report), m_settings(std::move(settings))
{
    auto display = m_settings.showError;
    // Every shown error is counted, then passed to the caller's display or to the exception
    // display. Capturing this relies on the class being non-copyable.
    m_settings.showError = [this, display](const QString& message) {
        ++m_errors;
        if (display)
            display(message);
        else
            datanotices::showException(message);
    };
}

TReportScriptRun::~TReportScriptRun()
{
    // Only a successful begin needs cleanup here, because a refused beforeRun has already cleaned
    // up.
    if (m_begun && m_report)
        reportscript::afterRun(*m_report);
}

bool TReportScriptRun::begin()
{
    m_begun = m_report && reportscript::beforeRun(*m_report, m_settings);
    return m_begun;
}

namespace reportscript {

TReportScriptSettings designerRunSettings(TReport& report)
{
    TReportScriptSettings settings;
    settings.stopRequested = [target = QPointer<TReport>(&report)] {
        // Each poll lets pending events run, so windows repaint and Cancel stays usable while the
        // script runs.
        rpevents::letEventsRun();
        const TRpReportRun* run = target ? TRpReportRun::active(*target) : nullptr;
        return run && run->cancelRequested();
    };
    return settings;
}

void installRunHook()
{
    // A static initializer, so repeated calls add only one hook.
    static const bool installed = [] {
        TRpRunHook hook;
        hook.beforeRun = [](TReport& report, TRpRunMode) { return beforeRun(report, designerRunSettings(report)); };
        hook.afterRun = [](TReport& report, TRpRunMode) { afterRun(report); };
        rprunhooks::add(std::move(hook));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace reportscript
