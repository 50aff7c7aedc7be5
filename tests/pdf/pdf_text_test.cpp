// Text: what pdftotext reads back, and how faces are embedded.
#include "pdf_test_support.h"

#include "engine/pdf/rp_pdf_device.h"
#include "engine/pdf/rp_pdf_engine.h"
#include "engine/text/glyph_layout.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The size is in points; bold and italic default to off.
QFont font(const char* family, int points, bool bold = false, bool italic = false)
{
    QFont result(QString::fromLatin1(family), points);
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

// Lines of pdftotext output without empty ones.
QStringList textLines(const QString& file)
{
    // pdftotext's text from every page, one string per output line.
    QStringList lines = pdftest::pdfText(file).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    return lines;
}

// The font rows pdffonts lists: name, type, encoding, embedded, subset, unicode map.
QStringList fontRows(const QString& file)
{
    QStringList rows = pdftest::runTool(QStringLiteral("pdffonts"), {file}).output.split(QLatin1Char('\n'));
    // Drops pdffonts' two heading lines: the column names and the rule under them.
    rows = rows.mid(2);
    rows.removeAll(QString());
    return rows;
}

// Mixes Latin-1 letters with letters beyond it (Œ, Ł, ź) and an en dash, so text that came back
// through a single-byte encoding would not match.
const QString kAccented = QStringLiteral("Crème brûlée à São Paulo – Ærø, Œuvre, Łódź");
const QString kEuro = QStringLiteral("Total 1.234,50 €");

TEST(PdfTextTest, PainterTextComesBackInEveryFace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_TRUE(pdftest::writePdf(
        file,
        {[](QPainter& painter, TRpPdfDevice&) {
            painter.setFont(font("Liberation Sans", 12));
            painter.drawText(QPointF(100, 200), kAccented);
            painter.drawText(QPointF(100, 400), kEuro);
            painter.setFont(font("Liberation Serif", 14));
            painter.drawText(QPointF(100, 600), QStringLiteral("Second font line"));
            painter.setFont(font("Liberation Sans", 12, true));
            painter.drawText(QPointF(100, 800), QStringLiteral("Bold line"));
            painter.setFont(font("Liberation Sans", 12, false, true));
            painter.drawText(QPointF(100, 1000), QStringLiteral("Italic line"));
        }},
        {210, 297}, 300));
    // The lines must come back exactly and in drawing order.
    EXPECT_EQ(textLines(file), (QStringList{kAccented, kEuro, QStringLiteral("Second font line"),
                                            QStringLiteral("Bold line"), QStringLiteral("Italic line")}));

    const QStringList fonts = fontRows(file);
    // Four faces were drawn: Sans, Serif, bold Sans and italic Sans. Each must be its own font.
    ASSERT_EQ(fonts.size(), 4) << pdftest::runTool(QStringLiteral("pdffonts"), {file}).output.toStdString();
    // Six capital letters and '+' mark an embedded subset. The row must also show CID TrueType,
    // Identity-H, and yes for embedded, subset and unicode map.
    const QRegularExpression embeddedSubset(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes"));
    QStringList names;
    for (const QString& row : fonts) {
        EXPECT_TRUE(embeddedSubset.match(row).hasMatch()) << row.toStdString();
        // The first column is the font name; mid(7) drops the six-letter tag and '+'.
        names << row.section(QLatin1Char(' '), 0, 0).mid(7);
    }
    // Sorted so the check does not depend on the order pdffonts lists the fonts.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold"),
                                  QStringLiteral("LiberationSans-Italic"), QStringLiteral("LiberationSerif")}));
}

TEST(PdfTextTest, OneFaceAtManySizesIsOneFont)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sizes.pdf"));
    ASSERT_TRUE(pdftest::writePdf(file, {[](QPainter& painter, TRpPdfDevice&) {
                                      // Sizes 6, 10, ..., 30 points: seven lines, all in one face,
                                      // so one font row.
                                      for (int points = 6; points <= 30; points += 4) {
                                          painter.setFont(font("Liberation Sans", points));
                                          painter.drawText(QPointF(20, points * 10), QStringLiteral("Size %1").arg(points));
                                      }
                                  }}));
    EXPECT_EQ(fontRows(file).size(), 1);
    EXPECT_EQ(textLines(file).size(), 7);
}

TEST(PdfTextTest, GlyphLinesDrawnDirectlyComeBackWithTheirPlace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("glyphs.pdf"));
    // Glyph lines are laid out at the page resolution, so their positions and advances are device
    // pixels.
    const int resolution = 600;
    ASSERT_TRUE(pdftest::writePdf(
        file,
        {[&](QPainter& painter, TRpPdfDevice& device) {
            const TRpGlyphLine left = rpLayoutGlyphLine(font("Liberation Sans", 10), resolution, kEuro);
            const TRpGlyphLine right = rpLayoutGlyphLine(font("DejaVu Sans", 10, true), resolution, kAccented);
            // A painter transform set just before counts, though QPainter has not passed it on.
            painter.translate(0, 1000);
            device.drawGlyphLine(QPointF(600, 0), left, Qt::black);
            device.engine().drawGlyphLine(QPointF(600, 500), right, QColor(0, 0, 255));
        }},
        {210, 297}, resolution));
    EXPECT_EQ(textLines(file), (QStringList{kEuro, kAccented}));
    // Placed at 1 inch from the left, 1 2/3 inch from the top (the baseline): bounding box in points.
    const QString boxes = pdftest::runTool(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), file, QStringLiteral("-")})
                              .output;
    // Captures xMin, yMin and yMax of the box around the word "Total", the first word of the euro
    // line.
    const QRegularExpression firstWord(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Total"));
    const QRegularExpressionMatch match = firstWord.match(boxes);
    ASSERT_TRUE(match.hasMatch()) << boxes.toStdString();
    // At 600 dpi, x 600 is one inch, or 72 points. The translate puts the baseline at 1000 pixels,
    // which is 120 points. The box's top lies above the baseline and its bottom near it.
    EXPECT_NEAR(match.captured(1).toDouble(), 72, 1);
    EXPECT_LT(match.captured(2).toDouble(), 120);
    EXPECT_NEAR(match.captured(3).toDouble(), 120, 4) << "the baseline sits near the bottom of the box";
}

// A transform set only for a glyph line and taken back without any other drawing in
// between is over once the line is drawn: what follows is placed without it.
TEST(PdfTextTest, TransformOfAGlyphLineEndsWithIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("turned.pdf"));
    // Laid out at 96 dpi, writePdf's default, so the 96 dpi render below maps page pixels one to
    // one.
    const TRpGlyphLine line = rpLayoutGlyphLine(font("Liberation Sans", 20), 96, QStringLiteral("Turned"));
    const QRect after(100, 600, 200, 100);
    ASSERT_TRUE(pdftest::writePdf(file, {[&](QPainter& painter, TRpPdfDevice& device) {
                                      // Something is drawn before the transform is set, so the
                                      // transform is not simply the page's first state.
                                      painter.fillRect(QRect(10, 10, 5, 5), Qt::black);
                                      painter.save();
                                      painter.translate(400, 300);
                                      painter.rotate(90);
                                      device.drawGlyphLine(QPointF(0, 0), line, Qt::black);
                                      painter.restore();
                                      painter.fillRect(after, Qt::blue);
                                  }}));
    EXPECT_EQ(textLines(file), QStringList{QStringLiteral("Turned")});
    const QImage page = pdftest::renderPage(file, 96);
    ASSERT_FALSE(page.isNull());
    // after.center() is (199, 649) in QRect's whole-pixel arithmetic, well inside the blue
    // rectangle.
    EXPECT_EQ(page.pixelColor(after.center()), QColor(Qt::blue)) << "the rectangle is where it was asked for";
    // Turned by 90 degrees about (400, 300) it would have gone to x 0 ... 100, y 400 ... 600.
    EXPECT_EQ(page.pixelColor(QPoint(50, 500)), QColor(Qt::white));
}

TEST(PdfTextTest, KernedTextKeepsTheLaidOutWidth)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kern.pdf"));
    const int resolution = 300;
    const QFont kerned = font("DejaVu Sans", 20);
    // A string of letter pairs laid out with the face's own positions. The writer can only keep
    // those places with adjustments inside a TJ array.
    const TRpGlyphLine line = rpLayoutGlyphLine(kerned, resolution, QStringLiteral("AVAVAVAVAVAV To Ty"));
    ASSERT_TRUE(pdftest::writePdf(file, {[&](QPainter&, TRpPdfDevice& device) {
                                      device.drawGlyphLine(QPointF(300, 600), line, Qt::black);
                                  }},
                                  {210, 297}, resolution));
    const QByteArray content = pdftest::uncompressedContent(file);
    EXPECT_TRUE(content.contains("]TJ")) << "kerning needs adjustments: " << content.toStdString();
    const QString boxes = pdftest::runTool(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), file, QStringLiteral("-")})
                              .output;
    const QRegularExpression lastWord(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>Ty<"));
    const QRegularExpressionMatch match = lastWord.match(boxes);
    ASSERT_TRUE(match.hasMatch()) << boxes.toStdString();
    // Right edge of "Ty" in points: (300 pixels of start + the line's advance) × 72 / 300. For
    // example, an advance of 1200 pixels gives 1500 × 0.24 = 360.
    const double expectedRight = (300 + line.advance) * 72.0 / resolution;
    EXPECT_NEAR(match.captured(1).toDouble(), expectedRight, 0.5);
}

// Digits spread one per cell, as under a barcode, take their common room as character
// spacing; the text written after them is spaced by its own advances again.
TEST(PdfTextTest, EvenlySpreadGlyphsKeepTheirPlacesAndTheSpacingEndsWithThem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spread.pdf"));
    const int resolution = 300;
    TRpGlyphLine spread = rpLayoutGlyphLine(font("Liberation Sans", 20), resolution, QStringLiteral("4006381333"));
    // One run is required, so every glyph's position can be rewritten in one place.
    ASSERT_EQ(spread.runs.size(), 1);
    // Positions become 0, 150, ..., 1350 pixels, replacing the laid-out ones.
    const double pitch = 150;
    for (qsizetype i = 0; i < spread.runs.front().positions.size(); ++i)
        spread.runs.front().positions[i].setX(double(i) * pitch);
    const TRpGlyphLine after = rpLayoutGlyphLine(font("Liberation Sans", 20), resolution, QStringLiteral("After"));
    ASSERT_TRUE(pdftest::writePdf(file, {[&](QPainter&, TRpPdfDevice& device) {
                                      device.drawGlyphLine(QPointF(300, 600), spread, Qt::black);
                                      device.drawGlyphLine(QPointF(300, 900), after, Qt::black);
                                  }},
                                  {210, 297}, resolution));
    const QByteArray content = pdftest::uncompressedContent(file);
    // " Tc " sets character spacing for the spread digits, and " 0 Tc" takes it back before
    // "After".
    EXPECT_TRUE(content.contains(" Tc ") && content.contains(" 0 Tc")) << content.toStdString();
    const QString boxes = pdftest::runTool(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), file, QStringLiteral("-")})
                              .output;
    // The rightmost edge of the words reading `word` (digits this far apart are words
    // of their own).
    auto right = [&](const QString& word) {
        // The largest xMax over all words matching exactly; "3" occurs several times, and its last
        // one is the rightmost.
        const QRegularExpression box(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>%1<").arg(word));
        double edge = -1;
        for (const QRegularExpressionMatch& match : box.globalMatch(boxes))
            edge = std::max(edge, match.captured(1).toDouble());
        return edge;
    };
    // The last digit's own advance from its font: the room it takes past its position.
    const double lastAdvance = spread.runs.front().font.advancesForGlyphIndexes(
        QList<quint32>{spread.runs.front().glyphs.back()}).front().x();
    // The last "3" stands at index 9: 300 + 9 × 150 = 1650 pixels plus its advance, converted to
    // points by 72 / 300.
    EXPECT_NEAR(right(QStringLiteral("3")), (300 + 9 * pitch + lastAdvance) * 72.0 / resolution, 0.5)
        << boxes.toStdString();
    EXPECT_NEAR(right(QStringLiteral("After")), (300 + after.advance) * 72.0 / resolution, 0.5) << boxes.toStdString();
}

TEST(PdfTextTest, TextStateIsWrittenOnlyWhenItChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.pdf"));
    ASSERT_TRUE(pdftest::writePdf(file, {[](QPainter& painter, TRpPdfDevice&) {
                                      painter.setFont(font("Liberation Sans", 10));
                                      // Each row fills a white rectangle with no pen and then
                                      // draws black text, so the fill colour flips twice per row.
                                      painter.setBrush(Qt::white);
                                      painter.setPen(Qt::NoPen);
                                      for (int row = 0; row < 20; ++row) {
                                          painter.drawRect(QRectF(50, 20 + row * 30, 200, 25));
                                          painter.setPen(Qt::black);
                                          painter.drawText(QPointF(55, 40 + row * 30), QStringLiteral("Row %1").arg(row));
                                          painter.setPen(Qt::NoPen);
                                      }
                                  }}));
    const QByteArray content = pdftest::uncompressedContent(file);
    // The face and size never change, so the font is selected only once.
    EXPECT_EQ(content.count(" Tf"), 1) << content.toStdString();
    // Each row's text is its own text object.
    EXPECT_EQ(content.count("BT "), 20);
    // White for each rectangle, black for each text: one switch each way per row.
    EXPECT_EQ(content.count("1 g\n"), 20);
    EXPECT_EQ(content.count("0 g\n"), 20);
    EXPECT_EQ(content.count("q\n"), 0) << "no save without a clip or transform";
    EXPECT_EQ(textLines(file).size(), 20);
}

} // namespace
