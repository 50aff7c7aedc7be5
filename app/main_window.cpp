/*
 * Runs the designer's main window, a fixed-height strip across the top of the screen holding the
 * menus, a bevel and the panel area, while reports are edited in separate design windows. Actions
 * are made from the velMenuCommands table, kept per command in m_actions, and enabled by
 * refreshCommands. Enabling depends on two shared states: the active design window m_active, and
 * m_managerIsEditTarget, which makes the database manager's datamodule the target instead. Design
 * windows report their life through designWindowOpened, designWindowActivated and
 * designWindowDestroyed, which keep m_windows, m_active, the report manager, the listeners and the
 * undo group in step.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/associate_window.h"
#include "app/configuration_window.h"
#include "app/form_export_window.h"
#include "app/help_access.h"
#include "app/import_naming.h"
#include "app/language_component.h"
#include "app/language_menu.h"
#include "app/panel_area.h"
#include "app/recent_files.h"
#include "app/ui_labels.h"
#include "app/window_list_window.h"
#include "core/error.h"
#include "core/font.h"
#include "core/help_request.h"
#include "core/settings/preferences.h"
#include "core/settings/settings_store.h"
#include "core/strings/language.h"
#include "core/strings/program_texts.h"
#include "data_ui/data_browser_window.h"
#include "data_ui/db_manager.h"
#include "data_ui/login_window.h"
#include "design/alignment_palette.h"
#include "design/design_window.h"
#include "design/question_window.h"
#include "design/report_manager.h"
#include "document/document_messages.h"
#include "document/file_kind.h"
#include "document/form_source_export.h"
#include "document/report_file.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_design.h"
#include "preview/report_preview.h"
#include "design/selection_list.h"
#include "properties/component_settings.h"
#include "properties/new_report_defaults.h"
#include "properties/report_setup_window.h"
#include "preview/run_command.h"
#include "engine/rp_report.h"
#include "workspace/command_icons.h"
#include "workspace/component_palette.h"
#include "workspace/speed_bar_editor.h"
#include "workspace/speed_bars.h"
#include "data_ui/dataset_panel_actions.h"
#include "data_ui/dataset_panel_registration.h"
#include "design/component_editor.h"
#include "labels_ui/etik_apply_command.h"
#include "data/local/query.h"
#include "data/params.h"
#include "properties/collection_editor_window.h"
#include "labels_ui/etik_manager_window.h"
#include "labels_ui/label_run_hook.h"
#include "wizard/report_wizard.h"
#include "workspace/vcl_config_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <utility>

namespace {

// First command id of the language menu's entries; the same value is passed when the menu is built
// and when a stored language is loaded.
constexpr int kLanguageBaseId = 33000;
// Speed bar height handed to readMainPreferences when the stored settings are read.
constexpr int kSpeedBarHeight = 28;
// Pixels of the main window left on screen when auto hide slides it up; also the top given to
// design windows while auto hide is on.
constexpr int kAutoHideStrip = 4;

// Enabled exactly while a design window is active.
constexpr TVelCommand kDocumentCommands[] = {
    TVelCommand::Save, TVelCommand::SaveAs, TVelCommand::SaveAsForm, TVelCommand::Close,
    TVelCommand::Preview, TVelCommand::Print, TVelCommand::ZoomIn, TVelCommand::ZoomOut,
    TVelCommand::ReportOptions, TVelCommand::Tables,
};

// Relative names resolve against the current folder.
QString normalisedPath(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

// Empty names never match, not even each other, so an untitled report is never taken for an open
// file. Case is ignored, e.g. C:/R/A.VRP and c:/r/a.vrp match.
bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && normalisedPath(a).compare(normalisedPath(b), Qt::CaseInsensitive) == 0;
}

// Filters are joined with ";;" as QFileDialog expects; each extension is listed in both cases so
// case-sensitive file systems show both.
QString openDialogFilter()
{
    const ProgramTexts& texts = programTexts();
    return QStringList{
        texts.reportKindName + QStringLiteral(" (*.VRP *.VTX *.vrp *.vtx)"),
        texts.dataModuleKindName + QStringLiteral(" (*.VDM *.vdm)"),
        QStringLiteral("Prepared report (*.RPP *.rpp)"),
        QStringLiteral("Imported report (*.RPE *.DFM *.rpe *.dfm)"),
    }.join(QStringLiteral(";;"));
}

} // namespace

// Order matters here. The panel area exists before the speed bars and palette connections use it.
// createMenus makes m_languageMenu before BuildLanguageMenu fills it. The actions exist before
// connectCommands wires them.
TfrmVelmor::TfrmVelmor(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmVelmor"));
    setAcceptDrops(true);
    m_undoGroup = new QUndoGroup(this);
    m_newReportDefaults = std::make_unique<TNewReportDefaults>();
    // Help asked for by the new-report defaults goes to the same topic lookup as every other
    // window here.
    connect(m_newReportDefaults.get(), &TNewReportDefaults::helpRequested, this, &TfrmVelmor::showHelpTopic);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bevel = new QFrame(central);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    // The bevel's fixed height is counted again in placeOnScreen's window height.
    bevel->setFixedHeight(kBevelHeight);
    layout->addWidget(bevel);
    // The panel area calls placeOnScreen back, so the fixed-height main window follows the panels'
    // height.
    m_panelArea = createPanelArea(central, [this] { placeOnScreen(); });
    layout->addWidget(m_panelArea);
    setCentralWidget(central);

    createMenus();
    connectCommands();
    m_speedBars = new TVelSpeedBars(panelAreaManager(m_panelArea), menuBar(), this);
    connect(m_speedBars, &TVelSpeedBars::editorRequested, this, &TfrmVelmor::showSpeedBarEditor);
    connect(m_speedBars, &TVelSpeedBars::helpRequested, this, &TfrmVelmor::showHelpTopic);
    connect(componentPalette(), &TVelComponentPalette::configureRequested, this, &TfrmVelmor::showPaletteConfiguration);
    connect(componentPalette(), &TVelComponentPalette::helpRequested, this, &TfrmVelmor::showHelpTopic);
    m_language = new TLanguage(this);
    m_language->setObjectName(QStringLiteral("Language1"));
    // Each time a language is applied, menu, command and palette texts are set again through
    // relabel.
    m_language->setOnInit([this](QObject*) { relabel(); });
    m_language->loaded();
    BuildLanguageMenu(m_languageMenu, kLanguageBaseId, QStringLiteral("Layout"));
    createToolWindows();
    // One application-wide event filter handles the help key in every window and passes the
    // context it finds to showHelpTopic.
    qApp->installEventFilter(new velhelp::THelpKey(kHelpContext, [this](int context) { showHelpTopic(context); }, this));
    // The Help buttons of the windows below the application's folder ask through the hook.
    helprequest::setHandler([](int context) { velhelp::showTopic(context); });
    // Databases that ask for a login before they connect ask through a window here.
    datawindows::installLoginWindow();

    // The destructor clears this registration only if it still points at this window.
    setVelWorkspace(this);
    // Paste depends on what the clipboard holds, so commands are refreshed whenever the clipboard
    // changes or the program becomes active again.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmVelmor::refreshCommands);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshCommands();
    });
    // Undo and Redo follow the active stack of the group.
    connect(m_undoGroup, &QUndoGroup::canUndoChanged, this, &TfrmVelmor::refreshCommands);
    connect(m_undoGroup, &QUndoGroup::canRedoChanged, this, &TfrmVelmor::refreshCommands);

    // Placed with default settings for now; the stored ones arrive in loadSettingsOnce.
    placeOnScreen();
    updateCaption();
    rebuildReopenMenu();
    refreshCommands();
}

TfrmVelmor::~TfrmVelmor()
{
    // Written first, while the speed bars and panels still exist; this does nothing if closeEvent
    // already saved.
    saveSettings();
    m_newReportDefaults.reset();
    // std::exchange nulls m_controlEditors before the delete, so calls that arrive while design
    // windows are destroyed below find no editor host.
    delete std::exchange(m_controlEditors, nullptr);
    // Listeners are dropped before the windows go, so no notices reach them during teardown.
    m_listeners.clear();
    // The manager is cleared so it holds no pointer to a report deleted below.
    if (m_dbManager)
        m_dbManager->clearTarget();
    // Iterates over a copy, so changes to m_windows while windows are deleted cannot disturb the
    // loop. Entries already gone are null, and deleting null does nothing.
    const QList<QPointer<TVelDesignWindow>> windows = m_windows;
    for (const QPointer<TVelDesignWindow>& window : windows)
        delete window.data();
    if (velWorkspace() == this)
        setVelWorkspace(nullptr);
    // Both tool windows are made without a parent in createToolWindows, so they are deleted here;
    // a QPointer gives null if one is already gone.
    delete m_alignmentPalette.data();
    delete m_reportManager.data();
}

// ---------------------------------------------------------------- menus and commands

void TfrmVelmor::createMenus()
{
    // One menu per TVelMenu value, in order, so a command's menu value cast to int indexes
    // m_menus. Titles stay empty until relabel.
    for (int i = 0; i < kMenuCount; ++i) {
        auto* menu = menuBar()->addMenu(QString());
        menu->setToolTipsVisible(true);
        m_menus.append(menu);
    }
    for (const TVelMenuCommand& entry : velMenuCommands())
        createCommand(entry, m_menus[static_cast<int>(entry.menu)]);
}

void TfrmVelmor::createCommand(const TVelMenuCommand& entry, QMenu* menu)
{
    if (entry.separatorBefore)
        menu->addSeparator();
    QAction* action = nullptr;
    // These two commands open submenus that are filled later; the submenu's own action stands for
    // the command in m_actions.
    if (entry.command == TVelCommand::Reopen || entry.command == TVelCommand::Language) {
        auto* submenu = menu->addMenu(QString());
        submenu->setObjectName(QLatin1String(entry.name));
        action = submenu->menuAction();
        (entry.command == TVelCommand::Reopen ? m_reopenMenu : m_languageMenu) = submenu;
    } else {
        action = menu->addAction(QString());
    }
    action->setObjectName(QLatin1String(entry.name));
    action->setData(commandTag(entry));
    action->setProperty("commandNumber", entry.number);
    QList<QKeySequence> shortcuts;
    // Shortcuts are a ';'-separated list in portable text. For example, "Ctrl+S;F2" gives two
    // sequences, and the empty part after a trailing ';' is skipped.
    for (const QString& text : QString::fromLatin1(entry.shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        shortcuts.append(QKeySequence(text, QKeySequence::PortableText));
    action->setShortcuts(shortcuts);
    // The shortcuts work from any window of the program, including the separate top-level design
    // windows.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Commands numbered 0 or below have no icon of their own. When a theme icon is named it is
    // preferred, with the own icon as its fallback.
    const QIcon ownIcon = entry.number > 0 ? ownCommandIcon(entry.number) : QIcon();
    action->setIcon(*entry.themeIcon ? QIcon::fromTheme(QLatin1String(entry.themeIcon), ownIcon) : ownIcon);
    // Enabling, relabelling and the command lookups below all go through this map, keyed by
    // command.
    m_actions.insert(entry.command, action);
}

void TfrmVelmor::connectCommands()
{
    // Connects the action that createCommand stored for a command to a handler run in this
    // window's context.
    const auto on = [this](TVelCommand command, auto slot) {
        connect(m_actions.value(command), &QAction::triggered, this, slot);
    };
    on(TVelCommand::New, [this] { newReport(); });
    on(TVelCommand::Wizard, [this] { showReportWizard(); });
    on(TVelCommand::EtiketRepository, [this] { showEtiketManager(); });
    on(TVelCommand::NewDataModule, [this] { newDataModule(); });
    // Points the database manager at the active report; with no report open it is only brought
    // forward.
    on(TVelCommand::Tables, [this] { showDatabaseManager(m_active); });
    on(TVelCommand::Open, [this] { openWithDialog(); });
    on(TVelCommand::Reopen, [this] { reopenLastReport(); });
    on(TVelCommand::Save, [this] { saveActive(); });
    on(TVelCommand::SaveAs, [this] { saveActiveAs(); });
    on(TVelCommand::SaveAsForm, [this] { exportFormSource(); });
    on(TVelCommand::SaveAll, [this] { saveAll(); });
    on(TVelCommand::Close, [this] { closeActive(); });
    on(TVelCommand::CloseAll, [this] { closeAllDocuments(); });
    on(TVelCommand::Preview, [this] { runActiveReport(TRpRunMode::Preview); });
    on(TVelCommand::Print, [this] { runActiveReport(TRpRunMode::Print); });
    on(TVelCommand::Exit, [this] { close(); });
    // Both act on the group's active stack, which refreshCommands sets to the report or datamodule
    // being edited; the refresh afterwards updates command states.
    on(TVelCommand::Undo, [this] { m_undoGroup->undo(); refreshCommands(); });
    on(TVelCommand::Redo, [this] { m_undoGroup->redo(); refreshCommands(); });
    on(TVelCommand::Cut, [this] { runEditCommand(&TVelDesignWindow::cut); });
    on(TVelCommand::Copy, [this] { runEditCommand(&TVelDesignWindow::copy); });
    on(TVelCommand::Paste, [this] { pasteIntoActive(); });
    on(TVelCommand::Delete, [this] { runEditCommand(&TVelDesignWindow::deleteSelection); });
    on(TVelCommand::SendToBack, [this] { runEditCommand(&TVelDesignWindow::sendToBack); });
    on(TVelCommand::BringToFront, [this] { runEditCommand(&TVelDesignWindow::bringToFront); });
    on(TVelCommand::ControlProperties, [this] { editSelectedControlSettings(); });
    on(TVelCommand::ZoomIn, [this] { runEditCommand(&TVelDesignWindow::zoomIn); });
    on(TVelCommand::ZoomOut, [this] { runEditCommand(&TVelDesignWindow::zoomOut); });
    on(TVelCommand::AlignmentPalette, [this] { showAlignmentPalette(); });
    on(TVelCommand::ReportInspector, [this] {
        m_reportManager->show();
        m_reportManager->raise();
    });
    on(TVelCommand::SpeedBar, [this] { showSpeedBarEditor(); });
    on(TVelCommand::Palette, [this] { showPaletteConfiguration(); });
    on(TVelCommand::Configuration, [this] { showConfiguration(); });
    on(TVelCommand::ReportOptions, [this] { showReportOptions(); });
    on(TVelCommand::NewReportSettings, [this] { m_newReportDefaults->showWindow(this); });
    on(TVelCommand::WindowList, [this] { showWindowList(); });
    on(TVelCommand::AssociateFiles, [this] { showFileAssociation(); });
    on(TVelCommand::About, [this] { showAbout(); });
    on(TVelCommand::Contents, [this] { showHelpTopic(0); });
}

void TfrmVelmor::createToolWindows()
{
    // Made without a parent, so they are separate top-level windows; the destructor deletes them.
    m_alignmentPalette = new TfrmAlignment(nullptr);
    m_alignmentPalette->setAnchor(this);
    m_alignmentPalette->setDesignWindowSource([this] { return activeDesignWindow(); });
    m_reportManager = new TfrmReportManager(nullptr);
    m_reportManager->setPropertiesCommand(
        [](TVelDesignWindow* window, TComponent* component) { componentsettings::editComponent(window, component); });
    // The host gets the panel to fill, ways to find the active window and every design window, and
    // a callback that fits the panel to the editors shown.
    m_controlEditors = new TControlEditorHost(
        controlEditorPanel(m_panelArea), [this] { return activeDesignWindow(); }, [this] { return designWindows(); },
        [this] { fitControlEditorPanel(m_panelArea); }, this);
    labelrunhook::install(this);
    // The report's "Apply a etiket format" verb chooses a sheet in the label manager.
    TReportCompEditor::setLabelFormatChooser([this](TComponent* report) {
        // Looks for the design window whose report is the given component; a component that
        // belongs to no open window leaves the call without effect.
        for (TVelDesignWindow* window : designWindows()) {
            if (window->report() == report) {
                // A repository is opened from the default path for each choice; none is kept
                // between calls.
                TVelEtikRepository repository(TVelEtikRepository::defaultPath());
                etikapplycommand::chooseAndApply(*window, repository);
                return;
            }
        }
    });
    // The dataset editor panels are registered before the manager makes its panels; their
    // parameter and master-detail edits go onto the undo stack of the dataset's document.
    registerDataSetPanels();
    // The design window owning the root is asked first. Failing that, a datamodule root has its
    // own stack, and any other root gives no stack.
    datasetpanelactions::setUndoStackFinder([this](TComponent* root) -> QUndoStack* {
        for (TVelDesignWindow* window : designWindows())
            if (window->document() == root)
                return window->undoStack();
        auto* dataModule = qobject_cast<TVelDataModule*>(root);
        return dataModule ? dataModule->undoStack() : nullptr;
    });
    rpruncommand::setDataViewer([](TDataSet& primary, QWidget* parent) {
        return showDataBrowser(parent, &primary, false, false);
    });
    m_dbManager = new TfrmDbManager(this);
    // A datamodule closed in the manager goes into the recent datamodules and so into the Reopen
    // menu.
    connect(m_dbManager, &TfrmDbManager::dataModuleClosed, this, [this](const QString& fileName) {
        recentfiles::remember(m_recentFiles.dataModules, fileName);
        rebuildReopenMenu();
        refreshCommands();
    });
    connect(m_dbManager, &TfrmDbManager::editTargetChanged, this, &TfrmVelmor::refreshCommands);
    // The manager passes the notice as an int, which is cast back to TVelNotice for the listeners.
    connect(m_dbManager, &TfrmDbManager::componentNotice, this,
            [this](TComponent* component, int notice, const QString& name) {
                notifyListeners(component, static_cast<TVelNotice>(notice), name);
            });
    addDocumentListener(m_dbManager);
    // Activating the manager makes its datamodule the edit target until designWindowActivated
    // resets the flag.
    connect(m_dbManager, &TfrmDbManager::activated, this, [this] {
        m_managerIsEditTarget = true;
        refreshCommands();
    });
}

// The document commands act on the datamodule of the manager when the manager was
// activated after the last design window; otherwise on the active report.
TVelDataModule* TfrmVelmor::editedDataModule() const
{
    // Null when there is no manager, when the flag is off, or when the manager has no datamodule
    // target.
    return m_dbManager && m_managerIsEditTarget ? m_dbManager->dataModuleTarget() : nullptr;
}

void TfrmVelmor::addDocumentListener(IVelDocumentListener* listener)
{
    // Null and duplicate listeners are ignored, so each listener gets every notice once.
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void TfrmVelmor::removeDocumentListener(IVelDocumentListener* listener)
{
    m_listeners.removeAll(listener);
}

void TfrmVelmor::notifyListeners(TComponent* component, TVelNotice notice, const QString& name)
{
    // Loops over a copy, so a listener may add or remove listeners while it is being told.
    for (IVelDocumentListener* listener : QList<IVelDocumentListener*>(m_listeners))
        listener->documentNotice(component, notice, name);
}

void TfrmVelmor::showDatabaseManager(TVelDesignWindow* window)
{
    // A null window keeps the manager's current target.
    if (window)
        m_dbManager->setTarget(window);
    bringToFront(m_dbManager);
}

void TfrmVelmor::showDataModule(TVelDataModule* dataModule)
{
    m_dbManager->setTarget(dataModule);
    m_managerIsEditTarget = true;
    bringToFront(m_dbManager);
    refreshCommands();
}

void TfrmVelmor::newDataModule()
{
    showDataModule(TVelApplication::instance().createDataModule());
}

void TfrmVelmor::showControlEditors(TVelDesignWindow* window)
{
    // Only changes in the active window update the editors.
    if (m_controlEditors && window == m_active)
        m_controlEditors->updateControlEditors();
}

void TfrmVelmor::forwardKeyToControlEditors(QKeyEvent* event)
{
    if (m_controlEditors)
        m_controlEditors->forwardKey(event);
}

QAction* TfrmVelmor::commandAction(int number) const
{
    // Numbers of 0 or below mark commands with no number, so they never match.
    if (number <= 0)
        return nullptr;
    for (const TVelMenuCommand& entry : velMenuCommands())
        if (entry.number == number)
            return m_actions.value(entry.command);
    return nullptr;
}

QAction* TfrmVelmor::commandAction(TVelCommand command) const
{
    return m_actions.value(command);
}

// Listed in table order; an entry whose command has no action adds null.
QList<QAction*> TfrmVelmor::commandActions() const
{
    QList<QAction*> actions;
    for (const TVelMenuCommand& entry : velMenuCommands())
        actions.append(m_actions.value(entry.command));
    return actions;
}

void TfrmVelmor::relabel()
{
    // Menu i gets the title of TVelMenu value i, the order in which createMenus made them.
    for (int i = 0; i < kMenuCount; ++i)
        SetMenuCaptionAndHint(m_menus[i], menuTitleId(static_cast<TVelMenu>(i)));
    for (const TVelMenuCommand& entry : velMenuCommands())
        SetMenuCaptionAndHint(m_actions.value(entry.command), entry.captionId);
    updateCaption();
    // The palette and speed bars are relabelled only once they exist.
    if (m_speedBars) {
        componentPalette()->rebuild();
        m_speedBars->relabelMenu();
        m_speedBars->refreshHints();
    }
}

// ---------------------------------------------------------------- window placement

void TfrmVelmor::placeOnScreen()
{
    // Read before the resize, so windows resting on the old bottom edge can be found afterwards.
    const int oldTop = designWindowTop();
    const QRect screen = this->screen()->geometry();
    // Height is menu bar plus bevel plus panels; a menu bar of 22, bevel of 2 and panels of 60
    // give 84. The height is fixed, and the width spans the screen.
    const int height = menuBar()->sizeHint().height() + kBevelHeight + panelAreaHeight(m_panelArea);
    setFixedHeight(height);
    setMinimumWidth(0);
    resize(screen.width(), height);
    move(screen.topLeft());
    // The panels grow and shrink with the control editors shown; design windows that sat
    // right under the main window stay there.
    const int newTop = designWindowTop();
    // With auto hide on, both tops are the strip height, so no window moves.
    if (newTop == oldTop)
        return;
    for (TVelDesignWindow* design : designWindows()) {
        // Only windows whose top equals the old edge exactly move, by the difference; going from
        // 84 to 120 moves them down 36.
        if (design->geometry().top() == oldTop)
            design->setGeometry(design->geometry().translated(0, newTop - oldTop));
    }
}

int TfrmVelmor::designWindowTop() const
{
    // With auto hide the main window is mostly off screen, so design windows may start just below
    // the visible strip.
    if (preferences().autoHide)
        return kAutoHideStrip;
    // bottom() is the frame's last pixel row, so +1 is the first row below it.
    return frameGeometry().bottom() + 1;
}

void TfrmVelmor::applyStayOnTop()
{
    const bool onTop = preferences().autoHide;
    // Returns early when the flag already matches, because changing window flags hides the window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A window that was visible before the flag change is shown again.
    if (visible)
        show();
}

void TfrmVelmor::updateCaption()
{
    const QString program = programTexts().programTitle;
    // For example, a caption " Report1 " gives "Report1 - " followed by the program title.
    if (m_active)
        setWindowTitle(m_active->captionText().trimmed() + QStringLiteral(" - ") + program);
    else
        setWindowTitle(program);
}

// With auto hide on, the main window slides up when the mouse enters a design window,
// leaving a strip of 4 pixels, and comes back when the mouse enters that strip.
bool TfrmVelmor::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter events of design windows count, and only while the window is not slid up. With a
    // frame 84 high it moves to y = 4 - 84 = -80, leaving 4 rows visible.
    if (event->type() == QEvent::Enter && preferences().autoHide && qobject_cast<TVelDesignWindow*>(watched)
        && pos().y() >= -1)
        move(x(), kAutoHideStrip - frameGeometry().height());
    return QMainWindow::eventFilter(watched, event);
}

void TfrmVelmor::enterEvent(QEnterEvent* event)
{
    QMainWindow::enterEvent(event);
    // Any negative top means the window is slid up; entering the visible strip brings it back to
    // 0.
    if (pos().y() < 0)
        move(x(), 0);
}

void TfrmVelmor::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Settings load on the first activation if it comes before the first show. After that, a
    // window not at the screen's top, as after auto hide, is placed again when it becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        loadSettingsOnce();
        if (!m_firstShow && pos().y() != 0)
            placeOnScreen();
        refreshCommands();
    }
}

void TfrmVelmor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Everything below runs on the first show only.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    loadSettingsOnce();
    placeOnScreen();
    // Once the window has been drawn, so that messages of the opening appear above it.
    QTimer::singleShot(0, this, &TfrmVelmor::handleCommandLine);
}

// ---------------------------------------------------------------- settings

void TfrmVelmor::loadSettingsOnce()
{
    // Reading happens once, whichever of showEvent and changeEvent calls first.
    if (m_settingsLoaded)
        return;
    m_settingsLoaded = true;
    m_storedPreferences = readMainPreferences(userSettings(), kSpeedBarHeight);
    preferences() = m_storedPreferences.preferences;
    m_recentFiles = m_storedPreferences.recentFiles;
    // Reports already open are dropped from the recent reports.
    for (const QPointer<TVelDesignWindow>& window : std::as_const(m_windows))
        if (window)
            recentfiles::forget(m_recentFiles.reports, window->fileName());
    applyStayOnTop();
    applyStoredArrangement(m_panelArea, *m_speedBars, m_storedPreferences);
    // An empty stored language keeps the language already loaded.
    if (!m_storedPreferences.language.isEmpty())
        LoadLanguage(m_storedPreferences.language, kLanguageBaseId);
    rebuildReopenMenu();
    refreshCommands();
}

// The speed bars, the palette arrangement and the panels' places are written as they are
// now; everything else of the store is written back as it was read.
void TfrmVelmor::saveSettings()
{
    // Writes at most once, and never before the settings were read, so defaults cannot overwrite
    // the stored values.
    if (!m_settingsLoaded || m_settingsSaved)
        return;
    m_settingsSaved = true;
    MainPreferences values = m_storedPreferences;
    values.preferences = preferences();
    values.recentFiles = m_recentFiles;
    values.language = currentLanguageCode();
    storeArrangement(m_panelArea, *m_speedBars, values);
    writeMainPreferences(userSettings(), values);
    userSettings().flush();
}

// ---------------------------------------------------------------- command states

void TfrmVelmor::setCommandEnabled(TVelCommand command, bool enabled)
{
    if (QAction* action = m_actions.value(command))
        action->setEnabled(enabled);
}

void TfrmVelmor::refreshCommands()
{
    // The edited datamodule's stack, when there is one, takes precedence over the active report's.
    QUndoStack* stack = m_active ? m_active->undoStack() : nullptr;
    if (TVelDataModule* dataModule = editedDataModule())
        stack = dataModule->undoStack();
    // A stack joins the group the first time it is active. A null stack leaves the group with no
    // active stack, so canUndo and canRedo are false.
    if (stack && !m_undoGroup->stacks().contains(stack))
        m_undoGroup->addStack(stack);
    m_undoGroup->setActiveStack(stack);
    refreshDocumentCommands();
    refreshEditCommands();
}

void TfrmVelmor::refreshDocumentCommands()
{
    // Save, Save As and Close stay enabled for a datamodule in the manager even with no report
    // open; the other document commands need a report.
    const bool hasDocument = m_active != nullptr;
    for (TVelCommand command : kDocumentCommands)
        setCommandEnabled(command, hasDocument);
    if (editedDataModule()) {
        setCommandEnabled(TVelCommand::Save, true);
        setCommandEnabled(TVelCommand::SaveAs, true);
        setCommandEnabled(TVelCommand::Close, true);
    }
    // The menu may list project files and datamodules too, which must stay reachable.
    setCommandEnabled(TVelCommand::Reopen, !m_recentFiles.reports.isEmpty() || !m_reopenMenu->isEmpty());
    // Language is enabled only if its menu has entries.
    setCommandEnabled(TVelCommand::Language, !m_languageMenu->actions().isEmpty());
}

void TfrmVelmor::refreshEditCommands()
{
    const bool selected = m_active && m_active->hasSelection();
    for (TVelCommand command : {TVelCommand::Cut, TVelCommand::Copy, TVelCommand::Delete,
                                TVelCommand::SendToBack, TVelCommand::BringToFront, TVelCommand::ControlProperties})
        setCommandEnabled(command, selected);
    setCommandEnabled(TVelCommand::Paste, selected && TVelDesignWindow::clipboardHoldsComponents());
    // Undo and Redo also need a document being edited, either a report or a datamodule.
    const bool editing = m_active || editedDataModule();
    setCommandEnabled(TVelCommand::Undo, editing && m_undoGroup->canUndo());
    setCommandEnabled(TVelCommand::Redo, editing && m_undoGroup->canRedo());
}

// ---------------------------------------------------------------- design window registry

QList<TVelDesignWindow*> TfrmVelmor::designWindows() const
{
    // Null QPointers of windows already destroyed are skipped.
    QList<TVelDesignWindow*> windows;
    for (const QPointer<TVelDesignWindow>& window : m_windows)
        if (window)
            windows.append(window);
    return windows;
}

void TfrmVelmor::designWindowOpened(TVelDesignWindow* window)
{
    // Registering is idempotent: the window is listed once, UniqueConnection keeps each signal
    // connected once, and the filter is removed before it is installed again.
    if (!m_windows.contains(window))
        m_windows.append(window);
    connect(window, &TVelDesignWindow::selectionChanged, this, &TfrmVelmor::refreshCommands,
            Qt::UniqueConnection);
    connect(window, &TVelDesignWindow::captionChanged, this, &TfrmVelmor::updateCaption, Qt::UniqueConnection);
    if (m_reportManager)
        m_reportManager->showDesignWindow(window, true);
    // The filter watches the window's Enter events for auto hide.
    window->removeEventFilter(this);
    window->installEventFilter(this);
    if (m_controlEditors)
        m_controlEditors->watch(window);
    // Opening always makes the new window active.
    designWindowActivated(window);
}

void TfrmVelmor::designWindowActivated(TVelDesignWindow* window)
{
    // Windows not registered through designWindowOpened are ignored.
    if (!m_windows.contains(window))
        return;
    m_active = window;
    // Activating a design window takes the edit target back from the database manager.
    m_managerIsEditTarget = false;
    notifyListeners(window->document(), TVelNotice::ActiveChanged);
    if (m_reportManager)
        m_reportManager->showDesignWindow(window);
    updateCaption();
    refreshCommands();
    if (m_controlEditors)
        m_controlEditors->updateControlEditors();
}

void TfrmVelmor::designWindowDestroyed(TVelDesignWindow* window)
{
    if (m_dbManager && m_dbManager->reportTarget() == window)
        m_dbManager->clearTarget();
    // Null entries are removed along with the window.
    m_windows.removeIf([window](const QPointer<TVelDesignWindow>& entry) {
        return !entry || entry.data() == window;
    });
    // When the destroyed window was active, or none is active, the last remaining registered
    // window becomes active; otherwise the active window stays.
    if (m_active == window || !m_active) {
        m_active = m_windows.isEmpty() ? nullptr : m_windows.last().data();
        // A window that is itself closing becomes active but is not shown.
        if (m_active && !m_active->isClosing()) {
            m_active->show();
            m_active->raise();
        }
        // Listeners are told even when no window is left, with a null document.
        notifyListeners(m_active ? m_active->document() : nullptr, TVelNotice::ActiveChanged);
    }
    if (m_reportManager)
        m_reportManager->showDesignWindow(m_active);
    updateCaption();
    // The closed file is no longer open, so the Reopen menu is rebuilt.
    rebuildReopenMenu();
    refreshCommands();
    if (m_controlEditors) {
        // With no report left, the control editors are cleared instead of updated.
        if (m_active)
            m_controlEditors->updateControlEditors();
        else
            m_controlEditors->clearControlEditors();
    }
}

void TfrmVelmor::documentCaptionChanged(TVelDesignWindow* window)
{
    if (window == m_active)
        updateCaption();
}

// ---------------------------------------------------------------- recent files

void TfrmVelmor::forgetRecentReport(const QString& fileName)
{
    // Both update the Reopen menu and the commands that depend on it.
    recentfiles::forget(m_recentFiles.reports, fileName);
    rebuildReopenMenu();
    refreshDocumentCommands();
}

void TfrmVelmor::rememberRecentReport(const QString& fileName)
{
    recentfiles::remember(m_recentFiles.reports, fileName);
    rebuildReopenMenu();
    refreshDocumentCommands();
}

bool TfrmVelmor::isFileOpen(const QString& fileName) const
{
    return findOpenReport(fileName) || findOpenDataModule(fileName);
}

void TfrmVelmor::rebuildReopenMenu()
{
    m_reopenMenu->clear();
    // reopenEntries is given a test for the files open now, report or datamodule.
    const auto entries = recentfiles::reopenEntries(m_recentFiles, [this](const QString& fileName) {
        return isFileOpen(fileName);
    });
    for (const recentfiles::ReopenEntry& entry : entries) {
        if (entry.isSeparator()) {
            m_reopenMenu->addSeparator();
            continue;
        }
        QAction* action = m_reopenMenu->addAction(entry.caption);
        action->setToolTip(entry.fileName);
        action->setStatusTip(entry.fileName);
        // Copied so that each action's lambda opens its own file.
        const QString fileName = entry.fileName;
        connect(action, &QAction::triggered, this, [this, fileName] { openFile(fileName); });
    }
    refreshDocumentCommands();
}

// ---------------------------------------------------------------- opening

TVelDesignWindow* TfrmVelmor::findOpenReport(const QString& fileName) const
{
    // Windows in the middle of closing do not count as open, so their file can be opened again.
    for (const QPointer<TVelDesignWindow>& window : m_windows)
        if (window && !window->isClosing() && samePath(window->fileName(), fileName))
            return window;
    return nullptr;
}

TVelDataModule* TfrmVelmor::findOpenDataModule(const QString& fileName) const
{
    for (TVelDataModule* dataModule : TVelApplication::instance().dataModules())
        if (samePath(dataModule->fileName(), fileName))
            return dataModule;
    return nullptr;
}

void TfrmVelmor::bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

TVelDesignWindow* TfrmVelmor::newReport()
{
    // Deletes itself on close; gets the new-report defaults before it is registered.
    auto* window = new TVelDesignWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_newReportDefaults->applyTo(*window->report());
    designWindowOpened(window);
    // DocumentReady goes out after designWindowOpened has made the window active.
    notifyListeners(window->document(), TVelNotice::DocumentReady);
    window->placeWindow();
    bringToFront(window);
    updateCaption();
    return window;
}

TVelDesignWindow* TfrmVelmor::openFile(const QString& givenName)
{
    // A name relative to the folder the program started in would mean another file once
    // the recent lists are read from elsewhere; documents keep the absolute path.
    const QString fileName = QFileInfo(givenName).absoluteFilePath();
    // An open report is brought forward instead of being loaded twice.
    if (TVelDesignWindow* open = findOpenReport(fileName)) {
        bringToFront(open);
        return open;
    }
    // An open datamodule is neither reopened nor shown, and null is returned.
    if (findOpenDataModule(fileName))
        return nullptr;
    // Reports and imported forms open in design windows, datamodules in the manager, and prepared
    // reports in a preview; other kinds are ignored. Only the report kinds return a window.
    switch (filekind::of(fileName)) {
    case TVelFileKind::Vtx:
    case TVelFileKind::Vrp:
    case TVelFileKind::Rpe:
    case TVelFileKind::Dfm:
        return openReport(fileName);
    case TVelFileKind::Vdm:
        openDataModule(fileName);
        return nullptr;
    case TVelFileKind::Rpp:
        rppreview::previewFile(fileName, this);
        return nullptr;
    default:
        return nullptr;
    }
}

TVelDesignWindow* TfrmVelmor::openReport(const QString& fileName)
{
    // Registered before loading, so it is the active window while it loads.
    QPointer<TVelDesignWindow> window = new TVelDesignWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    designWindowOpened(window);
    if (!window->loadFromFile(fileName)) {
        // Deleted when loading fails; data() is null if the window is already gone, and deleting
        // null does nothing.
        delete window.data();
        return nullptr;
    }
    const TVelFileKind kind = filekind::of(fileName);
    // An imported form takes the name importedReportName gives, then gets its missing data sources
    // and a caption for that name.
    if (kind == TVelFileKind::Rpe || kind == TVelFileKind::Dfm) {
        window->document()->setFileName(importedReportName(fileName));
        window->document()->addMissingDataSources();
        window->document()->updateCaption();
    }
    // Forgotten under the name that was opened, which for an import is not the document's new
    // name.
    forgetRecentReport(fileName);
    window->placeWindow();
    notifyListeners(window->document(), TVelNotice::DocumentReady);
    designWindowActivated(window);
    bringToFront(window);
    updateCaption();
    rebuildReopenMenu();
    return window;
}

void TfrmVelmor::openDataModule(const QString& fileName)
{
    TVelApplication& application = TVelApplication::instance();
    TVelDataModule* dataModule = application.createDataModule();
    // On a failed load the new, empty datamodule is closed again.
    if (!reportfile::loadDataModule(*dataModule, fileName)) {
        application.close(dataModule);
        return;
    }
    recentfiles::forget(m_recentFiles.dataModules, fileName);
    rebuildReopenMenu();
    showDataModule(dataModule);
}

void TfrmVelmor::reopenLastReport()
{
    if (m_recentFiles.reports.isEmpty())
        return;
    // Only the first entry of the recent reports is tried.
    const QString fileName = m_recentFiles.reports.first();
    // openFile returns null for datamodules too, so isFileOpen decides whether a null result was a
    // failure worth forgetting.
    if (!openFile(fileName) && !isFileOpen(fileName))
        forgetRecentReport(fileName);
}

void TfrmVelmor::openWithDialog()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QString(), preferences().openDirectory,
                                                          openDialogFilter());
    if (fileName.isEmpty())
        return;
    // The chosen file's folder becomes the start folder of the next dialog.
    preferences().openDirectory = QFileInfo(fileName).absolutePath();
    openFile(fileName);
}

void TfrmVelmor::handleCommandLine()
{
    bool opened = false;
    // Names that are not existing files are skipped.
    for (const QString& fileName : std::as_const(m_commandLine.files)) {
        if (!QFileInfo(fileName).isFile())
            continue;
        // opened becomes true if any report window came from the list.
        opened = openFile(fileName) != nullptr || opened;
    }
    // Preview wins when both were asked for. The run is queued, so the opened windows show first,
    // and it acts on the report active when it runs.
    if (opened && m_active && (m_commandLine.preview || m_commandLine.print)) {
        const TRpRunMode mode = m_commandLine.preview ? TRpRunMode::Preview : TRpRunMode::Print;
        QTimer::singleShot(0, this, [this, mode] { runActiveReport(mode); });
    }
    // The command line is handled once.
    m_commandLine = {};
}

void TfrmVelmor::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; on drop, openFile ignores files of unknown kinds.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmVelmor::dropEvent(QDropEvent* event)
{
    // Only local files are opened, one after another.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            openFile(url.toLocalFile());
    event->acceptProposedAction();
}

// ---------------------------------------------------------------- saving and closing

void TfrmVelmor::saveActive()
{
    // The manager's datamodule is saved when it is the edit target; otherwise the active report
    // is.
    if (TVelDataModule* dataModule = editedDataModule())
        saveDataModuleAsking(*dataModule, m_dbManager);
    else if (m_active)
        m_active->save();
    refreshCommands();
}

void TfrmVelmor::saveActiveAs()
{
    if (TVelDataModule* dataModule = editedDataModule()) {
        // Without a file name the save asks for one.
        const QString previous = dataModule->fileName();
        dataModule->setFileName(QString());
        // If the save fails or is cancelled, the old name is restored.
        if (!saveDataModuleAsking(*dataModule, m_dbManager))
            dataModule->setFileName(previous);
    } else if (m_active) {
        m_active->saveAs();
    }
    refreshCommands();
}

// Saves every modified report; an untitled one asks for its name.
void TfrmVelmor::saveAll()
{
    // Stops at the first report that fails to save or whose name dialog is cancelled; later
    // reports stay unsaved.
    for (TVelDesignWindow* window : designWindows())
        if (window->isModified() && !window->save())
            return;
}

void TfrmVelmor::exportFormSource()
{
    if (!m_active)
        return;
    TfrmVelDesign& document = *m_active->document();
    // Checked before anything is saved, so a report that cannot be exported is left untouched.
    try {
        formsource::checkExportable(document);
    } catch (const EVelError& error) {
        docmessages::show(error.message());
        return;
    }
    // The export needs the report saved first; a cancelled save ends it.
    if (!m_active->save())
        return;
    // For example, a document named Report1 gives the type name TReport1.
    const QString typeName = QStringLiteral("T") + document.name();
    const QString preset = formsource::exportNames(document.fileName()).exportFile;
    // The loader-form flag is read from the document's tag.
    TfrmFormExport exportWindow(typeName, preset, document.tag() & TfrmVelDesign::kLoaderFormTag, this);
    connect(&exportWindow, &TfrmFormExport::helpRequested, this, &TfrmVelmor::showHelpTopic);
    if (exportWindow.exec() != QDialog::Accepted)
        return;
    // The style change the dialog asked for, if any, goes onto the report's undo stack, so Undo
    // takes it back.
    if (QUndoCommand* style = formExportStyleCommand(document, exportWindow.loaderForm()))
        m_active->undoStack()->push(style);
    const QString chosen = exportWindow.fileName();
    // The document's own file name is put back after the export, whether or not the export threw.
    const QString ownFileName = document.fileName();
    try {
        formsource::exportForm(document, chosen);
    } catch (const EVelError& error) {
        docmessages::show(error.message());
    }
    document.setFileName(ownFileName);
    document.updateCaption();
}

void TfrmVelmor::closeActive()
{
    // Close goes to the manager when its datamodule is the edit target.
    if (editedDataModule())
        m_dbManager->close();
    else if (m_active)
        m_active->close();
}

bool TfrmVelmor::closeDesignWindows()
{
    const QList<TVelDesignWindow*> windows = designWindows();
    // Closed newest first; a refused close returns false and leaves the remaining windows open.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QPointer<TVelDesignWindow> window = *it;
        if (!window || window->isClosing())
            continue;
        if (!window->close())
            return false;
        // Deleted right after a successful close; data() is null if the close already deleted it.
        delete window.data();
    }
    return true;
}

bool TfrmVelmor::closeDataModules()
{
    TVelApplication& application = TVelApplication::instance();
    const QList<TVelDataModule*> dataModules = application.dataModules();
    for (auto it = dataModules.crbegin(); it != dataModules.crend(); ++it) {
        TVelDataModule* dataModule = *it;
        // A modified datamodule is put into the manager before the question, so it is the one on
        // view while it is asked about.
        if (dataModule->isModified())
            showDataModule(dataModule);
        // Cancel stops here; datamodules already closed stay closed.
        if (askSaveDataModule(*dataModule, this) == TYesNoCancel::Cancel)
            return false;
        if (m_dbManager->dataModuleTarget() == dataModule)
            m_dbManager->clearTarget();
        const QString fileName = dataModule->fileName();
        application.close(dataModule);
        // The file joins the recent datamodules under the name it had before closing.
        recentfiles::remember(m_recentFiles.dataModules, fileName);
    }
    rebuildReopenMenu();
    return true;
}

bool TfrmVelmor::closeAllDocuments()
{
    // Datamodules are asked about only after every design window closed.
    const bool closed = closeDesignWindows() && closeDataModules();
    rebuildReopenMenu();
    refreshCommands();
    return closed;
}

void TfrmVelmor::closeEvent(QCloseEvent* event)
{
    // A cancelled close of any document keeps the program running.
    if (!closeAllDocuments()) {
        event->ignore();
        return;
    }
    saveSettings();
    m_newReportDefaults->save();
    if (m_alignmentPalette)
        m_alignmentPalette->close();
    event->accept();
    // shutDown is emitted only after the close has been accepted.
    emit shutDown();
}

// ---------------------------------------------------------------- preview and print

// While the preview is up the main window does not stay on top of it.
void TfrmVelmor::runActiveReport(TRpRunMode mode)
{
    QPointer<TVelDesignWindow> window = m_active;
    // Nothing runs without an active report, or while a run is already going.
    if (!window || rpruncommand::isRunning())
        return;
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Only a preview drops the stay-on-top flag; show() is needed because changing flags hides the
    // window, and applyStayOnTop restores it from the preferences afterwards.
    if (onTop && mode == TRpRunMode::Preview) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
    }
    // Both callbacks capture the QPointer, so they do nothing if the window closes during the run.
    const auto suspendUpdates = [window](bool suspend) {
        if (window)
            suspend ? window->lockUpdates() : window->unlockUpdates();
    };
    // What the print dialog writes into the report is an edit that Undo takes back.
    const auto recordEdit = [window](const QString& text, const QStringList& paths,
                                     const std::function<void()>& change) {
        if (window)
            window->editProperties(text, {window->report()}, paths, change);
    };
    rpruncommand::run(*window->document(), mode, window, suspendUpdates, recordEdit);
    applyStayOnTop();
    // The window may have closed during the run.
    if (window)
        window->refreshView();
}

// ---------------------------------------------------------------- edit commands

void TfrmVelmor::runEditCommand(void (TVelDesignWindow::*command)())
{
    // Calls the given member, e.g. &TVelDesignWindow::cut, on the active window.
    if (m_active)
        (m_active->*command)();
    refreshCommands();
}

TfrmReportManager* TfrmVelmor::reportManager() const
{
    return m_reportManager;
}

void TfrmVelmor::notify(TComponent* component, int operation, const QString& name)
{
    if (m_reportManager)
        m_reportManager->notification(component, operation, name);
}

void TfrmVelmor::editSelectedControlSettings()
{
    // Edits the settings of the first selected control.
    if (m_active && m_active->hasSelection())
        componentsettings::editSelection(m_active, m_active->selection().control(0));
    refreshCommands();
}

void TfrmVelmor::pasteIntoActive()
{
    if (m_active)
        m_active->paste();
    refreshCommands();
}

// ---------------------------------------------------------------- palette, speed bars and small windows

TVelComponentPalette* TfrmVelmor::componentPalette() const
{
    return panelAreaPalette(m_panelArea);
}

QString TfrmVelmor::chosenPaletteClass() const
{
    return componentPalette()->selectedClass();
}

void TfrmVelmor::paletteClassPlaced()
{
    componentPalette()->componentPlaced();
}

void TfrmVelmor::showSpeedBarEditor()
{
    TfrmSpeedBarEditor::open(m_speedBars, this);
}

void TfrmVelmor::showPaletteConfiguration()
{
    // Not modal; each time its settings are applied, the palette is rebuilt.
    auto* window = new TfrmVCLConfig(this);
    connect(window, &TfrmVCLConfig::applied, this, [this] { componentPalette()->rebuild(); });
    connect(window, &TfrmVCLConfig::helpRequested, this, &TfrmVelmor::showHelpTopic);
    window->show();
}

void TfrmVelmor::showConfiguration()
{
    TfrmConfiguration window(this);
    // Stay-on-top follows each autoHideChanged signal, whether or not the dialog is then accepted.
    connect(&window, &TfrmConfiguration::autoHideChanged, this, &TfrmVelmor::applyStayOnTop);
    connect(&window, &TfrmConfiguration::helpRequested, this, &TfrmVelmor::showHelpTopic);
    if (window.exec() != QDialog::Accepted)
        return;
    // Band name tags come and go with the setting in every open report at once.
    for (TVelDesignWindow* design : designWindows()) {
        design->document()->completeAfterLoad();
        design->refreshView();
    }
}

// The active report's page, font and frame, changed as one undoable edit.
void TfrmVelmor::showReportOptions()
{
    QPointer<TVelDesignWindow> window = m_active;
    if (!window)
        return;
    // The window is checked again after the dialog, since it may have closed meanwhile.
    if (TfrmReportSetUp::editReport(*window->report(), this) && window)
        window->refreshView();
    refreshCommands();
}

void TfrmVelmor::showWindowList()
{
    TfrmSelectWindow window(designWindows(), m_active, TVelApplication::instance().dataModules(), this);
    connect(&window, &TfrmSelectWindow::helpRequested, this, &TfrmVelmor::showHelpTopic);
    if (window.exec() != QDialog::Accepted)
        return;
    // A chosen report is raised and activated; otherwise a chosen datamodule is shown in the
    // manager.
    if (TVelDesignWindow* chosen = window.chosenWindow()) {
        bringToFront(chosen);
        designWindowActivated(chosen);
    } else if (TVelDataModule* dataModule = window.chosenDataModule()) {
        showDataModule(dataModule);
    }
}

void TfrmVelmor::showFileAssociation()
{
    // The running program's own file, wherever it was started from.
    TfrmAssociate window({fileassociation::userDataDirectory()}, QCoreApplication::applicationFilePath(), this);
    window.setErrorDisplay([](const QString& message) { docmessages::show(message); });
    connect(&window, &TfrmAssociate::helpRequested, this, &TfrmVelmor::showHelpTopic);
    window.exec();
}

void TfrmVelmor::showReportWizard()
{
    // The wizard makes its report through newReport, so the window is registered and gets the
    // defaults like any new report.
    TfrmReportWizard wizard([this] { return newReport(); }, m_newReportDefaults->current(), this);
    connect(&wizard, &TfrmReportWizard::helpRequested, this, &TfrmVelmor::showHelpTopic);
    // The wizard's query belongs to no document yet: its parameters are edited without
    // a document's history.
    wizard.setParamsEditor([&wizard](TQuery& query) {
        // A local stack collects the edits and is discarded when the editor returns.
        QUndoStack scratch;
        EditCollection(query.params(), &scratch, &wizard, query.name() + QStringLiteral(".Params"));
    });
    wizard.exec();
    if (TVelDesignWindow* window = wizard.createdWindow())
        bringToFront(window);
}

void TfrmVelmor::showEtiketManager()
{
    TVelEtikRepository repository(TVelEtikRepository::defaultPath());
    TfrmVelEtikManager manager(repository, this);
    manager.exec();
}

void TfrmVelmor::showAbout()
{
    auto* window = new TAboutBox(this);
    // Not modal; open() returns at once.
    window->open();
}

void TfrmVelmor::showHelpTopic(int context)
{
    velhelp::showTopic(context);
}

void TfrmVelmor::showAlignmentPalette()
{
    m_alignmentPalette->show();
    m_alignmentPalette->raise();
}
