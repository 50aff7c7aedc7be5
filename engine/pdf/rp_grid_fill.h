// A device that fills rectangles laid on a grid itself.
//
// Barcodes, table rules and other symbols are many rectangles whose edges fall on a grid
// of whole cells around one corner. A page that draws them as such writes the grid once
// as a coordinate system of its own, and each rectangle as four small whole numbers in
// cells, instead of four page coordinates; the rectangles cover exactly what the same
// rectangles in device pixels cover.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class IRpGridFill {
public:
    virtual ~IRpGridFill() = default;
    // Fills `rects`, in cells of `cell` device pixels counted from `origin` (device
    // coordinates under the painter's transform and clip, like QPainter's), in `color`,
    // as one shape. Readers align a shape of one rectangle to their pixels, one of
    // several not: a caller that wants each rectangle aligned fills them one by one.
    virtual void fillGridRects(const QPoint& origin, const QSize& cell, const QRect* rects, int count,
                               const QColor& color) = 0;
    // Fills each of `rects`, in device pixels as above, in `color` as a shape of its own:
    // what one fill per rectangle draws, with the painter's state taken over once.
    virtual void fillLoneRects(const QRect* rects, int count, const QColor& color) = 0;
};
