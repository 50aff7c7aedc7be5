#include "controls/barcode_painter.h"

#include "controls/caption_glyphs.h"
#include "controls/solid_fill.h"

#include <QFont>
#include <QPainter>

#include <vector>

namespace barcode {

namespace {

// Each group of digits goes over one background cell; every digit is centred on its
// pitch, so the group lines up with the modules above it whatever the font's advances.
// Gives, in plan coordinates, what the digits may have inked: the boxes of their glyphs
// where the page device draws them, otherwise their whole cells.
std::vector<QRect> paintCaptions(QPainter& painter, IRpGlyphPainter* glyphs, const std::vector<Caption>& captions,
                                 const QPoint& origin, const QColor& color, const QColor& background)
{
    std::vector<QRect> inked;
    if (captions.empty())
        return inked;
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    painter.setPen(color);
    const bool direct = glyphCaptionsApply(painter, glyphs);
    for (const Caption& caption : captions) {
        font.setPixelSize(std::max(caption.fontPixels, 1));
        painter.setFont(font);
        const QRect cell = caption.cell.translated(origin);
        rpSolidFill(painter, cell, background);
        if (direct) {
            const QRect ink = drawCaptionDigits(painter, *glyphs, caption.digits, caption.pitch, cell, color);
            if (!ink.isEmpty())
                inked.push_back(ink.translated(-origin));
            continue;
        }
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

// The elements of one kind in one call: a page stays small and quick to write.
void paintElements(QPainter& painter, const Plan& plan, const std::vector<QRect>& inked, bool bars,
                   const QPoint& origin, const QColor& color)
{
    std::vector<QRect> rects;
    rects.reserve(plan.elements.size());
    for (const Element& element : plan.elements)
        if (element.bar == bars && (bars || !alreadyPainted(plan, inked, element.rect, color)))
            rects.push_back(element.rect.translated(origin));
    if (rects.empty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(rects.data(), int(rects.size()));
}

} // namespace

// Spaces never need to cover a bar, so all spaces go first and all bars after them.
void paintPlan(QPainter& painter, const Plan& plan, const QPoint& origin, const QColor& barColor,
               const QColor& background, IRpGlyphPainter* glyphs)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!plan.background.isEmpty())
        rpSolidFill(painter, plan.background.translated(origin), background);
    const std::vector<QRect> inked = paintCaptions(painter, glyphs, plan.captions, origin, barColor, background);
    paintElements(painter, plan, inked, false, origin, background);
    paintElements(painter, plan, inked, true, origin, barColor);
    painter.restore();
}

} // namespace barcode
