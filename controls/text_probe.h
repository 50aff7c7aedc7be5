// Where QPainter puts text, for a device that draws glyph lines itself.
//
// QPainter lays text out and shapes it on every call, though for the same font, device
// resolution and text it always hands its engine the same text items at the same
// places. A probe finds them once: QPainter draws onto a device whose engine only notes
// the text items, each laid out as the glyph-drawing page device lays out text items, so
// that the page can be given the same glyphs at the same places without laying the text
// out again.
#pragma once

#include "engine/text/glyph_layout.h"

#include <QColor>
#include <QFont>
#include <QPointF>

#include <functional>
#include <vector>

class QPainter;

namespace textprobe {

// One text item QPainter hands to its engine: where, and its glyphs.
struct PlacedText {
    QPointF offset; // from the origin of the probe's drawing
    TRpGlyphLine line;
};

struct Probed {
    std::vector<PlacedText> placed;
    bool clipped = false; // QPainter set a clip while drawing
};

// Runs `draw` on a painter, set to `font`, over a device of `dpi` dots per inch; the
// text items come back laid out at `glyphResolution`.
Probed probe(const QFont& font, int dpi, int glyphResolution, const std::function<void(QPainter&)>& draw);

// Draws placed texts through `glyphs`, each at `origin` plus its offset.
void drawPlaced(IRpGlyphPainter& glyphs, const std::vector<PlacedText>& placed, const QPointF& origin,
                const QColor& color);

} // namespace textprobe
