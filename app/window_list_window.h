// TfrmSelectWindow: the window list. It lists the open design windows (by report title,
// or file name when the title is empty) and then the open datamodules; OK or a double
// click chooses the selected entry.
#pragma once

#include "design/design_window.h"
#include "document/vel_data_module.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QPushButton;
class TLanguage;

class TfrmSelectWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1027;
    static constexpr int kItemHeight = 20;

    // The windows in registration order; the active one is selected.
    TfrmSelectWindow(const QList<TVelDesignWindow*>& windows, TVelDesignWindow* active,
                     const QList<TVelDataModule*>& dataModules, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

    // After OK: the chosen design window or datamodule (at most one of them is set).
    TVelDesignWindow* chosenWindow() const { return m_chosenWindow; }
    TVelDataModule* chosenDataModule() const { return m_chosenDataModule; }

    // The list text of a report window and of a datamodule.
    static QString windowText(TVelDesignWindow* window);
    static QString dataModuleText(const TVelDataModule* dataModule);

signals:
    void helpRequested(int context);

private:
    void relabel();
    void choose();

    TLanguage* m_language = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QList<QPointer<QObject>> m_entries;
    QPointer<TVelDesignWindow> m_chosenWindow;
    QPointer<TVelDataModule> m_chosenDataModule;
};
