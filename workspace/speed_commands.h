// The command model behind the speed bars: every main-menu item with a command number
// (its tag is the number + 1000 × its caption id) grouped by the menu it is under.
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QMenuBar;

// A command a speed bar button can run; number -1 is the separator.
struct TSpeedButtonItem {
    static constexpr int kSeparator = -1;
    static constexpr int kSeparatorCaptionId = 33145;

    int commandNumber = 0;
    int captionId = 0;
    QPointer<QAction> action;  // the menu item; null for the separator

    // The caption's text with every "&" removed.
    QString listText() const;
    QIcon icon() const;
};

struct TCommandCategory {
    QString name;  // the menu's title without "&"
    QList<TSpeedButtonItem> items;
};

namespace speedcommands {

// The command number of a menu item's tag, 0 without one.
int commandNumberOf(const QAction* action);
int commandTagOf(const QAction* action);

// Categories in menu order; each holds the visible, non-separator items of that menu
// with a command number above 0, in menu order.
QList<TCommandCategory> categories(const QMenuBar* menus);

// The menu item whose tag gives the number (tag mod 1000), or null.
QAction* findCommand(const QMenuBar* menus, int number);

// The command's picture: the menu item's icon, or the program's own for the number.
QIcon commandIcon(const QAction* action, int number);

} // namespace speedcommands
