/*
 * Builds the component palette panel: a tab widget with one TVelVCLBar page for each
 * class-registry page that holds classes, plus a pop-up menu for hints, help and properties.
 * rebuild throws away every page and recreates them from the registry, handing each the hint
 * setting kept in m_showHints. selectedClass and componentPlaced act only on the active tab's
 * page. Changing tabs presses the arrow of the page that becomes active, so a pressed class button
 * never stays selected across a tab switch.
 */
#include "workspace/component_palette.h"

#include "core/class_registry.h"
#include "core/strings/ui_strings.h"
#include "workspace/palette_page.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>

TVelComponentPalette::TVelComponentPalette(QWidget* parent) : TMPanel(parent)
{
    setObjectName(QStringLiteral("VCLPanel"));
    setTabCaption(QStringLiteral("Palette"));
    setMaximize(true);
    setMinWidth(kMinWidth);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("VCLPages"));
    m_tabs->setDocumentMode(true);
    m_tabs->setUsesScrollButtons(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_tabs);
    // Runs on every tab switch, putting the newly shown page back into select mode.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (TVelVCLBar* page = activePage())
            page->pressArrow();
    });
    // createMenu must run before rebuild, because rebuild calls relabelMenu, which uses the three
    // actions created there.
    createMenu();
    rebuild();
}

void TVelComponentPalette::createMenu()
{
    m_menu = new QMenu(this);
    // Action texts start empty; relabelMenu fills them from the UI strings.
    m_showHintsAction = m_menu->addAction(QString());
    m_showHintsAction->setCheckable(true);
    m_showHintsAction->setChecked(m_showHints);
    connect(m_showHintsAction, &QAction::toggled, this, &TVelComponentPalette::setShowHints);
    m_helpAction = m_menu->addAction(QString());
    connect(m_helpAction, &QAction::triggered, this, [this] { emit helpRequested(kHelpContext); });
    m_propertiesAction = m_menu->addAction(QString());
    connect(m_propertiesAction, &QAction::triggered, this, &TVelComponentPalette::configureRequested);
    relabelMenu();
    setPopupMenu(m_menu);
}

void TVelComponentPalette::relabelMenu()
{
    m_showHintsAction->setText(LoadUiString(33147));
    m_helpAction->setText(LoadUiString(33151));
    m_propertiesAction->setText(LoadUiString(33153));
}

void TVelComponentPalette::rebuild()
{
    relabelMenu();
    // Signals stay blocked while tabs are removed and added, so currentChanged cannot reach
    // pressArrow on pages being torn down; each new page starts in select mode from its own
    // constructor.
    m_tabs->blockSignals(true);
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        // removeTab only takes the page out of the tab widget, so it has to be deleted here.
        delete page;
    }
    const TClassRegistry& registry = TClassRegistry::instance();
    for (int p = 0; p < registry.pageCount(); ++p) {
        // Empty registry pages get no tab, so a tab index need not equal a registry page index:
        // with registry page 1 empty, tab 1 shows registry page 2.
        if (registry.entryCount(p) <= 0)
            continue;
        auto* page = new TVelVCLBar(p, m_tabs);
        page->setShowHints(m_showHints);
        m_tabs->addTab(page, page->pageName());
    }
    m_tabs->blockSignals(false);
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(0);
}

QList<TVelVCLBar*> TVelComponentPalette::pages() const
{
    QList<TVelVCLBar*> result;
    for (int i = 0; i < m_tabs->count(); ++i)
        result.append(qobject_cast<TVelVCLBar*>(m_tabs->widget(i)));
    return result;
}

TVelVCLBar* TVelComponentPalette::activePage() const
{
    return qobject_cast<TVelVCLBar*>(m_tabs->currentWidget());
}

TVelVCLBar* TVelComponentPalette::page(const QString& name) const
{
    // Page names are compared exactly, and the first matching tab wins.
    for (TVelVCLBar* candidate : pages())
        if (candidate->pageName() == name)
            return candidate;
    return nullptr;
}

QString TVelComponentPalette::selectedClass() const
{
    const TVelVCLBar* page = activePage();
    return page ? page->selectedClassName() : QString();
}

void TVelComponentPalette::componentPlaced()
{
    TVelVCLBar* page = activePage();
    if (page && !page->keepsSelection())
        page->pressArrow();
}

void TVelComponentPalette::setShowHints(bool show)
{
    m_showHints = show;
    // Keeps the menu check in step when called from outside; when called from the action's own
    // toggled signal the state is already the same, so no second toggled follows.
    m_showHintsAction->setChecked(show);
    for (TVelVCLBar* page : pages())
        page->setShowHints(show);
}
