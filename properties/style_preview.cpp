/*
 * Draws small preview pictures of a brush style and a pen style. Each one fills a white pixmap and
 * paints either an outlined rectangle or a horizontal line. An integer style is turned into a Qt
 * style through a fixed table, and any value out of range becomes solid. A colour whose QColor is
 * invalid is shown as white for a brush and black for a pen.
 */
#include "properties/style_preview.h"

#include "core/color.h"

#include <QPainter>

namespace stylepreview {
namespace {

Qt::BrushStyle qtBrushStyle(int style)
{
    static const Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,   Qt::VerPattern,
                                             Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // The table is indexed by position, so 2 gives HorPattern and 1 gives NoBrush, while -1 or 8
    // falls back to SolidPattern.
    return style >= 0 && style < 8 ? kStyles[style] : Qt::SolidPattern;
}

Qt::PenStyle qtPenStyle(int style)
{
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                           Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    // Index 5 gives NoPen and index 6 gives a solid line again; any value outside 0..6 also draws
    // solid.
    return style >= 0 && style < 7 ? kStyles[style] : Qt::SolidLine;
}

QColor shown(const TColor& color, Qt::GlobalColor fallback)
{
    return color.toQColor().isValid() ? color.toQColor() : QColor(fallback);
}

} // namespace

QPixmap brush(QSize size, int style, const TColor& color)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(shown(color, Qt::white), qtBrushStyle(style)));
    // The rectangle stops one pixel short so that the black outline's right and bottom edges stay
    // inside the pixmap.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

QPixmap pen(QSize size, int style, int width, const TColor& color)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Widths below 1 are drawn as 1, so a zero or negative width still shows a line.
    painter.setPen(QPen(shown(color, Qt::black), std::max(width, 1), qtPenStyle(style)));
    // The line is inset two pixels at each end and sits at mid-height, so a 40x20 pixmap runs from
    // (2,10) to (37,10).
    painter.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
    return pixmap;
}

} // namespace stylepreview
