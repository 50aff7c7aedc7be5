// TCompositeCommand: one step made of edits done together, such as the controls of a
// dropped field with the band grown to hold them. The parts are done when the step is
// pushed; undo undoes them from the last to the first, redo redoes them in order.
#pragma once

#include <QUndoCommand>

#include <memory>
#include <vector>

class TCompositeCommand : public QUndoCommand {
public:
    explicit TCompositeCommand(const QString& text) : QUndoCommand(text) {}

    // Takes the part over.
    void append(QUndoCommand* part);
    bool isEmpty() const { return m_parts.empty(); }

    void undo() override;
    void redo() override;

private:
    std::vector<std::unique_ptr<QUndoCommand>> m_parts;
};
