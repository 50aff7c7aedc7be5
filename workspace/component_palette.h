// TVelComponentPalette: the palette panel of the panel manager. One tab per palette
// page that has classes; the pressed button of the active page is the class the
// designer places next.
#pragma once

#include "workspace/managed_panel.h"

#include <QList>

class QTabWidget;
class TVelVCLBar;

class TVelComponentPalette : public TMPanel {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1003;
    static constexpr int kMinWidth = 250;

    explicit TVelComponentPalette(QWidget* parent = nullptr);

    // One page per registry page with at least one class, in page order; the first
    // becomes active in select mode.
    void rebuild();

    // The class of the active page's pressed button, or empty.
    QString selectedClass() const;
    // After a control of the selected class was placed: select mode again, unless Shift
    // was held when the button was clicked.
    void componentPlaced();

    bool showHints() const { return m_showHints; }
    void setShowHints(bool show);

    QTabWidget* tabs() const { return m_tabs; }
    QList<TVelVCLBar*> pages() const;
    TVelVCLBar* activePage() const;
    TVelVCLBar* page(const QString& name) const;

    // The pop-up menu: "&Show hints", "&Help", "&Properties".
    QMenu* paletteMenu() const { return m_menu; }

signals:
    void configureRequested();
    void helpRequested(int context);

private:
    void createMenu();
    void relabelMenu();

    QTabWidget* m_tabs = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_showHintsAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    bool m_showHints = true;
};
