/*
 * Builds the command model from the main menu bar. Only the menus attached directly to the bar are
 * searched. An item's data tag holds its command number (the tag mod 1000) and its caption id (tag
 * / 1000). Categories, lookups and icons are all derived from those tags on each call.
 */
#include "workspace/speed_commands.h"

#include "core/strings/ui_strings.h"
#include "workspace/command_icons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QList<QMenu*> menusOf(const QMenuBar* bar)
{
    QList<QMenu*> menus;
    if (!bar)
        return menus;
    for (QAction* action : bar->actions())
        if (QMenu* menu = action->menu())
            menus.append(menu);
    return menus;
}

} // namespace

QString TSpeedButtonItem::listText() const
{
    return withoutAmpersands(LoadUiString(captionId));
}

QIcon TSpeedButtonItem::icon() const
{
    return speedcommands::commandIcon(action, commandNumber);
}

namespace speedcommands {

int commandTagOf(const QAction* action)
{
    bool ok = false;
    // Data that is missing or not an integer gives 0, the same as having no tag.
    const int tag = action ? action->data().toInt(&ok) : 0;
    return ok ? tag : 0;
}

int commandNumberOf(const QAction* action)
{
    // Tag 5012 gives command number 12.
    return commandTagOf(action) % 1000;
}

QList<TCommandCategory> categories(const QMenuBar* bar)
{
    QList<TCommandCategory> result;
    for (QMenu* menu : menusOf(bar)) {
        TCommandCategory category{withoutAmpersands(menu->title()), {}};
        for (QAction* action : menu->actions()) {
            const int number = commandNumberOf(action);
            // Hidden items, separators and untagged items are skipped, but a menu left with no
            // items still produces an empty category.
            if (!action->isVisible() || action->isSeparator() || number <= 0)
                continue;
            category.items.append({number, commandTagOf(action) / 1000, action});
        }
        result.append(category);
    }
    return result;
}

QAction* findCommand(const QMenuBar* bar, int number)
{
    if (number <= 0)
        return nullptr;
    for (QMenu* menu : menusOf(bar))
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && commandNumberOf(action) == number)
                return action;
    return nullptr;
}

QIcon commandIcon(const QAction* action, int number)
{
    if (action && !action->icon().isNull())
        return action->icon();
    return ownCommandIcon(number);
}

} // namespace speedcommands
