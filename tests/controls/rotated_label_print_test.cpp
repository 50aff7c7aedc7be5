// Rotated labels printed on a page, checked by the ink they leave.
#include "controls_fixture.h"
#include "print_fixture.h"

#include "core/font.h"

#include <cmath>

namespace printtest {
namespace {

using controlstest::inkBox;

class RotatedLabelPrint : public PrintTest {
protected:
    RotatedLabelPrint()
    {
        label = add<TRpRLabel>(400, 100, 800, 800);
        label->setName(QStringLiteral("Turned"));
        label->setCaption(QStringLiteral("HHHHHHHHHH"));
        label->font()->setName(QStringLiteral("Liberation Sans"));
        label->font()->setSize(20);
    }

    QImage printedAt(int angle)
    {
        label->setAngle(angle);
        return renderPage(printOnce(label), sink.devicePageSize());
    }
    // The control's centre on the page, in device pixels.
    QPointF centre() const { return QPointF(800 * factor(), 500 * factor()); }

    // How much more ink (by darkness) lies on the side of `box` that `direction` points
    // to than on the other.
    static int inkTowards(const QImage& image, const QRect& box, QPointF direction)
    {
        int balance = 0;
        const QPointF middle = QRectF(box).center();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const int ink = 255 - qGray(image.pixel(x, y));
                balance += QPointF::dotProduct(QPointF(x, y) - middle, direction) > 0 ? ink : -ink;
            }
        return balance;
    }

    TRpRLabel* label;
};

TEST_F(RotatedLabelPrint, TheCaptionTurnsAboutTheControlsCentre)
{
    const QImage flat = printedAt(0);
    const QRect flatBox = inkBox(flat, flat.rect());
    ASSERT_FALSE(flatBox.isEmpty());
    EXPECT_GT(flatBox.width(), 3 * flatBox.height());

    struct Case {
        int angle;
        QSizeF size;          // expected ink box
        QPointF heavySide;    // where the heavy letters, written first, end up
    };
    const double diagonal = (flatBox.width() + flatBox.height()) / std::sqrt(2.0);
    const Case cases[] = {
        {0, QSizeF(flatBox.size()), QPointF(-1, 0)},
        {90, QSizeF(flatBox.height(), flatBox.width()), QPointF(0, 1)},
        {180, QSizeF(flatBox.size()), QPointF(1, 0)},
        {45, QSizeF(diagonal, diagonal), QPointF(-1, 1)},
    };
    for (const Case& c : cases) {
        const QImage image = printedAt(c.angle);
        const QRect box = inkBox(image, image.rect());
        ASSERT_FALSE(box.isEmpty()) << c.angle;
        EXPECT_NEAR(QRectF(box).center().x(), centre().x(), 4) << c.angle;
        EXPECT_NEAR(QRectF(box).center().y(), centre().y(), 4) << c.angle;
        EXPECT_NEAR(box.width(), c.size.width(), 0.08 * c.size.width() + 3) << c.angle;
        EXPECT_NEAR(box.height(), c.size.height(), 0.08 * c.size.height() + 3) << c.angle;
        // Heavy letters first and light ones after show which way the text runs.
        label->setCaption(QStringLiteral("MMMMM....."));
        const QImage direction = printedAt(c.angle);
        EXPECT_GT(inkTowards(direction, inkBox(direction, direction.rect()), c.heavySide), 0) << c.angle;
        label->setCaption(QStringLiteral("HHHHHHHHHH"));
    }
}

TEST_F(RotatedLabelPrint, OutlinedAndFilledLabelsPaintTheirColours)
{
    label->setAngle(30);
    label->setTransparent(false);
    label->setColor(clYellow);
    const QImage filled = renderPage(printOnce(label), sink.devicePageSize());
    int yellow = 0;
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x)
            yellow += filled.pixelColor(x, y) == QColor(Qt::yellow);
    EXPECT_GT(yellow, 200);

    label->setOutLine(true);
    label->setOutLineFillColor(clRed);
    label->font()->setSize(60);
    const QImage outlined = renderPage(printOnce(label), sink.devicePageSize());
    int red = 0;
    int yellowLeft = 0;
    for (int y = 0; y < outlined.height(); ++y)
        for (int x = 0; x < outlined.width(); ++x) {
            red += outlined.pixelColor(x, y) == QColor(Qt::red);
            yellowLeft += outlined.pixelColor(x, y) == QColor(Qt::yellow);
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(yellowLeft, 0); // an outlined label has no background box
}

// The background box of a label that is neither transparent nor outlined is outlined
// with the pen: beyond each edge of its colour, the next pixel out is black.
TEST_F(RotatedLabelPrint, TheBackgroundBoxIsOutlined)
{
    label->setTransparent(false);
    label->setColor(clYellow);
    for (int angle : {0, 90, 180}) {
        SCOPED_TRACE(angle);
        const QImage page = printedAt(angle);
        QRect yellow;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == QColor(Qt::yellow))
                    yellow = yellow.united(QRect(x, y, 1, 1));
        ASSERT_FALSE(yellow.isEmpty());
        const QPoint middle = yellow.center();
        const QPoint beyond[] = {{middle.x(), yellow.top() - 1}, {middle.x(), yellow.bottom() + 1},
                                 {yellow.left() - 1, middle.y()}, {yellow.right() + 1, middle.y()}};
        for (const QPoint& point : beyond)
            EXPECT_EQ(page.pixelColor(point), QColor(Qt::black)) << point.x() << "," << point.y();
    }
}

TEST_F(RotatedLabelPrint, AutoSizeSwapsWidthAndHeightAtRightAngles)
{
    label->setAutoSize(true);
    const QSize flat = label->bounds().size();
    label->setAngle(90);
    EXPECT_EQ(label->bounds().size(), flat.transposed());
    EXPECT_GT(label->height(), label->width());
    label->setAngle(180);
    EXPECT_EQ(label->bounds().size(), flat);
    // The native size follows, so the printed control takes the same place.
    EXPECT_NEAR(label->size()->nativeValue(TRpPrintableSize::WidthValue), label->size()->fromPixels(flat.width()), 1e-6);
}

TEST_F(RotatedLabelPrint, ATextStartingOffThePageIsDrawnFromTheOrigin)
{
    auto* corner = add<TRpRLabel>(0, 0, 10, 10);
    corner->setCaption(QStringLiteral("A long caption in a tiny control"));
    const QImage image = renderPage(printOnce(corner), sink.devicePageSize());
    const QRect box = inkBox(image, image.rect());
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.left(), 3);
    EXPECT_LE(box.top(), 8);
}

TEST_F(RotatedLabelPrint, AnEmptyCaptionShowsTheName)
{
    label->setCaption(QString());
    EXPECT_EQ(label->caption(), QStringLiteral("Turned"));
    label->setCaption(QStringLiteral("Own"));
    EXPECT_EQ(label->caption(), QStringLiteral("Own"));
}

} // namespace
} // namespace printtest

