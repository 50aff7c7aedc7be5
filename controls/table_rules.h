// The drawing pieces graphic tables are made of, in whole device pixels: rules of a pen
// width drawn as that many one-pixel lines (times the device's pixels per screen pixel),
// fills, and the column boundaries of a header's Columns text.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVarLengthArray>

#include <vector>

class IRpGridFill;
class QPainter;
class TPen;

namespace tablerules {

// More columns than a page can show apart; a header's Columns text is bounded by this
// before any of it is laid out, since a report may hold millions of parts.
inline constexpr int kMaxColumns = 1024;
// The number of columns `columns` asks for.
qsizetype columnCount(const QString& columns);
// Boundaries of the columns of `columns` on a width: 0, each part as a percentage of
// the width (a part that is not a number counts as 0, one beyond 0 to 100 as the nearer
// edge), then the width itself. An empty text, or one of more than kMaxColumns columns,
// gives one column.
std::vector<int> columnBoundaries(const QString& columns, int width);

struct Line {
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
    int thickness = 1; // device pixels
};

// A line of a pen whose width is in screen pixels, on a device of `scale` pixels each.
Line lineOf(const TPen& pen, int scale);
Line line(QColor color, Qt::PenStyle style, int width, int scale);

// Where a table part is drawn: fills go to a device that fills rectangles itself (a PDF
// page), or through QPainter. Each fill is a shape of its own, which readers align to
// their pixels as they align QPainter's rectangles.
class Canvas {
public:
    Canvas(QPainter& painter, IRpGridFill* grid) : m_painter(painter), m_grid(grid) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { flush(); }

    // Fills of one colour in a row are handed on together, each still a shape of its own.
    void fill(const QRect& rect, const QColor& color);
    // The painter, for drawing of its own after the fills asked for so far.
    QPainter& painter()
    {
        flush();
        return m_painter;
    }

private:
    void flush();

    QPainter& m_painter;
    IRpGridFill* m_grid;
    QVarLengthArray<QRect, 8> m_pending;
    QColor m_pendingColor;
};

// A horizontal rule from x1 to x2 (inclusive) along row y, thickened upwards or downwards.
void horizontal(Canvas& canvas, int x1, int x2, int y, bool upward, const Line& line);
// A vertical rule from y1 to y2 (inclusive) along column x, thickened leftwards or rightwards.
void vertical(Canvas& canvas, int x, int y1, int y2, bool leftward, const Line& line);
// Fills x1..x2 by y1..y2, both inclusive.
void fill(Canvas& canvas, int x1, int y1, int x2, int y2, const QColor& color);

} // namespace tablerules
