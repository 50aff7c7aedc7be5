// TFieldSetCommand: one edit of a dataset's persistent fields on the database manager's
// Fields page: the fields made persistent or default again, a field hidden or added
// back, a lookup field created or linked, a display setting changed. It records the
// dataset's persistent fields (their component streams, their order in the dataset and
// among the owner's components) before and after the edit; undo and redo free the
// fields the dataset has then and read the recorded ones back, so the saved file is the
// same as before.
#pragma once

#include "design/commands/component_records.h"

#include <QStringList>
#include <QUndoCommand>

#include <functional>

class TComponent;
class TDataSet;

class TFieldSetCommand : public QUndoCommand {
public:
    // Records the fields, runs `change` and records them again. When `change` raises,
    // the fields are put back as they were and the error passed on.
    TFieldSetCommand(const QString& text, TDataSet* dataSet, const std::function<void()>& change);

    bool isEmpty() const { return m_before == m_after; }
    void undo() override { apply(m_before); }
    void redo() override;

    // Consecutive edits with the same key (the precision of one field stepped up and
    // down) become one step.
    static constexpr int kMergeId = 0x46534554;
    void setMergeKey(const QString& key) { m_mergeKey = key; }
    int id() const override { return m_mergeKey.isEmpty() ? -1 : kMergeId; }
    bool mergeWith(const QUndoCommand* other) override;

    // Called after undo and redo so the manager can show the new fields.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    struct State {
        componentrecords::Set fields;
        QStringList fieldOrder;
        QStringList ownerOrder;
        // Fields change on a closed dataset; an open one is opened again on undo.
        bool active = false;
        bool operator==(const State& other) const;
    };
    State capture() const;
    TDataSet* dataSet() const;
    void apply(const State& state);

    TComponent* m_root;
    QString m_dataSetName;
    State m_before;
    State m_after;
    QString m_mergeKey;
    bool m_firstRedo = true;
    std::function<void()> m_refresh;
};
