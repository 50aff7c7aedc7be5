#include "controls/barcode_painter.h"

#include "controls/caption_glyphs.h"
#include "controls/solid_fill.h"
#include "engine/pdf/rp_grid_fill.h"
#include "engine/text/glyph_layout.h"

#include <QFont>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace barcode {

namespace {

// The digits' font: bold Arial at the caption's size. A report's barcodes write their
// digits at one or two sizes; the font of the size asked for last is kept.
const QFont& captionFont(int pixels)
{
    thread_local QFont font = [] {
        QFont bold(QStringLiteral("Arial"));
        bold.setBold(true);
        bold.setPixelSize(1);
        return bold;
    }();
    pixels = std::max(pixels, 1);
    if (font.pixelSize() != pixels)
        font.setPixelSize(pixels);
    return font;
}

// Each group of digits goes over its background cell, filled before; every digit is
// centred on its pitch, so the group lines up with the modules above it whatever the
// font's advances. Gives, in plan coordinates, what the digits may have inked: the boxes
// of their glyphs where the page device draws them, otherwise their whole cells.
using Inked = QVarLengthArray<QRect, 4>;

Inked paintCaptions(QPainter& painter, IRpGlyphPainter* glyphs, bool direct, const std::vector<Caption>& captions,
                    const QPoint& origin, const QColor& color)
{
    Inked inked;
    if (captions.empty())
        return inked;
    if (direct) {
        CaptionWriter writer(painter, *glyphs, color);
        for (const Caption& caption : captions) {
            const QRect cell = caption.cell.translated(origin);
            const QRect ink = writer.add(captionFont(caption.fontPixels), caption.digits, caption.pitch, cell);
            if (!ink.isEmpty())
                inked.push_back(ink.translated(-origin));
        }
        writer.finish();
        return inked;
    }
    for (const Caption& caption : captions) {
        const QRect cell = caption.cell.translated(origin);
        painter.setFont(captionFont(caption.fontPixels));
        painter.setPen(color);
        for (qsizetype i = 0; i < caption.digits.size(); ++i) {
            const QRect digitCell(cell.left() + int(i) * caption.pitch, cell.top(), caption.pitch, cell.height());
            painter.drawText(digitCell, Qt::AlignHCenter | Qt::AlignTop, QString(caption.digits[i]));
        }
        inked.push_back(caption.cell);
    }
    return inked;
}

// Whether a space only repeats what the background fill already put there: inside the
// filled background (which the digits' cells repeat in the same colour), clear of
// whatever the digits inked, in an opaque colour.
bool alreadyPainted(const Plan& plan, const Inked& inked, const QRect& space, bool opaqueBackground)
{
    // Compared by their edges here rather than through QRect's own tests, which are not
    // inlined: a symbol asks this for every space.
    const QRect& filled = plan.background;
    const bool inside = filled.left() <= space.left() && space.right() <= filled.right() && filled.top() <= space.top()
        && space.bottom() <= filled.bottom() && !space.isEmpty();
    if (!opaqueBackground || !inside)
        return false;
    for (const QRect& ink : inked)
        if (ink.left() <= space.right() && space.left() <= ink.right() && ink.top() <= space.bottom()
            && space.top() <= ink.bottom())
            return false;
    return true;
}

// Division of many pixel counts by one divisor, by multiplying with its reciprocal
// rounded up: exact while count × divisor stays below 2^32, which holds for counts and
// divisors below 2^16. A symbol divides every edge by its cell, and a division
// instruction per edge costs more than the rest of writing the edge.
class SmallDivisor {
public:
    static constexpr int kLimit = 1 << 16;

    explicit SmallDivisor(int divisor)
        : m_divisor(uint32_t(divisor)), m_reciprocal(UINT64_C(0xFFFFFFFF) / uint32_t(divisor) + 1)
    {
    }
    int divisor() const { return int(m_divisor); }
    // For 0 <= value < kLimit.
    int quotient(int value) const { return int((uint64_t(value) * m_reciprocal) >> 32); }
    bool divides(int value) const { return uint32_t(quotient(value)) * m_divisor == uint32_t(value); }

private:
    uint32_t m_divisor;
    uint64_t m_reciprocal;
};

// The largest unit all the given edges are whole multiples of: the divisor kept, and
// Euclid only for an edge that is not a multiple, which in a symbol is rare.
class CommonUnit {
public:
    explicit CommonUnit(int first) : m_unit(std::max(first, 1)) {}
    void take(int value)
    {
        if (!m_unit.divides(value))
            m_unit = SmallDivisor(std::gcd(m_unit.divisor(), value));
    }
    const SmallDivisor& unit() const { return m_unit; }

private:
    SmallDivisor m_unit;
};

// The rectangles moved by -corner and put in whole cells of the largest size whose
// multiples all their edges are from there; gives that cell. A `knownWidth` other than 0
// is that size across, known beforehand. Rectangles whose edges are too large for
// SmallDivisor stay in pixels, in cells of one pixel.
QSize toCommonCells(std::vector<QRect>& rects, const QPoint& corner, int knownWidth)
{
    const QRect& first = rects.front();
    CommonUnit width(knownWidth > 0 ? knownWidth : std::gcd(first.x() - corner.x(), first.width()));
    CommonUnit height(std::gcd(first.y() - corner.y(), first.height()));
    bool small = true;
    for (QRect& rect : rects) {
        rect.translate(-corner);
        small = small && rect.x() >= 0 && rect.y() >= 0 && rect.width() > 0 && rect.height() > 0
            && rect.x() + rect.width() < SmallDivisor::kLimit && rect.y() + rect.height() < SmallDivisor::kLimit;
        if (small) {
            if (knownWidth <= 0) {
                width.take(rect.x());
                width.take(rect.width());
            }
            height.take(rect.y());
            height.take(rect.height());
        }
    }
    if (!small)
        return {1, 1};
    const SmallDivisor& across = width.unit();
    const SmallDivisor& down = height.unit();
    if (across.divisor() > 1 || down.divisor() > 1) {
        for (QRect& rect : rects)
            rect = QRect(across.quotient(rect.x()), down.quotient(rect.y()), across.quotient(rect.width()),
                         down.quotient(rect.height()));
    }
    return {across.divisor(), down.divisor()};
}

// Rectangles of one colour, in plan coordinates, as one shape: through the device's own
// grid fill in cells as large as they allow, or with QPainter in device pixels.
void fillShape(QPainter& painter, IRpGridFill* grid, std::vector<QRect>& rects, const QPoint& origin,
               const QColor& color, int knownWidth)
{
    if (rects.empty())
        return;
    if (grid) {
        // The grid's corner at the shape's own top-left corner keeps the numbers small.
        QPoint corner = rects.front().topLeft();
        for (const QRect& rect : rects)
            corner = QPoint(std::min(corner.x(), rect.x()), std::min(corner.y(), rect.y()));
        const QSize cell = toCommonCells(rects, corner, knownWidth);
        grid->fillGridRects(origin + corner, cell, rects.data(), int(rects.size()), color);
        return;
    }
    for (QRect& rect : rects)
        rect.translate(origin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(rects.data(), int(rects.size()));
}

// Rectangles of one colour each as a shape of its own, which readers align to their
// pixels as a lone rectangle.
void fillEach(QPainter& painter, IRpGridFill* grid, std::vector<QRect>& rects, const QPoint& origin,
              const QColor& color)
{
    for (QRect& rect : rects)
        rect.translate(origin);
    rpSolidFills(painter, grid, rects.data(), int(rects.size()), color);
}

} // namespace

// The background and the digits' cells first, in the background colour; then the digits;
// then the spaces, which never need to cover a bar, and the bars over them, each kind as
// one shape.
void paintPlan(QPainter& painter, const Plan& plan, const QPoint& origin, const QColor& barColor,
               const QColor& background, IRpGlyphPainter* glyphs)
{
    IRpGridFill* grid = glyphs ? glyphs->gridFill() : nullptr;
    // Digits drawn as glyphs and rectangles filled by the page leave the painter alone.
    const bool direct = glyphCaptionsApply(painter, glyphs);
    const bool painterUntouched = direct && grid;
    if (!painterUntouched) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // The rectangles of one fill at a time, in room kept from the symbol before.
    thread_local std::vector<QRect> spareRects;
    std::vector<QRect> rects = std::move(spareRects);
    rects.clear();
    rects.reserve(plan.elements.size());
    if (!plan.background.isEmpty())
        rects.push_back(plan.background);
    for (const Caption& caption : plan.captions)
        if (!caption.cell.isEmpty())
            rects.push_back(caption.cell);
    fillEach(painter, grid, rects, origin, background);
    const Inked inked = paintCaptions(painter, glyphs, direct, plan.captions, origin, barColor);
    rects.clear();
    const bool opaque = background.alpha() == 255;
    for (const Element& element : plan.elements)
        if (!element.bar && !alreadyPainted(plan, inked, element.rect, opaque))
            rects.push_back(element.rect);
    fillShape(painter, grid, rects, origin, background, 0);
    rects.clear();
    for (const Element& element : plan.elements)
        if (element.bar)
            rects.push_back(element.rect);
    fillShape(painter, grid, rects, origin, barColor, plan.module);
    spareRects = std::move(rects);
    if (!painterUntouched)
        painter.restore();
}

} // namespace barcode
