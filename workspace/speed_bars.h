// TVelSpeedBars: the main window's speed bars. It makes the bars in the panel manager,
// fills them with buttons that run menu commands by command number, keeps their hints
// and enabled states in step with the menu, takes command drops while the speed bar
// editor is open, and turns the bars into their stored layout and back.
#pragma once

#include "core/settings/speed_bar_settings.h"
#include "workspace/panel_manager.h"

#include <QList>
#include <QObject>
#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;
class QToolBar;
class TMSpeedPanel;

class TVelSpeedBars : public QObject {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1002;
    static constexpr int kSeparatorWidth = 4;
    static constexpr const char* kCommandMimeType = "application/x-velmor-speed-command";

    TVelSpeedBars(TPanelManager* manager, QMenuBar* menus, QObject* parent = nullptr);
    ~TVelSpeedBars() override;

    TPanelManager* manager() const { return m_manager; }
    QMenuBar* menus() const { return m_menus; }

    // In creation order.
    QList<TMSpeedPanel*> bars() const;
    TMSpeedPanel* bar(const QString& name) const;

    // A new docked bar with the tab caption, bounds (0, 0, 25, 25) and the speed bar menu.
    TMSpeedPanel* createBar(const QString& tabCaption, const QString& name = {});

    // Inserts a command button (or, for TSpeedButtonItem::kSeparator, a separator) at a
    // button index of the bar's tool bar (-1 or past the end: at the end); the bar is
    // sized to its buttons.
    QAction* insertButton(TMSpeedPanel* bar, int commandNumber, int index = -1);
    // The buttons of the bar's tool bar, in order.
    static QList<QAction*> buttons(TMSpeedPanel* bar);
    static int commandNumberOf(const QAction* button);
    void removeButton(QAction* button);

    // The stored bars, or the three default bars when none are stored.
    void load(const QList<SpeedBarLayout>& bars);
    QList<SpeedBarLayout> layouts() const;

    // While the editor is open every button is enabled, a click on a docked bar's button
    // removes it, and command drops are taken; afterwards the buttons run their commands
    // again with the menu's enabled states.
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }

    // Hints from the command descriptions, with shortcuts when they are on; shown only
    // while speed bar hints are on (both read from the preferences).
    void refreshHints();
    // Buttons take the enabled state of their menu command.
    void refreshEnabledStates();

    // The pop-up menu of every bar: "&Show hints", "&Help", "&Properties...".
    QMenu* speedBarMenu() const { return m_menu; }
    void relabelMenu();

    // The button index a drop at a point of the bar's tool bar goes to.
    static int dropIndex(TMSpeedPanel* bar, QPoint toolBarPoint);

signals:
    void editorRequested();
    void helpRequested(int context);
    // A command was dropped on a bar (the editor confirms it with a beep).
    void commandDropped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void createDefaultBars();
    void watchBar(TMSpeedPanel* bar);
    void buttonTriggered(QAction* button);
    QString hintOf(const QAction* button) const;
    void syncButton(QAction* button);
    bool acceptsDrop(TMSpeedPanel* bar, QEvent* event) const;
    TMSpeedPanel* barOfWatched(QObject* watched) const;

    QPointer<TPanelManager> m_manager;
    QPointer<QMenuBar> m_menus;
    QList<QPointer<TMSpeedPanel>> m_bars;
    QMenu* m_menu = nullptr;
    QAction* m_showHintsAction = nullptr;
    QAction* m_hideAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    bool m_editing = false;
};
