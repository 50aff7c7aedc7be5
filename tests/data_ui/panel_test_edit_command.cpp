/*
 * Records one write of a dataset panel as an undo step. The constructor snapshots the dataset and
 * the connection components its object properties point at, runs the write, then snapshots them
 * again. Each snapshot holds the component's name, its stored property state and the full text of
 * every string-list property. Undo and redo find components by name in the root, so a step
 * survives a rename. Consecutive commands with the same nonzero merge key, whose names line up,
 * fold into one step.
 */
#include "panel_test_edit_command.h"

#include "core/component.h"
#include "core/strings.h"
#include "data/data_source.h"
#include "data/dataset.h"

#include <QMetaProperty>

namespace {

// The dataset and the connection objects of the same document it points at (an
// InterBase database and transaction, a remote server), which a panel writes too.
QList<TComponent*> editedComponents(TComponent* root, TComponent* dataSet)
{
    QList<TComponent*> components{dataSet};
    const QMetaObject* meta = dataSet->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        QObject* target = meta->property(i).read(dataSet).value<QObject*>();
        auto* component = qobject_cast<TComponent*>(target);
        // Only components owned by the document root are kept, each once. A null value or a
        // non-component property value is skipped.
        if (!component || component->owner() != root || components.contains(component))
            continue;
        // Other datasets and data sources the dataset points at are left out, so only connection
        // objects join the dataset.
        if (qobject_cast<TDataSet*>(component) || qobject_cast<TDataSource*>(component))
            continue;
        components.append(component);
    }
    return components;
}

QList<QPair<QByteArray, QString>> linesOf(TComponent* component)
{
    QList<QPair<QByteArray, QString>> lines;
    const QMetaObject* meta = component->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        // Each property whose value is a TStrings is stored as its property name and full text.
        if (auto* list = qobject_cast<TStrings*>(meta->property(i).read(component).value<QObject*>()))
            lines.append({meta->property(i).name(), list->text()});
    }
    return lines;
}

void restoreLines(TComponent* component, const QList<QPair<QByteArray, QString>>& lines)
{
    for (const auto& [name, text] : lines) {
        auto* list = qobject_cast<TStrings*>(component->property(name.constData()).value<QObject*>());
        // Only lists whose text differs are set again, so unchanged lists are not touched.
        if (list && list->text() != text)
            list->setText(text);
    }
}

} // namespace

TDataSetEditCommand::TDataSetEditCommand(const QString& text, TComponent* root, TComponent* dataSet,
                                         const std::function<void()>& write)
    : QUndoCommand(text), m_root(root)
{
    const QList<TComponent*> components = editedComponents(root, dataSet);
    for (TComponent* component : components)
        m_entries.append({component->name(), QString(), propertystate::capture(component), {}, linesOf(component), {}});
    try {
        write();
    } catch (...) {
        // m_entries was filled in the same order as components, so index i pairs each component
        // with its own before-snapshot. The error is rethrown once everything is put back.
        for (int i = 0; i < components.size(); ++i) {
            propertystate::restore(components[i], m_entries[i].before);
            restoreLines(components[i], m_entries[i].linesBefore);
            if (components[i]->name() != m_entries[i].nameBefore)
                components[i]->setName(m_entries[i].nameBefore);
        }
        throw;
    }
    for (int i = 0; i < components.size(); ++i) {
        m_entries[i].nameAfter = components[i]->name();
        m_entries[i].after = propertystate::capture(components[i]);
        m_entries[i].linesAfter = linesOf(components[i]);
    }
}

bool TDataSetEditCommand::isEmpty() const
{
    for (const Entry& entry : m_entries) {
        if (entry.nameBefore != entry.nameAfter || !(entry.before == entry.after)
            || entry.linesBefore != entry.linesAfter)
            return false;
    }
    return true;
}

void TDataSetEditCommand::undo()
{
    apply(false);
}

void TDataSetEditCommand::redo()
{
    // QUndoStack::push calls redo once. The write already ran in the constructor, so that first
    // call is skipped.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply(true);
}

bool TDataSetEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const TDataSetEditCommand*>(other);
    // Only commands with the same key, the same root and the same number of recorded components
    // merge.
    if (next->m_mergeKey != m_mergeKey || next->m_root != m_root || next->m_entries.size() != m_entries.size())
        return false;
    for (int i = 0; i < m_entries.size(); ++i) {
        // The next command must start where this one ended, name for name. Otherwise the name
        // lookups in apply would miss after a rename in between.
        if (next->m_entries[i].nameBefore != m_entries[i].nameAfter)
            return false;
    }
    // The merged step keeps this command's before-snapshots and takes the next one's
    // after-snapshots. For example, typing "a" then "b" in one box undoes to the text before "a".
    for (int i = 0; i < m_entries.size(); ++i) {
        m_entries[i].nameAfter = next->m_entries[i].nameAfter;
        m_entries[i].after = next->m_entries[i].after;
        m_entries[i].linesAfter = next->m_entries[i].linesAfter;
    }
    return true;
}

void TDataSetEditCommand::apply(bool after)
{
    for (const Entry& entry : m_entries) {
        // Before the change the component carries the name from the other side: the before-name
        // when redoing, the after-name when undoing. A component no longer found is skipped.
        TComponent* component = m_root->findComponent(after ? entry.nameBefore : entry.nameAfter);
        if (!component)
            continue;
        propertystate::restore(component, after ? entry.after : entry.before);
        restoreLines(component, after ? entry.linesAfter : entry.linesBefore);
        const QString& name = after ? entry.nameAfter : entry.nameBefore;
        if (component->name() != name)
            component->setName(name);
    }
    // Lets the owner reload its view and report the change after each undo or redo.
    if (m_refresh)
        m_refresh();
}
