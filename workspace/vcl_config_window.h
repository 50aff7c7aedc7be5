// TfrmVCLConfig: the palette configuration window. It lists the palette pages and the
// classes of the selected page; classes move up and down within a page or are dragged
// onto another page; Apply gives the registry the new arrangement.
#pragma once

#include "core/settings/main_preferences.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class TfrmVCLConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1031;
    static constexpr const char* kClassMimeType = "application/x-velmor-palette-class";

    explicit TfrmVCLConfig(QWidget* parent = nullptr);

    // The arrangement as the window holds it now.
    const QList<PalettePage>& pages() const { return m_pages; }

    QListWidget* pageList() const { return m_pageList; }
    QListWidget* componentList() const { return m_componentList; }

    // Moves the class to the end of another page (the drop of a drag).
    bool moveClassToPage(const QString& className, int pageIndex);

signals:
    // Apply replaced the registry's arrangement; the palette is built again.
    void applied();
    void helpRequested(int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relabel();
    void showPage(int pageIndex);
    void moveSelected(int step);
    void updateMoveButtons();
    void apply();
    int currentPage() const;
    bool acceptsDrop(QEvent* event) const;

    QList<PalettePage> m_pages;
    QListWidget* m_pageList = nullptr;
    QListWidget* m_componentList = nullptr;
    QListWidget* m_focusedList = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QList<QWidget*> m_labels;
    bool m_wasActive = false;
};
