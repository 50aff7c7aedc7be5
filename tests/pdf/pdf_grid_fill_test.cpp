// Rectangles laid on a grid and filled by the page itself, in a coordinate system of the
// grid: they show exactly where QPainter's own rectangles of the same device pixels go,
// under the painter's transform, they are written in whole cells, and the colours set
// around them stay in force.
#include "engine/pdf/rp_pdf_device.h"
#include "pdf_test_support.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct GridCase {
    QPoint origin;
    QSize cell;
    std::vector<QRect> rects; // in cells
};

const std::vector<GridCase> kCases{
    // Bars of a symbol: cells a module wide and a pixel high, bars of several heights.
    {{600, 400}, {7, 1}, {{0, 0, 1, 300}, {2, 0, 3, 300}, {7, 10, 1, 290}, {11, 0, 2, 300}}},
    // Square modules, touching, some at negative cells from the corner.
    {{2000, 1500}, {5, 5}, {{0, 0, 4, 1}, {-3, 1, 2, 2}, {1, 2, 1, 5}, {-1, -4, 6, 1}, {1000, 0, 1, 1}}},
    // A lone rectangle of whole pixels.
    {{900, 2500}, {1, 1}, {{13, 17, 401, 29}}},
};

std::vector<QRect> devicePixels(const GridCase& grid)
{
    std::vector<QRect> pixels;
    for (const QRect& r : grid.rects)
        pixels.emplace_back(grid.origin.x() + r.x() * grid.cell.width(), grid.origin.y() + r.y() * grid.cell.height(),
                            r.width() * grid.cell.width(), r.height() * grid.cell.height());
    return pixels;
}

void fillCase(QPainter& painter, TRpPdfDevice& device, const GridCase& grid, bool byGrid, const QColor& color)
{
    if (byGrid) {
        device.fillGridRects(grid.origin, grid.cell, grid.rects.data(), int(grid.rects.size()), color);
        return;
    }
    const std::vector<QRect> pixels = devicePixels(grid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(pixels.data(), int(pixels.size()));
}

// Every case plainly, then again under a transform set on the painter with nothing drawn
// after it, each followed by QPainter rectangles in the same and in another colour.
void drawPage(QPainter& painter, TRpPdfDevice& device, bool byGrid)
{
    for (const GridCase& grid : kCases) {
        fillCase(painter, device, grid, byGrid, QColor(20, 40, 160));
        painter.fillRect(QRect(grid.origin + QPoint(0, 400), QSize(60, 30)), QColor(20, 40, 160));
    }
    painter.fillRect(QRect(0, 0, 8, 8), Qt::white);
    painter.save();
    painter.translate(3000, 300);
    painter.scale(1.5, 2);
    for (const GridCase& grid : kCases) {
        fillCase(painter, device, grid, byGrid, Qt::black);
        painter.fillRect(QRect(grid.origin + QPoint(100, 400), QSize(60, 30)), QColor(200, 30, 30));
    }
    painter.restore();
    // Back to the untransformed page with no drawing in between.
    fillCase(painter, device, kCases.front(), byGrid, QColor(0, 120, 0));
}

TEST(PdfGridFill, ShowsWhereQPaintersRectanglesGoWrittenInWholeCells)
{
    QTemporaryDir dir;
    const auto files = pdftest::writeTwoWaysAlike(dir.path(), drawPage);
    const QByteArray content = pdftest::uncompressedContent(files[true]);
    EXPECT_TRUE(content.contains("\n7 0 0 -1 600 ")) << "the bars' cells are a module wide";
    EXPECT_TRUE(content.contains("\n2 0 3 300 re\n7 10 1 290 re\n"));
    EXPECT_TRUE(content.contains("\n5 0 0 -5 2000 "));
    EXPECT_TRUE(content.contains("\n-3 1 2 2 re\n"));
    EXPECT_TRUE(content.contains("\n1000 0 1 1 re\n"));
    EXPECT_FALSE(content.contains("\n1 0 0 -1 900 ")) << "a lone rectangle keeps its page coordinates";
    EXPECT_TRUE(content.contains("\n913 "));
}

} // namespace
