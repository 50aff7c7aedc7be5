/*
 * Moves a control to another parent control as an undoable step; each undo or redo finds the
 * control and the wanted parent under the root by name.
 */
#include "design/commands/reparent_command.h"

#include "core/control.h"

TReparentCommand::TReparentCommand(TComponent* root, const QString& control, const QString& fromParent,
                                   const QString& toParent)
    : QUndoCommand(QStringLiteral("Move %1 to %2").arg(control, toParent)), m_root(root), m_control(control),
      m_from(fromParent), m_to(toParent)
{
}

void TReparentCommand::moveTo(const QString& parent)
{
    auto* control = qobject_cast<TControl*>(m_root->findComponent(m_control));
    auto* target = qobject_cast<TControl*>(m_root->findComponent(parent));
    // When the control or the parent is missing or is not a TControl, the step does nothing.
    if (control && target)
        control->setParentControl(target);
}
