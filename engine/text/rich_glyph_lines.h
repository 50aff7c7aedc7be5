// Rich text laid out straight into glyph lines, without a QTextDocument, for what rich
// text mostly holds: paragraphs of left-to-right text in scripts without shaping, in any
// font, size, weight, slant and colour, aligned left, right or centred, with indents and
// paragraph spacing. Lines break where a QTextDocument laid out at kRtfDocumentDpi with
// design metrics breaks them, and the glyphs are those a glyph painter draws for the
// document's lines. Anything else (lists, tabs, justified or decorated text, text that
// needs shaping, a word wider than its line, a break too close to the edge to call) is
// left to the document layout.
#pragma once

#include "engine/text/glyph_layout.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <vector>

// One printed line as export filters take it.
struct TRpRichLineText {
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    double left = 0;  // native units from the document's left edge
    double width = 0; // native units
};

// One line, in pixels of the document.
struct TRpRichGlyphLine {
    double top = 0;
    double bottom = 0;
    QPointF penStart; // the start of the first glyph on the baseline
    // The glyphs, one part per colour; an invalid colour stands for the text colour.
    struct Part {
        TRpGlyphLine glyphs;
        QColor color;
    };
    std::vector<Part> parts;
    // The text of the line and its first character's font and colour.
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    double left = 0;  // pixels, where the line's room starts
    double width = 0; // pixels, the width of the text
};

// Lays out `source` (RTF, or plain text whose paragraphs are aligned by `plainAlignment`)
// `width` document pixels wide; text without a font of its own takes `defaultFont`. False,
// with `lines` empty, when the text needs the document layout.
bool rpLayOutRichGlyphLines(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment,
                            double width, std::vector<TRpRichGlyphLine>& lines);
