// TComponentEditCommand: one edit of a component that the database manager makes: a
// dataset's name and properties written from its editor panel, a dataset renamed in the
// list, a datamodule's name. It keeps the name and the published values before and after,
// finds the component by name on undo and redo, and gives back exactly the old values.
#pragma once

#include "design/commands/property_command.h"

#include <QUndoCommand>

#include <functional>

class TComponent;

class TComponentEditCommand : public QUndoCommand {
public:
    enum class Scope { NameOnly, NameAndProperties };

    // Records the component, runs `change` and records it again. When `change` raises,
    // the component is put back as it was and the error passed on.
    TComponentEditCommand(const QString& text, TComponent* component, Scope scope,
                          const std::function<void()>& change);

    bool isEmpty() const { return m_before == m_after; }
    void undo() override { apply(m_after, m_before); }
    void redo() override;

    // Consecutive edits of the same component from its panel become one step.
    static constexpr int kMergeId = 0x44534544;
    void setMergeable(bool mergeable) { m_mergeable = mergeable; }
    int id() const override { return m_mergeable ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

    // Called after undo and redo so the manager can show the new state.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    struct State {
        QString name;
        propertystate::State values;
        bool operator==(const State&) const = default;
    };
    State capture(TComponent* component) const;
    TComponent* find(const QString& name) const;
    void apply(const State& from, const State& to);

    TComponent* m_root;
    bool m_isRoot;
    Scope m_scope;
    State m_before;
    State m_after;
    bool m_firstRedo = true;
    bool m_mergeable = false;
    std::function<void()> m_refresh;
};
