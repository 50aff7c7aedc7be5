/*
 * Keeps, for each control, the names of the script procedures its notifications run, in a child
 * object found again by its object name. The constructor connects only the signals the control's
 * class has, and fire runs the chosen procedure through the script set on the hooks.
 */
#include "scripting/control_event_hooks.h"

#include "core/error.h"
#include "data/data_notices.h"
#include "scripting/rp_script.h"
#include "scripting/script_messages.h"
#include "scripting/win_control.h"

namespace {

const QString kHooksName = QStringLiteral("ScriptEventHooks");

} // namespace

TControlEventHooks::TControlEventHooks(QObject* control) : QObject(control)
{
    setObjectName(kHooksName);
    if (auto* clickable = qobject_cast<TClickableControl*>(control)) {
        connect(clickable, &TClickableControl::click, this, [this] { fire(Click); });
        connect(clickable, &TClickableControl::dblClick, this, [this] { fire(DblClick); });
    }
    if (auto* windowed = qobject_cast<TWinControl*>(control)) {
        connect(windowed, &TWinControl::enter, this, [this] { fire(Enter); });
        connect(windowed, &TWinControl::exit, this, [this] { fire(Exit); });
    }
}

TControlEventHooks* TControlEventHooks::of(QObject* control)
{
    if (!control)
        return nullptr;
    // Only direct children are searched, so a child control's hooks are never taken for this
    // control's.
    if (auto* hooks = control->findChild<TControlEventHooks*>(kHooksName, Qt::FindDirectChildrenOnly))
        return hooks;
    return new TControlEventHooks(control);
}

void TControlEventHooks::fire(Event event)
{
    const QString name = m_procedures[event];
    // An unhooked event does nothing, even with no script set.
    if (name.isEmpty())
        return;
    if (!m_script) {
        datanotices::showException(scriptmessages::noScriptSet());
        return;
    }
    // The host shows a script error itself; anything else (a member of an exposed
    // object failing outside the script) goes to the error display, as in a report event.
    try {
        m_script->runProcedure(name);
    } catch (const EVelError& error) {
        datanotices::showException(error.message());
    }
}
