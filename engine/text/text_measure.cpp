/*
 * Measures text in native units at a chosen resolution: a device's, the screen's, or a glyph
 * painter's. Widths come either from the font face's advances or from a glyph layout, scaled by
 * m_nativePerPixel. The glyph route keeps the last line laid out, so a line measured while
 * wrapping and then drawn is laid out once.
 */
#include "engine/text/text_measure.h"

#include <QPaintDevice>
#include <QPicture>

namespace {

// The screen resolution as the page recorder sees it; it does not change during a run.
int screenDpi()
{
    static const int dpi = QPicture().logicalDpiX();
    return dpi;
}

} // namespace

TRpTextMeasure::TRpTextMeasure(const QFont& font, const QPaintDevice* device)
    : TRpTextMeasure(font, device ? device->logicalDpiX() : screenDpi(), false)
{
}

TRpTextMeasure::TRpTextMeasure(const QFont& font, const IRpGlyphPainter& glyphPainter)
    : TRpTextMeasure(font, glyphPainter.glyphResolution(), true)
{
}

// At 96 dpi one pixel is 254 / 96, about 2.65 native units.
TRpTextMeasure::TRpTextMeasure(const QFont& font, int dpi, bool glyphs)
    : m_font(font), m_dpi(dpi), m_glyphs(glyphs), m_nativePerPixel(kNativePerInch / dpi)
{
    const TRpFontFace& face = rpFontFace(font, dpi);
    m_height = face.height;
    m_ascent = face.ascent;
}

double TRpTextMeasure::width(const QString& text) const
{
    if (m_glyphs)
        return laidOut(text).advance * m_nativePerPixel;
    return rpFontFace(m_font, m_dpi).advance(text) * m_nativePerPixel;
}

TRpGlyphLine TRpTextMeasure::glyphLine(const QString& text) const
{
    return m_glyphs ? laidOut(text) : TRpGlyphLine();
}

const TRpGlyphLine& TRpTextMeasure::laidOut(const QString& text) const
{
    // Also lays out again when the kept line has no runs, as before the first layout.
    if (text != m_lastText || m_lastLine.runs.isEmpty()) {
        m_lastLine = rpLayoutGlyphLine(m_font, m_dpi, text);
        m_lastText = text;
    }
    return m_lastLine;
}
