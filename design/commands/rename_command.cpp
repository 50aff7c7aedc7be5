/*
 * Renames one component as an undoable step: isFree checks a candidate name against the owner's
 * other components, and each undo or redo finds the component under the root by the name it has
 * before that step.
 */
#include "design/commands/rename_command.h"

#include "core/component.h"
#include "design/design_workspace.h"

bool TRenameCommand::isFree(const TComponent* component, const QString& name)
{
    if (name.isEmpty() || !names::isValidIdentifier(name))
        return false;
    const TComponent* owner = component->owner();
    // A component without an owner has nothing to collide with; finding the component itself means
    // the name is unchanged, which counts as free.
    const TComponent* other = owner ? owner->findComponent(name) : nullptr;
    return !other || other == component;
}

TRenameCommand::TRenameCommand(TComponent* root, const QString& oldName, const QString& newName)
    : QUndoCommand(QStringLiteral("Rename %1").arg(oldName)), m_root(root), m_oldName(oldName), m_newName(newName)
{
}

void TRenameCommand::rename(const QString& from, const QString& to)
{
    TComponent* component = m_root->findComponent(from);
    // When no component has the `from` name, the step does nothing.
    if (!component)
        return;
    component->setNameUnchecked(to);
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->notify(component, 2, to);
}
