// The program's own pictures of the menu commands, used where the desktop's icon theme
// has none: a small sheet or tool drawn for each command number.
#pragma once

#include <QIcon>

// The picture of command number 1 to 36; a plain square for any other number.
QIcon ownCommandIcon(int number);
