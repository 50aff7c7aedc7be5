// TInsertCommand: components added to a document (a control or band placed from the
// palette, the objects of a paste with the data sources they were given). Created right
// after they were added; undo takes them out, redo reads them back with the same names.
#pragma once

#include "design/commands/component_set_command.h"

class TInsertCommand : public TComponentSetCommand {
public:
    TInsertCommand(const QString& text, TComponent* root, const QList<TComponent*>& inserted);

    void undo() override { takeOut(); }
    void redo() override;

private:
    bool m_firstRedo = true;
};
