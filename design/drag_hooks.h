// The two hooks through which a tool window takes part in drags onto a design window:
// the design surface asks the drag-over hook whether a drag may be dropped on the object
// under the mouse, and hands the drop to the drop hook. The window that fills them (the
// database manager) sets them while it is active and clears them when it is not.
#pragma once

#include <QPoint>

#include <functional>

class QMimeData;
class TControl;
class TVelDesignWindow;

namespace draghooks {

// `target` is the selectable object under the mouse (a printable control, a band or the
// report); `at` is the mouse position in that object's coordinates. Without a target
// the drag-over hook answers whether the drag is one it takes at all.
using DragOver = std::function<bool(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at)>;
using Drop = std::function<void(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at)>;

void set(DragOver dragOver, Drop drop);
void clear();

// What the hooks answer; without hooks nothing can be dropped.
bool dragOver(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at);
void drop(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at);

} // namespace draghooks
