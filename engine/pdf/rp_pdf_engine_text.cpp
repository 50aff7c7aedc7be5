// Text of the PDF engine: glyph runs as text objects of the embedded fonts, or as filled
// outlines for faces that cannot be embedded.
#include "engine/pdf/rp_pdf_content.h"
#include "engine/pdf/rp_pdf_document.h"
#include "engine/pdf/rp_pdf_engine.h"
#include "engine/pdf/rp_pdf_font.h"
#include "engine/pdf/rp_pdf_resources.h"

#include <QTextItem>
#include <QVarLengthArray>

#include <cmath>
#include <cstdlib>

namespace {

// Baseline offsets smaller than this (device pixels) keep glyphs in one text segment.
constexpr double kBaselineTolerance = 1e-3;
// Laid-out advances are rounded to 1/64 pixel; drifts below this many thousandths of the
// font size are invisible and are left to build up to it before a correction is written.
constexpr int kSmallestAdjustment = 2;

// Places of the character spacing written for evenly spaced glyphs.
constexpr int kSpacingDecimals = 3;

// The room glyphs [first, last) of the run leave after their advances, when most of them
// leave the same, as digits spread over cells do: that room, rounded as it is written,
// and 0 when the glyphs do not space evenly.
double evenSpacing(const TRpPdfFont& font, double size, const TRpGlyphRun& run, qsizetype first, qsizetype last)
{
    const qsizetype gaps = last - first - 1;
    if (gaps < 3)
        return 0;
    auto room = [&](qsizetype i) {
        return run.positions[i + 1].x() - run.positions[i].x() - font.width(run.glyphs[i]) * size / 1000.0;
    };
    // A drift this small is left to the adjustments.
    const double tolerance = (kSmallestAdjustment - 0.5) * size / 1000.0;
    for (const qsizetype candidate : {first, first + 1}) {
        const double common = room(candidate);
        if (std::fabs(common) < tolerance)
            continue;
        qsizetype alike = 0;
        double total = 0;
        for (qsizetype i = first; i + 1 < last; ++i) {
            const double gap = room(i);
            if (std::fabs(gap - common) < tolerance) {
                ++alike;
                total += gap;
            }
        }
        if (alike * 4 >= gaps * 3) {
            // Their mean, so that the glyphs drift from their places by no more than
            // the gaps differ.
            constexpr double scale = 1000.0; // 10 to the kSpacingDecimals
            return std::round(total / double(alike) * scale) / scale;
        }
    }
    return 0;
}

// Character spacing stays in force beyond the text object; it goes back to none at once.
char* takeBackSpacing(char* out)
{
    for (const char c : {' ', '0', ' ', 'T', 'c'})
        *out++ = c;
    return out;
}

// Writes the glyphs [first, last) of the run as one string, with TJ adjustments where
// the laid-out positions differ from the font's own advances. Evenly spaced glyphs get
// their common room as character spacing (Tc) for the string, taken back after it, so
// that only the odd gaps need adjustments.
void emitGlyphString(TRpPdfBytes& out, TRpPdfFont& font, double size, const TRpGlyphRun& run, qsizetype first,
                     qsizetype last)
{
    const double spacing = evenSpacing(font, size, run, first, last);
    QVarLengthArray<int, 64> adjustments(last - first);
    bool adjusted = false;
    double pen = run.positions[first].x();
    for (qsizetype i = first; i < last; ++i) {
        const double gap = run.positions[i].x() - pen;
        // Thousandths of the font size, subtracted from the pen position by the reader.
        // Most glyphs sit where the font's advances put them: a drift that rounds below
        // the smallest adjustment needs no rounding.
        const double thousandths = -gap * 1000.0 / size;
        int adjustment = 0;
        if (std::fabs(thousandths) >= kSmallestAdjustment - 0.5) {
            adjustment = static_cast<int>(std::lround(thousandths));
            if (std::abs(adjustment) < kSmallestAdjustment)
                adjustment = 0;
        }
        adjustments[i - first] = adjustment;
        adjusted |= adjustment != 0;
        const quint32 glyph = run.glyphs[i];
        font.use(glyph, i < run.characters.size() ? run.characters[i] : 0);
        pen += (font.width(glyph) - adjustment) * size / 1000.0 + spacing;
    }
    // Room for every glyph with an adjustment before it, and the spacing, written in place.
    char* end = out.extend(size_t(last - first + 2) * (TRpPdfBytes::kMaxNumberBytes + 6) + 8);
    if (spacing != 0) {
        end = TRpPdfBytes::putReal(end, spacing, kSpacingDecimals);
        for (const char c : {' ', 'T', 'c', ' '})
            *end++ = c;
    }
    if (!adjusted) {
        *end++ = '<';
        for (qsizetype i = first; i < last; ++i)
            end = TRpPdfBytes::putHex4(end, run.glyphs[i]);
        for (const char c : {'>', 'T', 'j'})
            *end++ = c;
        if (spacing != 0)
            end = takeBackSpacing(end);
        out.commit(end);
        return;
    }
    *end++ = '[';
    bool open = false;
    for (qsizetype i = first; i < last; ++i) {
        const int adjustment = adjustments[i - first];
        if (adjustment != 0) {
            if (open)
                *end++ = '>';
            end = TRpPdfBytes::putInt(end, adjustment);
            open = false;
        }
        if (!open)
            *end++ = '<';
        open = true;
        end = TRpPdfBytes::putHex4(end, run.glyphs[i]);
    }
    for (const char c : {'>', ']', 'T', 'J'})
        *end++ = c;
    if (spacing != 0)
        end = takeBackSpacing(end);
    out.commit(end);
}

} // namespace

// The resolution the item's font was resolved at. It is the page's, except for text that
// comes with a font of its own resolution, such as a page picture recorded on screen and
// played here under a scaling transform; its metrics tell which.
int TRpPdfEngine::textResolution(const QTextItem& textItem) const
{
    const int resolution = m_document.resolution();
    const double pageAscent = rpRawFont(textItem.font(), resolution).ascent();
    if (pageAscent <= 0 || textItem.ascent() <= 0)
        return resolution;
    const int itemResolution = qRound(resolution * textItem.ascent() / pageAscent);
    return std::abs(itemResolution - resolution) * 50 < resolution ? resolution : qMax(1, itemResolution);
}

int TRpPdfEngine::glyphResolution() const
{
    return m_document.resolution();
}

void TRpPdfEngine::drawTextItem(const QPointF& position, const QTextItem& textItem)
{
    if (!ready() || m_pen.style() == Qt::NoPen)
        return;
    const Qt::LayoutDirection direction =
        (textItem.renderFlags() & QTextItem::RightToLeft) ? Qt::RightToLeft : Qt::LeftToRight;
    const TRpGlyphLine line = rpLayoutGlyphLine(textItem.font(), textResolution(textItem), textItem.text(), direction);
    const QGradient* gradient = m_pen.brush().gradient();
    const QColor colour = gradient != nullptr && !gradient->stops().isEmpty() ? gradient->stops().constFirst().second
                                                                              : m_pen.color();
    drawGlyphLine(position, line, colour);
}

void TRpPdfEngine::drawGlyphLine(const QPointF& baselineStart, const TRpGlyphLine& line, const QColor& color)
{
    if (!ready())
        return;
    const double alpha = m_opacity * color.alphaF();
    if (alpha <= 0)
        return;
    const QTransform handed = syncToPainterState();
    content().setFill(color.rgb());
    content().setAlphaState(resources().alphaState(alpha, 1));
    for (const TRpGlyphRun& run : line.runs)
        drawGlyphRun(baselineStart, run, color);
    setWorld(handed);
}

void TRpPdfEngine::drawGlyphRun(const QPointF& start, const TRpGlyphRun& run, const QColor&)
{
    const qsizetype count = std::min(run.glyphs.size(), run.positions.size());
    if (count == 0)
        return;
    TRpPdfFont* font = resources().font(run.font);
    if (font == nullptr) {
        drawRunOutlines(start, run);
        return;
    }
    const double size = run.font.pixelSize();
    if (!(size > 0))
        return;
    TRpPdfContent& page = content();
    TRpPdfBytes& out = page.bytes();
    qsizetype first = 0;
    while (first < count) {
        const double baseline = run.positions[first].y();
        qsizetype last = first + 1;
        while (last < count && std::fabs(run.positions[last].y() - baseline) < kBaselineTolerance)
            ++last;
        out << "BT ";
        page.setFont(font, size);
        page.point(start.x() + run.positions[first].x(), start.y() + baseline);
        out << "Td ";
        emitGlyphString(out, *font, size, run, first, last);
        out << " ET\n";
        first = last;
    }
}

void TRpPdfEngine::drawRunOutlines(const QPointF& start, const TRpGlyphRun& run)
{
    QPainterPath outlines;
    const qsizetype count = std::min(run.glyphs.size(), run.positions.size());
    for (qsizetype i = 0; i < count; ++i) {
        QPainterPath glyph = run.font.pathForGlyph(run.glyphs[i]);
        glyph.translate(start + run.positions[i]);
        outlines.addPath(glyph);
    }
    if (outlines.isEmpty())
        return;
    outlines.setFillRule(Qt::WindingFill);
    emitPath(outlines);
    content().op("f");
}
