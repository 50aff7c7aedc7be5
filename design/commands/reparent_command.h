// TReparentCommand: a printable control moved onto another band (or the report) by the
// report inspector. Control and parents are found by name at each step.
#pragma once

#include <QString>
#include <QUndoCommand>

class TComponent;

class TReparentCommand : public QUndoCommand {
public:
    TReparentCommand(TComponent* root, const QString& control, const QString& fromParent, const QString& toParent);
    void undo() override { moveTo(m_from); }
    void redo() override { moveTo(m_to); }

private:
    void moveTo(const QString& parent);

    TComponent* m_root;
    QString m_control;
    QString m_from;
    QString m_to;
};
