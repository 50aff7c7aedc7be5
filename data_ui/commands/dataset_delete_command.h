// TDataSetDeleteCommand: datasets (with their own data sources) taken out of a document
// or datamodule in the database manager. Beside what every deletion restores, undo puts
// each component back at its old place among the owner's components, so the saved file
// is the same as before the deletion.
#pragma once

#include "design/commands/delete_command.h"

#include <QList>
#include <QPair>

class TDataSetDeleteCommand : public TDeleteCommand {
public:
    TDataSetDeleteCommand(const QString& text, TComponent* root, const QList<TComponent*>& removed);

    void undo() override;

private:
    TComponent* m_root;
    QList<QPair<QString, int>> m_places; // name and index among the owner's components
};
