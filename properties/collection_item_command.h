// TCollectionItemCommand: an edit of items of a collection (a query's parameters) made in
// the collection editor. It keeps every published value of each edited item, by the
// item's index, before and after the edit, so that undo and redo give them back.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QVariant>

#include <functional>

class TCollection;
class TCollectionItem;

class TCollectionItemCommand : public QUndoCommand {
public:
    // Records the items, runs `change`, and records them again; items that did not
    // change are dropped, and isEmpty() tells whether any changed.
    TCollectionItemCommand(const QString& text, TCollection* collection, const QList<TCollectionItem*>& items,
                           const std::function<void()>& change);

    bool isEmpty() const { return m_entries.isEmpty(); }
    void undo() override { apply(false); }
    void redo() override;

    // Called after undo and redo, so the editor shows the values again.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    using Values = QList<QPair<QByteArray, QVariant>>;
    struct Entry {
        int index;
        Values before;
        Values after;
    };
    void apply(bool after);

    QPointer<TCollection> m_collection;
    QList<Entry> m_entries;
    bool m_firstRedo = true;
    std::function<void()> m_refresh;
};
