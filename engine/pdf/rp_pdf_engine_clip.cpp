// Glyph lines clipped to a rectangle: one q ... Q group with the rectangle as its clip.
#include "engine/pdf/rp_pdf_content.h"
#include "engine/pdf/rp_pdf_engine.h"

void TRpPdfEngine::drawClippedGlyphLine(const QPointF& baselineStart, const TRpGlyphLine& line, const QColor& color,
                                        const QRect& clip)
{
    if (!ready())
        return;
    const QTransform handed = syncToPainterState();
    TRpPdfContent& page = content();
    // The colour set outside the group stays in force after it, for what follows.
    page.setFill(color.rgb());
    page.save();
    page.rect(clip);
    page.op("W n");
    drawGlyphLine(baselineStart, line, color);
    page.restore();
    setWorld(handed);
}
