// What text layout needs of a font on a device of a given resolution, worked out once per
// font and resolution and kept per thread: the font as that device resolves it, its face,
// its metrics and the widths of the texts recently measured in it.
#pragma once

#include "engine/text/glyph_layout.h"
#include "engine/text/plain_glyphs.h"
#include "engine/text/recent_texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>

class TRpFontFace {
public:
    QFont font;
    int dpi = 0;
    QFont deviceFont;
    QRawFont raw;
    QFontMetricsF metrics;
    double height = 0; // ascent plus descent, device pixels
    double ascent = 0;
    // Glyphs and advances of plain text in this face, as the font kerns it.
    TRpPlainGlyphs plainGlyphs;

    TRpFontFace(const QFont& font, int dpi);
    // Whether a font is this face's font; copies already matched are recognised at once.
    bool isFaceOf(const QFont& other);
    // The width of a text as the metrics measure it (shaped), device pixels.
    double advance(const QString& text);

private:
    TRpRecentTexts<double> m_advances;
    // Fonts found equal to the face's font (each control keeps a font of its own); held so
    // that they stay the very objects compared.
    QList<QFont> m_equalFonts;
};

// Reports use a handful of fonts; the face of the last one asked for is usually asked for
// again. The reference stays valid until faces of 64 other fonts have been asked for.
TRpFontFace& rpFontFace(const QFont& font, int dpi);
