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

inline void rpSolidFill(QPainter& painter, IRpGridFill* grid, const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    if (grid) {
        grid->fillGridRects(QPoint(0, 0), QSize(1, 1), &rect, 1, color);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(rect);
}
