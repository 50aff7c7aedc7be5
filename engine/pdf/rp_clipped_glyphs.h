// A device that draws glyph lines clipped to a rectangle itself, without the painter's
// clip machinery: text that must not leave its cell, drawn once per record.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

struct TRpGlyphLine;

class IRpClippedGlyphs {
public:
    virtual ~IRpClippedGlyphs() = default;
    // Draws `line` as IRpGlyphPainter::drawGlyphLine does, showing only what falls inside
    // `clip` (device coordinates, within the painter's own clip).
    virtual void drawClippedGlyphLine(const QPointF& baselineStart, const TRpGlyphLine& line, const QColor& color,
                                      const QRect& clip) = 0;
};
