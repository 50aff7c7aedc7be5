// The writer thread: a file compressed and written beside the drawing has the very bytes
// the single-threaded writer gives, every time it is written.
#include "pdf_test_support.h"

#include "engine/pdf/rp_pdf_device.h"
#include "engine/pdf/rp_pdf_file.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kPages = 60;

// Fixes the creation time written into the files and gives back the writer's default.
class PdfWriterThreadTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("SOURCE_DATE_EPOCH", "1700000000"); }
    void TearDown() override
    {
        qunsetenv("SOURCE_DATE_EPOCH");
        TRpPdfFile::setBackgroundWriting(defaultWriting);
    }

    const bool defaultWriting = TRpPdfFile::backgroundWriting();

    // A report-like document: lines of text in two faces, an image, rules and boxes
    // on every page, so that fonts, images and many content streams go through the writer.
    QByteArray write(const QString& name, bool background)
    {
        TRpPdfFile::setBackgroundWriting(background);
        const QString file = dir.filePath(name);
        QImage logo(24, 16, QImage::Format_ARGB32);
        logo.fill(QColor(200, 40, 40, 128));
        QList<pdftest::TPageDrawing> pages;
        for (int page = 1; page <= kPages; ++page) {
            pages.append([page, &logo](QPainter& painter, TRpPdfDevice&) {
                painter.drawImage(QRectF(20, 20, 48, 32), logo);
                for (int line = 0; line < 40; ++line) {
                    QFont font(line % 2 ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
                    font.setPixelSize(12);
                    painter.setFont(font);
                    const double y = 70 + line * 18;
                    painter.drawText(QPointF(30, y), QStringLiteral("Order %1 of page %2: Zürich, %3.50")
                                                          .arg(line + 1)
                                                          .arg(page)
                                                          .arg(line * page));
                    painter.drawLine(QPointF(30, y + 4), QPointF(700, y + 4));
                }
                painter.drawRect(QRectF(10, 10, 760, 1080));
            });
        }
        EXPECT_TRUE(pdftest::writePdf(file, pages));
        QFile pdf(file);
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
        return pdf.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(PdfWriterThreadTest, WritingBesideTheDrawingGivesTheSingleThreadedBytesEveryTime)
{
    const QByteArray single = write(QStringLiteral("single.pdf"), false);
    const QByteArray first = write(QStringLiteral("first.pdf"), true);
    const QByteArray second = write(QStringLiteral("second.pdf"), true);
    ASSERT_GT(single.size(), 10000);
    EXPECT_TRUE(first == single);
    EXPECT_TRUE(second == first);
    EXPECT_EQ(pdftest::pdfInfo(dir.filePath(QStringLiteral("first.pdf")), QStringLiteral("Pages")),
              QString::number(kPages));
    EXPECT_TRUE(pdftest::pdfText(dir.filePath(QStringLiteral("first.pdf"))).contains(QStringLiteral("Order 40 of page 60")));
}

} // namespace
