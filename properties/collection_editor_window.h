// TfrmVelCollectionEditor: lists the items of a collection (a query's parameters) above
// the item editor of their class. A change in the item editor is written at once to
// every selected item, as one step on the document's undo stack; there is no OK or
// Cancel.
#pragma once

#include <QDialog>

class QListWidget;
class QUndoStack;
class TCollection;
class TCollectionItem;
class TVelColEditor;

class TfrmVelCollectionEditor : public QDialog {
    Q_OBJECT
public:
    // Raises EVelError when no item editor serves the collection's item class or the
    // collection has no items.
    TfrmVelCollectionEditor(TCollection* collection, const QString& name, QUndoStack* undoStack,
                            QWidget* parent = nullptr);

    TVelColEditor* itemEditor() const { return m_editor; }

private:
    void fillList();
    void itemChanged(QObject* sender);
    void loadCurrent();
    QList<TCollectionItem*> selectedItems() const;

    TCollection* m_collection;
    QUndoStack* m_undoStack;
    QListWidget* m_list = nullptr;
    QWidget* m_panel = nullptr;
    TVelColEditor* m_editor = nullptr;
};

// Shows the collection editor modally over the collection, captioned "Editing : " and
// the name (by default the owner's name and ".Params"); failures are shown by the
// standard error display and the window does not open.
void EditCollection(TCollection* collection, QUndoStack* undoStack, QWidget* parent = nullptr, const QString& name = {});
