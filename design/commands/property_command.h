// TPropertyCommand: an edit of published properties of one or more components (what
// the control editors and the property dialogs change). It keeps, per component by
// name, the text of every published value before and after the edit, so that undo and
// redo give back exactly the stored values, side effects such as ParentFont included.
#pragma once

#include "design/commands/defined_values.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>

class QObject;
class TComponent;

namespace propertystate {
// Every published value of the object and its sub-objects by dotted path, in the order
// the properties are declared (base classes first); the name is left out. Beside them
// the extra stored values of the object and its sub-objects, by the path of the object
// that keeps them ("" for the object itself, "Picture", "Functions").
struct State {
    QList<QPair<QString, QString>> values;
    QList<QPair<QString, definedvalues::Value>> extras;
    bool operator==(const State&) const = default;
};
State capture(QObject* object);
// Only the values at these paths, in their order.
State capture(QObject* object, const QStringList& paths);
// Writes the values of `state` that differ from what the object holds now.
void restore(QObject* object, const State& state);
} // namespace propertystate

class TPropertyCommand : public QUndoCommand {
public:
    // Records `components`, runs `change`, and records them again. Components whose
    // values did not change are dropped; isEmpty() tells whether any changed. With
    // `paths`, only the values at those paths are recorded (values that depend on the
    // report's current units, such as the page width, are then left alone). The graphic
    // table controls that follow an edited band or header are placed again and recorded.
    TPropertyCommand(const QString& text, TComponent* root, const QList<TComponent*>& components,
                     const std::function<void()>& change, const QStringList& paths = {});

    bool isEmpty() const { return m_entries.isEmpty(); }
    void undo() override;
    void redo() override;

    // Consecutive edits with the same key (one editor typing into the same components)
    // become one step.
    static constexpr int kMergeId = 0x50524f50;
    void setMergeKey(quintptr key) { m_mergeKey = key; }
    int id() const override { return m_mergeKey ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

    // Called after undo and redo so the view can repaint and the editors reload.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    struct Entry {
        QString name;
        propertystate::State before;
        propertystate::State after;
    };
    void apply(bool after);

    TComponent* m_root;
    QList<Entry> m_entries;
    bool m_firstRedo = true;
    quintptr m_mergeKey = 0;
    std::function<void()> m_refresh;
};
