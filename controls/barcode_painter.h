// Paints a barcode plan with a QPainter whose units are the device pixels it was
// planned in.
#pragma once

#include "controls/barcode_plan.h"

#include <QColor>
#include <QPoint>

class IRpGlyphPainter;
class QPainter;

namespace barcode {

// With `glyphs`, the page device's own glyph drawing, the digits under a symbol go to it
// directly (see caption_glyphs.h).
void paintPlan(QPainter& painter, const Plan& plan, const QPoint& origin, const QColor& barColor,
               const QColor& background, IRpGlyphPainter* glyphs = nullptr);

} // namespace barcode
