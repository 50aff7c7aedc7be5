// Graphic tables: columns, rules and colours on a printed page, and how lines and
// footers follow their header.
#include "controls/table_rules.h"
#include "controls_fixture.h"
#include "print_fixture.h"

#include <cmath>

namespace printtest {
namespace {

class GraphicTable : public PrintTest {
protected:
    GraphicTable()
    {
        // The header band is 400 high; the header sits on its bottom edge.
        header = add<TRpHeader>(100, 0, 1000, 200);
        header->setColumns(QStringLiteral("25;75"));
        lineBand = new TRpBand(&document);
        lineBand->setParentControl(report);
        lineBand->size()->setNativeValue(TRpBandSize::HeightValue, 100);
        line = new TRpLine(&document);
        line->setParentControl(lineBand);
        line->setHeader(header);
    }

    int px(double native) const { return int(std::lround(native * factor())); }
    static bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
    // The x positions of dark pixels along row y between x1 and x2.
    static std::vector<int> darkColumns(const QImage& image, int y, int x1, int x2)
    {
        std::vector<int> result;
        for (int x = x1; x <= x2; ++x)
            if (dark(image, x, y))
                result.push_back(x);
        return result;
    }
    static std::vector<int> darkRows(const QImage& image, int x, int y1, int y2)
    {
        std::vector<int> result;
        for (int y = y1; y <= y2; ++y)
            if (dark(image, x, y))
                result.push_back(y);
        return result;
    }

    TRpHeader* header;
    TRpBand* lineBand;
    TRpLine* line;
};

TEST_F(GraphicTable, ColumnBoundariesFollowTheColumnsText)
{
    struct Case {
        const char* columns;
        int width;
        std::vector<int> boundaries;
    };
    const Case cases[] = {
        {"50", 200, {0, 100, 200}},
        {"50", 300, {0, 150, 300}},
        {"25;75", 200, {0, 50, 150, 200}},
        {"abc", 200, {0, 0, 200}},
        {"", 200, {0, 200}},
        {"33.3;66.7", 90, {0, 30, 60, 90}},
    };
    // Asked for on every record: each answer twice in a row, the cases twice over, so the
    // text or the width changes from one question to the next and repeats.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(tablerules::columnBoundaries(QString::fromLatin1(c.columns), c.width), c.boundaries)
                    << c.columns << " at " << c.width;
}

// Column boundaries lie within the header: a part beyond 0 to 100 per cent (a number
// too large to place, or a negative one that automatic columns give a control lying
// left of the column margin) marks the nearer edge.
TEST_F(GraphicTable, ColumnBoundariesOutsideTheHeaderMarkItsEdges)
{
    struct Case {
        const char* columns;
        std::vector<int> boundaries;
    };
    const Case cases[] = {
        {"150", {0, 200, 200}},
        {"-2;50", {0, 0, 100, 200}},
        {"99999999999;-99999999999", {0, 200, 0, 200}},
        {"1e308;nan;inf", {0, 200, 0, 200, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tablerules::columnBoundaries(QString::fromLatin1(c.columns), 200), c.boundaries) << c.columns;
}

// A header whose column texts are far out prints its columns within its own edges.
TEST_F(GraphicTable, FarOutColumnsPrintWithinTheHeader)
{
    header->setColumns(QStringLiteral("99999999999;-99999999999;50"));
    header->setColumnColors(true);
    header->setColumnColor1(clBlack);
    header->setColumnColor2(clBlack);
    header->setLineHorz(false);
    header->setLineVert(false);
    const QImage page = renderPage(printOnce(header), sink.devicePageSize());
    const int top = px(200);
    const int rowY = top + px(100);
    const std::vector<int> dark = darkColumns(page, rowY, 0, page.width() - 1);
    ASSERT_FALSE(dark.empty());
    EXPECT_EQ(dark.front(), px(100)) << "nothing is filled left of the header";
    EXPECT_EQ(dark.back(), px(1100) - 1) << "nothing is filled right of the header";
}

TEST_F(GraphicTable, TheHeaderPrintsItsRulesOnItsBottomRowAndAtItsColumns)
{
    const QImage page = renderPage(printOnce(header), sink.devicePageSize());
    // Printing placed the header on its band's bottom edge.
    EXPECT_DOUBLE_EQ(header->size()->nativeValue(TRpPrintableSize::TopValue), 200);
    const int top = px(200);
    const int bottom = px(400) - 1;
    const int left = px(100);
    const int right = px(1100);
    // One-pixel bottom rule across the whole header, nothing above the header.
    EXPECT_EQ(darkColumns(page, bottom, 0, page.width() - 1).size(), std::size_t(right - left + 1));
    EXPECT_TRUE(darkColumns(page, top - 1, 0, page.width() - 1).empty());
    // Two vertical rules at a quarter and three quarters, from the top to the bottom.
    const std::vector<int> middle = darkColumns(page, (top + bottom) / 2, 0, page.width() - 1);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_NEAR(middle[0], left + 0.25 * (right - left), 1.5);
    EXPECT_NEAR(middle[1], left + 0.75 * (right - left), 1.5);
    EXPECT_EQ(darkRows(page, middle[0], 0, page.height() - 1).size(), std::size_t(bottom - top + 1));
}

TEST_F(GraphicTable, ThickRulesGrowUpwardsAndRightwardsAndTheFrameInwards)
{
    header->lineHorzPen()->setWidth(3);
    header->lineVertPen()->setWidth(2);
    header->lineHorzPen()->setColor(clRed);
    header->frame()->setDrawTop(true);
    header->frame()->setDrawLeft(true);
    header->frame()->setColor(clBlue);
    const QImage page = renderPage(printOnce(header), sink.devicePageSize());
    const int top = px(200);
    const int bottom = px(400) - 1;
    const int left = px(100);
    const int centreX = (left + px(1100)) / 2;
    EXPECT_EQ(darkRows(page, centreX, top, bottom), (std::vector<int>{top, bottom - 2, bottom - 1, bottom}));
    EXPECT_EQ(page.pixelColor(centreX, bottom - 2), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(centreX, top), QColor(Qt::blue));
    const std::vector<int> middle = darkColumns(page, (top + bottom) / 2, 0, page.width() - 1);
    ASSERT_EQ(middle.size(), 5u); // the frame's left side and two rules two pixels wide
    EXPECT_EQ(middle[0], left);
    EXPECT_EQ(middle[2], middle[1] + 1);
    EXPECT_EQ(middle[4], middle[3] + 1);
}

TEST_F(GraphicTable, LinesTakeTheHeadersPlaceAndAlternateTheLineColours)
{
    EXPECT_DOUBLE_EQ(line->size()->nativeValue(TRpPrintableSize::LeftValue), 100);
    EXPECT_DOUBLE_EQ(line->size()->nativeValue(TRpPrintableSize::WidthValue), 1000);
    EXPECT_DOUBLE_EQ(line->size()->nativeValue(TRpPrintableSize::HeightValue), 100);

    header->setLineColors(true);
    header->setLineColor1(clRed);
    header->setLineColor2(clBlue);
    header->prepare(context);
    line->prepare(context);
    const QPicture picture = printPage([&] {
        header->print(context, 0, 0);
        for (int record = 0; record < 3; ++record)
            line->print(context, 0, 400 + 100 * record);
    });
    line->unprepare();
    header->unprepare();
    const QImage page = renderPage(picture, sink.devicePageSize());
    const int x = px(150); // inside the first column
    EXPECT_EQ(page.pixelColor(x, px(300)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(x, px(450)), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(x, px(550)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(x, px(650)), QColor(Qt::blue));
    // Each line closes with its own bottom rule.
    for (int record = 0; record < 3; ++record)
        EXPECT_TRUE(dark(page, x, px(500 + 100 * record) - 1)) << record;
}

// A line keeps what its columns' place was worked out from while that stays the same;
// when the Columns text or the place across the page changes between records, the
// next line draws its rules where the new values put them.
TEST_F(GraphicTable, EachLineRulesItsColumnsWhereTheyAreWhenItPrints)
{
    struct Record {
        const char* columns;
        double x;                  // band offset across the page
        std::vector<double> rules; // native x of the inner rules
    };
    const std::vector<Record> records{
        {"25;75", 0, {350, 850}},  {"25;75", 0, {350, 850}}, {"50", 0, {600}},
        {"50", 200, {800}},        {"10;20;30", 200, {400, 500, 600}}, {"25;75", 0, {350, 850}},
    };
    header->prepare(context);
    line->prepare(context);
    const QPicture picture = printPage([&] {
        for (std::size_t i = 0; i < records.size(); ++i) {
            header->setColumns(QString::fromLatin1(records[i].columns));
            line->print(context, records[i].x, 400 + 100 * double(i));
        }
    });
    line->unprepare();
    header->unprepare();
    const QImage page = renderPage(picture, sink.devicePageSize());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        const int y = px(450 + 100 * double(i));
        // Starts of dark runs inside the line, away from its sides.
        std::vector<int> starts;
        const std::vector<int> dark = darkColumns(page, y, px(100 + record.x) + 3, px(1100 + record.x) - 3);
        for (std::size_t k = 0; k < dark.size(); ++k)
            if (k == 0 || dark[k] != dark[k - 1] + 1)
                starts.push_back(dark[k]);
        ASSERT_EQ(starts.size(), record.rules.size()) << i;
        for (std::size_t k = 0; k < starts.size(); ++k)
            EXPECT_NEAR(starts[k], px(record.rules[k]), 1) << i << " rule " << k;
    }
}

TEST_F(GraphicTable, TheFootersRulesReachUpToTheHeaderOnThePage)
{
    auto* footerBand = new TRpBand(&document);
    footerBand->setParentControl(report);
    footerBand->size()->setNativeValue(TRpBandSize::HeightValue, 150);
    auto* footer = new TRpFooter(&document);
    footer->setParentControl(footerBand);
    place(footer, 0, 30, 10, 80);
    footer->setHeader(header);
    EXPECT_DOUBLE_EQ(footer->size()->nativeValue(TRpPrintableSize::LeftValue), 100);
    EXPECT_DOUBLE_EQ(footer->size()->nativeValue(TRpPrintableSize::TopValue), 0);
    EXPECT_DOUBLE_EQ(footer->size()->nativeValue(TRpPrintableSize::HeightValue), 80);
    header->frame()->setDrawLeft(true);
    header->frame()->setDrawBottom(true);

    header->prepare(context);
    footer->prepare(context);
    const QPicture picture = printPage([&] {
        header->print(context, 0, 0);
        footer->print(context, 0, 1000);
    });
    const QImage page = renderPage(picture, sink.devicePageSize());
    const int left = px(100);
    // The left side runs from the header's top to the footer's bottom, which is closed.
    const std::vector<int> rows = darkRows(page, left, 0, page.height() - 1);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), px(200));
    EXPECT_EQ(rows.back(), px(1080) - 1);
    EXPECT_EQ(rows.size(), std::size_t(px(1080) - px(200)));
    EXPECT_TRUE(dark(page, px(600), px(1080) - 1));
}

TEST_F(GraphicTable, LineAndColumnColoursExcludeEachOther)
{
    header->setLineColors(true);
    header->setColumnColors(true);
    EXPECT_FALSE(header->lineColors());
    header->setLineColors(true);
    EXPECT_FALSE(header->columnColors());
}

TEST_F(GraphicTable, MovingTheHeaderMovesItsLinesAndDeletingItClearsThem)
{
    header->setBounds(50, header->top(), 300, header->height());
    EXPECT_EQ(line->left(), 50);
    EXPECT_EQ(line->width(), 300);
    delete header;
    EXPECT_EQ(line->header(), nullptr);
    const QImage page = renderPage(printOnce(line), sink.devicePageSize());
    EXPECT_TRUE(controlstest::inkBox(page, page.rect()).isEmpty());
}

TEST_F(GraphicTable, AutoColumnsMarksAColumnAtEveryControlAfterTheFirst)
{
    line->setBounds(10, 0, 200, line->height());
    for (int left : {10, 110, 60}) {
        auto* control = new TRpLabel(&document);
        control->setParentControl(lineBand);
        control->setBounds(left, 0, 30, 10);
    }
    line->setBounds(10, 0, 200, line->height());
    line->setAutoColumns(true);
    EXPECT_EQ(header->columns(), QStringLiteral("23.000;48.000"));
    EXPECT_FALSE(line->autoColumns());
}

} // namespace
} // namespace printtest
