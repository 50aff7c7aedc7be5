#include "design/commands/insert_command.h"

TInsertCommand::TInsertCommand(const QString& text, TComponent* root, const QList<TComponent*>& inserted)
    : TComponentSetCommand(text, root,
                           componentrecords::capture(root, inserted, componentrecords::ReferenceScope::Recorded))
{
}

void TInsertCommand::redo()
{
    // The components are already in the document when the command is pushed.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    putBack();
}
