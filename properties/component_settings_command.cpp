/*
 * Keeps one undo step for changes made by a callback to a set of components. The constructor
 * captures each named component's published state and name, runs the change, then captures them
 * again. Only components whose state or name differs are kept. Undo and redo find each component
 * by name through the root and restore the matching state, renaming it back where needed.
 */
#include "properties/component_settings_command.h"

#include "core/component.h"
#include "design/design_workspace.h"

#include <QPointer>

TComponentSettingsCommand::TComponentSettingsCommand(TComponent* root, const QList<TComponent*>& components,
                                                     const std::function<void()>& change)
    : QUndoCommand(QStringLiteral("Component settings")), m_root(root)
{
    // QPointer goes null if a component is destroyed during `change`; such a component is skipped
    // at the second capture.
    QList<QPointer<TComponent>> recorded;
    QList<Entry> entries;
    for (TComponent* component : components) {
        // Unnamed and duplicate components are left out, since undo and redo can only find a
        // component by name. recorded and entries grow together, so index i refers to the same
        // component in both.
        if (!component || component->name().isEmpty() || recorded.contains(component))
            continue;
        recorded.append(component);
        entries.append({component->name(), {}, propertystate::capture(component), {}});
    }
    change();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!recorded[i])
            continue;
        entries[i].nameAfter = recorded[i]->name();
        entries[i].after = propertystate::capture(recorded[i]);
        if (entries[i].after != entries[i].before || entries[i].nameAfter != entries[i].nameBefore)
            m_entries.append(entries[i]);
    }
}

void TComponentSettingsCommand::redo()
{
    // The change already happened in the constructor, so the first redo, which comes when the
    // command is pushed, is skipped.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply(true);
}

void TComponentSettingsCommand::apply(bool after)
{
    for (const Entry& entry : std::as_const(m_entries)) {
        // On redo the component still carries its name from before the edit; on undo it carries
        // its name from after.
        TComponent* component = m_root->findComponent(after ? entry.nameBefore : entry.nameAfter);
        if (!component)
            continue;
        propertystate::restore(component, after ? entry.after : entry.before);
        const QString name = after ? entry.nameAfter : entry.nameBefore;
        // Both the undo and the redo direction give the component the name that belongs to the
        // state just restored.
        if (component->name() != name) {
            component->setNameUnchecked(name);
            if (IVelWorkspace* workspace = velWorkspace())
                workspace->notify(component, 2, name);
        }
    }
    if (m_refresh)
        m_refresh();
}
