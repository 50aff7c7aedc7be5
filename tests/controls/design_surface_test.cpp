// The new controls on the design surface look as they print.
#include "controls_fixture.h"

#include "engine/design/design_paint.h"

#include <QPainter>

namespace controlstest {
namespace {

// Paints one control with the designer's own paint routine, so a test can check what the surface
// shows without opening a design window.
class DesignSurface : public ControlsTest {
protected:
    QImage painted(const TRpPrintable& control)
    {
        // The image spans the whole report and starts light grey, so the paint routine's white and
        // dark ink both stand apart from untouched pixels; paintControl gets 96 as its resolution.
        QImage image(report->width(), report->height(), QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        rpdesign::paintControl(painter, control, image.rect(), 96);
        painter.end();
        return image;
    }
    // The control's rectangle on the surface (its band's place plus its own).
    QRect placeOf(const TRpPrintable& control) const
    {
        // A control's bounds are relative to its band, so shifting them by the band's top-left
        // gives the rectangle in the painted image's coordinates.
        return control.bounds().translated(control.parentControl()->bounds().topLeft());
    }
};

TEST_F(DesignSurface, BarcodesShowTheSymbolTheyPrint)
{
    auto* code = add<TRpBarcode>(detail, 100, 100, 1500, 250);
    code->setText(QStringLiteral("DESIGN-1"));
    // No type has been set yet, so the expected "CODE-39" reading rests on the barcode's default
    // type.
    EXPECT_EQ(decodeSymbols(painted(*code)), QStringList{QStringLiteral("CODE-39:DESIGN-1")});
    code->setBarCodeType(TBarCodeType::QRCode);
    // The surface and the size are widened to a square before painting, so the QR symbol has room
    // to be drawn.
    code->size()->setNativeValue(TRpPrintableSize::HeightValue, 800);
    code->size()->setNativeValue(TRpPrintableSize::WidthValue, 800);
    EXPECT_EQ(decodeSymbols(painted(*code)), QStringList{QStringLiteral("QR-Code:DESIGN-1")});
}

TEST_F(DesignSurface, ABarcodeThatCannotBeDrawnShowsOnlyItsOutline)
{
    auto* code = add<TRpBarcode>(detail, 100, 100, 1000, 200);
    // Nine digits are not a valid EAN-13 value, so nothing can be encoded and only the outline is
    // expected.
    code->setBarCodeType(TBarCodeType::EAN13);
    code->setText(QStringLiteral("123456789"));
    code->setBarColor(clRed);
    const QImage image = painted(*code);
    const QRect place = placeOf(*code);
    // The ink box equal to the whole rectangle, a red pixel on the top edge in the bar colour, and
    // a white centre together show an outline with no bars inside.
    EXPECT_EQ(inkBox(image, place), place);
    EXPECT_EQ(image.pixelColor(place.topLeft() + QPoint(20, 0)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(place.center()), QColor(Qt::white));
}

TEST_F(DesignSurface, RotatedLabelsAndTableRulesAreDrawnInTheirControls)
{
    auto* label = add<TRpRLabel>(detail, 100, 50, 300, 1000);
    label->setCaption(QStringLiteral("Upwards"));
    label->setAngle(90);
    const QRect labelPlace = placeOf(*label);
    const QImage labelImage = painted(*label);
    // The corner marks are inked too; look inside them.
    const QRect text = inkBox(labelImage, labelPlace.adjusted(6, 6, -6, -6));
    ASSERT_FALSE(text.isEmpty());
    // At 90 degrees the caption runs upright, so its ink must be more than twice as tall as it is
    // wide and centred across the control within 3 pixels.
    EXPECT_GT(text.height(), 2 * text.width());
    EXPECT_NEAR(text.center().x(), labelPlace.center().x(), 3);

    auto* header = add<TRpHeader>(detail, 100, 0, 1000, 200);
    header->setColumns(QStringLiteral("40"));
    const QRect place = placeOf(*header);
    const QImage tableImage = painted(*header);
    const int row = place.center().y();
    // The middle row is scanned 6 pixels in from each side to skip the corner marks; the last dark
    // x is kept. With Columns "40" on a 250-pixel-wide header, the one rule lies at left +
    // round(250 × 0.4) = left + 100.
    int dark = -1;
    for (int x = place.left() + 6; x < place.right() - 6; ++x)
        if (qGray(tableImage.pixel(x, row)) < 128)
            dark = x;
    EXPECT_EQ(dark, place.left() + int(std::lround(place.width() * 0.4)));
    // Every pixel of the bottom row must be dark, which is the header's bottom rule across its
    // full width.
    for (int x = place.left(); x <= place.right(); ++x)
        EXPECT_LT(qGray(tableImage.pixel(x, place.bottom())), 128) << x;
}

} // namespace
} // namespace controlstest
