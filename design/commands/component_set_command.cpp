/*
 * Shared undo steps for commands that add or remove a recorded set. putBack re-creates the records
 * and takeOut removes them. Each is wrapped by the view's detach before and attach after, and
 * attach gets the selection that fits the resulting state.
 */
#include "design/commands/component_set_command.h"

TComponentSetCommand::TComponentSetCommand(const QString& text, TComponent* root, componentrecords::Set set)
    : QUndoCommand(text), m_root(root), m_set(std::move(set))
{
}

void TComponentSetCommand::setSelections(QStringList withComponents, QStringList withoutComponents)
{
    m_selectedWith = std::move(withComponents);
    m_selectedWithout = std::move(withoutComponents);
}

QStringList TComponentSetCommand::recordedNames() const
{
    QStringList names;
    for (const componentrecords::Record& record : m_set.records)
        names.append(record.name);
    return names;
}

void TComponentSetCommand::putBack()
{
    // Each view callback may be unset, and is then skipped.
    if (m_view.detach)
        m_view.detach(recordedNames());
    componentrecords::recreate(m_root, m_set);
    if (m_view.attach)
        m_view.attach(recordedNames(), m_selectedWith, m_set.holdsBand);
}

void TComponentSetCommand::takeOut()
{
    if (m_view.detach)
        m_view.detach(recordedNames());
    componentrecords::remove(m_root, m_set);
    if (m_view.attach)
        m_view.attach(recordedNames(), m_selectedWithout, m_set.holdsBand);
}
