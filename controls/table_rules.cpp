/*
 * Implements the drawing pieces of graphic tables: column boundaries read from a header's
 * semicolon-separated Columns text, rule thicknesses scaled to device pixels, and rules and fills
 * as whole-pixel rectangles. Every fill and solid rule goes through a Canvas, which queues
 * rectangles of one colour and hands them on together when the colour changes, when its painter is
 * asked for, or when it is destroyed. Patterned rules take the painter and so flush the queue
 * first, which keeps the pieces overlapping in the order they were asked for.
 */
#include "controls/table_rules.h"

#include "controls/solid_fill.h"
#include "core/pen_brush.h"

#include <QPainter>
#include <QStringTokenizer>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace tablerules {

qsizetype columnCount(const QString& columns)
{
    // Each ';' separates two parts, and one more column runs from the last part to the width:
    // "25;50" has one ';' and gives 3 columns.
    return columns.isEmpty() ? 1 : columns.count(u';') + 2;
}

std::vector<int> columnBoundaries(const QString& columns, int width)
{
    std::vector<int> boundaries{0};
    // A text over kMaxColumns is not read at all, leaving only 0 and the width, so one column.
    if (!columns.isEmpty() && columnCount(columns) <= kMaxColumns) {
        // Read in place, without splitting the text into a list.
        for (const QStringView part : QStringView(columns).tokenize(u';')) {
            bool ok = false;
            double percent = part.trimmed().toDouble(&ok);
            if (!ok || std::isnan(percent))
                percent = 0;
            // A boundary lies within the header: a part beyond 0 to 100 per cent marks
            // the nearer edge rather than a place off the table (or past what an int holds).
            const double boundary = std::clamp(width * percent / 100.0, 0.0, double(std::max(width, 0)));
            // Rounded to the nearest pixel: 66.6 becomes 67.
            boundaries.push_back(int(std::lround(boundary)));
        }
    }
    boundaries.push_back(width);
    return boundaries;
}

Line line(QColor color, Qt::PenStyle style, int width, int scale)
{
    // A negative pen width gives thickness 0, which drawBand skips; a scale below 1 counts as 1. A
    // pen width of 2 on scale 2 gives 4 device pixels.
    return {color, style, std::max(width, 0) * std::max(scale, 1)};
}

Line lineOf(const TPen& pen, int scale)
{
    return line(pen.color().toQColor(), toQtPenStyle(pen.style()), pen.width(), scale);
}

void Canvas::fill(const QRect& rect, const QColor& color)
{
    // Flushing before a colour change keeps the fills in the order asked for, so a later fill of
    // another colour still covers an earlier one.
    if (!m_pending.empty() && color != m_pendingColor)
        flush();
    m_pending.push_back(rect);
    m_pendingColor = color;
}

void Canvas::flush()
{
    rpSolidFills(m_painter, m_grid, m_pending.data(), int(m_pending.size()), m_pendingColor);
    m_pending.clear();
}

namespace {

// One-pixel lines side by side; solid ones as one filled band.
void drawBand(Canvas& canvas, const QRect& band, bool horizontalLines, const Line& line)
{
    if (line.style == Qt::NoPen || line.thickness <= 0 || band.isEmpty())
        return;
    if (line.style == Qt::SolidLine) {
        canvas.fill(band, line.color);
        return;
    }
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A patterned rule is drawn as one one-pixel line per pixel row or column, at the pixel centre
    // (+0.5) and without antialiasing, so the dashes land on whole pixels. canvas.painter() has
    // already flushed the pending fills, and save/restore leaves the painter as it was.
    painter.setPen(QPen(line.color, 1, line.style, Qt::FlatCap));
    if (horizontalLines) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            painter.drawLine(QPointF(band.left(), y + 0.5), QPointF(band.right() + 1, y + 0.5));
    } else {
        for (int x = band.left(); x <= band.right(); ++x)
            painter.drawLine(QPointF(x + 0.5, band.top()), QPointF(x + 0.5, band.bottom() + 1));
    }
    painter.restore();
}

} // namespace

void horizontal(Canvas& canvas, int x1, int x2, int y, bool upward, const Line& line)
{
    // Thickened upwards, the band ends on row y: y = 10 with thickness 3 covers rows 8 to 10;
    // downwards it covers rows 10 to 12.
    const int top = upward ? y - line.thickness + 1 : y;
    drawBand(canvas, QRect(x1, top, x2 - x1 + 1, line.thickness), true, line);
}

void vertical(Canvas& canvas, int x, int y1, int y2, bool leftward, const Line& line)
{
    const int left = leftward ? x - line.thickness + 1 : x;
    drawBand(canvas, QRect(left, y1, line.thickness, y2 - y1 + 1), false, line);
}

void fill(Canvas& canvas, int x1, int y1, int x2, int y2, const QColor& color)
{
    // Reversed corners draw nothing rather than being swapped.
    if (x2 >= x1 && y2 >= y1)
        canvas.fill(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

} // namespace tablerules
