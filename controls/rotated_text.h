// Text turned by an angle about a centre: the corners of its box and its drawing, shared
// by the rotated label on the design surface and on pages.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <array>

class IRpGlyphPainter;
class QPainter;

namespace rotated {

// The corners of a w x h box turned by `angle` degrees (counter-clockwise, y downwards)
// about `centre`, each offset truncated to whole pixels: the first corner is where the
// text starts at the top, then along the top, the bottom far end and the bottom start.
std::array<QPoint, 4> corners(double width, double height, double cosine, double sine, const QPoint& centre);

// The size of the box holding all four corners.
QSize cornersExtent(const std::array<QPoint, 4>& points);

struct Style {
    QFont font;          // ready for the painter's device
    QColor textColor;
    QColor background;   // fills a box outlined in black behind the text, unless transparent or outlined
    bool transparent = true;
    bool outline = false;
    QColor outlineFill;  // fill of outlined letters
};

// Draws `text` centred on `centre` at `angle` degrees; gives the text's unturned size.
// With `glyphs`, the page device's own glyph drawing, plain text goes to it directly,
// laid out once per font and text (see text_probe.h).
QSizeF draw(QPainter& painter, const QString& text, const Style& style, int angle, const QPoint& centre,
            IRpGlyphPainter* glyphs = nullptr);

} // namespace rotated
