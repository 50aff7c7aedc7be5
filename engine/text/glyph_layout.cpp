/*
 * Lays out one line of text as glyph runs in device pixels. Left-to-right text made only of
 * characters needsNoShaping accepts, in a valid face without extra spacing or case change, maps
 * one glyph per character through the cached face, with pen positions summed from advances. Any
 * other text, or plain text with a glyph the face lacks, goes through QTextLayout, and its runs
 * are moved to the line start and baseline. Every rp* lookup here goes through rpFontFace and its
 * per-thread cache.
 */
#include "engine/text/glyph_layout.h"

#include "engine/text/font_face.h"
#include "engine/text/spare_glyph_lines.h"

#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>

#include <vector>

namespace {

// Characters whose glyphs sit side by side without shaping, reordering or combining.
bool needsNoShaping(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    if (c >= 0xA0 && c < 0x300)
        return c != 0xAD; // a soft hyphen is invisible unless the line breaks there
    return (c >= 0x370 && c < 0x483) || (c >= 0x48A && c < 0x530) || (c >= 0x2010 && c < 0x2028)
        || (c >= 0x2030 && c < 0x205F) || (c >= 0x20A0 && c < 0x20C0) || (c >= 0x2100 && c < 0x2150);
}

bool isPlainText(QStringView text)
{
    // A surrogate half means a character outside the basic plane, which the plain path never
    // takes.
    for (const QChar c : text) {
        if (c.isSurrogate() || !needsNoShaping(c.unicode()))
            return false;
    }
    return true;
}

// Whether text in the font can be laid out one glyph per character.
bool takesPlainText(const TRpFontFace& face, const QFont& font)
{
    // Letter or word spacing and a case change alter glyphs or gaps in ways the face's own
    // advances leave out.
    return face.raw.isValid() && font.letterSpacing() == 0 && font.wordSpacing() == 0
        && font.capitalization() == QFont::MixedCase;
}

// Glyphs and advances as the face gives them; false when a glyph is missing.
bool layOutPlain(TRpFontFace& face, const QString& text, TRpGlyphLine& line)
{
    // Only the first run is filled; when layOut fails the line is left part-filled, and
    // rpLayoutPlainGlyphLine clears it.
    line = rpSpareGlyphLine();
    if (line.runs.isEmpty())
        line.runs.emplace_back();
    TRpGlyphRun& run = line.runs.first();
    run.font = face.raw;
    // Glyphs and advances straight into place: a text is laid out for every print.
    const int count = int(text.size());
    run.glyphs.resize(count);
    QVarLengthArray<double, 64> advances(count);
    if (!face.plainGlyphs.layOut(text.constData(), count, run.glyphs.data(), advances.data()))
        return false;
    run.positions.resize(count);
    run.characters.resize(count);
    QPointF* position = run.positions.data();
    char32_t* character = run.characters.data();
    const QChar* textCharacter = text.constData();
    double x = 0;
    // Each pen x is the sum of the advances before it: advances 7.5 and 6.25 give positions 0 and
    // 7.5 and a line advance of 13.75.
    for (qsizetype i = 0; i < count; ++i) {
        position[i] = QPointF(x, 0);
        character[i] = textCharacter[i].unicode();
        x += advances[i];
    }
    line.advance = x;
    return true;
}

void layOutShaped(const QFont& deviceFont, const QString& text, Qt::LayoutDirection direction, TRpGlyphLine& line)
{
    QTextLayout layout(text, deviceFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return;
    // Positions are moved so that x counts from the line's start and y from its baseline, as on
    // the plain path.
    const double baseline = textLine.y() + textLine.ascent();
    line.advance = textLine.naturalTextWidth();
    for (const QGlyphRun& glyphRun : textLine.glyphRuns()) {
        TRpGlyphRun run;
        run.font = glyphRun.rawFont();
        run.glyphs = glyphRun.glyphIndexes();
        run.positions.reserve(run.glyphs.size());
        for (const QPointF& position : glyphRun.positions())
            run.positions.append(QPointF(position.x() - textLine.x(), position.y() - baseline));
        run.characters.fill(0, run.glyphs.size());
        line.runs.append(std::move(run));
    }
    // One glyph per character in reading order: each glyph still stands for its character,
    // which keeps such text searchable and copyable in the output.
    const bool oneToOne = line.runs.size() == 1 && line.runs.first().glyphs.size() == text.size()
        && direction == Qt::LeftToRight && !text.isRightToLeft();
    if (oneToOne) {
        // A surrogate half stands for no whole character, so its glyph keeps 0.
        for (qsizetype i = 0; i < text.size(); ++i)
            line.runs.first().characters[i] = text.at(i).isSurrogate() ? 0 : text.at(i).unicode();
    }
}

} // namespace

QRawFont rpRawFont(const QFont& font, int dpi)
{
    return rpFontFace(font, dpi).raw;
}

QFontMetricsF rpFontMetrics(const QFont& font, int dpi)
{
    return rpFontFace(font, dpi).metrics;
}

QFont rpDeviceFont(const QFont& font, int dpi)
{
    return rpFontFace(font, dpi).deviceFont;
}

bool rpPlainAdvances(const QFont& font, int dpi, QStringView text, double* advances)
{
    // Empty text counts as plain and writes no advance.
    if (text.isEmpty())
        return true;
    TRpFontFace& face = rpFontFace(font, dpi);
    if (!takesPlainText(face, font) || !isPlainText(text))
        return false;
    // layOut needs somewhere to write glyph indexes, but only the advances go back.
    QVarLengthArray<quint32, 256> glyphs(text.size());
    return face.plainGlyphs.layOut(text.data(), text.size(), glyphs.data(), advances);
}

bool rpLayoutPlainGlyphLine(const QFont& font, int dpi, const QString& text, TRpGlyphLine& line)
{
    line = {};
    if (text.isEmpty())
        return true;
    TRpFontFace& face = rpFontFace(font, dpi);
    const bool plain = takesPlainText(face, font) && isPlainText(text);
    // Plain text with a missing glyph falls through to the clearing below, so the caller gets
    // false and an empty line.
    if (plain && layOutPlain(face, text, line))
        return true;
    line = {};
    return false;
}

TRpGlyphLine rpLayoutGlyphLine(const QFont& font, int dpi, const QString& text, Qt::LayoutDirection direction)
{
    TRpGlyphLine line;
    if (text.isEmpty())
        return line;
    // Right-to-left text always goes to the shaper, as does any text the plain path refuses.
    if (direction == Qt::LeftToRight && rpLayoutPlainGlyphLine(font, dpi, text, line))
        return line;
    layOutShaped(rpFontFace(font, dpi).deviceFont, text, direction, line);
    return line;
}
