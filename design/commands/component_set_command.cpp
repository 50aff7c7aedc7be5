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

void TComponentSetCommand::putBack()
{
    if (m_view.detach)
        m_view.detach();
    componentrecords::recreate(m_root, m_set);
    if (m_view.attach)
        m_view.attach(m_selectedWith, m_set.holdsBand);
}

void TComponentSetCommand::takeOut()
{
    if (m_view.detach)
        m_view.detach();
    componentrecords::remove(m_root, m_set);
    if (m_view.attach)
        m_view.attach(m_selectedWithout, m_set.holdsBand);
}
