// A rectangle filled in one colour as a shape of its own, which readers align to their
// pixels as they align QPainter's rectangles: through the page's own grid fill when it
// has one, otherwise as QPainter::fillRect fills it, without its saving and restoring of
// pen and brush around every fill (the painter is then left with no pen and the colour's
// brush). Controls that print many fills per record use it.
#pragma once

#include "engine/pdf/rp_grid_fill.h"

#include <QColor>
#include <QPainter>
#include <QRect>

// Rectangles of one colour, each filled in turn as rpSolidFill fills it.
inline void rpSolidFills(QPainter& painter, IRpGridFill* grid, const QRect* rects, int count, const QColor& color)
{
    if (count <= 0)
        return;
    if (grid) {
        grid->fillLoneRects(rects, count, color);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int i = 0; i < count; ++i)
        if (!rects[i].isEmpty())
            painter.drawRect(rects[i]);
}

inline void rpSolidFill(QPainter& painter, IRpGridFill* grid, const QRect& rect, const QColor& color)
{
    if (!rect.isEmpty())
        rpSolidFills(painter, grid, &rect, 1, color);
}
