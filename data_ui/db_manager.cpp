/*
 * A floating tool window lists the datasets of one target, a report's design window or a
 * datamodule, and edits the chosen one through the editor panel registered for its class. Every
 * change (a panel edit, rename, add, delete or link edit) goes through pushEdit onto the target's
 * undo stack, with m_filling set so the stack's indexChanged does not refill the list mid-edit.
 * Undo and redo made elsewhere come back through refreshAfterUndo, which rebuilds the list and
 * reselects by name. takeTarget connects the target's stack and destroyed signal and releaseTarget
 * drops them; window placement and toolbar options persist in the user settings section DB.
 */
#include "data_ui/db_manager.h"

#include "core/class_registry.h"
#include "core/error.h"
#include "core/property_access.h"
#include "core/settings/settings_store.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data_ui/commands/component_edit_command.h"
#include "data_ui/commands/dataset_delete_command.h"
#include "data_ui/data_browser_window.h"
#include "data_ui/datamodule_link_window.h"
#include "data_ui/fields_page.h"
#include "design/commands/component_records.h"
#include "design/commands/composite_command.h"
#include "design/commands/insert_command.h"
#include "design/design_window.h"
#include "design/designer.h"
#include "design/drag_hooks.h"
#include "design/dsgn_panel.h"
#include "design/edit_manager.h"
#include "design/edit_panel.h"
#include "design/question_window.h"
#include "document/document_messages.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// Window size used by loadSettings when the DB section holds no Width or Height.
constexpr int kDefaultWidth = 430;
constexpr int kDefaultHeight = 350;
// Width of the page area when no PageWidth is saved.
constexpr int kDefaultPageWidth = 290;
// A saved Left or Top closer than this to the screen's right or bottom edge, or beyond it, is
// moved back by loadSettings.
constexpr int kScreenMargin = 20;

// First entry of the primary dataset list; index 0 stands for no primary dataset.
const QString kNoneItem = QStringLiteral("[ None ]");

// Process-wide override for confirm(), set through setConfirmer; while empty, confirm() asks with
// a message box.
TfrmDbManager::Confirmer& confirmer()
{
    static TfrmDbManager::Confirmer answer;
    return answer;
}

// List items of both lists carry their object as a QObject pointer under Qt::UserRole; a null item
// gives null.
QObject* itemObject(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).value<QObject*>() : nullptr;
}

} // namespace

// Builds the toolbar, the dataset list and the four pages, then makes the panels before the Add
// menu. loadSettings runs before layoutToolBar because the layout reads the flags it sets. It ends
// with releaseTarget: no target, Add disabled and the Report and Datamodule tabs hidden.
TfrmDbManager::TfrmDbManager(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmDbManager"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    createToolBar(m_toolBar);
    layout->addWidget(m_toolBar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_list = new QListWidget(splitter);
    m_list->setObjectName(QStringLiteral("DataSets"));
    m_list->setSortingEnabled(true);
    // A double click or the edit key renames the dataset in place; itemRenamed turns the new text
    // into an undoable rename.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TfrmDbManager::dataSetChosen);
    connect(m_list, &QListWidget::itemChanged, this, &TfrmDbManager::itemRenamed);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_reportPage = createReportPage();
    m_dataModulePage = createDataModulePage();
    m_propertiesPage = new QWidget;
    m_propertiesPage->setObjectName(QStringLiteral("edParentPanel"));
    auto* propertiesLayout = new QVBoxLayout(m_propertiesPage);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    m_noPanel = new QLabel(m_propertiesPage);
    m_noPanel->setObjectName(QStringLiteral("lblNoPanel"));
    m_noPanel->setAlignment(Qt::AlignCenter);
    m_noPanel->setWordWrap(true);
    m_noPanel->hide();
    propertiesLayout->addWidget(m_noPanel);
    m_pages->addTab(m_reportPage, tr("&Report"));
    m_pages->addTab(m_dataModulePage, tr("&Datamodule"));
    m_pages->addTab(m_propertiesPage, tr("&Properties"));
    m_fieldsPage = new TFieldsPage;
    // The Fields page pushes its edits onto the same target stack and asks its questions through
    // the same confirm().
    m_fieldsPage->setPush([this](QUndoCommand* command) { pushEdit(command); });
    m_fieldsPage->setConfirm([this](const QString& question) { return confirm(question); });
    m_pages->addTab(m_fieldsPage, tr("&Fields"));
    // The Report and Fields pages are filled only when shown, so a tab switch refreshes them.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { refreshPages(); });
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("StatusPanel0"));
    m_status->setMinimumWidth(80);
    statusBar->addWidget(m_status);
    layout->addWidget(statusBar);

    createPanels();
    buildAddMenu();
    m_pages->setCurrentWidget(m_propertiesPage);
    loadSettings();
    layoutToolBar(false);
    // Gives the pages the width loadSettings set and the list the rest of the window.
    splitter->setSizes({width() - m_pages->width(), m_pages->width()});
    releaseTarget();
}

// Clears the drag hooks installed while the window was active, saves the placement and options,
// and detaches the shown panel from its dataset.
TfrmDbManager::~TfrmDbManager()
{
    draghooks::clear();
    saveSettings();
    hidePanel();
}

// ---------------------------------------------------------------- building

void TfrmDbManager::createToolBar(QWidget* bar)
{
    // Each button keeps its tooltip text in a dynamic "hint" property, which layoutToolBar shows
    // only while hints are on. A theme icon is used when one exists, otherwise the style's
    // standard icon.
    const auto button = [bar](const char* name, const QString& caption, const QString& hint, const char* icon,
                              QStyle::StandardPixmap fallback) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setProperty("hint", hint);
        b->setAutoRaise(true);
        b->setIcon(QIcon::fromTheme(QLatin1String(icon), bar->style()->standardIcon(fallback)));
        return b;
    };
    m_add = button("sbAdd", tr("&Add"), tr("Add a dataset"), "list-add", QStyle::SP_FileDialogNewFolder);
    m_delete = button("sbDelete", tr("&Delete"), tr("Remove the selected dataset"), "list-remove",
                      QStyle::SP_TrashIcon);
    m_showData = button("sbShowData", tr("&ShowData"), tr("Show data in browser"), "x-office-spreadsheet",
                        QStyle::SP_FileDialogDetailedView);
    m_showData->setEnabled(false);
    connect(m_showData, &QToolButton::clicked, this, [this] { showSelectedData(); });
    // The Add menu pops up just below the button, flush with its left edge.
    connect(m_add, &QToolButton::clicked, this,
            [this] { m_addMenu->popup(m_add->mapToGlobal(QPoint(0, m_add->height()))); });
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteSelectedDataSet(); });

    m_toolBarMenu = new QMenu(this);
    m_toolBarMenu->setObjectName(QStringLiteral("ToolBarMenu"));
    // Each menu action flips one bool member through a member pointer and lays out the toolbar
    // again. That may also resize the window and change its on-top flag.
    const auto toggle = [this](const char* name, const QString& caption, bool TfrmDbManager::*flag) {
        QAction* action = m_toolBarMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, flag](bool on) {
            this->*flag = on;
            layoutToolBar(true);
        });
        return action;
    };
    toggle("Captions1", tr("&Button captions"), &TfrmDbManager::m_bigButtons);
    toggle("Showhints1", tr("&Show hints"), &TfrmDbManager::m_hints);
    toggle("AlwaysOnTop", tr("&Keep floating on top"), &TfrmDbManager::m_onTop);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, &TfrmDbManager::showToolBarMenu);
}

QWidget* TfrmDbManager::createReportPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlReport"));
    auto* grid = new QGridLayout(page);
    auto* primaryLabel = new QLabel(tr("&Primary Report dataset"), page);
    m_primary = new QComboBox(page);
    m_primary->setObjectName(QStringLiteral("rpDataSet"));
    primaryLabel->setBuddy(m_primary);
    // Index 0 is the None entry. Any other text is a component path resolved against the report; a
    // path that does not resolve, or names something that is not a dataset, clears the primary
    // dataset.
    connect(m_primary, &QComboBox::activated, this, [this](int index) {
        const QString path = index > 0 ? m_primary->itemText(index) : QString();
        TComponent* found = path.isEmpty() || !m_report ? nullptr : props::findReference(path, m_report->report());
        setPrimaryDataSet(qobject_cast<TDataSet*>(found));
    });
    auto* linksLabel = new QLabel(tr("&Datamodules"), page);
    m_links = new QListWidget(page);
    m_links->setObjectName(QStringLiteral("rpDataModules"));
    linksLabel->setBuddy(m_links);
    connect(m_links, &QListWidget::itemDoubleClicked, this, &TfrmDbManager::linkDoubleClicked);
    m_linkAdd = new QToolButton(page);
    m_linkAdd->setObjectName(QStringLiteral("btnAdd"));
    m_linkAdd->setText(tr("Add..."));
    m_linkAdd->setToolTip(tr("Link an open datamodule"));
    m_linkDelete = new QToolButton(page);
    m_linkDelete->setObjectName(QStringLiteral("btnDelete"));
    m_linkDelete->setText(tr("Remove"));
    m_linkDelete->setToolTip(tr("Remove the selected datamodule link"));
    connect(m_linkAdd, &QToolButton::clicked, this, &TfrmDbManager::editLinks);
    connect(m_linkDelete, &QToolButton::clicked, this, &TfrmDbManager::deleteLinkClicked);
    // Remove is enabled only while a link is selected.
    connect(m_links, &QListWidget::itemSelectionChanged, this,
            [this] { m_linkDelete->setEnabled(!m_links->selectedItems().isEmpty()); });
    grid->addWidget(primaryLabel, 0, 0, 1, 2);
    grid->addWidget(m_primary, 1, 0, 1, 2);
    grid->addWidget(linksLabel, 2, 0, 1, 2);
    grid->addWidget(m_links, 3, 0, 3, 1);
    grid->addWidget(m_linkAdd, 3, 1);
    grid->addWidget(m_linkDelete, 4, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TfrmDbManager::createDataModulePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlDataModule"));
    auto* grid = new QGridLayout(page);
    auto* label = new QLabel(tr("Name"), page);
    m_dataModuleName = new QLineEdit(page);
    m_dataModuleName->setObjectName(QStringLiteral("edDataModuleName"));
    label->setBuddy(m_dataModuleName);
    // The name is applied when editing finishes (Return or leaving the box), not on every
    // keystroke.
    connect(m_dataModuleName, &QLineEdit::editingFinished, this, &TfrmDbManager::dataModuleNameEdited);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_dataModuleName, 0, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// One panel of every class the edit manager knows, hidden on the Properties page. Each
// reports its changes here and asks its questions here.
void TfrmDbManager::createPanels()
{
    const TVelEditManager& manager = TVelEditManager::instance();
    const QList<TVelEditPanel*> panels = manager.createEditors(m_propertiesPage);
    for (qsizetype i = 0; i < panels.size(); ++i) {
        m_propertiesPage->layout()->addWidget(panels[i]);
        // Panels and entries are paired by position, so the i-th panel edits the i-th entry's
        // class. initialised starts false, so panelInit waits for the first showing.
        m_panels.append({panels[i], manager.entries()[i].componentClass, false});
        // Any change a panel reports becomes markModified, which writes the panel into its dataset
        // as an undoable edit.
        if (TVelDsgnPanel* connector = panels[i]->findDsgnPanel())
            connector->onModified = [this](TVelDsgnPanel*) { markModified(); };
    }
}

QList<const QMetaObject*> TfrmDbManager::dataSetClasses()
{
    QList<const QMetaObject*> classes;
    for (const TVelEditInfo& entry : TVelEditManager::instance().entries())
        classes.append(entry.componentClass);
    // With no panels registered, the menu still offers TTable and TQuery; createDataSet builds
    // these through the class registry.
    if (classes.isEmpty())
        classes = {&TTable::staticMetaObject, &TQuery::staticMetaObject};
    return classes;
}

// Item k reads "&" + the letter A + k, two spaces and the class name without its "T".
void TfrmDbManager::buildAddMenu()
{
    m_addMenu = new QMenu(this);
    m_addMenu->setObjectName(QStringLiteral("AddMenu"));
    const QList<const QMetaObject*> classes = dataSetClasses();
    for (qsizetype k = 0; k < classes.size(); ++k) {
        const QMetaObject* dataSetClass = classes[k];
        const QString className = QString::fromLatin1(dataSetClass->className());
        // For k = 2 and class TIBQuery the item reads "&C  IBQuery", so C is its accelerator.
        QAction* action = m_addMenu->addAction(QStringLiteral("&%1  %2").arg(QChar(char16_t(u'A' + k))).arg(className.mid(1)));
        connect(action, &QAction::triggered, this, [this, dataSetClass] { addDataSet(*dataSetClass); });
    }
}

// With captions: 60 x 50 buttons, glyph above caption; without: 27 x 27 glyphs. The
// window grows or shrinks with the bar.
void TfrmDbManager::layoutToolBar(bool resizeWindow)
{
    const int oldHeight = m_toolBar->height();
    const QList<QToolButton*> buttons{m_add, m_delete, m_showData};
    // With captions, each button starts at the caption width and widens below.
    int w = m_bigButtons ? kCaptionButtonWidth : kPlainButtonSize;
    const int h = m_bigButtons ? kCaptionButtonHeight : kPlainButtonSize;
    for (QToolButton* b : buttons) {
        b->setToolButtonStyle(m_bigButtons ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // A caption wider than the button would be cut; all three widen alike instead.
        if (m_bigButtons)
            w = std::max(w, b->sizeHint().width());
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QToolButton* b = buttons[i];
        // Buttons sit 2 pixels apart from a 2-pixel edge: with w = 27 their left edges are at 2,
        // 31 and 60.
        b->setGeometry(2 + int(i) * (w + 2), 2, w, h);
        b->setToolTip(m_hints ? b->property("hint").toString() : QString());
    }
    // The bar is 7 pixels taller than its buttons.
    m_toolBar->setFixedHeight(h + 7);
    for (QAction* action : m_toolBarMenu->actions()) {
        // Signals are blocked so setting the checks does not fire toggled, which would run this
        // layout again.
        QSignalBlocker blocker(action);
        const QString name = action->objectName();
        action->setChecked(name == u"Captions1" ? m_bigButtons : name == u"Showhints1" ? m_hints : m_onTop);
    }
    // Changing a window flag hides a shown widget, so a window that was visible is shown again.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != m_onTop) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, m_onTop);
        if (visible)
            show();
    }
    // The window's height follows the bar's: going from a 57-pixel bar to a 34-pixel one takes 23
    // pixels off.
    if (resizeWindow && oldHeight != h + 7)
        resize(width(), height() + h + 7 - oldHeight);
}

void TfrmDbManager::showToolBarMenu(const QPoint& position)
{
    m_toolBarMenu->popup(m_toolBar->mapToGlobal(position));
}

// ---------------------------------------------------------------- settings

void TfrmDbManager::loadSettings()
{
    // The three options default to on. Without a saved place the window is centred on the primary
    // screen's available area.
    const SettingsSection db = userSettings().section(QStringLiteral("DB"));
    m_onTop = db.readBoolText(QStringLiteral("OnTop"), true);
    m_bigButtons = db.readBoolText(QStringLiteral("BigButtons"), true);
    m_hints = db.readBoolText(QStringLiteral("Hints"), true);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = db.readInteger(QStringLiteral("Width"), kDefaultWidth);
    const int h = db.readInteger(QStringLiteral("Height"), kDefaultHeight);
    int left = db.readInteger(QStringLiteral("Left"), screen.left() + (screen.width() - w) / 2);
    int top = db.readInteger(QStringLiteral("Top"), screen.top() + (screen.height() - h) / 2);
    // A window saved too far right is moved flush with the right edge. One saved too low goes to
    // the parent's height, or to 0 without a parent.
    if (left > screen.width() - kScreenMargin)
        left = screen.width() - w;
    if (top > screen.height() - kScreenMargin)
        top = parentWidget() ? parentWidget()->height() : 0;
    setGeometry(left, top, w, h);
    m_pages->resize(db.readInteger(QStringLiteral("PageWidth"), kDefaultPageWidth), m_pages->height());
}

void TfrmDbManager::saveSettings() const
{
    SettingsSection db = userSettings().section(QStringLiteral("DB"));
    db.writeBoolText(QStringLiteral("OnTop"), m_onTop);
    db.writeBoolText(QStringLiteral("BigButtons"), m_bigButtons);
    db.writeBoolText(QStringLiteral("Hints"), m_hints);
    // The position and sizes loadSettings reads back, including the page area's current width.
    db.writeInteger(QStringLiteral("Left"), x());
    db.writeInteger(QStringLiteral("Top"), y());
    db.writeInteger(QStringLiteral("Width"), width());
    db.writeInteger(QStringLiteral("Height"), height());
    db.writeInteger(QStringLiteral("PageWidth"), m_pages->width());
}

// ---------------------------------------------------------------- target

void TfrmDbManager::setTarget(TVelDesignWindow* window)
{
    takeTarget(window, nullptr);
}

void TfrmDbManager::setTarget(TVelDataModule* dataModule)
{
    takeTarget(nullptr, dataModule);
}

void TfrmDbManager::clearTarget()
{
    takeTarget(nullptr, nullptr);
}

// Taking the same target again only makes sure a dataset is chosen and refreshes the pages.
// Otherwise the old target is released first, which disconnects its stack and destroyed signal;
// the new ones are connected after. Without that order the old stack would still call
// refreshAfterUndo.
void TfrmDbManager::takeTarget(TVelDesignWindow* window, TVelDataModule* dataModule)
{
    if (window == m_report && dataModule == m_dataModule) {
        selectFirstWhenNone();
        refreshPages();
        return;
    }
    releaseTarget();
    m_report = window;
    m_dataModule = dataModule;
    if (dataModule) {
        // The application names the datamodule before the name box shows it.
        TVelApplication::instance().nameDataModule(dataModule);
        m_dataModuleName->setText(dataModule->name());
    }
    m_targetRoot = targetRoot();
    // When the target's root is destroyed, the manager releases it and holds nothing of it.
    if (m_targetRoot)
        connect(m_targetRoot, &QObject::destroyed, this, [this] { releaseTarget(); });
    m_watchedStack = targetUndoStack();
    if (m_watchedStack) {
        // Every undo, redo or new edit on the target's stack refreshes the list, and a change of
        // the clean state refreshes the caption and its Modifies status.
        connect(m_watchedStack, &QUndoStack::indexChanged, this, &TfrmDbManager::refreshAfterUndo);
        connect(m_watchedStack, &QUndoStack::cleanChanged, this, &TfrmDbManager::refreshCaption);
        // For a datamodule, each change on its stack also marks the reports that link it.
        if (m_dataModule)
            connect(m_watchedStack, &QUndoStack::indexChanged, this, &TfrmDbManager::markLinkingReports);
    }
    m_add->setEnabled(targetRoot() != nullptr);
    m_delete->setEnabled(false);
    m_showData->setEnabled(false);
    // The Report tab exists only for a report target, the Datamodule tab only for a datamodule
    // target.
    m_pages->setTabVisible(m_pages->indexOf(m_reportPage), m_report != nullptr);
    m_pages->setTabVisible(m_pages->indexOf(m_dataModulePage), m_dataModule != nullptr);
    fillDataSets();
    // The first dataset (the list is sorted, so the first by name) is chosen, so a panel shows at
    // once.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    refreshCaption();
    refreshPages();
    emit editTargetChanged();
}

// The selected dataset's records in the data browser, opened for it and closed after.
void TfrmDbManager::showSelectedData()
{
    TDataSet* dataSet = selectedDataSet();
    // The panel's controls are written first; if that fails, the browser is not opened.
    if (!dataSet || !applyPanel())
        return;
    showDataBrowser(this, dataSet, true, true);
}

// A document's datasets are shown with one of them chosen, so the pages have something
// to show; the first when none is.
void TfrmDbManager::selectFirstWhenNone()
{
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// A datamodule's datasets are part of every report that links it: each such report is
// marked changed (its saved form names what it used of them) and reads its fields anew.
void TfrmDbManager::markLinkingReports()
{
    if (!m_dataModule)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TVelDesignWindow*>(widget);
        if (!window)
            continue;
        const QList<TVelDataModuleLink*> links = window->document()->dataModuleLinks();
        // Reports that do not link this datamodule are left alone.
        if (std::none_of(links.begin(), links.end(),
                         [this](const TVelDataModuleLink* link) { return link->dataModule() == m_dataModule; }))
            continue;
        window->document()->markModified();
        window->invalidateFieldList();
    }
}

// Undoes what takeTarget connected and clears the pending flag. hidePanel detaches the panel
// without writing it, so callers that want its state kept call applyPanel first, as closeEvent
// does. The list is emptied with its signals blocked, so clearing it does not run dataSetChosen.
void TfrmDbManager::releaseTarget()
{
    hidePanel();
    if (m_watchedStack)
        disconnect(m_watchedStack, nullptr, this, nullptr);
    if (m_targetRoot)
        disconnect(m_targetRoot, &QObject::destroyed, this, nullptr);
    m_targetRoot = nullptr;
    m_watchedStack = nullptr;
    m_report = nullptr;
    m_dataModule = nullptr;
    m_pending = false;
    {
        QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    m_add->setEnabled(false);
    m_delete->setEnabled(false);
    m_showData->setEnabled(false);
    m_pages->setTabVisible(m_pages->indexOf(m_reportPage), false);
    m_pages->setTabVisible(m_pages->indexOf(m_dataModulePage), false);
    m_pages->setCurrentWidget(m_propertiesPage);
    refreshCaption();
}

TVelDesignWindow* TfrmDbManager::reportTarget() const
{
    return m_report;
}

TVelDataModule* TfrmDbManager::dataModuleTarget() const
{
    return m_dataModule;
}

// A report target wins: its document is the root; otherwise the datamodule, or null with no
// target.
TComponent* TfrmDbManager::targetRoot() const
{
    if (m_report)
        return m_report->document();
    return m_dataModule.data();
}

QUndoStack* TfrmDbManager::targetUndoStack() const
{
    if (m_report)
        return m_report->undoStack();
    return m_dataModule ? m_dataModule->undoStack() : nullptr;
}

// False without a target.
bool TfrmDbManager::isTargetModified() const
{
    if (m_report)
        return m_report->isModified();
    return m_dataModule && m_dataModule->isModified();
}

// ---------------------------------------------------------------- the dataset list

void TfrmDbManager::fillDataSets()
{
    // Blocked so neither itemSelectionChanged nor itemChanged fires while the items are made. Only
    // datasets owned directly by the root are listed, and the list sorts itself, so rows follow
    // names, not component order.
    QSignalBlocker blocker(m_list);
    m_list->clear();
    TComponent* root = targetRoot();
    if (!root)
        return;
    for (TComponent* component : root->components()) {
        auto* dataSet = qobject_cast<TDataSet*>(component);
        if (!dataSet)
            continue;
        auto* item = new QListWidgetItem(dataSet->name());
        // The item holds a plain QObject pointer, which is why readers check that the root still
        // owns the object before using it.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(dataSet)));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_list->addItem(item);
    }
}

QList<TDataSet*> TfrmDbManager::dataSets() const
{
    QList<TDataSet*> list;
    TComponent* root = targetRoot();
    for (int row = 0; root && row < m_list->count(); ++row) {
        // An item may outlive its dataset for a moment (undo); only owned ones count.
        QObject* object = itemObject(m_list->item(row));
        if (root->components().contains(static_cast<TComponent*>(object)))
            list.append(static_cast<TDataSet*>(object));
    }
    return list;
}

TDataSet* TfrmDbManager::selectedDataSet() const
{
    TComponent* root = targetRoot();
    QObject* object = itemObject(m_list->currentItem());
    // A current item that is not selected does not count, and neither does one whose dataset the
    // root no longer owns.
    if (!root || !object || m_list->selectedItems().isEmpty()
        || !root->components().contains(static_cast<TComponent*>(object)))
        return nullptr;
    return static_cast<TDataSet*>(object);
}

// A dataset not in the list clears the selection. Unless the caller blocks the list's signals,
// that runs dataSetChosen, which hides the panel.
void TfrmDbManager::selectDataSet(TDataSet* dataSet)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (itemObject(m_list->item(row)) == dataSet) {
            m_list->setCurrentRow(row);
            return;
        }
    }
    m_list->clearSelection();
}

// After undo or redo components may be new objects: the list is filled again and the
// dataset of the same name chosen.
void TfrmDbManager::refreshAfterUndo()
{
    // A stack change made by this window's own pushEdit is skipped.
    if (m_filling)
        return;
    const QString selected = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    QWidget* page = m_pages->currentWidget();
    // The shown panel's onModified is dropped first, so nothing the refill does to it is reported
    // as a change; every panel's hook is set again once the list is rebuilt.
    if (m_currentPanel) {
        if (TVelDsgnPanel* panel = connector())
            panel->onModified = nullptr;
    }
    hidePanel();
    fillDataSets();
    // Matching the name as a fixed string (case-insensitive) finds the dataset even when undo made
    // it a new object. With no earlier choice the first row is chosen. Otherwise, with the name
    // gone, dataSetChosen runs with nothing chosen and hides the panel.
    const QList<QListWidgetItem*> found = m_list->findItems(selected, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
    else if (selected.isEmpty() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    else
        dataSetChosen();
    for (PanelSlot& slot : m_panels) {
        if (TVelDsgnPanel* panel = slot.panel->findDsgnPanel())
            panel->onModified = [this](TVelDsgnPanel*) { markModified(); };
    }
    if (m_dataModule)
        m_dataModuleName->setText(m_dataModule->name());
    if (m_report)
        m_report->invalidateFieldList();
    // The page shown before comes back if its tab is still visible.
    if (m_pages->isTabVisible(m_pages->indexOf(page)))
        m_pages->setCurrentWidget(page);
    refreshCaption();
    refreshPages();
}

void TfrmDbManager::itemRenamed(QListWidgetItem* item)
{
    auto* dataSet = qobject_cast<TDataSet*>(itemObject(item));
    // Also ignores the itemChanged caused by this window's own pushes and changes that leave the
    // text as the name.
    if (m_filling || !dataSet || item->text() == dataSet->name())
        return;
    // A refused rename puts the dataset's name back into the item, with signals blocked so this
    // handler does not run again.
    if (!renameDataSet(dataSet, item->text())) {
        QSignalBlocker blocker(m_list);
        item->setText(dataSet->name());
    }
}

// ---------------------------------------------------------------- panels

TfrmDbManager::PanelSlot* TfrmDbManager::slotFor(const QMetaObject& dataSetClass)
{
    // The edit manager maps the dataset's class to its registered entry; the slot of that entry's
    // class is returned, or null when no editor is registered.
    const TVelEditInfo* info = TVelEditManager::instance().editorClass(dataSetClass);
    for (PanelSlot& slot : m_panels) {
        if (info && slot.dataSetClass == info->componentClass)
            return &slot;
    }
    return nullptr;
}

TVelDsgnPanel* TfrmDbManager::connector() const
{
    return m_currentPanel ? m_currentPanel->findDsgnPanel() : nullptr;
}

// Choosing the dataset already shown does nothing. Before switching, the shown panel is written
// into its dataset. If that fails, the list goes back to that dataset with signals blocked, so the
// user can correct the panel.
void TfrmDbManager::dataSetChosen()
{
    TDataSet* dataSet = selectedDataSet();
    m_delete->setEnabled(dataSet != nullptr);
    m_showData->setEnabled(dataSet != nullptr);
    TVelDsgnPanel* shown = connector();
    if (!dataSet) {
        hidePanel();
        refreshPages();
        return;
    }
    if (shown && shown->dataSet() == dataSet)
        return;
    if (shown && !applyPanel()) {
        QSignalBlocker blocker(m_list);
        selectDataSet(shown->dataSet());
        return;
    }
    showPanelFor(dataSet);
    m_pages->setCurrentWidget(m_propertiesPage);
    refreshPages();
}

void TfrmDbManager::showPanelFor(TDataSet* dataSet)
{
    PanelSlot* slot = slotFor(*dataSet->metaObject());
    TVelEditPanel* next = slot ? slot->panel : nullptr;
    // A different panel hides the old one. The same panel stays shown, is detached from the old
    // dataset and is given the new one.
    if (m_currentPanel && m_currentPanel != next)
        hidePanel();
    if (TVelDsgnPanel* shown = connector())
        shown->setDataSet(nullptr);
    m_noPanel->setVisible(!next);
    m_noPanel->setText(tr("%1 is a %2; no editor panel is installed for that class.")
                           .arg(dataSet->name(), dataSet->className()));
    m_currentPanel = next;
    if (!next)
        return;
    TVelDsgnPanel* panel = next->findDsgnPanel();
    // panelInit and the host-query hook are set once per slot, on the panel's first showing.
    if (panel && !slot->initialised) {
        slot->initialised = true;
        panel->panelInit();
        panel->onHostQuery = [this](TDataSet* d, int kind, bool* answer) { answerHostQuery(d, kind, answer); };
    }
    next->show();
    if (panel)
        panel->setDataSet(dataSet);
}

void TfrmDbManager::hidePanel()
{
    if (TVelDsgnPanel* panel = connector()) {
        // Whatever is pending was applied as an edit already; the panel only lets go.
        auto modified = std::exchange(panel->onModified, nullptr);
        auto written = std::exchange(panel->onPanelToComponent, nullptr);
        panel->setDataSet(nullptr);
        panel->onPanelToComponent = std::move(written);
        panel->onModified = std::move(modified);
    }
    if (m_currentPanel)
        m_currentPanel->hide();
    m_currentPanel = nullptr;
    m_noPanel->hide();
}

// Panels ask the host three things: to set or clear the report's primary dataset (cleared only
// when it is this dataset), whether a dataset is the primary one, and whether the target is a
// datamodule. Without a report target, a set does nothing and the check answers false.
void TfrmDbManager::answerHostQuery(TDataSet* dataSet, int kind, bool* answer)
{
    TReport* report = m_report ? m_report->report() : nullptr;
    switch (kind) {
    case TVelDsgnPanel::kSetMainDataSet:
        if (report && *answer)
            setPrimaryDataSet(dataSet);
        else if (report && report->dataSet() == dataSet)
            setPrimaryDataSet(nullptr);
        break;
    case TVelDsgnPanel::kIsMainDataSet:
        *answer = report && dataSet && report->dataSet() == dataSet;
        break;
    case TVelDsgnPanel::kEditsDataModule:
        *answer = m_dataModule != nullptr;
        break;
    default:
        break;
    }
}

// A panel changed something: its controls are written into the dataset as one edit,
// merged with the panel's edits just before it.
void TfrmDbManager::markModified()
{
    m_pending = true;
    applyPanel();
    refreshCaption();
}

// Runs panelToComponent inside a name-and-properties edit command; a command that records no
// change is deleted. A panel error is shown as a message and returns false, which callers use to
// stay on the dataset. With no dataset shown there is nothing to write, and the result is true.
bool TfrmDbManager::applyPanel()
{
    TVelDsgnPanel* panel = connector();
    TDataSet* dataSet = panel ? panel->dataSet() : nullptr;
    if (!dataSet) {
        m_pending = false;
        return true;
    }
    try {
        auto* command = new TComponentEditCommand(tr("Edit %1").arg(dataSet->name()), dataSet,
                                                  TComponentEditCommand::Scope::NameAndProperties,
                                                  [panel] { panel->panelToComponent(); });
        m_pending = false;
        if (command->isEmpty()) {
            delete command;
            return true;
        }
        command->setMergeable(true);
        pushEdit(command);
        // A name typed in the panel shows in the list as well.
        syncItemNames();
        return true;
    } catch (const EVelError& error) {
        docmessages::show(error.message());
        return false;
    }
}

void TfrmDbManager::syncItemNames()
{
    QSignalBlocker blocker(m_list);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        auto* dataSet = qobject_cast<TDataSet*>(itemObject(item));
        // Only a difference beyond letter case is written back, so an item that differs from the
        // name only in case keeps its text.
        if (dataSet && item->text().compare(dataSet->name(), Qt::CaseInsensitive) != 0)
            item->setText(dataSet->name());
    }
}

// ---------------------------------------------------------------- notifications

void TfrmDbManager::announce(TComponent* component, TVelNotice notice, const QString& name)
{
    // While set, documentNotice ignores notices about single components, so a notice this window
    // sends and receives back does not rebuild the list.
    m_announcing = true;
    emit componentNotice(component, static_cast<int>(notice), name);
    m_announcing = false;
}

void TfrmDbManager::documentNotice(TComponent* component, TVelNotice notice, const QString&)
{
    // ActiveChanged retargets the window to the design window whose document became active.
    // DocumentReady for the target's root, and any other notice about a component the root owns,
    // rebuild the list.
    switch (notice) {
    case TVelNotice::ActiveChanged:
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TVelDesignWindow*>(widget);
            if (window && component && window->document() == component)
                setTarget(window);
        }
        break;
    case TVelNotice::DocumentReady:
        if (component && component == targetRoot())
            refreshAfterUndo();
        break;
    default:
        if (!m_announcing && component && component->owner() == targetRoot())
            refreshAfterUndo();
        break;
    }
}

// ---------------------------------------------------------------- edits

void TfrmDbManager::pushEdit(QUndoCommand* command)
{
    // m_filling keeps the stack's indexChanged from running refreshAfterUndo for this window's own
    // edit. A report pushes through its window, a datamodule onto its own stack; with no target
    // the command is deleted.
    m_filling = true;
    if (m_report)
        m_report->pushCommand(command);
    else if (m_dataModule)
        m_dataModule->undoStack()->push(command);
    else
        delete command;
    m_filling = false;
    refreshCaption();
}

TDataSet* TfrmDbManager::createDataSet(const QMetaObject& dataSetClass, PanelSlot* slot)
{
    TComponent* root = targetRoot();
    TVelDsgnPanel* panel = slot ? slot->panel->findDsgnPanel() : nullptr;
    // A panel with a creation handler makes the dataset and whatever goes beside it; the result is
    // null when what it made is not a dataset.
    if (panel && panel->onCreateObj) {
        TComponent* created = nullptr;
        panel->createObj(root, m_propertiesPage, 0, 0, 0, 0, created);
        return qobject_cast<TDataSet*>(created);
    }
    // Without a panel of its own: the class's default name, and a data source "Ds".
    const QString className = QString::fromLatin1(dataSetClass.className());
    auto* dataSet = qobject_cast<TDataSet*>(TClassRegistry::instance().create(className, root));
    if (!dataSet)
        return nullptr;
    dataSet->setNameUnchecked(names::defaultName(root, className));
    auto* source = new TDataSource(root);
    source->setNameUnchecked(names::uniqueName(root, u"Ds"));
    source->setDataSet(dataSet);
    return dataSet;
}

TDataSet* TfrmDbManager::addDataSet(const QMetaObject& dataSetClass)
{
    TComponent* root = targetRoot();
    if (!root)
        return nullptr;
    // The shown panel is written and hidden first, so its edit is on the stack before the insert.
    applyPanel();
    hidePanel();
    // Everything the root gains during creation (dataset, data source or more) is found by
    // comparing with this snapshot, so one insert command covers it all.
    const QList<TComponent*> before = root->components();
    TDataSet* dataSet = nullptr;
    try {
        dataSet = createDataSet(dataSetClass, slotFor(dataSetClass));
    } catch (const EVelError& error) {
        docmessages::show(error.message());
    }
    QList<TComponent*> added;
    for (TComponent* component : root->components()) {
        if (!before.contains(component)) {
            // New components take the root's design mode.
            component->setDesigning(root->isDesigning());
            added.append(component);
        }
    }
    // When creation failed or made no dataset, whatever it did add is deleted, leaving the
    // document as before.
    if (!dataSet) {
        qDeleteAll(added);
        dataSetChosen();
        return nullptr;
    }
    // The insert is pushed once the components exist, and Inserted is announced for each of them
    // after it.
    pushEdit(new TInsertCommand(tr("Add %1").arg(dataSet->name()), root, added));
    for (TComponent* component : added)
        announce(component, TVelNotice::Inserted, component->name());
    fillDataSets();
    selectDataSet(dataSet);
    return dataSet;
}

QList<TComponent*> TfrmDbManager::ownDataSources(TDataSet* dataSet) const
{
    QList<TComponent*> sources;
    // Each data source of the target whose DataSet is this one; it goes with the dataset. Needs a
    // target.
    for (TComponent* component : targetRoot()->components()) {
        if (auto* source = qobject_cast<TDataSource*>(component); source && source->dataSet() == dataSet)
            sources.append(source);
    }
    return sources;
}

// The names of the components of the document that refer to one of `removed`.
QStringList TfrmDbManager::usersOf(const QList<TComponent*>& removed) const
{
    QStringList users;
    // Gathers the document's references to the removed components. A holder that is itself being
    // removed (its name compared case-insensitively) is skipped, and each holder is named once:
    // when deleting Query1 and its source Ds1, Ds1's reference to Query1 is not listed.
    const componentrecords::Set set =
        componentrecords::capture(targetRoot(), removed, componentrecords::ReferenceScope::Document);
    for (const componentrecords::Reference& reference : set.references) {
        const bool removedItself = std::any_of(removed.begin(), removed.end(), [&](const TComponent* c) {
            return c->name().compare(reference.holder, Qt::CaseInsensitive) == 0;
        });
        if (!removedItself && !users.contains(reference.holder))
            users.append(reference.holder);
    }
    return users;
}

bool TfrmDbManager::deleteSelectedDataSet()
{
    TDataSet* dataSet = selectedDataSet();
    TComponent* root = targetRoot();
    if (!dataSet || !root)
        return false;
    QList<TComponent*> removed = ownDataSources(dataSet);
    // The dataset goes first, followed by its data sources.
    removed.prepend(dataSet);
    const QStringList users = usersOf(removed);
    // Asks only when other components refer to them; declining leaves everything as it was.
    if (!users.isEmpty()
        && !confirm(tr("%1 is used by %2.\nDelete it and clear these references?")
                        .arg(dataSet->name(), users.join(QStringLiteral(", ")))))
        return false;
    // The panel is hidden so it does not show a removed dataset, and Removed is announced while
    // the components still exist, before the delete is pushed.
    m_pages->setCurrentWidget(m_propertiesPage);
    hidePanel();
    for (TComponent* component : removed)
        announce(component, TVelNotice::Removed, component->name());
    pushEdit(new TDataSetDeleteCommand(tr("Delete %1").arg(dataSet->name()), root, removed));
    fillDataSets();
    dataSetChosen();
    refreshPages();
    return true;
}

bool TfrmDbManager::renameDataSet(TDataSet* dataSet, const QString& name)
{
    // Renaming to the same name succeeds with no edit.
    if (!dataSet || dataSet->name() == name)
        return true;
    try {
        // An empty name fails like any refused rename: a beep, the message and false.
        if (name.isEmpty())
            throw EVelError(tr("A dataset needs a name"));
        const QString oldName = dataSet->name();
        auto* command = new TComponentEditCommand(tr("Rename %1").arg(oldName), dataSet,
                                                  TComponentEditCommand::Scope::NameOnly,
                                                  [dataSet, name] { dataSet->setName(name); });
        pushEdit(command);
        announce(dataSet, TVelNotice::Renamed, oldName);
        // A panel showing this dataset reloads, so its name box shows the new name.
        if (TVelDsgnPanel* panel = connector(); panel && panel->dataSet() == dataSet)
            panel->componentToPanel();
        syncItemNames();
        return true;
    } catch (const EVelError& error) {
        QApplication::beep();
        docmessages::show(error.message());
        return false;
    }
}

void TfrmDbManager::setPrimaryDataSet(TDataSet* dataSet)
{
    if (!m_report)
        return;
    TReport* report = m_report->report();
    // m_filling keeps the resulting stack change from rebuilding the list.
    m_filling = true;
    m_report->editProperties(tr("Primary dataset"), {report}, {QStringLiteral("DataSet")},
                             [report, dataSet] { report->setDataSet(dataSet); });
    m_filling = false;
    refreshCaption();
    // The list itself may be the sender: only its choice follows.
    const QString current = report->dataSet() ? TVelDesigner::componentName(report->dataSet()) : QString();
    // A name not found gives -1, which is clamped to the None entry.
    const int index = current.isEmpty() ? 0 : m_primary->findText(current, Qt::MatchFixedString);
    m_primary->setCurrentIndex(std::max(index, 0));
}

bool TfrmDbManager::linkDataModule(TVelDataModule* dataModule)
{
    TfrmVelDesign* document = m_report ? m_report->document() : nullptr;
    // Only a report target can link, and each datamodule only once: a repeat returns false with no
    // edit.
    if (!document || !dataModule)
        return false;
    for (TVelDataModuleLink* link : document->dataModuleLinks()) {
        if (link->dataModule() == dataModule)
            return false;
    }
    auto* link = new TVelDataModuleLink(document);
    // The link takes its class's default name and the report's design mode before the insert
    // records it.
    link->setNameUnchecked(names::defaultName(document, link->className()));
    link->setDataModule(dataModule);
    link->setDesigning(document->isDesigning());
    pushEdit(new TInsertCommand(tr("Link %1").arg(dataModule->name()), document, {link}));
    // The datamodule's datasets now count for the report, so its field list is rebuilt.
    m_report->invalidateFieldList();
    fillReportPage();
    return true;
}

bool TfrmDbManager::unlinkDataModule(TVelDataModuleLink* link)
{
    if (!m_report || !link)
        return false;
    // A link whose datamodule is open is confirmed first; one without a datamodule is removed
    // without asking.
    if (link->dataModule() && !confirm(tr("Remove datamodule : %1").arg(link->dmName())))
        return false;
    pushEdit(new TDataSetDeleteCommand(tr("Remove link %1").arg(link->dmName()), m_report->document(), {link}));
    m_report->invalidateFieldList();
    fillReportPage();
    return true;
}

bool TfrmDbManager::renameDataModule(const QString& name)
{
    if (!m_dataModule || name == m_dataModule->name())
        return true;
    TVelDataModule* dataModule = m_dataModule;
    QString wanted = name;
    try {
        // Worked example: for a class named TDm the base is "Dm"; if Dm1 is another open document,
        // Dm2 is taken.
        if (wanted.isEmpty()) {
            // Left without a name, it takes the default name of its class.
            const QString base = dataModule->className().mid(1);
            for (int number = 1; wanted.isEmpty(); ++number) {
                const QString candidate = base + QString::number(number);
                TComponent* other = TVelApplication::instance().findTopLevel(candidate);
                if (!other || other == dataModule)
                    wanted = candidate;
            }
        }
        // The name must be a valid identifier and must not belong to another open top-level
        // document.
        if (!names::isValidIdentifier(wanted))
            throw EVelError(tr("\"%1\" is not a valid datamodule name").arg(wanted));
        TComponent* other = TVelApplication::instance().findTopLevel(wanted);
        if (other && other != dataModule)
            throw EVelError(tr("A datamodule named %1 is already open").arg(wanted));
        const QString oldName = dataModule->name();
        // The checks are done, so the name is set unchecked inside the command.
        pushEdit(new TComponentEditCommand(tr("Rename datamodule"), dataModule,
                                           TComponentEditCommand::Scope::NameOnly,
                                           [dataModule, wanted] { dataModule->setNameUnchecked(wanted); }));
        announce(dataModule, TVelNotice::Renamed, oldName);
        m_dataModuleName->setText(dataModule->name());
        return true;
    } catch (const EVelError& error) {
        QApplication::beep();
        docmessages::show(error.message());
        // On failure the box shows the current name again.
        m_dataModuleName->setText(dataModule->name());
        return false;
    }
}

void TfrmDbManager::dataModuleNameEdited()
{
    // Surrounding spaces are dropped; an empty result makes renameDataModule pick the default
    // name.
    renameDataModule(m_dataModuleName->text().trimmed());
}

bool TfrmDbManager::confirm(const QString& question)
{
    if (confirmer())
        return confirmer()(question);
    return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
}

TfrmDbManager::Confirmer TfrmDbManager::setConfirmer(Confirmer answer)
{
    // Returns the previous confirmer, so a caller can put it back.
    return std::exchange(confirmer(), std::move(answer));
}

// ---------------------------------------------------------------- report page

// The datamodule link dialog over the report; the links it ends with are made as one
// step: new links added, dropped ones removed.
void TfrmDbManager::editLinks()
{
    if (!m_report)
        return;
    TfrmVelDesign* document = m_report->document();
    QList<TVelDataModule*> wanted;
    {
        TfrmDmLink dialog(*document, this);
        // m_report is checked again after exec, since the report may have been released while the
        // dialog ran.
        if (dialog.exec() != QDialog::Accepted || !m_report)
            return;
        wanted = dialog.linked();
    }
    QList<TComponent*> removed;
    QList<TVelDataModule*> kept;
    // Each open link is kept or removed by whether the dialog still lists its datamodule; a
    // datamodule the dialog lists without a kept link gets a new link.
    for (TVelDataModuleLink* link : document->dataModuleLinks()) {
        if (!link->dataModule())
            continue; // a link whose datamodule is not open is not the dialog's
        if (wanted.contains(link->dataModule()))
            kept.append(link->dataModule());
        else
            removed.append(link);
    }
    QList<TComponent*> added;
    for (TVelDataModule* dataModule : std::as_const(wanted)) {
        if (kept.contains(dataModule))
            continue;
        auto* link = new TVelDataModuleLink(document);
        link->setNameUnchecked(names::defaultName(document, link->className()));
        link->setDataModule(dataModule);
        link->setDesigning(document->isDesigning());
        added.append(link);
    }
    if (added.isEmpty() && removed.isEmpty())
        return;
    // The additions come before the removals within the one step.
    auto* step = new TCompositeCommand(tr("Datamodule links"));
    if (!added.isEmpty())
        step->append(new TInsertCommand(tr("Link datamodules"), document, added));
    if (!removed.isEmpty())
        step->append(new TDataSetDeleteCommand(tr("Remove links"), document, removed));
    pushEdit(step);
    m_report->invalidateFieldList();
    fillReportPage();
}

void TfrmDbManager::deleteLinkClicked()
{
    QListWidgetItem* item = m_links->currentItem();
    // A link item's object is the link; a non-link gives null, which unlinkDataModule refuses.
    if (item)
        unlinkDataModule(qobject_cast<TVelDataModuleLink*>(itemObject(item)));
}

void TfrmDbManager::linkDoubleClicked()
{
    auto* link = qobject_cast<TVelDataModuleLink*>(itemObject(m_links->currentItem()));
    // Double-clicking a link whose datamodule is open makes that datamodule the target.
    if (link && link->dataModule())
        setTarget(link->dataModule());
}

void TfrmDbManager::fillReportPage()
{
    // Rebuilt from scratch each time the Report page is shown; the None entry always comes first.
    m_primary->clear();
    m_links->clear();
    if (!m_report)
        return;
    m_primary->addItem(kNoneItem);
    TReport* report = m_report->report();
    const QStringList paths = TVelDesigner::componentNames(m_report, TDataSet::staticMetaObject);
    m_primary->addItems(paths);
    const QString current = report->dataSet() ? TVelDesigner::componentName(report->dataSet()) : QString();
    const int index = current.isEmpty() ? 0 : m_primary->findText(current, Qt::MatchFixedString);
    m_primary->setCurrentIndex(std::max(index, 0));
    for (TVelDataModuleLink* link : m_report->document()->dataModuleLinks()) {
        auto* item = new QListWidgetItem(link->dmName(), m_links);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(link)));
    }
    m_linkDelete->setEnabled(false);
}

// ---------------------------------------------------------------- pages, caption, status

void TfrmDbManager::refreshPages()
{
    // With no dataset chosen, the Properties page has nothing to show, so the target's own page is
    // shown instead.
    if (!selectedDataSet() && m_pages->currentWidget() == m_propertiesPage) {
        if (m_report)
            m_pages->setCurrentWidget(m_reportPage);
        else if (m_dataModule)
            m_pages->setCurrentWidget(m_dataModulePage);
    }
    if (m_pages->currentWidget() == m_reportPage)
        fillReportPage();
    // The Fields page loads the chosen dataset's fields, or null with none chosen.
    if (m_pages->currentWidget() == m_fieldsPage)
        m_fieldsPage->loadFields(selectedDataSet());
}

void TfrmDbManager::refreshCaption()
{
    if (m_dataModule)
        setWindowTitle(tr("Datamodule : %1").arg(m_dataModule->name()));
    else if (m_report)
        setWindowTitle(tr("Report : %1").arg(m_report->captionText().trimmed()));
    else
        setWindowTitle(QString());
    m_status->setText(statusText());
}

QString TfrmDbManager::statusText() const
{
    // The status reads Modifies while the target has unsaved changes.
    return isTargetModified() ? tr("Modifies") : QString();
}

// ---------------------------------------------------------------- activation and closing

void TfrmDbManager::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool active = QApplication::activeWindow() == this;
    // Losing activation writes a pending panel change, so the edit is on the stack before the user
    // works in another window.
    if (!active && m_pending)
        applyPanel();
    refreshCaption();
    // While the window is active, fields dragged from its Fields page can be dropped
    // on the bands of design windows.
    if (active) {
        m_fieldsPage->installDragHooks([this] { return static_cast<const TComponent*>(targetRoot()); });
        emit activated();
    } else {
        draghooks::clear();
    }
    emit editTargetChanged();
}

// Closing hides the window. With a datamodule target it asks whether to save, and the
// datamodule leaves the program unless the user cancels or a report still links it.
void TfrmDbManager::closeEvent(QCloseEvent* event)
{
    // The panel is written first, so the save question sees the latest state.
    applyPanel();
    if (TVelDataModule* dataModule = m_dataModule) {
        // Only a Yes from askSaveDataModule closes the datamodule here. The file name is read and
        // the target released before the application closes it.
        if (askSaveDataModule(*dataModule, this) == TYesNoCancel::Yes) {
            const QString fileName = dataModule->fileName();
            releaseTarget();
            TVelApplication::instance().close(dataModule);
            emit dataModuleClosed(fileName);
        }
    }
    // The event is accepted whatever the answer, so the window closes in every case.
    event->accept();
}
