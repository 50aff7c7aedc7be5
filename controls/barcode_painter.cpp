#include "controls/barcode_painter.h"

#include "controls/caption_glyphs.h"
#include "controls/solid_fill.h"
#include "engine/pdf/rp_grid_fill.h"
#include "engine/text/glyph_layout.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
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
std::vector<QRect> paintCaptions(QPainter& painter, IRpGlyphPainter* glyphs, bool direct,
                                 const std::vector<Caption>& captions, const QPoint& origin, const QColor& color)
{
    std::vector<QRect> inked;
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
bool alreadyPainted(const Plan& plan, const std::vector<QRect>& inked, const QRect& space, const QColor& background)
{
    // Compared by their edges here rather than through QRect's own tests, which are not
    // inlined: a symbol asks this for every space.
    const QRect& filled = plan.background;
    const bool inside = filled.left() <= space.left() && space.right() <= filled.right() && filled.top() <= space.top()
        && space.bottom() <= filled.bottom() && !space.isEmpty();
    if (background.alpha() != 255 || !inside)
        return false;
    for (const QRect& ink : inked)
        if (ink.left() <= space.right() && space.left() <= ink.right() && ink.top() <= space.bottom()
            && space.top() <= ink.bottom())
            return false;
    return true;
}

// The largest divisor of `unit` that also divides `a` and `b`; Euclid only when one of
// them is not already a multiple, which for the rectangles of one symbol is rare.
int commonUnit(int unit, int a, int b)
{
    if (a % unit != 0)
        unit = std::gcd(unit, a);
    if (b % unit != 0)
        unit = std::gcd(unit, b);
    return unit;
}

// The largest cell whose whole multiples all the rectangles' edges are, from the origin.
QSize commonCell(const std::vector<QRect>& rects)
{
    const QRect& first = rects.front();
    int width = std::max(std::gcd(first.x(), first.width()), 1);
    int height = std::max(std::gcd(first.y(), first.height()), 1);
    for (const QRect& rect : rects) {
        width = commonUnit(width, rect.x(), rect.width());
        height = commonUnit(height, rect.y(), rect.height());
    }
    return {width, height};
}

// Rectangles of one colour, in plan coordinates, as one shape: through the device's own
// grid fill in cells as large as they allow, or with QPainter in device pixels.
void fillShape(QPainter& painter, IRpGridFill* grid, std::vector<QRect>& rects, const QPoint& origin,
               const QColor& color)
{
    if (rects.empty())
        return;
    if (grid) {
        // The grid's corner at the shape's own top-left corner keeps the numbers small.
        QPoint corner = rects.front().topLeft();
        for (const QRect& rect : rects)
            corner = QPoint(std::min(corner.x(), rect.x()), std::min(corner.y(), rect.y()));
        for (QRect& rect : rects)
            rect.translate(-corner);
        const QSize cell = commonCell(rects);
        if (cell.width() > 1) {
            for (QRect& rect : rects)
                rect = QRect(rect.x() / cell.width(), rect.y(), rect.width() / cell.width(), rect.height());
        }
        if (cell.height() > 1) {
            for (QRect& rect : rects)
                rect = QRect(rect.x(), rect.y() / cell.height(), rect.width(), rect.height() / cell.height());
        }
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
    IRpGridFill* grid = glyphs ? dynamic_cast<IRpGridFill*>(glyphs) : nullptr;
    // Digits drawn as glyphs and rectangles filled by the page leave the painter alone.
    const bool direct = glyphCaptionsApply(painter, glyphs);
    const bool painterUntouched = direct && grid;
    if (!painterUntouched) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    std::vector<QRect> rects;
    rects.reserve(plan.elements.size());
    if (!plan.background.isEmpty())
        rects.push_back(plan.background);
    for (const Caption& caption : plan.captions)
        if (!caption.cell.isEmpty())
            rects.push_back(caption.cell);
    fillEach(painter, grid, rects, origin, background);
    const std::vector<QRect> inked = paintCaptions(painter, glyphs, direct, plan.captions, origin, barColor);
    rects.clear();
    for (const Element& element : plan.elements)
        if (!element.bar && !alreadyPainted(plan, inked, element.rect, background))
            rects.push_back(element.rect);
    fillShape(painter, grid, rects, origin, background);
    rects.clear();
    for (const Element& element : plan.elements)
        if (element.bar)
            rects.push_back(element.rect);
    fillShape(painter, grid, rects, origin, barColor);
    if (!painterUntouched)
        painter.restore();
}

} // namespace barcode
