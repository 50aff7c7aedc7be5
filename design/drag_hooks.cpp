/*
 * Keeps one installed pair of drag hooks in a function-local static and forwards the design
 * surface's calls to them; while a hook is empty, a drag is refused and a drop does nothing.
 */
#include "design/drag_hooks.h"

namespace draghooks {
namespace {

struct Hooks {
    DragOver dragOver;
    Drop drop;
};

Hooks& hooks()
{
    static Hooks installed;
    return installed;
}

} // namespace

void set(DragOver dragOver, Drop drop)
{
    hooks() = {std::move(dragOver), std::move(drop)};
}

void clear()
{
    hooks() = {};
}

bool dragOver(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at)
{
    return hooks().dragOver && hooks().dragOver(window, target, data, at);
}

void drop(TVelDesignWindow* window, TControl* target, const QMimeData* data, QPoint at)
{
    // A drop needs a target, while the drag-over hook may also be asked without one.
    if (hooks().drop && target)
        hooks().drop(window, target, data, at);
}

} // namespace draghooks
