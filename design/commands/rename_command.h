// TRenameCommand: a component given a new name (the report inspector's in-place edit).
// The component is found by the name it has before each step; the listeners of the
// document notifications hear of every change.
#pragma once

#include <QString>
#include <QUndoCommand>

class TComponent;

class TRenameCommand : public QUndoCommand {
public:
    // Answers whether `name` can be given to `component`: an identifier no other
    // component of its owner has.
    static bool isFree(const TComponent* component, const QString& name);

    TRenameCommand(TComponent* root, const QString& oldName, const QString& newName);
    void undo() override { rename(m_newName, m_oldName); }
    void redo() override { rename(m_oldName, m_newName); }

private:
    void rename(const QString& from, const QString& to);

    TComponent* m_root;
    QString m_oldName;
    QString m_newName;
};
