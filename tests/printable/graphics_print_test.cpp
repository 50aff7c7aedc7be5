// Shapes and pictures on a page, checked on the page played onto an image.
#include "print_fixture.h"

#include "core/control_problems.h"
#include "core/font.h"
#include "core/picture_cache.h"

#include <QBuffer>

namespace printtest {
namespace {

// Prints one control onto a page and plays that page onto an image, so each check reads a pixel
// colour at a native position scaled by factor().
class GraphicsPrint : public PrintTest {
protected:
    // Renders at the sink's device page size, which is why native units map to pixels through
    // factor() in at().
    QImage printed(TRpPrintable* control) { return renderPage(printOnce(control), sink.devicePageSize()); }
    // The colour at a native position.
    static QColor at(const QImage& image, double x, double y, double f)
    {
        // Each coordinate is scaled, then rounded to the nearest pixel; with a factor of 0.5,
        // native x 220 would land on column 110.
        return image.pixelColor(int(std::lround(x * f)), int(std::lround(y * f)));
    }

    // A picture of w x h pixels, red on its left half and blue on its right half.
    static QImage twoColourPicture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        // For w = 10, columns 0 to 4 are red and 5 to 9 are blue, since w / 2 is 5; with an odd
        // width the extra column goes to blue.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                image.setPixelColor(x, y, x < w / 2 ? QColor(Qt::red) : QColor(Qt::blue));
        return image;
    }
    static QByteArray pngBytes(const QImage& image)
    {
        // Encodes to PNG in memory, so loadFromData and the data field receive the same bytes a
        // picture file would hold.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

struct ShapeCase {
    TRpShapeType shape;
    // Native points relative to the control's top-left (control 400 x 400) that the
    // shape draws in pen colour, and points it leaves untouched.
    std::vector<QPointF> drawn;
    std::vector<QPointF> empty;
};

class ShapePrint : public GraphicsPrint, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePrint, DrawsItsOutlineInsideTheControl)
{
    // The control's top-left is native 200,100, and every case point is an offset added to that
    // corner.
    auto* shape = add<TRpShape>(200, 100, 400, 400);
    shape->setShape(GetParam().shape);
    shape->pen()->setColor(clRed);
    shape->pen()->setWidth(3);
    // A clear brush leaves the inside white, so the empty points show that only the outline is
    // drawn.
    shape->brush()->setStyle(TBrushStyle::bsClear);
    const QImage image = printed(shape);
    for (const QPointF& p : GetParam().drawn)
        EXPECT_EQ(at(image, 200 + p.x(), 100 + p.y(), factor()), QColor(Qt::red)) << p.x() << "," << p.y();
    for (const QPointF& p : GetParam().empty)
        EXPECT_EQ(at(image, 200 + p.x(), 100 + p.y(), factor()), QColor(Qt::white)) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePrint,
    ::testing::Values(
        ShapeCase{TRpShapeType::rpsRectangle, {{0, 200}, {400, 200}, {200, 0}, {200, 400}}, {{200, 200}}},
        ShapeCase{TRpShapeType::rpsCircle, {{0, 200}, {200, 0}, {400, 200}}, {{200, 200}, {15, 15}}},
        ShapeCase{TRpShapeType::rpsVertLine, {{200, 50}, {200, 350}}, {{0, 200}, {200 + 40, 200}}},
        ShapeCase{TRpShapeType::rpsHorLine, {{50, 200}, {350, 200}}, {{200, 0}, {200, 240}}},
        ShapeCase{TRpShapeType::rpsTopAndBottom, {{200, 0}, {200, 400}}, {{0, 200}, {200, 200}}},
        ShapeCase{TRpShapeType::rpsRightAndLeft, {{0, 200}, {400, 200}}, {{200, 0}, {200, 200}}}));

TEST_F(GraphicsPrint, TheShapeBrushFillsTheInside)
{
    auto* shape = add<TRpShape>(200, 100, 400, 400);
    shape->brush()->setColor(clLime);
    // Native 400,300 is the control's centre: 200 + 200 across and 100 + 200 down.
    EXPECT_EQ(at(printed(shape), 400, 300, factor()), QColor(Qt::green));
}

TEST_F(GraphicsPrint, AStretchedPictureFillsTheControl)
{
    auto* image = add<TRpImage>(200, 100, 800, 400);
    ASSERT_TRUE(image->picture()->loadFromData(pngBytes(twoColourPicture(10, 10))));
    image->setStretch(true);
    const QImage page = printed(image);
    // Stretched over x 200 to 1000, the picture's two halves meet at 600, so 590 is red and 610 is
    // blue.
    EXPECT_EQ(at(page, 220, 120, factor()), QColor(Qt::red));
    EXPECT_EQ(at(page, 980, 480, factor()), QColor(Qt::blue));
    EXPECT_EQ(at(page, 590, 300, factor()), QColor(Qt::red));
    EXPECT_EQ(at(page, 610, 300, factor()), QColor(Qt::blue));
}

TEST_F(GraphicsPrint, APictureAtNaturalSizeIsCentredAndClipped)
{
    // 100 screen pixels are 264.6 native units wide at 96 pixels per inch.
    const double natural = 100 * 254.0 / screen::pixelsPerInch();
    auto* image = add<TRpImage>(200, 100, 800, 150);
    ASSERT_TRUE(image->picture()->loadFromData(pngBytes(twoColourPicture(100, 100))));
    image->setCenter(true);
    const QImage page = printed(image);
    // At 96 pixels per inch this is 200 + (800 - 264.6) / 2, about 467.7; native y 175 is the
    // control's vertical middle.
    const double left = 200 + (800 - natural) / 2;
    EXPECT_EQ(at(page, left - 10, 175, factor()), QColor(Qt::white));
    EXPECT_EQ(at(page, left + 10, 175, factor()), QColor(Qt::red));
    EXPECT_EQ(at(page, left + natural - 10, 175, factor()), QColor(Qt::blue));
    EXPECT_EQ(at(page, left + natural + 10, 175, factor()), QColor(Qt::white));
    // Taller than the control: cut at the control's top and bottom.
    EXPECT_EQ(at(page, left + 10, 95, factor()), QColor(Qt::white));
    EXPECT_EQ(at(page, left + 10, 255, factor()), QColor(Qt::white));
}

TEST_F(GraphicsPrint, APictureWithoutCentreStartsAtTheTopLeft)
{
    auto* image = add<TRpImage>(200, 100, 800, 400);
    ASSERT_TRUE(image->picture()->loadFromData(pngBytes(twoColourPicture(100, 100))));
    const QImage page = printed(image);
    // At natural size from the corner, the picture ends near x 464.6 at 96 pixels per inch, so
    // 600,300 stays white.
    EXPECT_EQ(at(page, 210, 110, factor()), QColor(Qt::red));
    EXPECT_EQ(at(page, 190, 110, factor()), QColor(Qt::white));
    EXPECT_EQ(at(page, 600, 300, factor()), QColor(Qt::white));
}

TEST_F(GraphicsPrint, DatabasePicturesComeFromTheirField)
{
    MemoryDataSet records(QStringLiteral("Items"));
    records.add("Photo", TRpEvFieldType::Other, pngBytes(twoColourPicture(10, 10)));
    records.add("Empty", TRpEvFieldType::Other, QByteArray("not a picture"));
    auto* dataSet = new TDataSet(&document);
    // The dataset gets its field values from records through the context's byDataSet map.
    context.byDataSet.insert(dataSet, &records);

    auto* image = add<TRpDBImage>(200, 100, 800, 400);
    image->setDataSet(dataSet);
    image->setDataField(QStringLiteral("Photo"));
    image->setStretch(true);
    EXPECT_EQ(at(printed(image), 220, 120, factor()), QColor(Qt::red));
    QStringList problems;
    rpcontrols::setProblemSink([&problems](const QString& line) { problems.append(line); });
    // The name is set so the problem line names the control; "not a picture" is the 13 bytes the
    // message reports.
    image->setName(QStringLiteral("Photo"));
    image->setDataField(QStringLiteral("Empty"));
    EXPECT_EQ(at(printed(image), 220, 120, factor()), QColor(Qt::white));
    rpcontrols::setProblemSink({});
    EXPECT_EQ(problems, QStringList(QStringLiteral("Photo: its field Empty holds 13 bytes that do not decode as a "
                                                   "picture; the picture is not printed")));
}

// Pictures are decoded as they are drawn; what stays decoded is bounded however many
// large pictures the page holds, and every one of them still prints.
TEST_F(GraphicsPrint, ManyLargePicturesPrintWithinTheDecodedLimit)
{
    constexpr int kSide = 1000;
    // One decoded 1000 x 1000 RGB32 picture takes 4 bytes per pixel, and the limit holds two of
    // them.
    constexpr qint64 kDecoded = qint64(kSide) * kSide * 4;
    picturecache::clear();
    picturecache::setLimit(2 * kDecoded);
    QList<TRpImage*> images;
    for (int i = 0; i < 10; ++i) {
        // A grid of 5 columns and 2 rows at 300 apart; each control is 250 wide, so its centre is
        // at 225 + 300 * column.
        auto* image = add<TRpImage>(100 + 300 * (i % 5), 100 + 300 * (i / 5), 250, 250);
        QImage picture(kSide, kSide, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 36, 255, 255));
        ASSERT_TRUE(image->picture()->loadFromData(pngBytes(picture)));
        image->setStretch(true);
        images.append(image);
    }
    // Loading all ten pictures must not already hold more than the limit.
    EXPECT_LE(picturecache::bytesHeld(), 2 * kDecoded);
    const QImage page = renderPage(printPage([&] {
        for (TRpImage* image : images) {
            // Each picture is decoded while it is drawn, so the cache must give up earlier
            // pictures to stay within the limit.
            image->prepare(context);
            image->print(context, 0, 0);
            image->unprepare();
        }
    }), sink.devicePageSize());
    for (int i = 0; i < 10; ++i) {
        // Hue steps of 36 give the ten pictures ten different colours.
        const QColor colour = QColor::fromHsv(i * 36, 255, 255).toRgb();
        EXPECT_EQ(at(page, 225 + 300 * (i % 5), 225 + 300 * (i / 5), factor()), colour) << i;
    }
    // The cache filled exactly to the limit, two decoded pictures, and never went past it.
    EXPECT_EQ(picturecache::peakBytesHeld(), 2 * kDecoded);
    // The default limit is restored and the cache emptied so later tests start from the default
    // state.
    picturecache::setLimit(picturecache::kDefaultLimitBytes);
    picturecache::clear();
}

} // namespace
} // namespace printtest
