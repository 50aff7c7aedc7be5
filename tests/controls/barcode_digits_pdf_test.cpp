// EAN digits on PDF pages go straight to the page's glyph drawing, and the spaces over
// the digits' cells are left out where the digits put no ink: the pages look exactly as
// when QPainter writes the digits and every space is painted, for values that change
// from one symbol to the next and values that repeat.
#include "controls/barcode_painter.h"
#include "engine/pdf/rp_pdf_device.h"
#include "pdf_test_support.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A, B, B, A, C: EAN-13 values without their check digits, and one EAN-8.
const QStringList kValues{QStringLiteral("590123412345"), QStringLiteral("400638133393"),
                          QStringLiteral("400638133393"), QStringLiteral("590123412345"), QStringLiteral("9638507")};

void drawSymbols(QPainter& painter, TRpPdfDevice& device, bool glyphs, const QStringList& values = kValues)
{
    barcode::Canvas canvas;
    canvas.width = 1400;
    canvas.height = 500;
    canvas.dpiX = canvas.dpiY = 1200;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const barcode::Plan plan = barcode::planSymbol(TBarCodeType::EAN13, values[i], true, canvas);
        ASSERT_TRUE(plan.drawable()) << plan.problem.toStdString();
        barcode::paintPlan(painter, plan, QPoint(600, 400 + int(i) * 700), Qt::black, Qt::white,
                           glyphs ? &device : nullptr);
    }
}

TEST(BarcodeDigitsPdf, PagesLookAsWithQPaintersTextAndEverySpacePainted)
{
    QTemporaryDir dir;
    const auto files = pdftest::writeTwoWaysAlike(
        dir.path(), [](QPainter& painter, TRpPdfDevice& device, bool glyphs) { drawSymbols(painter, device, glyphs); });
    const QByteArray direct = pdftest::uncompressedContent(files[true]);
    const QByteArray painter = pdftest::uncompressedContent(files[false]);
    EXPECT_LT(direct.count(" re\n") + 20 * kValues.size(), painter.count(" re\n"))
        << "the spaces over the digits' cells that cover no ink are left out";
    QString digits = pdftest::pdfText(files[true]);
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(digits, QStringLiteral("5901234123457"
                                     "4006381333931"
                                     "4006381333931"
                                     "5901234123457"
                                     "96385074"));
}

// More groups of digits than are kept, each new, then the first ones again after they
// were dropped: every symbol still writes its own digits.
TEST(BarcodeDigitsPdf, DigitGroupsBeyondThoseKeptWriteTheirOwnDigits)
{
    QStringList values;
    for (int i = 0; i < 12; ++i)
        values << QStringLiteral("%1%2").arg(i + 1, 6, 10, QLatin1Char('0')).arg(900000 + 7 * i);
    values << values.front() << values[1];
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("groups.pdf"));
    ASSERT_TRUE(pdftest::writePdf(
        file, {[&values](QPainter& painter, TRpPdfDevice& device) { drawSymbols(painter, device, true, values); }},
        {210, 297}, 1200));
    QString expected;
    for (const QString& value : values)
        expected += value + barcode::checkDigit(value, 1);
    QString digits = pdftest::pdfText(file);
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(digits, expected);
}

} // namespace
