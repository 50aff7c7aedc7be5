/*
 * Maps characters to glyphs and advances straight through a face's character map, caching each
 * character and, when the face kerns, each glyph pair. Advances are integer 64ths of a pixel, so
 * sums of advances and kerning adjusts round the same way each time. Pair adjusts live in an
 * open-addressed table kept at most half full.
 */
#include "engine/text/plain_glyphs.h"

#include <QPointF>

#include <bit>
#include <cmath>
#include <utility>

namespace {

constexpr size_t kFirstPairSlots = 256;
// Past this many slots (half of them used) the kerning table starts afresh, so text in
// ever new pairs cannot make it grow without bound.
constexpr size_t kMostPairSlots = size_t(1) << 14; // 128 kB

qint32 toSixtyFourths(double pixels)
{
    return qint32(std::lround(pixels * 64));
}

} // namespace

TRpPlainGlyphs::TRpPlainGlyphs(const QRawFont& raw, bool kerning)
    : m_raw(raw),
      // The face kerns plain text from its kerning table alone: without one there is
      // nothing to look up.
      m_kerns(kerning && raw.isValid() && !raw.fontTable("kern").isEmpty()), m_direct(kDirect)
{
}

bool TRpPlainGlyphs::layOut(const QChar* text, qsizetype count, quint32* glyphs, double* advances)
{
    qint32 previousAdvance = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Glyph found = glyph(text[i].unicode());
        // A missing glyph ends the layout with false; entries already written stay.
        if (found.index == 0)
            return false;
        glyphs[i] = found.index;
        // An advance is known only once its right neighbour is: the pair's kerning is added to the
        // left glyph's advance, e.g. 640 and -64 sixty-fourths give 9 pixels.
        if (i > 0) {
            const qint32 adjust = m_kerns ? kerning(glyphs[i - 1], found.index) : 0;
            advances[i - 1] = double(previousAdvance + adjust) / 64;
        }
        previousAdvance = found.advance;
    }
    // The last glyph has no right neighbour and keeps its own advance.
    if (count > 0)
        advances[count - 1] = double(previousAdvance) / 64;
    return true;
}

TRpPlainGlyphs::Glyph TRpPlainGlyphs::learnGlyph(char16_t c)
{
    // Failures are cached too, as index 0, so the face is asked about a missing character only
    // once.
    if (c < kDirect)
        return m_direct[c] = askFace(c);
    auto found = m_other.find(c);
    if (found == m_other.end())
        found = m_other.insert(c, askFace(c));
    return *found;
}

TRpPlainGlyphs::Glyph TRpPlainGlyphs::askFace(char16_t c) const
{
    const QChar character(c);
    quint32 index = 0;
    int found = 1;
    QPointF advance;
    if (!m_raw.glyphIndexesForChars(&character, 1, &index, &found) || found != 1 || index == 0
        || !m_raw.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics))
        return {0, 0};
    return {index, toSixtyFourths(advance.x())};
}

qint32 TRpPlainGlyphs::learnKerning(quint32 left, quint32 right)
{
    const qint32 adjust = askFaceKerning(left, right);
    // A pair key packs both indexes in 16 bits each, so larger indexes are answered but not
    // remembered.
    if (left > 0xFFFF || right > 0xFFFF)
        return adjust;
    if (m_pairs.empty()) {
        resizePairs(kFirstPairSlots);
    } else if (2 * (m_pairCount + 1) > m_pairs.size()) {
        const size_t slotCount = m_pairs.size() * 2;
        std::vector<Pair> old = std::move(m_pairs);
        resizePairs(slotCount > kMostPairSlots ? kFirstPairSlots : slotCount);
        if (slotCount <= kMostPairSlots) {
            for (const Pair& pair : old) {
                if (pair.key != 0)
                    insertPair(pair);
            }
        }
    }
    insertPair({left << 16 | right, adjust});
    return adjust;
}

void TRpPlainGlyphs::resizePairs(size_t slotCount)
{
    m_pairs.assign(slotCount, Pair());
    // Slot counts are powers of two; 256 slots give a shift of 24.
    m_pairShift = 32 - unsigned(std::countr_zero(slotCount));
    m_pairCount = 0;
}

void TRpPlainGlyphs::insertPair(const Pair& pair)
{
    const size_t mask = m_pairs.size() - 1;
    size_t slot = (pair.key * 2654435769u) >> m_pairShift;
    // Linear probing; key 0 marks an empty slot, and the half-full limit always leaves one to stop
    // at.
    while (m_pairs[slot].key != 0)
        slot = (slot + 1) & mask;
    m_pairs[slot] = pair;
    ++m_pairCount;
}

qint32 TRpPlainGlyphs::askFaceKerning(quint32 left, quint32 right) const
{
    const quint32 pair[2] = {left, right};
    QPointF kerned[2];
    QPointF plain;
    if (!m_raw.advancesForGlyphIndexes(pair, kerned, 2, QRawFont::UseDesignMetrics | QRawFont::KernedAdvances)
        || !m_raw.advancesForGlyphIndexes(pair, &plain, 1, QRawFont::UseDesignMetrics))
        return 0;
    // The adjust is the left glyph's kerned advance minus its plain one, both rounded to 64ths.
    return toSixtyFourths(kerned[0].x()) - toSixtyFourths(plain.x());
}
