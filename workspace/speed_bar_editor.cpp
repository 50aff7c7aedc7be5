/*
 * Provides the speed-bar editor, a tool dialog with toolbar, command and option tabs; open reuses
 * the one instance it tracks through a QPointer. Opening puts the bars into editing mode. The
 * first close event takes them out of it, writes their layouts to the user settings and emits
 * barsSaved, and the destructor leaves editing mode only when no close event did. Commands are
 * listed per category and dragged out as their number, and the window that asks for a new toolbar
 * name can be swapped through setNameAsker.
 */
#include "workspace/speed_bar_editor.h"

#include "core/settings/preferences.h"
#include "core/settings/settings_store.h"
#include "core/settings/speed_bar_settings.h"
#include "core/strings/ui_strings.h"
#include "workspace/panel_manager.h"
#include "workspace/screen_placement.h"
#include "workspace/speed_bars.h"
#include "workspace/speed_panel.h"
#include "workspace/toolbar_name_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item data role holding each command's number, which mimeData reads back for drags.
constexpr int kNumberRole = Qt::UserRole + 1;

QPointer<TfrmSpeedBarEditor>& openEditor()
{
    // A QPointer turns null when the dialog is deleted on close, so the next open builds a fresh
    // editor.
    static QPointer<TfrmSpeedBarEditor> editor;
    return editor;
}

bool askWithNameWindow(QWidget* parent, QString* name)
{
    TfrmSpdName window(parent);
    // A cancelled window returns false and leaves *name untouched.
    if (window.exec() != QDialog::Accepted)
        return false;
    *name = window.name();
    return true;
}

TfrmSpeedBarEditor::NameAsker& nameAsker()
{
    // Starts as the name window; setNameAsker replaces it.
    static TfrmSpeedBarEditor::NameAsker asker = askWithNameWindow;
    return asker;
}

// The command list starts drags that carry the command number.
class TCommandListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        // Only the first dragged item is carried; an empty selection yields mime data with no
        // command entry.
        if (!items.isEmpty())
            data->setData(QLatin1String(TVelSpeedBars::kCommandMimeType),
                          QByteArray::number(items.first()->data(kNumberRole).toInt()));
        return data;
    }
    QStringList mimeTypes() const override { return {QLatin1String(TVelSpeedBars::kCommandMimeType)}; }
};

} // namespace

TfrmSpeedBarEditor* TfrmSpeedBarEditor::open(TVelSpeedBars* bars, QWidget* parent)
{
    QPointer<TfrmSpeedBarEditor>& editor = openEditor();
    // An editor that is already open is only shown and raised again; parent is used only when a
    // new one is created.
    if (!editor)
        editor = new TfrmSpeedBarEditor(bars, parent);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

TfrmSpeedBarEditor* TfrmSpeedBarEditor::current()
{
    return openEditor();
}

TfrmSpeedBarEditor::NameAsker TfrmSpeedBarEditor::setNameAsker(NameAsker asker)
{
    NameAsker previous = nameAsker();
    // An empty asker restores the default one; the previous asker is returned so a caller can put
    // it back.
    nameAsker() = asker ? std::move(asker) : NameAsker(askWithNameWindow);
    return previous;
}

TfrmSpeedBarEditor::TfrmSpeedBarEditor(TVelSpeedBars* bars, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_bars(bars)
{
    setObjectName(QStringLiteral("frmSpeedBarEditor"));
    // Closing deletes the dialog, which also clears the pointer kept by openEditor.
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(createToolbarsPage(), QString());
    m_tabs->addTab(createCommandsPage(), QString());
    m_tabs->addTab(createOptionsPage(), QString());
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_close, &QPushButton::clicked, this, &TfrmSpeedBarEditor::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
    // The category list's currentRowChanged is already connected, so the first row that relabel
    // selects fills the command list at once.
    relabel();
    fillToolbarList();
    if (m_bars)
        m_bars->setEditing(true);
    resize(420, 330);
    centreOnScreen(this);
}

TfrmSpeedBarEditor::~TfrmSpeedBarEditor()
{
    // m_closing is set by closeEvent, which has already left editing mode; this branch covers a
    // dialog destroyed without a close event, such as when its parent deletes it.
    if (m_bars && !m_closing)
        m_bars->setEditing(false);
}

QWidget* TfrmSpeedBarEditor::createToolbarsPage()
{
    auto* page = new QWidget;
    m_toolbarList = new QListWidget(page);
    m_toolbarList->setObjectName(QStringLiteral("clbToolbars"));
    m_addToolbar = new QPushButton(page);
    m_addToolbar->setObjectName(QStringLiteral("btnAddToolbar"));
    m_reset = new QPushButton(page);
    m_reset->setObjectName(QStringLiteral("btnReset"));
    m_reset->setEnabled(false);
    connect(m_addToolbar, &QPushButton::clicked, this, &TfrmSpeedBarEditor::addToolbar);
    auto* side = new QVBoxLayout;
    side->addWidget(m_addToolbar);
    side->addWidget(m_reset);
    side->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_toolbarList, 1);
    layout->addLayout(side);
    return page;
}

QWidget* TfrmSpeedBarEditor::createCommandsPage()
{
    auto* page = new QWidget;
    m_categoryLabel = new QLabel(page);
    m_categoryList = new QListWidget(page);
    m_categoryList->setObjectName(QStringLiteral("lbCategories"));
    m_categoryLabel->setBuddy(m_categoryList);
    m_commandList = new TCommandListWidget(page);
    m_commandList->setObjectName(QStringLiteral("lbCommands"));
    m_commandList->setIconSize(QSize(22, 22));
    m_commandList->setDragEnabled(true);
    m_commandList->setDragDropMode(QAbstractItemView::DragOnly);
    m_commandList->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #1e50b4; color: white; }"));
    m_dragText = new QLabel(page);
    m_dragText->setWordWrap(true);
    connect(m_categoryList, &QListWidget::currentRowChanged, this, &TfrmSpeedBarEditor::fillCommands);
    auto* lists = new QGridLayout;
    lists->addWidget(m_categoryLabel, 0, 0);
    lists->addWidget(m_categoryList, 1, 0);
    lists->addWidget(m_commandList, 1, 1);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addWidget(m_dragText);
    return page;
}

QWidget* TfrmSpeedBarEditor::createOptionsPage()
{
    auto* page = new QWidget;
    m_showTooltips = new QCheckBox(page);
    m_showTooltips->setObjectName(QStringLiteral("cbShowTooltips"));
    m_showShortcuts = new QCheckBox(page);
    m_showShortcuts->setObjectName(QStringLiteral("cbShowShortcuts"));
    m_showCaptions = new QCheckBox(page);
    m_showCaptions->setObjectName(QStringLiteral("cbShowCaptions"));
    m_showCaptions->setEnabled(false);
    m_showTooltips->setChecked(preferences().speedBarHints);
    m_showShortcuts->setChecked(preferences().speedBarShortcuts);
    connect(m_showTooltips, &QCheckBox::toggled, this, &TfrmSpeedBarEditor::optionChanged);
    connect(m_showShortcuts, &QCheckBox::toggled, this, &TfrmSpeedBarEditor::optionChanged);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_showTooltips);
    layout->addWidget(m_showShortcuts);
    layout->addWidget(m_showCaptions);
    layout->addStretch();
    return page;
}

void TfrmSpeedBarEditor::relabel()
{
    setWindowTitle(LoadUiString(33289));
    m_tabs->setTabText(0, LoadUiString(33296));
    m_tabs->setTabText(1, LoadUiString(33287));
    m_tabs->setTabText(2, LoadUiString(33298));
    m_addToolbar->setText(LoadUiString(33292));
    m_reset->setText(LoadUiString(33290));
    m_categoryLabel->setText(LoadUiString(33286));
    m_dragText->setText(LoadUiString(33285));
    m_showTooltips->setText(LoadUiString(33300));
    m_showShortcuts->setText(LoadUiString(33302).trimmed());
    m_showCaptions->setText(LoadUiString(33304));
    m_close->setText(LoadUiString(33270));
    // Categories are rebuilt from the bars' menus on each relabel; without bars both lists stay
    // empty.
    m_categories = m_bars ? speedcommands::categories(m_bars->menus()) : QList<TCommandCategory>();
    m_categoryList->clear();
    for (const TCommandCategory& category : std::as_const(m_categories))
        m_categoryList->addItem(category.name);
    if (!m_categories.isEmpty())
        m_categoryList->setCurrentRow(0);
}

void TfrmSpeedBarEditor::fillToolbarList()
{
    m_toolbarList->clear();
    if (!m_bars)
        return;
    for (TMSpeedPanel* bar : m_bars->bars()) {
        // A bar with no caption is listed under its object name.
        auto* item = new QListWidgetItem(bar->tabCaption().isEmpty() ? bar->objectName() : bar->tabCaption());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A floating bar counts as shown even when isVisible reports otherwise.
        item->setCheckState(bar->isVisible() || bar->isFloating() ? Qt::Checked : Qt::Unchecked);
        m_toolbarList->addItem(item);
    }
}

void TfrmSpeedBarEditor::fillCommands(int category)
{
    m_commandList->clear();
    // Rejects -1, reported when the category list has no current row, and any index past the
    // stored categories.
    if (category < 0 || category >= m_categories.size())
        return;
    for (const TSpeedButtonItem& command : std::as_const(m_categories[category].items)) {
        auto* item = new QListWidgetItem(command.icon(), command.listText());
        item->setData(kNumberRole, command.commandNumber);
        // A zero width leaves the width to the view; rows of 26 pixels fit the 22-pixel icons.
        item->setSizeHint(QSize(0, 26));
        m_commandList->addItem(item);
    }
}

void TfrmSpeedBarEditor::addToolbar()
{
    QString name;
    // Nothing happens without bars or when the name is cancelled.
    if (!m_bars || !nameAsker()(this, &name))
        return;
    m_bars->createBar(name);
    // The new bar gets its place only after the panel manager lays out the panels again, and the
    // list is refilled so the bar appears in it.
    m_bars->manager()->layoutPanels();
    fillToolbarList();
}

void TfrmSpeedBarEditor::optionChanged()
{
    // Both preferences are written on every toggle of either box, then the bars refresh their
    // hints.
    preferences().speedBarHints = m_showTooltips->isChecked();
    preferences().speedBarShortcuts = m_showShortcuts->isChecked();
    if (m_bars)
        m_bars->refreshHints();
}

// Closing stores the bars and gives the buttons their commands back.
void TfrmSpeedBarEditor::closeEvent(QCloseEvent* event)
{
    if (m_bars && !m_closing) {
        // The flag is set first so a second close event, or the destructor, neither saves again
        // nor leaves editing mode again.
        m_closing = true;
        m_bars->setEditing(false);
        writeSpeedBars(userSettings(), m_bars->layouts());
        // The flush runs before barsSaved goes out, so receivers of the signal find the layouts
        // already flushed.
        userSettings().flush();
        emit barsSaved();
    }
    QDialog::closeEvent(event);
}

void TfrmSpeedBarEditor::languageChanged()
{
    // A language change closes the editor, which goes through closeEvent and so saves the bars.
    close();
}
