// Rectangles on a grid: the grid becomes the coordinate system of one q ... Q group, with
// its cells as units and y going down from the grid's corner, and each rectangle is
// written in whole cells. A lone rectangle of whole pixels is written in page
// coordinates as QPainter's rectangles are: a shape of one rectangle is what readers
// align to device pixels, so it stays exactly as they show it.
#include "engine/pdf/rp_pdf_content.h"
#include "engine/pdf/rp_pdf_engine.h"
#include "engine/pdf/rp_pdf_resources.h"

#include <array>
#include <cstring>

namespace {

// Cell counts are mostly below a thousand: those are copied from a table of their
// digits, four bytes each with the count of digits in the last.
struct SmallNumbers {
    std::array<std::array<char, 4>, 1000> text{};

    constexpr SmallNumbers()
    {
        for (int value = 0; value < 1000; ++value) {
            std::array<char, 4>& digits = text[size_t(value)];
            int length = 0;
            if (value >= 100)
                digits[size_t(length++)] = char('0' + value / 100);
            if (value >= 10)
                digits[size_t(length++)] = char('0' + value / 10 % 10);
            digits[size_t(length++)] = char('0' + value % 10);
            digits[3] = char(length);
        }
    }
};

constexpr SmallNumbers kSmallNumbers;

char* putCells(char* out, int value)
{
    if (value < 0 || value >= 1000)
        return TRpPdfBytes::putInt(out, value);
    const std::array<char, 4>& digits = kSmallNumbers.text[size_t(value)];
    // All four bytes go out at once; the room the caller took covers the spare ones.
    std::memcpy(out, digits.data(), 4);
    return out + digits[3];
}

} // namespace

bool TRpPdfEngine::setSolidFill(const QColor& color)
{
    TRpPdfContent& page = content();
    if (color.alpha() == 255 && m_opacity >= 1) {
        // The common case, a plain opaque colour, set without making a brush of it.
        page.setFill(color.rgb());
        page.setAlphaState(QByteArray());
        return true;
    }
    double alpha = 1;
    if (!prepareFill(QBrush(color), &alpha))
        return false;
    page.setAlphaState(resources().alphaState(alpha, 1));
    return true;
}

void TRpPdfEngine::fillLoneRects(const QRect* rects, int count, const QColor& color)
{
    if (!ready() || count <= 0 || color.alpha() == 0)
        return;
    const QTransform handed = syncToPainterState();
    if (setSolidFill(color)) {
        TRpPdfContent& page = content();
        for (int i = 0; i < count; ++i) {
            if (rects[i].isEmpty())
                continue;
            page.rect(rects[i]);
            page.op("f");
        }
    }
    setWorld(handed);
}

void TRpPdfEngine::fillGridRects(const QPoint& origin, const QSize& cell, const QRect* rects, int count,
                                 const QColor& color)
{
    if (count == 1 && cell == QSize(1, 1)) {
        const QRect lone = rects[0].translated(origin);
        fillLoneRects(&lone, 1, color);
        return;
    }
    if (!ready() || count <= 0 || cell.isEmpty() || color.alpha() == 0)
        return;
    const QTransform handed = syncToPainterState();
    if (!setSolidFill(color)) {
        setWorld(handed);
        return;
    }
    TRpPdfContent& page = content();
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
        out = putCells(out, r.x());
        *out++ = ' ';
        out = putCells(out, r.y());
        *out++ = ' ';
        out = putCells(out, r.width());
        *out++ = ' ';
        out = putCells(out, r.height());
        for (const char c : {' ', 'r', 'e', '\n'})
            *out++ = c;
        bytes.commit(out);
    }
    page.op("f");
    page.restore();
    setWorld(handed);
}
