/*
 * Builds the collection editor: a list of the collection's items above a fixed-height panel that
 * holds the item editor, created by the name of the collection's item class. Clicking an item or
 * changing the current row loads the current item into the editor. The editor's change callback
 * runs itemChanged, which stores the change into every selected item, either directly or wrapped
 * in a TCollectionItemCommand pushed onto the undo stack. EditCollection creates the window on the
 * stack, runs it modally and shows any EVelError thrown while building it.
 */
#include "properties/collection_editor_window.h"

#include "core/component.h"
#include "core/error.h"
#include "data/collection.h"
#include "document/document_messages.h"
#include "properties/col_editor.h"
#include "properties/collection_item_command.h"

#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QString itemText(const TCollectionItem* item)
{
    const QString name = item->property("Name").toString();
    const QString shown = name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
    // Item 0 named "CustNo" lists as "0 - CustNo"; an unnamed item shows its class name instead.
    return QStringLiteral("%1 - %2").arg(item->index()).arg(shown);
}

QString defaultName(const TCollection* collection)
{
    // Climbs the QObject parents to the first TComponent: an owner named "Query1" gives
    // "Query1.Params".
    for (const QObject* step = collection->parent(); step; step = step->parent()) {
        if (const auto* component = qobject_cast<const TComponent*>(step))
            return component->name() + QStringLiteral(".Params");
    }
    return QStringLiteral("Params");
}

} // namespace

TfrmVelCollectionEditor::TfrmVelCollectionEditor(TCollection* collection, const QString& name, QUndoStack* undoStack,
                                                 QWidget* parent)
    : QDialog(parent), m_collection(collection), m_undoStack(undoStack)
{
    setObjectName(QStringLiteral("frmVelCollectionEditor"));
    setWindowTitle(QStringLiteral("Editing : ") + name);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("EditorPanel"));
    m_panel->setFixedHeight(59);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_panel);
    resize(297, 320);
    fillList();

    const QString className = QString::fromLatin1(collection->itemClass()->className());
    m_editor = coleditors::create(className, m_panel);
    // The panel takes the editor's height plus its 1-pixel offset on each side; an editor wider
    // than the panel's inner width widens the window by the difference.
    m_panel->setFixedHeight(m_editor->height() + 2);
    if (m_editor->width() > m_panel->width() + 2)
        resize(width() + m_editor->width() - (m_panel->width() + 2), height());
    m_editor->setOnItemChanged([this](QObject* sender) { itemChanged(sender); });
    // Checked only after the editor is created, so a class with no registered editor is reported
    // before an empty collection.
    if (collection->count() == 0)
        throw EVelError(QStringLiteral("List index out of bounds (0)"));
    // Row 0 is made current before the signals are connected, so the first load happens once, on
    // the next line.
    m_list->setCurrentRow(0);
    loadCurrent();
    // itemClicked reloads even when the clicked row is already the current one.
    connect(m_list, &QListWidget::itemClicked, this, [this] { loadCurrent(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { loadCurrent(); });
}

void TfrmVelCollectionEditor::fillList()
{
    m_list->clear();
    for (TCollectionItem* item : m_collection->items())
        m_list->addItem(itemText(item));
}

void TfrmVelCollectionEditor::loadCurrent()
{
    if (TCollectionItem* item = m_collection->item(m_list->currentRow()))
        m_editor->loadItem(item);
}

QList<TCollectionItem*> TfrmVelCollectionEditor::selectedItems() const
{
    QList<TCollectionItem*> items;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            items.append(m_collection->item(row));
    }
    return items;
}

void TfrmVelCollectionEditor::itemChanged(QObject* sender)
{
    // The items are those selected at the moment of the change, captured by value for the store
    // step and the command.
    const QList<TCollectionItem*> items = selectedItems();
    auto store = [this, sender, items] {
        for (TCollectionItem* item : items)
            m_editor->storeItem(sender, item);
    };
    if (!m_undoStack) {
        store();
        return;
    }
    // mid(10) drops the 10-character "Editing : " prefix, so the title "Editing : Query1.Params"
    // gives the step text "Edit Query1.Params". The command's constructor runs store itself,
    // between its two snapshots.
    auto command = std::make_unique<TCollectionItemCommand>(QStringLiteral("Edit ") + windowTitle().mid(10), m_collection, items, store);
    // The refresh holds a QPointer because the command can outlive this window on the undo stack;
    // once the window is gone, undo and redo only restore values.
    command->setRefresh([window = QPointer<TfrmVelCollectionEditor>(this)] {
        if (window)
            window->loadCurrent();
    });
    // An edit that changed nothing is not pushed, and the unique_ptr deletes the command. push
    // calls redo, which the command skips the first time, since store has already run.
    if (!command->isEmpty())
        m_undoStack->push(command.release());
}

void EditCollection(TCollection* collection, QUndoStack* undoStack, QWidget* parent, const QString& name)
{
    if (!collection)
        return;
    try {
        // The constructor throws EVelError when no editor is registered or the collection is
        // empty; catching it here means the window never opens.
        TfrmVelCollectionEditor window(collection, name.isEmpty() ? defaultName(collection) : name, undoStack, parent);
        window.exec();
    } catch (const EVelError& error) {
        docmessages::show(error.message());
    }
}
