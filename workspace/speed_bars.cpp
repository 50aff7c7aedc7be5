/*
 * Builds and runs the main window's speed bars. Bars are TMSpeedPanel widgets created inside the
 * panel manager, and each button is a tool bar action tagged with a command number. That number is
 * looked up in the menu bar each time the button is clicked, synced or hinted, so buttons follow
 * the menu's current enabled state and icons. The same object filters drag events on every bar, so
 * the editor can drop commands onto them. It also converts the bars to and from SpeedBarLayout
 * records, creating the three default bars when there is nothing to load.
 */
#include "workspace/speed_bars.h"

#include "core/settings/preferences.h"
#include "core/strings/ui_strings.h"
#include "workspace/panel_manager.h"
#include "workspace/speed_commands.h"
#include "workspace/speed_panel.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Dynamic property on every button, separators included, that holds the command number;
// commandNumberOf reads it back, and a button without it yields 0.
const char* const kNumberProperty = "commandNumber";

// The name, caption and command numbers used to build one default bar when no stored layout
// exists.
struct DefaultBar {
    const char* name;
    const char* caption;
    QList<int> commands;
};

const DefaultBar kFileBar{"SpeedFile", "File", {1, 2, 4, 6, 9, 5}};
const DefaultBar kExtraBar{"SpeedExtra", "Extra", {24, 25, 27}};
const DefaultBar kViewBar{"SpeedView", "View", {22, 23, 11, 12}};
constexpr int kDefaultExtraWidth = 4;
// Command buttons are a little narrower than high, so the default bars leave room for the
// palette at its default place.
constexpr int kButtonWidth = 22;

} // namespace

TVelSpeedBars::TVelSpeedBars(TPanelManager* manager, QMenuBar* menus, QObject* parent)
    : QObject(parent), m_manager(manager), m_menus(menus)
{
    // The menu must exist before any bar is created, because createBar hands m_menu to each bar.
    createMenu();
}

TVelSpeedBars::~TVelSpeedBars() = default;

// ---------------------------------------------------------------- the pop-up menu

void TVelSpeedBars::createMenu()
{
    // The menu is parented to the panel manager, so it lives as long as the manager rather than
    // this object.
    m_menu = new QMenu(m_manager);
    m_menu->setObjectName(QStringLiteral("SpeedBarMenu"));
    m_showHintsAction = m_menu->addAction(QString());
    m_showHintsAction->setCheckable(true);
    m_showHintsAction->setChecked(preferences().speedBarHints);
    // Storing the choice in the preferences and then rebuilding every tooltip makes the check mark
    // and the hints agree straight away.
    connect(m_showHintsAction, &QAction::triggered, this, [this](bool checked) {
        preferences().speedBarHints = checked;
        refreshHints();
    });
    m_hideAction = m_menu->addAction(QString());
    m_hideAction->setVisible(false);
    m_helpAction = m_menu->addAction(QString());
    connect(m_helpAction, &QAction::triggered, this, [this] { emit helpRequested(kHelpContext); });
    m_propertiesAction = m_menu->addAction(QString());
    connect(m_propertiesAction, &QAction::triggered, this, &TVelSpeedBars::editorRequested);
    // The check mark is re-read on each opening, so it follows the preference even if the
    // preference was changed without this action.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_showHintsAction->setChecked(preferences().speedBarHints); });
    relabelMenu();
}

void TVelSpeedBars::relabelMenu()
{
    // The texts are set here, not in createMenu alone, so a language change can call this again.
    m_showHintsAction->setText(LoadUiString(33147));
    m_hideAction->setText(QStringLiteral("H&ide"));
    m_helpAction->setText(LoadUiString(33151));
    m_propertiesAction->setText(LoadUiString(33153));
}

// ---------------------------------------------------------------- bars

QList<TMSpeedPanel*> TVelSpeedBars::bars() const
{
    // Bars already destroyed leave null QPointers in m_bars; they are skipped here, so every
    // caller gets only live bars.
    QList<TMSpeedPanel*> result;
    for (const QPointer<TMSpeedPanel>& bar : m_bars)
        if (bar)
            result.append(bar);
    return result;
}

TMSpeedPanel* TVelSpeedBars::bar(const QString& name) const
{
    // An empty name matches nothing, so unnamed bars can never be looked up by name.
    if (name.isEmpty())
        return nullptr;
    for (TMSpeedPanel* candidate : bars())
        if (candidate->objectName() == name)
            return candidate;
    return nullptr;
}

TMSpeedPanel* TVelSpeedBars::createBar(const QString& tabCaption, const QString& name)
{
    // Laid out once it has its size, so that it does not push the other bars aside with
    // the size of a fresh widget.
    const bool wasBatch = m_manager->isBatchUpdate();
    // The previous batch state is put back at the end instead of switching batching off. That way
    // a call from load, which is already batching, does not end that batch early.
    m_manager->setBatchUpdate(true);
    auto* bar = new TMSpeedPanel(m_manager);
    bar->setObjectName(name);
    bar->setTabCaption(tabCaption);
    // A small starting size; sizeToButtons below replaces it once the bar has its buttons.
    bar->setGeometry(0, 0, 25, 25);
    bar->setPopupMenu(m_menu);
    // Only the bar's own pop-up menu is wanted, so the tool bar's default context menu is switched
    // off.
    bar->toolBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // This must run before the bar is used as a drop target, because eventFilter only sees bars
    // that have this object installed.
    watchBar(bar);
    bar->show();
    bar->sizeToButtons();
    m_bars.append(bar);
    m_manager->setBatchUpdate(wasBatch);
    return bar;
}

void TVelSpeedBars::watchBar(TMSpeedPanel* bar)
{
    bar->setAcceptDrops(true);
    bar->toolBar()->setAcceptDrops(true);
    bar->installEventFilter(this);
    bar->toolBar()->installEventFilter(this);
}

// ---------------------------------------------------------------- buttons

QList<QAction*> TVelSpeedBars::buttons(TMSpeedPanel* bar)
{
    // A null bar or one without a tool bar gives an empty list, so loops over the buttons simply
    // do nothing.
    return bar && bar->hasToolBar() ? bar->toolBar()->actions() : QList<QAction*>();
}

int TVelSpeedBars::commandNumberOf(const QAction* button)
{
    return button ? button->property(kNumberProperty).toInt() : 0;
}

QAction* TVelSpeedBars::insertButton(TMSpeedPanel* bar, int commandNumber, int index)
{
    QToolBar* toolBar = bar->toolBar();
    const QList<QAction*> existing = toolBar->actions();
    // Any index outside the current actions, -1 included, leaves before null, and a null before
    // appends at the end.
    QAction* before = index >= 0 && index < existing.size() ? existing[index] : nullptr;
    QAction* button = nullptr;
    // A separator is a flat tool button inside a widget action, so it can be clicked (and removed
    // while editing) like any other button.
    if (commandNumber == TSpeedButtonItem::kSeparator) {
        auto* separator = new QToolButton;
        separator->setObjectName(QStringLiteral("Separator"));
        separator->setAutoRaise(true);
        separator->setFixedWidth(kSeparatorWidth);
        separator->setFocusPolicy(Qt::NoFocus);
        button = toolBar->insertWidget(before, separator);
        // The lambda captures the widget action returned just above, so removal acts on that
        // action and not on the tool button.
        connect(separator, &QToolButton::clicked, this, [this, button] { buttonTriggered(button); });
    } else {
        button = new QAction(toolBar);
        QAction* command = speedcommands::findCommand(m_menus, commandNumber);
        // The data holds the menu item's full tag when the command exists, otherwise the bare
        // number. For example, number 12 with no menu item stores 12, which is under 1000, so
        // hintOf gives it no hint.
        button->setData(command ? speedcommands::commandTagOf(command) : commandNumber);
        button->setIcon(speedcommands::commandIcon(command, commandNumber));
        // When the menu item changes, for example its enabled state or its icon, the button is
        // synced again. Because the connection has the button as context, it ends when the button
        // is deleted.
        if (command)
            connect(command, &QAction::changed, button, [this, button] { syncButton(button); });
        connect(button, &QAction::triggered, this, [this, button] { buttonTriggered(button); });
        toolBar->insertAction(before, button);
        // Only command buttons get the fixed width; separators keep kSeparatorWidth.
        if (QWidget* widget = toolBar->widgetForAction(button))
            widget->setFixedWidth(kButtonWidth);
    }
    // The number is set before syncButton and hintOf, because both read it back through
    // commandNumberOf.
    button->setProperty(kNumberProperty, commandNumber);
    syncButton(button);
    button->setToolTip(hintOf(button));
    bar->sizeToButtons();
    return button;
}

void TVelSpeedBars::removeButton(QAction* button)
{
    // Only buttons parented to a tool bar are removed; anything else is ignored.
    auto* toolBar = qobject_cast<QToolBar*>(button->parent());
    if (!toolBar)
        return;
    toolBar->removeAction(button);
    // deleteLater, because this is often reached from the button's own triggered signal.
    button->deleteLater();
    if (auto* bar = qobject_cast<TMSpeedPanel*>(toolBar->parentWidget()))
        bar->sizeToButtons();
}

void TVelSpeedBars::buttonTriggered(QAction* button)
{
    auto* toolBar = qobject_cast<QToolBar*>(button->parent());
    auto* bar = toolBar ? qobject_cast<TMSpeedPanel*>(toolBar->parentWidget()) : nullptr;
    // In editing mode a click on a docked bar removes the button. On a floating bar the click does
    // nothing, and in neither case does the command run.
    if (m_editing) {
        if (bar && !bar->isFloating())
            removeButton(button);
        return;
    }
    // The menu item is looked up again at each click, and a disabled item is not triggered even if
    // the button looks enabled.
    if (QAction* command = speedcommands::findCommand(m_menus, commandNumberOf(button)); command && command->isEnabled())
        command->trigger();
}

void TVelSpeedBars::syncButton(QAction* button)
{
    const int number = commandNumberOf(button);
    // Separators have no command, so they are always enabled and keep their icon.
    if (number == TSpeedButtonItem::kSeparator) {
        button->setEnabled(true);
        return;
    }
    QAction* command = speedcommands::findCommand(m_menus, number);
    // While editing, every button is enabled so that a click reaches buttonTriggered and removes
    // it; otherwise a missing menu item leaves the button disabled.
    button->setEnabled(m_editing || (command && command->isEnabled()));
    button->setIcon(speedcommands::commandIcon(command, number));
}

QString TVelSpeedBars::hintOf(const QAction* button) const
{
    const int tag = button->data().toInt();
    // A tag under 1000 has no caption id, which covers separators and buttons without a menu item,
    // so these get no hint.
    if (!preferences().speedBarHints || tag < 1000)
        return {};
    // The hint string is the one after the caption. For example, tag 5012 gives caption id 5, and
    // the hint is string 6.
    QString hint = LoadUiString(tag / 1000 + 1);
    const QAction* command = speedcommands::findCommand(m_menus, commandNumberOf(button));
    // The shortcut is appended in the platform's native text form, only when shortcuts in hints
    // are on and the item has one.
    if (preferences().speedBarShortcuts && command && !command->shortcut().isEmpty())
        hint += QStringLiteral(" (") + command->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return hint;
}

void TVelSpeedBars::refreshHints()
{
    for (TMSpeedPanel* bar : bars())
        for (QAction* button : buttons(bar))
            button->setToolTip(hintOf(button));
}

void TVelSpeedBars::refreshEnabledStates()
{
    for (TMSpeedPanel* bar : bars())
        for (QAction* button : buttons(bar))
            syncButton(button);
}

void TVelSpeedBars::setEditing(bool editing)
{
    m_editing = editing;
    // Rebuilding every enabled state is what makes the editing-mode rule in syncButton take effect
    // for existing buttons.
    refreshEnabledStates();
}

// ---------------------------------------------------------------- stored layout

void TVelSpeedBars::load(const QList<SpeedBarLayout>& layouts)
{
    const bool wasBatch = m_manager->isBatchUpdate();
    m_manager->setBatchUpdate(true);
    // The default bars are made only when nothing is stored; the loop below then has nothing to
    // do.
    if (layouts.isEmpty())
        createDefaultBars();
    for (const SpeedBarLayout& layout : layouts) {
        // A stored bar whose name already exists is reused, so its stored buttons are appended
        // after the ones it already has.
        TMSpeedPanel* target = bar(layout.name);
        if (!target)
            target = createBar(layout.tabName, layout.name);
        target->setTabCaption(layout.tabName);
        for (const SpeedBarButtonLayout& button : layout.buttons)
            insertButton(target, button.kind == SpeedBarButtonLayout::Command ? qMax(0, button.commandNumber)
                                                                              : int(TSpeedButtonItem::kSeparator));
        // Stored heights are reduced by 2, but never below 1. sizeToButtons then adjusts the bar
        // to its buttons.
        target->setGeometry(layout.left, layout.top, layout.width, qMax(1, layout.height - 2));
        target->sizeToButtons();
    }
    m_manager->setBatchUpdate(wasBatch);
    // Layout runs once, after batching ends, so all bars are placed together.
    m_manager->layoutPanels();
}

void TVelSpeedBars::createDefaultBars()
{
    // The default bars are 2 pixels lower than a button row. Their widths are the bar's autoWidth
    // plus kDefaultExtraWidth.
    const int height = m_manager->buttonHeight() - 2;
    const auto make = [this, height](const DefaultBar& spec, int left, int top) {
        TMSpeedPanel* created = createBar(QString::fromLatin1(spec.caption), QString::fromLatin1(spec.name));
        for (int number : spec.commands)
            insertButton(created, number);
        created->setGeometry(left, top, created->autoWidth() + kDefaultExtraWidth, height);
        return created;
    };
    make(kFileBar, 0, 0);
    TMSpeedPanel* extra = make(kExtraBar, 0, m_manager->buttonHeight());
    // View sits on the second row, to the right of Extra, with a gap of one tab width. If Extra
    // ends at x = 90 and tabWidth is 10, View starts at x = 100.
    make(kViewBar, extra->x() + extra->width() + m_manager->tabWidth(), m_manager->buttonHeight());
}

QList<SpeedBarLayout> TVelSpeedBars::layouts() const
{
    QList<SpeedBarLayout> result;
    for (TMSpeedPanel* bar : bars()) {
        SpeedBarLayout layout;
        layout.name = bar->objectName();
        layout.tabName = bar->tabCaption();
        layout.floating = bar->isFloating();
        // A floating bar stores the position of its floating window, not its position inside the
        // manager.
        const QPoint position = bar->isFloating() && bar->floatingWindow() ? bar->floatingWindow()->pos() : bar->pos();
        layout.top = position.y();
        layout.left = position.x();
        layout.width = bar->width();
        layout.height = bar->height();
        for (QAction* button : buttons(bar)) {
            // Hidden buttons are left out of the stored layout.
            if (!button->isVisible())
                continue;
            const int number = commandNumberOf(button);
            // Separators are stored with number -1 and kind Separator; load turns them back into
            // kSeparator.
            if (number == TSpeedButtonItem::kSeparator)
                layout.buttons.append({SpeedBarButtonLayout::Separator, -1});
            else
                layout.buttons.append({SpeedBarButtonLayout::Command, number});
        }
        result.append(layout);
    }
    return result;
}

// ---------------------------------------------------------------- drops

int TVelSpeedBars::dropIndex(TMSpeedPanel* bar, QPoint toolBarPoint)
{
    // Counts the visible button widgets whose centre lies before the point, along the tool bar's
    // orientation. For centres at x = 11, 33, 55 and a drop at x = 40, it passes 11 and 33 and
    // stops at 55, giving index 2.
    int index = 0;
    for (QAction* button : buttons(bar)) {
        QWidget* widget = bar->toolBar()->widgetForAction(button);
        if (!widget || !widget->isVisible())
            continue;
        const bool horizontal = bar->toolBar()->orientation() == Qt::Horizontal;
        const QPoint centre = widget->geometry().center();
        if ((horizontal ? toolBarPoint.x() : toolBarPoint.y()) <= (horizontal ? centre.x() : centre.y()))
            break;
        ++index;
    }
    return index;
}

TMSpeedPanel* TVelSpeedBars::barOfWatched(QObject* watched) const
{
    for (TMSpeedPanel* bar : bars())
        if (watched == bar || (bar->hasToolBar() && watched == bar->toolBar()))
            return bar;
    return nullptr;
}

// Command drags are taken by docked bars while the editor is open.
bool TVelSpeedBars::acceptsDrop(TMSpeedPanel* bar, QEvent* event) const
{
    const auto* drop = static_cast<QDropEvent*>(event);
    // Floating bars refuse drops, as do all bars while the editor is closed. The data must carry
    // the command MIME type.
    return m_editing && !bar->isFloating() && drop->mimeData()->hasFormat(QLatin1String(kCommandMimeType));
}

bool TVelSpeedBars::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        TMSpeedPanel* bar = barOfWatched(watched);
        if (bar && acceptsDrop(bar, event)) {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            if (type == QEvent::Drop) {
                QPoint point = drop->position().toPoint();
                // A drop on the bar itself arrives in bar coordinates, so the point is mapped into
                // the tool bar before dropIndex reads it.
                if (watched == bar)
                    point = bar->toolBar()->mapFrom(bar, point);
                bool ok = false;
                // The payload is the command number as Latin-1 text. If it does not parse, the
                // drop is accepted but nothing is inserted.
                const int number =
                    QString::fromLatin1(drop->mimeData()->data(QLatin1String(kCommandMimeType))).toInt(&ok);
                if (ok) {
                    insertButton(bar, number, dropIndex(bar, point));
                    QApplication::beep();
                    emit commandDropped();
                }
            }
            // Accepted drag events are consumed so the bar and tool bar do not handle them again.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
