#include "engine/text/spare_glyph_lines.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPrinterDpi = 1200;

QFont reportFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    return font;
}

// The glyphs, positions, characters and width of a line, as plain values.
struct Snapshot {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QList<char32_t> characters;
    double advance = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const TRpGlyphLine& line)
{
    EXPECT_EQ(line.runs.size(), 1);
    if (line.runs.size() != 1)
        return {};
    const TRpGlyphRun& run = line.runs.first();
    return {QList<quint32>(run.glyphs.cbegin(), run.glyphs.cend()),
            QList<QPointF>(run.positions.cbegin(), run.positions.cend()),
            QList<char32_t>(run.characters.cbegin(), run.characters.cend()), line.advance};
}

// Longer and shorter texts laid out into the room of lines given back come out as the
// first layout of each text did, however the room was used before.
TEST(SpareGlyphLines, LinesLaidOutIntoGivenBackRoomAreTheirTextsOwn)
{
    const QStringList texts = {QStringLiteral("Customer 42"), QStringLiteral("Oslo"), QStringLiteral("1,234.50"),
                               QStringLiteral("AVAVAV Tyre and a longer line of text"), QStringLiteral("7")};
    std::vector<Snapshot> first;
    for (const QString& text : texts)
        first.push_back(snapshot(rpLayoutGlyphLine(reportFont(), kPrinterDpi, text)));
    for (int round = 0; round < 3; ++round) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts.at(i).toStdString());
            TRpGlyphLine line = rpLayoutGlyphLine(reportFont(), kPrinterDpi, texts.at(i));
            EXPECT_TRUE(snapshot(line) == first[size_t(i)]);
            rpGiveBackGlyphLine(line);
            EXPECT_TRUE(line.runs.isEmpty());
        }
    }
}

} // namespace
