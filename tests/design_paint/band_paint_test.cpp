// Bands: their colour, outline, frame, type caption and name tag.
#include "design_paint_fixture.h"

#include "core/font.h"

namespace designtest {
namespace {

// Returns the pixel in rect whose colour is farthest from "from", measured as the sum of the red,
// green and blue differences. If every pixel equals "from", it returns "from". The callback always
// returns false, so countPixels serves here only to visit each pixel.
QColor farthestFrom(const QImage& image, const QRect& rect, const QColor& from)
{
    QColor farthest = from;
    int distance = 0;
    countPixels(image, rect, [&](QColor pixel) {
        const int d = std::abs(pixel.red() - from.red()) + std::abs(pixel.green() - from.green())
            + std::abs(pixel.blue() - from.blue());
        // The strict comparison keeps the first pixel found at the largest distance.
        if (d > distance) {
            distance = d;
            farthest = pixel;
        }
        return false;
    });
    return farthest;
}

// Each test starts with one detail band 400 pixels high on a page without its ruler.
class BandPaint : public DesignPaintTest {
protected:
    BandPaint()
    {
        report->page()->setRuler(false);
        band = addBand(TRpBandType::rbDetail, 400);
    }

    // A point well inside the band, away from its outline, caption and tag.
    QPoint middle() const { return band->bounds().center(); }

    // The caption's place: the bottom-left corner of the band.
    QRect captionArea() const
    {
        const QRect area = band->bounds();
        // For a band whose bottom row is B, this covers rows B-16 to B-3 and the 80 columns
        // starting 2 pixels in from the left edge.
        return QRect(area.left() + 2, area.bottom() - 16, 80, 14);
    }

    TRpBand* band;
};

TEST_F(BandPaint, DisabledBandIsGreyWhateverItsColour)
{
    // For each colour, the middle pixel is the band colour while enabled and the fixed grey
    // 192,192,192 while disabled.
    for (TColor color : {clWhite, clRed, clBlue, clBlack, clYellow}) {
        band->setColor(color);
        band->setEnabled(true);
        EXPECT_EQ(paint().pixelColor(middle()), color.toQColor()) << color.toText().toStdString();
        band->setEnabled(false);
        EXPECT_EQ(paint().pixelColor(middle()), QColor(192, 192, 192)) << color.toText().toStdString();
    }
}

TEST_F(BandPaint, OutlineRunsAlongTheFourEdgesInThePaletteOutlineColour)
{
    // Both palettes are checked, so the outline colour must come from the palette in use.
    for (const TDesignPalette& palette : {TDesignPalette::highColour(), TDesignPalette::lowColour()}) {
        const QImage image = paint(palette);
        const QRect area = band->bounds();
        const QColor outline = palette.bandOutline.color;
        // More than a quarter of each edge line must be in the outline colour, so an outline with
        // gaps still passes.
        EXPECT_GT(countColor(image, QRect(area.left(), area.top(), area.width(), 1), outline), area.width() / 4);
        EXPECT_GT(countColor(image, QRect(area.left(), area.bottom(), area.width(), 1), outline), area.width() / 4);
        EXPECT_GT(countColor(image, QRect(area.left(), area.top(), 1, area.height()), outline), area.height() / 4);
        EXPECT_GT(countColor(image, QRect(area.right(), area.top(), 1, area.height()), outline), area.height() / 4);
        // No pixel in the outline colour may lie inside the one-pixel border.
        EXPECT_EQ(countColor(image, area.adjusted(1, 1, -1, -1), outline), 0);
    }
}

TEST_F(BandPaint, CaptionNamesTheBandTypeAtTheBottomLeft)
{
    const QImage detail = paint();
    EXPECT_GT(countInk(detail, captionArea()), 10);
    // Nothing is written higher up on the left.
    EXPECT_EQ(countInk(detail, captionArea().translated(0, -30)), 0);

    band->setBandType(TRpBandType::rbSummary);
    const QImage summary = paint();
    EXPECT_GT(countInk(summary, captionArea()), 10);
    // Changing the band type must change the caption's pixels in the same place.
    EXPECT_NE(detail.copy(captionArea()), summary.copy(captionArea()));
}

TEST_F(BandPaint, FrameStripsAreDrawnInsideTheBand)
{
    TRpFrame& frame = *band->frame();
    frame.setColor(clRed);
    frame.setDrawTop(true);
    frame.setDrawRight(true);
    const QRect area = band->bounds();
    const QColor red(Qt::red);

    // A zero width draws no strip even with the top and right edges switched on.
    frame.setWidth(0);
    EXPECT_EQ(countColor(paint(), area, red), 0);

    frame.setWidth(3); // 3 points are 4 pixels at 96 pixels per inch
    const QImage image = paint();
    // The top strip fills all 4 rows across the full band width.
    EXPECT_EQ(countColor(image, QRect(area.left(), area.top(), area.width(), 4), red), area.width() * 4);
    // The right strip fills the last 4 columns down the full height.
    EXPECT_EQ(countColor(image, QRect(area.right() - 3, area.top(), 4, area.height()), red), area.height() * 4);
    // The rest of the band has no red, so the strips are no thicker than 4 pixels.
    EXPECT_EQ(countColor(image, QRect(area.left(), area.top() + 4, area.width() - 4, area.height() - 4), red), 0);
}

TEST_F(BandPaint, NameTagShowsTheBandNameInAColourThatStandsOut)
{
    auto* tag = new TRpName(band);
    tag->setParentControl(band);
    // tagArea is a 60 by 14 pixel box at the tag's position, moved into page coordinates.
    tag->setBounds(4, 4, 0, 0);
    tag->font()->setName(QStringLiteral("Arial"));
    tag->font()->setSize(10);
    const QRect tagArea = QRect(4, 4, 60, 14).translated(band->bounds().topLeft());

    const struct {
        TColor band;
        bool enabled;
        QColor text;
    } cases[] = {
        {clWhite, true, Qt::black},
        {clBlue, true, QColor(192, 192, 192)},
        {clBlack, true, Qt::white},
        {clBlack, false, Qt::black}, // a disabled band is grey under the tag
    };
    for (const auto& c : cases) {
        band->setColor(c.band);
        band->setEnabled(c.enabled);
        const QImage image = paint();
        // Smoothed edges blend towards the band; the strongest pixel is the text colour.
        EXPECT_EQ(farthestFrom(image, tagArea, rpdesign::bandFillColor(*band)), c.text)
            << c.band.toText().toStdString() << " " << c.enabled;
        // More than two pixels of exactly that colour show that the text is really drawn, not just
        // a single stray pixel.
        EXPECT_GT(countColor(image, tagArea, c.text), 2) << c.band.toText().toStdString() << " " << c.enabled;
    }

    band->setColor(clWhite);
    band->setEnabled(true);
    tag->setVisible(false);
    // A hidden tag leaves no ink on the white band.
    EXPECT_EQ(countInk(paint(), tagArea), 0);
}

TEST_F(BandPaint, ControlsCoverTheNameTag)
{
    band->setColor(clWhite);
    // A yellow shape filling 120 by 30 pixels from the band's corner covers the whole tag area.
    auto* shape = addControl<TRpShape>(band, 0, 0, 120, 30);
    shape->pen()->setColor(clYellow);
    shape->brush()->setColor(clYellow);
    auto* tag = new TRpName(band); // the tag comes after the control among the band's children
    tag->setParentControl(band);
    tag->setBounds(4, 4, 0, 0);
    tag->font()->setName(QStringLiteral("Arial"));
    tag->font()->setSize(10);
    const QRect tagArea = QRect(4, 4, 60, 14).translated(band->bounds().topLeft());
    const QImage image = paint();
    EXPECT_EQ(countColor(image, tagArea, Qt::black), 0);
    // Every pixel of the tag area is yellow, so the tag is painted beneath the controls even
    // though it comes later among the children.
    EXPECT_EQ(countColor(image, tagArea, Qt::yellow), tagArea.width() * tagArea.height());
}

// The table fixes which tag colour bandNameTagColor picks for each band colour. Grey 149 gives
// white and grey 192 gives black, while pure blue and dark red give grey 192.
TEST_F(BandPaint, TagColourRule)
{
    const struct {
        QColor band;
        QColor tag;
    } cases[] = {
        {Qt::white, Qt::black},
        {QColor(0, 0, 255), QColor(192, 192, 192)},
        {Qt::black, Qt::white},
        {QColor(150, 0, 0), QColor(192, 192, 192)},
        {QColor(149, 149, 149), Qt::white},
        {QColor(0, 150, 150), Qt::black},
        {QColor(192, 192, 192), Qt::black},
        {QColor(), Qt::black}, // no colour counts as white
    };
    for (const auto& c : cases)
        EXPECT_EQ(rpdesign::bandNameTagColor(c.band), c.tag) << c.band.name().toStdString();
}

TEST_F(BandPaint, ControlsAreClippedToTheirBand)
{
    // The yellow report and the white band make any part of the label drawn outside the band show
    // up in the yellow area.
    report->setColor(clYellow);
    band->setColor(clWhite);
    // The label starts 10 pixels above the band's bottom and is 40 pixels high, so 30 of its rows
    // fall below the band.
    addControl<TRpLabel>(band, 50, band->height() - 10, 80, 40);
    const QImage image = paint();
    const QRect area = band->bounds();
    // The part below the band stays as the page shows it.
    const QRect below(area.left() + 50, area.bottom() + 1, 80, 30);
    EXPECT_EQ(countColor(image, below, Qt::yellow), below.width() * below.height());
    EXPECT_EQ(countInk(image, below), 0);
}

} // namespace
} // namespace designtest
