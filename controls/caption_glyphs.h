// The digits written under a barcode, for a device that draws glyph lines itself.
//
// QPainter places a digit centred in its cell by laying it out and shaping it on every
// call. Where it puts the text is the same for the same font, cell and digit, so it is
// found once, by letting QPainter draw onto a probe that only notes its text items, and
// the digit's glyph line is kept with it: the page then gets the same glyphs at the
// same places without the digit being laid out again.
#pragma once

#include "engine/text/glyph_layout.h"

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

// Writes groups of digits under a barcode in one colour: each digit of a group in its
// part of the group's cell, one every `pitch` pixels, where
// painter.drawText(that part, Qt::AlignHCenter | Qt::AlignTop, digit) puts it with the
// group's font. A group whose digits all fit their parts is kept, and written with the
// other such groups as one glyph line when the writer finishes (a run or more for each
// group, so that the page writes each group as one text object); a group with a digit
// that does not fit its part is drawn at once, that digit clipped as QPainter clips it.
class CaptionWriter {
public:
    CaptionWriter(QPainter& painter, IRpGlyphPainter& glyphs, const QColor& color);
    CaptionWriter(const CaptionWriter&) = delete;
    CaptionWriter& operator=(const CaptionWriter&) = delete;
    ~CaptionWriter();

    // Gives a box that holds all the ink of the group's digits, with a margin; empty
    // when they leave none.
    QRect add(const QFont& font, const QString& digits, int pitch, const QRect& cell);
    // Draws the groups kept so far.
    void finish();

private:
    // The run that takes glyphs in `face` next: the last one when it is in that face.
    TRpGlyphRun& runIn(const QRawFont& face);

    QPainter& m_painter;
    IRpGlyphPainter& m_glyphs;
    QColor m_color;
    // The kept groups, positions from the page origin; runs from m_runs on are spare,
    // kept with their room for the next symbol's digits.
    TRpGlyphLine m_line;
    qsizetype m_runs = 0;
    TRpGlyphRun* m_current = nullptr; // the run in use, the last of m_line's used ones
};

} // namespace barcode
