#include "controls/rotated_text.h"

#include "engine/text/glyph_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace rotated {

std::array<QPoint, 4> corners(double width, double height, double cosine, double sine, const QPoint& centre)
{
    const int a = int(width / 2 * cosine);
    const int b = int(height / 2 * cosine);
    const int c = int(width / 2 * sine);
    const int d = int(height / 2 * sine);
    const int cx = centre.x();
    const int cy = centre.y();
    return {QPoint(cx - a - d, cy + c - b), QPoint(cx + a - d, cy - c - b), QPoint(cx + a + d, cy - c + b),
            QPoint(cx - a + d, cy + c + b)};
}

QSize cornersExtent(const std::array<QPoint, 4>& points)
{
    auto [minX, maxX] = std::minmax({points[0].x(), points[1].x(), points[2].x(), points[3].x()});
    auto [minY, maxY] = std::minmax({points[0].y(), points[1].y(), points[2].y(), points[3].y()});
    return {maxX - minX + 1, maxY - minY + 1};
}

QSizeF draw(QPainter& painter, const QString& text, const Style& style, int angle, const QPoint& centre)
{
    const double radians = angle * M_PI / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const QFontMetricsF metrics = rpFontMetrics(style.font, dpi);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());

    painter.save();
    if (!style.transparent && !style.outline) {
        const auto box = corners(size.width() + 7, size.height() + 5, cosine, sine, centre);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawPolygon(box.data(), 4);
    }
    QPoint origin = corners(size.width(), size.height(), cosine, sine, centre)[0];
    if (origin.x() < 0 || origin.y() < 0)
        origin = QPoint(0, 0);
    painter.translate(origin);
    painter.rotate(-angle);
    const QPointF baseline(0, metrics.ascent());
    if (style.outline) {
        // Outlines are made in pixels of the painter's device.
        QFont pathFont = style.font;
        if (pathFont.pointSizeF() > 0)
            pathFont.setPixelSize(std::max(1, int(std::lround(pathFont.pointSizeF() * dpi / 72.0))));
        QPainterPath path;
        path.addText(baseline, pathFont, text);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(style.textColor, 0));
        painter.setBrush(style.outlineFill);
        painter.drawPath(path);
    } else {
        painter.setFont(style.font);
        painter.setPen(style.textColor);
        painter.drawText(baseline, text);
    }
    painter.restore();
    return size;
}

} // namespace rotated
