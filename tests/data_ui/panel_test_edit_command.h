// TDataSetEditCommand: one write of a dataset editor panel back into its dataset, as the
// panels' test host records it. It keeps
// the published values of the dataset (and of the connection objects it refers to) before
// and after the write, by name, so undo and redo give back exactly the stored values,
// a change of the dataset's name included.
#pragma once

#include "design/commands/property_command.h"

#include <QList>
#include <QUndoCommand>

#include <functional>

class TComponent;

class TDataSetEditCommand : public QUndoCommand {
public:
    // Records the dataset and the objects it refers to, runs `write`, and records them
    // again. When `write` raises, every recorded value is put back and the error passes on.
    TDataSetEditCommand(const QString& text, TComponent* root, TComponent* dataSet,
                        const std::function<void()>& write);

    bool isEmpty() const;
    void undo() override;
    void redo() override;

    // Consecutive writes with the same key into one dataset (typing into one box of a
    // panel) become one step.
    static constexpr int kMergeId = 0x44534554;
    void setMergeKey(quintptr key) { m_mergeKey = key; }
    int id() const override { return m_mergeKey ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    struct Entry {
        QString nameBefore;
        QString nameAfter;
        propertystate::State before;
        propertystate::State after;
        // The string lists (SQL, parameters) in full: an emptied list is not among the
        // stored values, so the states alone cannot empty it again.
        QList<QPair<QByteArray, QString>> linesBefore;
        QList<QPair<QByteArray, QString>> linesAfter;
    };
    void apply(bool after);

    TComponent* m_root;
    QList<Entry> m_entries;
    bool m_firstRedo = true;
    quintptr m_mergeKey = 0;
    std::function<void()> m_refresh;
};
