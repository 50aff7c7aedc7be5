#include "engine/text/plain_glyphs.h"

#include <QFont>
#include <QList>
#include <QPointF>

#include <gtest/gtest.h>

namespace {

constexpr double kPixelSize = 167; // 10 points at 1,200 dpi

QRawFont reportFace()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(kPixelSize));
    return QRawFont::fromFont(font);
}

struct Layout {
    QList<quint32> glyphs;
    QList<double> advances;
};

// The face asked directly for the whole text at once.
Layout askFace(const QRawFont& raw, bool kerning, const QString& text)
{
    Layout layout;
    int count = int(text.size());
    layout.glyphs.resize(count);
    EXPECT_TRUE(raw.glyphIndexesForChars(text.constData(), count, layout.glyphs.data(), &count));
    QList<QPointF> advances(count);
    QRawFont::LayoutFlags flags = QRawFont::UseDesignMetrics;
    if (kerning)
        flags |= QRawFont::KernedAdvances;
    EXPECT_TRUE(raw.advancesForGlyphIndexes(layout.glyphs.constData(), advances.data(), count, flags));
    for (const QPointF& advance : advances)
        layout.advances.append(advance.x());
    return layout;
}

Layout askTables(TRpPlainGlyphs& tables, const QString& text)
{
    Layout layout;
    layout.glyphs.resize(text.size());
    layout.advances.resize(text.size());
    EXPECT_TRUE(tables.layOut(text.constData(), text.size(), layout.glyphs.data(), layout.advances.data()));
    return layout;
}

void expectSameLayout(const Layout& tables, const Layout& face)
{
    EXPECT_EQ(tables.glyphs, face.glyphs);
    ASSERT_EQ(tables.advances.size(), face.advances.size());
    // Bit for bit: the advances are summed into glyph positions written to the page.
    for (qsizetype i = 0; i < face.advances.size(); ++i)
        EXPECT_EQ(tables.advances.at(i), face.advances.at(i)) << "glyph " << i;
}

const char* const kTexts[] = {
    "AVAVAV Tyre",
    "Customer 42",
    "1,234.50",
    "2020-01-01",
    "T\xc3\xb6rn V\xc3\xa5r",                             // Latin-1 letters
    "\xc3\x86r\xc3\xb8sk\xc3\xb8\x62ing \xe2\x82\xac 12", // a euro sign, above the first table
    "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1", // Greek
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",                 // Cyrillic
    "\xe2\x80\x9cWAVE\xe2\x80\x9d \xe2\x80\x94 LTA",                   // quotes and dash
};

// Kerned and unkerned, first asked and asked again, every text comes out with the glyphs
// and advances the face gives for the whole text at once.
TEST(PlainGlyphs, GiveWhatTheFaceGives)
{
    const QRawFont raw = reportFace();
    ASSERT_TRUE(raw.isValid());
    for (const bool kerning : {true, false}) {
        TRpPlainGlyphs tables(raw, kerning);
        for (int round = 0; round < 2; ++round) {
            for (const char* text : kTexts) {
                SCOPED_TRACE(::testing::Message() << text << (kerning ? " kerned" : " unkerned") << " round " << round);
                const QString line = QString::fromUtf8(text);
                expectSameLayout(askTables(tables, line), askFace(raw, kerning, line));
            }
        }
    }
    // The kerned pair the texts start with is really kerned, so the tables were put to use.
    const Layout kerned = askFace(raw, true, QStringLiteral("AV"));
    const Layout unkerned = askFace(raw, false, QStringLiteral("AV"));
    EXPECT_LT(kerned.advances.first(), unkerned.advances.first());
}

// Text in ever new pairs of characters fills the pair table past its bound, which then
// starts afresh; what it answers stays the face's own.
TEST(PlainGlyphs, StayExactWhileManyPairsComeAndGo)
{
    const QRawFont raw = reportFace();
    TRpPlainGlyphs tables(raw, true);
    // ASCII and the Latin letters of the face: over 80,000 pairs, ten times what the table keeps.
    QList<char16_t> characters;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        characters.append(c);
    for (char16_t c = 0xC0; c < 0x17F; ++c)
        characters.append(c);
    for (const char16_t left : characters) {
        QString pairs;
        for (const char16_t right : characters) {
            pairs.append(QChar(left));
            pairs.append(QChar(right));
        }
        const Layout face = askFace(raw, true, pairs);
        ASSERT_FALSE(face.glyphs.contains(0u)) << int(left);
        const Layout layout = askTables(tables, pairs);
        ASSERT_EQ(layout.glyphs, face.glyphs) << int(left);
        ASSERT_EQ(layout.advances, face.advances) << int(left);
    }
    for (const char* text : kTexts) {
        const QString line = QString::fromUtf8(text);
        expectSameLayout(askTables(tables, line), askFace(raw, true, line));
    }
}

// A character the face has no glyph for is refused, also when asked again, and takes
// nothing else down with it.
TEST(PlainGlyphs, RefuseACharacterTheFaceLacks)
{
    TRpPlainGlyphs tables(reportFace(), true);
    const QString text = QString::fromUtf8("Total \xe4\xb8\x80");
    quint32 glyphs[16];
    double advances[16];
    EXPECT_FALSE(tables.layOut(text.constData(), text.size(), glyphs, advances));
    EXPECT_FALSE(tables.layOut(text.constData(), text.size(), glyphs, advances));
    expectSameLayout(askTables(tables, QStringLiteral("Total")), askFace(reportFace(), true, QStringLiteral("Total")));
}

} // namespace
