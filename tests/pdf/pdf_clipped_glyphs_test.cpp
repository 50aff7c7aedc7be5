// Glyph lines clipped to a rectangle by the page itself show exactly what the painter's
// own clip lets through, and the clip ends with them: text drawn after it shows whole.
#include "engine/pdf/rp_pdf_device.h"
#include "pdf_test_support.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kResolution = 1200;

TRpGlyphLine wideLine()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(300);
    return rpLayoutGlyphLine(font, kResolution, QStringLiteral("W8M"));
}

// Clips that cut through the glyphs on every side, one that holds the whole line, and an
// empty one, each followed by the same line unclipped further down.
void drawPage(QPainter& painter, TRpPdfDevice& device, bool byDevice)
{
    const TRpGlyphLine line = wideLine();
    const QList<QRect> clips{QRect(640, 420, 300, 120), QRect(600, 1100, 2000, 400), QRect(700, 1900, 0, 50)};
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const QPointF baseline(600, 650 + 800 * int(i));
        if (byDevice) {
            device.drawClippedGlyphLine(baseline, line, QColor(0, 0, 160), clips[i]);
        } else {
            painter.save();
            painter.setClipRect(QRectF(clips[i]), Qt::IntersectClip);
            device.drawGlyphLine(baseline, line, QColor(0, 0, 160));
            painter.restore();
        }
        device.drawGlyphLine(baseline + QPointF(0, 350), line, Qt::black);
    }
}

TEST(PdfClippedGlyphs, ShowWhatThePaintersClipShowsAndEndWithTheirLine)
{
    QTemporaryDir dir;
    const auto files = pdftest::writeTwoWaysAlike(dir.path(), drawPage);
    const QByteArray content = pdftest::uncompressedContent(files[true]);
    EXPECT_TRUE(content.contains("\n640 ")) << "the clip is the rectangle itself";
    EXPECT_EQ(content.count(" re\nW n\n"), 3);
}

} // namespace
