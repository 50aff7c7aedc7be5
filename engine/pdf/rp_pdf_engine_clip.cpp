// Glyph lines clipped to a rectangle: one q ... Q group with the rectangle as its clip.
#include "engine/pdf/rp_pdf_content.h"
#include "engine/pdf/rp_pdf_engine.h"
#include "engine/pdf/rp_pdf_resources.h"

void TRpPdfEngine::drawClippedGlyphLine(const QPointF& baselineStart, const TRpGlyphLine& line, const QColor& color,
                                        const QRect& clip)
{
    if (!ready())
        return;
    const double alpha = m_opacity * color.alphaF();
    if (alpha <= 0)
        return;
    const QTransform handed = syncToPainterState();
    TRpPdfContent& page = content();
    // The colour, and the font of the first glyphs, set outside the group stay in force
    // after it, for the text that mostly follows in the same font.
    page.setFill(color.rgb());
    if (!line.runs.isEmpty() && !line.runs.front().glyphs.isEmpty()) {
        const QRawFont& face = line.runs.front().font;
        TRpPdfFont* font = face.pixelSize() > 0 ? resources().font(face) : nullptr;
        if (font != nullptr)
            page.setFont(font, face.pixelSize());
    }
    page.save();
    page.rect(clip);
    page.op("W n");
    page.setAlphaState(resources().alphaState(alpha, 1));
    for (const TRpGlyphRun& run : line.runs)
        drawGlyphRun(baselineStart, run, color);
    page.restore();
    setWorld(handed);
}
