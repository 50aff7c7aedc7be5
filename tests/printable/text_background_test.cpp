// Text backgrounds on a recorded page: filled in the control's colour, recorded once for a
// page of texts on the same background, and never picked up by what is drawn after them.
#include "print_fixture.h"

#include "core/font.h"

#include <QBuffer>
#include <QDataStream>

namespace printtest {
namespace {

class TextBackground : public PrintTest {
protected:
    TRpLabel* filledLabel(double top, const QString& caption)
    {
        auto* label = add<TRpLabel>(100, top, 600, 100);
        label->setCaption(caption);
        label->setTransparent(false);
        label->setColor(clYellow);
        return label;
    }

    // Prints the controls in turn on one page.
    QPicture printTogether(const std::vector<TRpPrintable*>& controls)
    {
        for (TRpPrintable* control : controls)
            control->prepare(context);
        QPicture page = printPage([&] {
            for (TRpPrintable* control : controls)
                control->print(context, 0, 0);
        });
        for (TRpPrintable* control : controls)
            control->unprepare();
        return page;
    }

    QColor at(const QImage& image, double x, double y) const
    {
        return image.pixelColor(int(std::lround(x * factor())), int(std::lround(y * factor())));
    }

    // How often the picture holds the bytes of a brush as a page recording writes them.
    static qsizetype brushRecords(const QPicture& page, const QBrush& brush)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        stream << brush;
        const QByteArray data(page.data(), page.size());
        qsizetype count = 0;
        for (qsizetype at = data.indexOf(bytes); at >= 0; at = data.indexOf(bytes, at + 1))
            ++count;
        return count;
    }
};

TEST_F(TextBackground, ShapesDrawnAfterAFilledTextKeepTheirOwnFill)
{
    TRpLabel* label = filledLabel(100, QStringLiteral("Paid"));
    auto* outline = add<TRpShape>(100, 400, 600, 300);
    outline->setShape(TRpShapeType::rpsRectangle);
    outline->pen()->setColor(clRed);
    outline->pen()->setWidth(3);
    outline->brush()->setStyle(TBrushStyle::bsClear);
    auto* circle = add<TRpShape>(800, 400, 300, 300);
    circle->setShape(TRpShapeType::rpsCircle);
    circle->pen()->setColor(clRed);
    circle->brush()->setColor(clAqua);
    const QImage image = renderPage(printTogether({label, outline, circle}), sink.devicePageSize());
    EXPECT_EQ(at(image, 120, 180), QColor(Qt::yellow));  // the text's background, below its line
    EXPECT_EQ(at(image, 400, 550), QColor(Qt::white));   // inside the clear rectangle
    EXPECT_EQ(at(image, 950, 550), QColor(Qt::cyan));    // inside the filled circle
    EXPECT_EQ(at(image, 100, 550), QColor(Qt::red));     // the rectangle's outline
}

TEST_F(TextBackground, APageOfTextsOnOneBackgroundRecordsItsBrushOnce)
{
    std::vector<TRpPrintable*> labels;
    for (int row = 0; row < 10; ++row)
        labels.push_back(filledLabel(100 + row * 120, QStringLiteral("Row %1").arg(row)));
    const QPicture page = printTogether(labels);
    EXPECT_EQ(brushRecords(page, QBrush(QColor(Qt::yellow))), 1);
    // Every background is still there.
    const QImage image = renderPage(page, sink.devicePageSize());
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(at(image, 120, 100 + row * 120 + 80), QColor(Qt::yellow)) << row;
}

} // namespace
} // namespace printtest
