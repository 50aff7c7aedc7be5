// TVelColEditor: the editor of one kind of collection item that the collection editor
// embeds under its list. Every change is reported to the collection editor, which
// hands it to every selected item through StoreItem. Item editors are found by the name
// "TVelColEditor_" followed by the item's class name.
#pragma once

#include <QWidget>

#include <functional>

class TCollectionItem;

class TVelColEditor : public QWidget {
    Q_OBJECT
public:
    using ItemChanged = std::function<void(QObject* sender)>;

    // With a host panel the editor becomes its borderless child at (1, 1) and takes the
    // extent of its controls, with margins as wide on the right and bottom as on the
    // left and top.
    explicit TVelColEditor(QWidget* host = nullptr);

    void setOnItemChanged(ItemChanged handler) { m_onItemChanged = std::move(handler); }

    virtual void loadItem(TCollectionItem* item) = 0;
    virtual void storeItem(QObject* sender, TCollectionItem* item) = 0;

    // Sizes the editor to its controls; called by each editor once its controls exist.
    void fitToControls();

protected:
    void changed(QObject* sender);

private:
    ItemChanged m_onItemChanged;
};

namespace coleditors {

using Factory = std::function<TVelColEditor*(QWidget* host)>;

// Registers the editor of items of the class, under "TVelColEditor_" + the class name.
void registerEditor(const QString& itemClassName, Factory factory);
// The editor for items of the class; raises EVelError when none is registered.
TVelColEditor* create(const QString& itemClassName, QWidget* host);

} // namespace coleditors
