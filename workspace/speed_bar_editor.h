// TfrmSpeedBarEditor: arranges the speed bars. Its Toolbars tab lists the bars and adds
// new ones, its Commands tab offers the menu commands by category for dragging onto a
// bar, and its Options tab switches the bars' hints. While it is open a click on a bar's
// button removes it; closing it stores the bars.
#pragma once

#include "core/strings/language.h"
#include "workspace/speed_commands.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TVelSpeedBars;

class TfrmSpeedBarEditor : public QDialog, public LiveLanguageComponent {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1030;

    // One editor at a time: opening it again brings the open one to the front.
    static TfrmSpeedBarEditor* open(TVelSpeedBars* bars, QWidget* parent = nullptr);
    static TfrmSpeedBarEditor* current();

    // How a new bar's name is asked for; the toolbar name window by default.
    using NameAsker = std::function<bool(QWidget* parent, QString* name)>;
    static NameAsker setNameAsker(NameAsker asker);

    ~TfrmSpeedBarEditor() override;

    QTabWidget* tabs() const { return m_tabs; }
    QListWidget* toolbarList() const { return m_toolbarList; }
    QListWidget* categoryList() const { return m_categoryList; }
    QListWidget* commandList() const { return m_commandList; }
    QCheckBox* showTooltips() const { return m_showTooltips; }
    QCheckBox* showShortcuts() const { return m_showShortcuts; }
    QPushButton* addToolbarButton() const { return m_addToolbar; }
    QPushButton* closeButton() const { return m_close; }

    void languageChanged() override;

signals:
    // The bars were stored; the program's settings hold them now.
    void barsSaved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TfrmSpeedBarEditor(TVelSpeedBars* bars, QWidget* parent);

    QWidget* createToolbarsPage();
    QWidget* createCommandsPage();
    QWidget* createOptionsPage();
    void relabel();
    void fillToolbarList();
    void fillCommands(int category);
    void addToolbar();
    void optionChanged();

    QPointer<TVelSpeedBars> m_bars;
    QList<TCommandCategory> m_categories;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_toolbarList = nullptr;
    QPushButton* m_addToolbar = nullptr;
    QPushButton* m_reset = nullptr;
    QLabel* m_categoryLabel = nullptr;
    QListWidget* m_categoryList = nullptr;
    QListWidget* m_commandList = nullptr;
    QLabel* m_dragText = nullptr;
    QCheckBox* m_showTooltips = nullptr;
    QCheckBox* m_showShortcuts = nullptr;
    QCheckBox* m_showCaptions = nullptr;
    QPushButton* m_close = nullptr;
    bool m_closing = false;
};
