// Printable controls: the white box, corner marks, frame strips, transparency, and the
// captions of text controls at the zoom.
#include "design_paint_fixture.h"

#include "core/font.h"
#include "core/picture.h"
#include "core/picture_cache.h"
#include "core/strings.h"
#include "engine/design/design_context.h"
#include "engine/design/design_rich_text.h"
#include "engine/design/design_text.h"
#include "support/picture_bytes.h"

#include <QPainter>

namespace designtest {
namespace {

// Each test has one detail band 600 pixels high on a page without its ruler. The band is aqua, so
// an unfilled control shows cyan.
class ControlPaint : public DesignPaintTest {
protected:
    ControlPaint()
    {
        report->page()->setRuler(false);
        band = addBand(TRpBandType::rbDetail, 600);
        band->setColor(clAqua);
    }

    // A control's rectangle in report pixels.
    QRect areaOf(const TControl& control) const { return control.bounds().translated(band->bounds().topLeft()); }

    TRpBand* band;
};

TEST_F(ControlPaint, EveryControlShowsAWhiteBoxWithBlackCornerMarks)
{
    // A label, a database image and a rich text, so the box and marks are checked on three kinds
    // of printable.
    const QList<TRpPrintable*> controls{addControl<TRpLabel>(band, 10, 10, 40, 30),
                                        addControl<TRpDBImage>(band, 60, 10, 40, 30),
                                        addControl<TRpRichText>(band, 110, 10, 40, 30)};
    const QImage image = paint();
    const QColor black(Qt::black), white(Qt::white);
    for (TRpPrintable* control : controls) {
        const QRect area = areaOf(*control);
        const char* name = control->metaObject()->className();
        // Each corner: five pixels along each edge, nothing beyond.
        const QPoint corners[] = {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
        for (const QPoint& corner : corners) {
            // dx and dy point from the corner into the control, so each walk stays on the
            // control's edge pixels.
            const int dx = corner.x() == area.left() ? 1 : -1;
            const int dy = corner.y() == area.top() ? 1 : -1;
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(image.pixelColor(corner.x() + dx * i, corner.y()), black) << name;
                EXPECT_EQ(image.pixelColor(corner.x(), corner.y() + dy * i), black) << name;
            }
            // The sixth pixel along each edge is white, so the marks are exactly five pixels long.
            EXPECT_EQ(image.pixelColor(corner.x() + dx * 5, corner.y()), white) << name;
            EXPECT_EQ(image.pixelColor(corner.x(), corner.y() + dy * 5), white) << name;
        }
        // Inside the one-pixel border the whole box is white, so these empty controls draw no
        // content.
        EXPECT_EQ(countColor(image, area.adjusted(1, 1, -1, -1), white), (area.width() - 2) * (area.height() - 2))
            << name;
    }
}

TEST_F(ControlPaint, TransparentControlIsNotFilled)
{
    auto* label = addControl<TRpLabel>(band, 10, 10, 60, 30);
    const QPoint inside = areaOf(*label).center();
    EXPECT_EQ(paint().pixelColor(inside), QColor(Qt::white));
    label->setTransparent(true);
    const QImage image = paint();
    // Cyan is the aqua band showing through the unfilled control.
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::cyan));
    // The corner marks stay, so that the control can still be seen.
    EXPECT_EQ(image.pixelColor(areaOf(*label).topLeft()), QColor(Qt::black));
}

TEST_F(ControlPaint, FrameStripThicknessFollowsThePointWidthAndTheZoom)
{
    // Expected pixels are points × 96 / 72 × zoom / 100, rounded. For example, 2 points at 100 %
    // is 2.67, giving 3, and 6 points at 50 % gives 4. One point at 25 % is 0.33 yet still gives 1
    // pixel. Of the negative widths, -1 gives 1 pixel and -2 gives none.
    const struct {
        int width; // points
        int zoom;
        int pixels;
    } cases[] = {
        {0, 100, 0}, {-2, 100, 0}, {1, 100, 1}, {-1, 100, 1}, {1, 25, 1},
        {3, 100, 4}, {3, 200, 8},  {6, 50, 4},  {2, 100, 3},
    };
    auto* label = addControl<TRpLabel>(band, 10, 10, 60, 40);
    TRpFrame& frame = *label->frame();
    frame.setColor(clRed);
    frame.setDrawLeft(true);
    frame.setDrawTop(true);
    frame.setDrawRight(true);
    frame.setDrawBottom(true);
    for (const auto& c : cases) {
        frame.setWidth(c.width);
        report->setZoom(c.zoom);
        const QImage image = paint();
        const QRect area = areaOf(*label);
        const int middleRow = area.center().y();
        // Red pixels are counted along the middle row from the left edge up to the first pixel of
        // another colour, which gives the left strip's thickness.
        int strip = 0;
        while (strip < area.width() && image.pixelColor(area.left() + strip, middleRow) == QColor(Qt::red))
            ++strip;
        EXPECT_EQ(strip, c.pixels) << c.width << " points at " << c.zoom;
        // The red left on the row once the left strip is taken off is the right strip.
        const int right = countColor(image, QRect(area.left(), middleRow, area.width(), 1), Qt::red) - strip;
        EXPECT_EQ(right, c.pixels) << c.width << " points at " << c.zoom;
    }
}

TEST_F(ControlPaint, CaptionIsWrittenInTheFontScaledToTheZoom)
{
    auto* label = addControl<TRpLabel>(band, 10, 10, 300, 60);
    label->setCaption(QStringLiteral("WWWW"));
    label->setAutoSize(false);
    report->setZoom(100);
    // Ink width inside the border. Wide letters make the width large enough for the ratio below to
    // be meaningful.
    const int atFull = inkWidth(paint(), areaOf(*label).adjusted(1, 1, -1, -1));
    report->setZoom(200);
    const int atDouble = inkWidth(paint(), areaOf(*label).adjusted(1, 1, -1, -1));
    ASSERT_GT(atFull, 20);
    // Doubling the zoom must roughly double the text width, within 15 % to allow for rounding of
    // glyph sizes.
    EXPECT_NEAR(double(atDouble) / atFull, 2.0, 0.15);
}

TEST_F(ControlPaint, CaptionsFollowAlignmentAndWrapping)
{
    auto* label = addControl<TRpLabel>(band, 10, 10, 200, 60);
    label->setAutoSize(false);
    label->setCaption(QStringLiteral("Total"));
    const QRect area = areaOf(*label).adjusted(1, 1, -1, -1);
    const QRect leftHalf(area.left(), area.top(), area.width() / 2, area.height());
    const QRect rightHalf(area.center().x() + 1, area.top(), area.width() / 2, area.height());

    label->setAlignment(TAlignment::taLeftJustify);
    QImage image = paint();
    EXPECT_GT(countInk(image, leftHalf), 0);
    EXPECT_EQ(countInk(image, rightHalf), 0);

    label->setAlignment(TAlignment::taRightJustify);
    image = paint();
    EXPECT_EQ(countInk(image, leftHalf), 0);
    EXPECT_GT(countInk(image, rightHalf), 0);

    // Three words in a box two words wide: two lines with word wrap, one without.
    label->setAlignment(TAlignment::taLeftJustify);
    label->setCaption(QStringLiteral("Alpha Beta Gamma"));
    label->setWidth(80);
    const QRect narrow = areaOf(*label).adjusted(1, 1, -1, -1);
    const int lineHeight = 16; // Arial 10 points at 96 pixels per inch
    // This strip starts one pixel below the first line and stops short of a full line height, so
    // only a second line can put ink in it.
    const QRect secondLine(narrow.left(), narrow.top() + lineHeight + 1, narrow.width(), lineHeight - 2);
    EXPECT_GT(countInk(paint(), secondLine), 0);
    label->setWordWrap(false);
    EXPECT_EQ(countInk(paint(), secondLine), 0);
}

TEST_F(ControlPaint, DesignCaptionsOfTheTextControls)
{
    // These controls are never placed or painted; designCaption alone gives the text each would
    // show at design time.
    auto* expression = new TRpExpr(&document);
    auto* field = new TRpDBText(&document);
    field->setDataField(QStringLiteral("AMOUNT"));
    auto* memo = new TRpMemo(&document);
    memo->lines()->setLines({QStringLiteral("one"), QStringLiteral("two")});
    auto* system = new TRpSysData(&document);
    system->setText(QStringLiteral("Page "));
    system->setData(TRpSysDataType::rpsPageNumber);
    auto* label = new TRpLabel(&document);
    label->setCaption(QStringLiteral("Title"));

    // An expression that has no expression shows (none), a memo joins its lines with newlines, and
    // system data shows its text followed by the kind of data.
    EXPECT_EQ(rpdesign::designCaption(*expression), QStringLiteral("(none)"));
    EXPECT_EQ(rpdesign::designCaption(*field), QStringLiteral("AMOUNT"));
    EXPECT_EQ(rpdesign::designCaption(*memo), QStringLiteral("one\ntwo"));
    EXPECT_EQ(rpdesign::designCaption(*system), QStringLiteral("Page (Page#)"));
    EXPECT_EQ(rpdesign::designCaption(*label), QStringLiteral("Title"));
}

TEST_F(ControlPaint, ShapesDrawTheirOutlineInsideTheBox)
{
    auto* shape = addControl<TRpShape>(band, 10, 10, 65, 65);
    shape->pen()->setColor(clRed);
    shape->brush()->setColor(clYellow);
    const QRect area = areaOf(*shape);
    const QImage image = paint();
    EXPECT_EQ(image.pixelColor(area.center()), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(area.left() + 10, area.top()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(area.right(), area.top() + 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(area.left() + 10, area.bottom()), QColor(Qt::red));
}

TEST_F(ControlPaint, OneBandOrControlPaintsAsInTheWholeReport)
{
    auto* label = addControl<TRpLabel>(band, 30, 20, 120, 40);
    label->setCaption(QStringLiteral("Alone"));
    label->frame()->setDrawLeft(true);
    const QImage whole = paint();
    // page is the whole report in report pixels, used as the target when painting a single control
    // or band.
    const QRect page(QPoint(0, 0), report->bounds().size());

    QImage alone(page.size(), QImage::Format_RGB32);
    // kUnpainted marks pixels nothing drew on, so the count below shows exactly what paintControl
    // touched.
    alone.fill(kUnpainted);
    {
        QPainter painter(&alone);
        rpdesign::paintControl(painter, *label, page, kPixelsPerInch, TDesignPalette::highColour());
    }
    const QRect area = areaOf(*label);
    EXPECT_EQ(alone.copy(area), whole.copy(area));
    // Only the control's own rectangle may change; every other pixel of the page keeps kUnpainted.
    EXPECT_EQ(countColor(alone, page, kUnpainted), page.width() * page.height() - area.width() * area.height());

    alone.fill(kUnpainted);
    {
        QPainter painter(&alone);
        rpdesign::paintBand(painter, *band, page, kPixelsPerInch, TDesignPalette::highColour());
    }
    // Painting the band alone must match the band's rectangle in the full report, including the
    // label inside it.
    EXPECT_EQ(alone.copy(band->bounds()), whole.copy(band->bounds()));
}

TEST_F(ControlPaint, RegisteredContentPainterDrawsForItsClassAndDescendants)
{
    auto* image = addControl<TRpDBImage>(band, 10, 10, 40, 40);
    // A painter that draws nothing is registered first and then replaced by a second one for the
    // same class. calls equal to 1 shows that only the later painter runs, once per paint.
    rpdesign::registerContentPainter(TRpDBImage::staticMetaObject,
                                     [](TDesignPaintContext&, const TRpPrintable&, const QRect&) {});
    int calls = 0;
    rpdesign::registerContentPainter(
        TRpDBImage::staticMetaObject,
        [&calls](TDesignPaintContext& context, const TRpPrintable&, const QRect& area) {
            ++calls;
            // Fills a green square 10 pixels in from each side of the content area; the square is
            // checked at the control's centre.
            context.painter().fillRect(area.adjusted(10, 10, -10, -10), Qt::green);
        });
    const QImage painted = paint();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(painted.pixelColor(areaOf(*image).center()), QColor(Qt::green));
    // An empty function is registered for the class afterwards, so the green painter does not
    // reach other tests.
    rpdesign::registerContentPainter(TRpDBImage::staticMetaObject, {});
}

TEST_F(ControlPaint, ARichTextIsLaidOutOncePerChangeNotAtEveryPaint)
{
    auto* rich = addControl<TRpRichText>(band, 10, 10, 300, 60);
    QStringList paragraphs;
    // 20000 paragraphs make a fresh layout at every paint costly.
    for (int i = 0; i < 20000; ++i)
        paragraphs.append(QStringLiteral("paragraph %1").arg(i));
    rich->lines()->setLines(paragraphs);
    // designLayoutsMade counts layouts; two paints of unchanged text must raise it by only one,
    // and both paints must match.
    const int before = rpdesign::designLayoutsMade();
    const QImage first = paint();
    const QImage second = paint();
    EXPECT_EQ(rpdesign::designLayoutsMade(), before + 1);
    EXPECT_GT(countInk(first, areaOf(*rich)), 0);
    EXPECT_EQ(first, second);

    // Changing the lines makes the next paint lay out again.
    rich->lines()->setLines({QStringLiteral("changed")});
    const QImage changed = paint();
    EXPECT_EQ(rpdesign::designLayoutsMade(), before + 2);
    EXPECT_NE(changed, second);
}

// A text far longer than its control shows is laid out only down to the control's
// bottom, and shows exactly as the whole text would.
TEST_F(ControlPaint, ARichTextIsLaidOutOnlyDownToWhatTheControlShows)
{
    QStringList paragraphs;
    for (int i = 0; i < 100000; ++i)
        paragraphs.append(QStringLiteral("paragraph %1").arg(i));
    auto* rich = addControl<TRpRichText>(band, 10, 10, 300, 60);
    const struct {
        const char* name;
        QByteArray rtfHeader; // empty: the paragraphs as plain lines
    } forms[] = {{"plain lines", {}}, {"rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 "}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const auto fill = [&](qsizetype count) {
            const QStringList shown = paragraphs.first(count);
            if (form.rtfHeader.isEmpty())
                rich->lines()->setLines(shown);
            else
                rich->lines()->setLines({QString::fromLatin1(form.rtfHeader) + shown.join(QStringLiteral("\\par "))
                                         + QStringLiteral("}")});
        };
        fill(paragraphs.size());
        const QImage whole = paint();
        // Fewer than 2000 lines laid out for 100000 paragraphs means the layout stopped near the
        // control's bottom.
        EXPECT_LT(rpdesign::designLinesLaidOut(), 2000);
        EXPECT_GT(countInk(whole, areaOf(*rich)), 0);
        // Matching the paint with only 40 paragraphs shows that cutting the layout short changes
        // no visible pixel.
        fill(40);
        EXPECT_EQ(paint(), whole) << "the first 40 paragraphs fill the control";
    }
}

// A picture is decoded at the size it is shown, not kept whole; one that cannot be
// decoded writes why in red inside its control.
TEST_F(ControlPaint, APictureIsShownAtItsShownSizeOrSaysWhyItCannotBeDrawn)
{
    auto* shown = addControl<TRpImage>(band, 10, 10, 80, 40);
    shown->setStretch(true);
    // A 2000 by 1000 blue PNG is stretched into an 80 by 40 control.
    ASSERT_TRUE(shown->picture()->loadFromData(testpictures::solidPng({2000, 1000}, Qt::blue)));
    auto* broken = addControl<TRpImage>(band, 110, 10, 200, 60);
    // A PNG signature followed by filler bytes, which cannot be decoded.
    ASSERT_TRUE(broken->picture()->fromStoredData(
        testpictures::storedPicture("TPngImage", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'))));
    // The cache is emptied so that bytesHeld counts only what this paint decodes.
    picturecache::clear();
    const QImage image = paint();
    const QRect shownArea = areaOf(*shown);
    // Six pixels in from each edge, clear of the five-pixel corner marks, every pixel is blue.
    EXPECT_EQ(countColor(image, shownArea.adjusted(6, 6, -6, -6), Qt::blue), (80 - 12) * (40 - 12));
    // 80 × 40 × 4 = 12800 bytes is one 32-bit image at the shown size. Nothing is held for the
    // full 2000 by 1000 source or for the broken picture.
    EXPECT_EQ(picturecache::bytesHeld(), 80 * 40 * 4);
    // Pixels with red above 150 and green below 100 count as the red text that says why the
    // picture cannot be drawn.
    const int red = countPixels(image, areaOf(*broken), [](QColor c) { return c.red() > 150 && c.green() < 100; });
    EXPECT_GT(red, 50);
    // The cache is cleared again so the pictures held here do not affect later tests.
    picturecache::clear();
}

} // namespace
} // namespace designtest
