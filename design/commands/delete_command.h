// TDeleteCommand: components taken out of a document (Delete and Cut). Created while
// they are still there, it records them with every reference the document holds to
// them; pushing it removes them, undo reads them back at their places and restores the
// references (a group's footer band, a band's master), redo removes them again.
#pragma once

#include "design/commands/component_set_command.h"

class TDeleteCommand : public TComponentSetCommand {
public:
    TDeleteCommand(const QString& text, TComponent* root, const QList<TComponent*>& removed);

    void undo() override { putBack(); }
    void redo() override { takeOut(); }
};
