// Table parts on a PDF page go straight to the page's own rectangle fill: the page looks
// exactly as when every fill and rule goes through QPainter, dashed rules, alternating
// line colours, column colours, thick rules and the frame included.
#include "controls/rp_graphic_table.h"
#include "engine/pdf/rp_pdf_device.h"
#include "pdf_test_support.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRpTableArea areaAt(int top, int height, IRpGridFill* grid)
{
    TRpTableArea area;
    area.x1 = 600;
    area.y1 = top;
    area.x2 = 6600;
    area.y2 = top + height - 1;
    area.boundaries = {600, 2100, 4600, 6600};
    area.horizontalScale = 3;
    area.verticalScale = 5;
    area.page = 1;
    area.grid = grid;
    return area;
}

// A header, three lines and a footer with line colours, then the same with column
// colours and dashed rules, all printed.
void drawTables(QPainter& painter, TRpPdfDevice& device, bool direct)
{
    IRpGridFill* grid = direct ? &device : nullptr;
    TRpHeader header;
    TRpLine line;
    TRpFooter footer;
    line.setHeader(&header);
    footer.setHeader(&header);
    header.frame()->setDrawTop(true);
    header.frame()->setDrawBottom(true);
    header.frame()->setDrawLeft(true);
    header.frame()->setDrawRight(true);
    header.frame()->setWidth(2);
    header.frame()->setColor(TColor{0x0000C0});
    header.lineHorzPen()->setWidth(2);
    for (const bool dashed : {false, true}) {
        header.setLineColors(!dashed);
        header.setColumnColors(dashed);
        header.setLineColor1(TColor{0xE0F0FF});
        header.setLineColor2(TColor{0xF0F0F0});
        header.setColumnColor1(TColor{0xD0FFD0});
        header.setColumnColor2(TColor{0xFFD0D0});
        header.lineVertPen()->setStyle(dashed ? TPenStyle::psDash : TPenStyle::psSolid);
        header.frame()->setStyle(dashed ? TPenStyle::psDot : TPenStyle::psSolid);
        const int top = dashed ? 4000 : 400;
        header.drawTable(painter, areaAt(top, 300, grid), true);
        for (int i = 0; i < 3; ++i)
            line.drawTable(painter, areaAt(top + 300 + 250 * i, 250, grid), true);
        footer.drawTable(painter, areaAt(top + 1050, 200, grid), true);
    }
}

TEST(TablePdf, PartsDrawnStraightToThePageLookAsThroughThePainter)
{
    QTemporaryDir dir;
    const auto files = pdftest::writeTwoWaysAlike(dir.path(), drawTables);
    const QByteArray direct = pdftest::uncompressedContent(files[true]);
    EXPECT_EQ(direct.count(" re\nf\n"), pdftest::uncompressedContent(files[false]).count(" re\nf\n"))
        << "every fill stays a shape of its own";
}

} // namespace
