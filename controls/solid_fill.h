// Rectangles filled in one colour, each as a shape of its own, which readers align to
// their pixels as they align QPainter's rectangles: through the page's own fills when it
// has them, otherwise as QPainter::fillRect fills them, without its saving and restoring
// of pen and brush around every fill (the painter is then left with no pen and the
// colour's brush). Controls that print many fills per record use it.
#pragma once

#include "engine/pdf/rp_grid_fill.h"

#include <QColor>
#include <QPainter>
#include <QRect>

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
