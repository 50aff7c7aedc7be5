// Rectangles on a grid: the grid becomes the coordinate system of one q ... Q group, with
// its cells as units and y going down from the grid's corner, and each rectangle is
// written in whole cells. A lone rectangle of whole pixels is written in page
// coordinates as QPainter's rectangles are: a shape of one rectangle is what readers
// align to device pixels, so it stays exactly as they show it.
#include "engine/pdf/rp_pdf_content.h"
#include "engine/pdf/rp_pdf_engine.h"
#include "engine/pdf/rp_pdf_resources.h"

void TRpPdfEngine::fillGridRects(const QPoint& origin, const QSize& cell, const QRect* rects, int count,
                                 const QColor& color)
{
    if (!ready() || count <= 0 || cell.isEmpty() || color.alpha() == 0)
        return;
    // Drawn under the transform of the painter's state, as glyph lines are (see
    // drawGlyphLine), and then back to the transform QPainter last handed over.
    const QTransform handed = m_world;
    if (state != nullptr)
        setWorld(state->transform());
    syncFrame();
    double alpha = 1;
    if (!prepareFill(QBrush(color), &alpha)) {
        setWorld(handed);
        return;
    }
    TRpPdfContent& page = content();
    page.setAlphaState(resources().alphaState(alpha, 1));
    if (count == 1 && cell == QSize(1, 1)) {
        page.rect(rects[0].translated(origin));
        page.op("f");
        setWorld(handed);
        return;
    }
    page.save();
    TRpPdfBytes& bytes = page.bytes();
    char* out = bytes.extend(3 * (TRpPdfBytes::kMaxNumberBytes + 1) + 5);
    out = TRpPdfBytes::putInt(out, cell.width());
    for (const char c : {' ', '0', ' ', '0', ' ', '-'})
        *out++ = c;
    out = TRpPdfBytes::putInt(out, cell.height());
    *out++ = ' ';
    out = TRpPdfBytes::putInt(out, origin.x());
    *out++ = ' ';
    bytes.commit(out);
    page.number(page.pageHeight() - origin.y());
    bytes << "cm\n";
    for (int i = 0; i < count; ++i) {
        const QRect& r = rects[i];
        out = bytes.extend(4 * (TRpPdfBytes::kMaxNumberBytes + 1) + 3);
        out = TRpPdfBytes::putInt(out, r.x());
        *out++ = ' ';
        out = TRpPdfBytes::putInt(out, r.y());
        *out++ = ' ';
        out = TRpPdfBytes::putInt(out, r.width());
        *out++ = ' ';
        out = TRpPdfBytes::putInt(out, r.height());
        for (const char c : {' ', 'r', 'e', '\n'})
            *out++ = c;
        bytes.commit(out);
    }
    page.op("f");
    page.restore();
    setWorld(handed);
}
