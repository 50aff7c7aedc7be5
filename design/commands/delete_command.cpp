/*
 * Captured with document scope, so references anywhere in the document to the removed components
 * are kept for undo.
 */
#include "design/commands/delete_command.h"

TDeleteCommand::TDeleteCommand(const QString& text, TComponent* root, const QList<TComponent*>& removed)
    : TComponentSetCommand(text, root,
                           componentrecords::capture(root, removed, componentrecords::ReferenceScope::Document))
{
}
