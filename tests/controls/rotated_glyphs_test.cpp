// Rotated captions on PDF pages go straight to the page's glyph drawing, laid out once per
// font and text: the page is the same as when QPainter writes each caption itself, for
// captions that change from one drawing to the next and captions that repeat.
#include "controls/rotated_text.h"
#include "engine/pdf/rp_pdf_device.h"
#include "pdf_test_support.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    QString text;
    int angle;
    bool transparent;
};

// Captions A, B, B, A, C down the page; the second run of B has a background and the
// last one is turned upside down.
const QList<Drawn> kCaptions{{QStringLiteral("Alpha 12"), 0, true},   {QStringLiteral("Beta 345"), 15, true},
                             {QStringLiteral("Beta 345"), 15, false}, {QStringLiteral("Alpha 12"), 90, true},
                             {QStringLiteral("Gamma 6789"), 180, true}};

// Draws the captions, through the device's glyph drawing or not, with a rectangle after
// each so that whatever transform a caption leaves behind would show.
void drawCaptions(QPainter& painter, TRpPdfDevice& device, bool glyphs)
{
    rotated::Style style;
    style.font = QFont(QStringLiteral("Liberation Sans"), 14);
    style.textColor = QColor(20, 40, 200);
    style.background = QColor(250, 240, 200);
    for (qsizetype i = 0; i < kCaptions.size(); ++i) {
        style.transparent = kCaptions[i].transparent;
        const QPoint centre(1200, 600 + int(i) * 900);
        rotated::draw(painter, kCaptions[i].text, style, kCaptions[i].angle, centre, glyphs ? &device : nullptr);
        painter.fillRect(QRect(centre.x() + 1200, centre.y(), 300, 100), Qt::darkGreen);
    }
}

QByteArray pageContent(const QString& file, bool glyphs)
{
    const bool written = pdftest::writePdf(
        file, {[glyphs](QPainter& painter, TRpPdfDevice& device) { drawCaptions(painter, device, glyphs); }},
        {210, 297}, 600);
    return written ? pdftest::uncompressedContent(file) : QByteArray();
}

TEST(RotatedGlyphs, PagesAreThoseOfQPaintersOwnTextForChangingAndRepeatedCaptions)
{
    QTemporaryDir dir;
    // Twice over, so that the second time every caption is one laid out before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QString direct = dir.filePath(QStringLiteral("direct%1.pdf").arg(round));
        const QByteArray viaGlyphs = pageContent(direct, true);
        const QByteArray viaPainter = pageContent(dir.filePath(QStringLiteral("painter%1.pdf").arg(round)), false);
        ASSERT_FALSE(viaGlyphs.isEmpty());
        EXPECT_EQ(viaGlyphs, viaPainter);
        // The page's scale, then one transform for each caption, moved to its place and turned.
        EXPECT_EQ(viaGlyphs.count(" cm\n"), 1 + kCaptions.size());
        QString text = pdftest::pdfText(direct);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& caption : {QStringLiteral("Alpha12"), QStringLiteral("Beta345"), QStringLiteral("Gamma6789")})
            EXPECT_TRUE(text.contains(caption)) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Beta345")), 2) << text.toStdString();
    }
}

// The painter may already carry a transform of its own when a caption is drawn: the
// caption is moved and turned on top of it, and the painter is left with it as it was.
TEST(RotatedGlyphs, CaptionsOnAPainterWithATransformOfItsOwnMatchQPaintersText)
{
    struct Case {
        const char* name;
        QTransform world;
    };
    const Case cases[] = {
        {"moved", QTransform::fromTranslate(37, 11)},
        {"scaled", QTransform::fromScale(1.5, 0.75)},
        {"turned", QTransform().rotate(10)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = [&](bool glyphs) {
            const QString file = dir.filePath(QStringLiteral("%1%2.pdf").arg(QLatin1String(c.name)).arg(glyphs));
            const bool written = pdftest::writePdf(file,
                                                   {[&](QPainter& painter, TRpPdfDevice& device) {
                                                       painter.setWorldTransform(c.world, true);
                                                       drawCaptions(painter, device, glyphs);
                                                   }},
                                                   {210, 297}, 600);
            return written ? pdftest::uncompressedContent(file) : QByteArray();
        };
        const QByteArray viaGlyphs = content(true);
        ASSERT_FALSE(viaGlyphs.isEmpty());
        EXPECT_EQ(viaGlyphs, content(false));
    }
}

} // namespace
