/*
 * Parts are owned through unique_ptr and freed with the composite; undo walks them backwards so
 * each part starts from the state its redo left.
 */
#include "design/commands/composite_command.h"

void TCompositeCommand::append(QUndoCommand* part)
{
    m_parts.emplace_back(part);
}

void TCompositeCommand::undo()
{
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        (*it)->undo();
}

void TCompositeCommand::redo()
{
    for (const std::unique_ptr<QUndoCommand>& part : m_parts)
        part->redo();
}
