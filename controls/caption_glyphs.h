// The digits written under a barcode, for a device that draws glyph lines itself.
//
// QPainter places a digit centred in its cell by laying it out and shaping it on every
// call. Where it puts the text is the same for the same font, cell and digit, so it is
// found once, by letting QPainter draw onto a probe that only notes its text items, and
// the digit's glyph line is kept with it: the page then gets the same glyphs at the
// same places without the digit being laid out again.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class IRpGlyphPainter;
class QPainter;

namespace barcode {

// Whether `painter` may have its caption digits drawn through `glyphs` (a plain page of
// a device that draws glyph lines, with no transform beyond a translation).
bool glyphCaptionsApply(const QPainter& painter, const IRpGlyphPainter* glyphs);

// Draws `digits` in `cell`, one every `pitch` pixels, each where
// painter.drawText(its part of the cell, Qt::AlignHCenter | Qt::AlignTop, digit) puts it
// with `font`, in `color`; as one text object unless a digit does not fit its part,
// which is then clipped as QPainter clips it. Gives a box that holds all the ink of the
// digits drawn, with a margin; empty when they leave none.
QRect drawCaptionDigits(QPainter& painter, IRpGlyphPainter& glyphs, const QFont& font, const QString& digits, int pitch,
                        const QRect& cell, const QColor& color);

} // namespace barcode
