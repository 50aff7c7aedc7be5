/*
 * Records an edit to collection items as before and after snapshots of their writable published
 * properties, keyed by item index. The constructor takes the first snapshot, runs the change,
 * takes the second and keeps only the items that differ. redo skips its first call because the
 * change has already run. Undo and later redos write the chosen snapshot back property by property
 * and then call the refresh hook.
 */
#include "properties/collection_item_command.h"

#include "core/property_access.h"
#include "data/collection.h"

namespace {

// Published values in declaration order, so that a value is written before a flag that
// writing the value changes (a parameter's Value before its Bound).
QList<QPair<QByteArray, QVariant>> valuesOf(const QObject* item)
{
    QList<QPair<QByteArray, QVariant>> values;
    for (const QMetaProperty& property : props::published(item->metaObject())) {
        if (property.isWritable())
            values.append({QByteArray(property.name()), property.read(item)});
    }
    return values;
}

} // namespace

TCollectionItemCommand::TCollectionItemCommand(const QString& text, TCollection* collection,
                                               const QList<TCollectionItem*>& items, const std::function<void()>& change)
    : QUndoCommand(text), m_collection(collection)
{
    QList<Entry> entries;
    for (TCollectionItem* item : items)
        entries.append({item->index(), valuesOf(item), {}});
    // Items are looked up again by index after the change; an index that no longer yields an item
    // is dropped.
    change();
    for (Entry& entry : entries) {
        TCollectionItem* item = collection->item(entry.index);
        if (!item)
            continue;
        entry.after = valuesOf(item);
        if (entry.after != entry.before)
            m_entries.append(entry);
    }
}

void TCollectionItemCommand::redo()
{
    // QUndoStack::push calls redo at once; skipping that first call keeps the change from being
    // applied twice.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply(true);
}

void TCollectionItemCommand::apply(bool after)
{
    // The collection is held by QPointer; once it is deleted, undo and redo do nothing, not even
    // the refresh.
    if (!m_collection)
        return;
    for (const Entry& entry : std::as_const(m_entries)) {
        TCollectionItem* item = m_collection->item(entry.index);
        if (!item)
            continue;
        for (const auto& [name, value] : after ? entry.after : entry.before)
            item->setProperty(name.constData(), value);
    }
    if (m_refresh)
        m_refresh();
}
