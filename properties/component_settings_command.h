// TComponentSettingsCommand: what one use of the component settings dialog changed,
// as one undo step: the published values of every control it reached (lock flags,
// print condition, position and size) and the dialog component's name. Components are
// found by name, the name before the edit for redo and the name after it for undo.
#pragma once

#include "design/commands/property_command.h"

#include <QUndoCommand>

#include <functional>

class TComponent;

class TComponentSettingsCommand : public QUndoCommand {
public:
    // Records the components, runs `change` (which may rename any of them), and records
    // them again; isEmpty() tells whether anything changed.
    TComponentSettingsCommand(TComponent* root, const QList<TComponent*>& components, const std::function<void()>& change);

    bool isEmpty() const { return m_entries.isEmpty(); }
    void undo() override { apply(false); }
    void redo() override;
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    struct Entry {
        QString nameBefore;
        QString nameAfter;
        propertystate::State before;
        propertystate::State after;
    };
    void apply(bool after);

    TComponent* m_root;
    QList<Entry> m_entries;
    bool m_firstRedo = true;
    std::function<void()> m_refresh;
};
