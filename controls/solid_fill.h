// A rectangle filled in one colour, as QPainter::fillRect fills it, without its saving
// and restoring of pen and brush around every fill: the painter is left with no pen and
// the colour's brush. Controls that print many fills per record use it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

inline void rpSolidFill(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(rect);
}
