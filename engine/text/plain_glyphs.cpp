#include "engine/text/plain_glyphs.h"

#include <QPointF>

#include <bit>
#include <cmath>
#include <utility>

namespace {

constexpr size_t kFirstPairSlots = 256;
// Past this many slotCount (half of them used) the kerning table starts afresh, so text in
// ever new pairs cannot make it grow without bound.
constexpr size_t kMostPairSlots = size_t(1) << 16;

qint32 toSixtyFourths(double pixels)
{
    return qint32(std::lround(pixels * 64));
}

size_t slotOf(quint32 key, size_t slotCount)
{
    const unsigned bits = unsigned(std::countr_zero(slotCount));
    return size_t((key * 2654435769u) >> (32 - bits));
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
        if (found.index == 0)
            return false;
        glyphs[i] = found.index;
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

const TRpPlainGlyphs::Glyph& TRpPlainGlyphs::glyph(char16_t c)
{
    if (c < kDirect) {
        Glyph& known = m_direct[c];
        if (known.index == kUnknown)
            known = askFace(c);
        return known;
    }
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

qint32 TRpPlainGlyphs::kerning(quint32 left, quint32 right)
{
    if (left > 0xFFFF || right > 0xFFFF)
        return askFaceKerning(left, right);
    const quint32 key = left << 16 | right;
    if (m_pairs.empty())
        m_pairs.resize(kFirstPairSlots);
    const size_t mask = m_pairs.size() - 1;
    for (size_t slot = slotOf(key, m_pairs.size());; slot = (slot + 1) & mask) {
        const Pair& pair = m_pairs[slot];
        if (pair.key == key)
            return pair.adjust;
        if (pair.key == 0)
            break;
    }
    const qint32 adjust = askFaceKerning(left, right);
    if (2 * (m_pairCount + 1) > m_pairs.size()) {
        const size_t slotCount = m_pairs.size() * 2;
        std::vector<Pair> old = std::exchange(m_pairs, std::vector<Pair>(slotCount > kMostPairSlots ? kFirstPairSlots : slotCount));
        m_pairCount = 0;
        if (slotCount <= kMostPairSlots) {
            for (const Pair& pair : old) {
                if (pair.key != 0)
                    insertPair(pair);
            }
        }
    }
    insertPair({key, adjust});
    return adjust;
}

void TRpPlainGlyphs::insertPair(const Pair& pair)
{
    const size_t mask = m_pairs.size() - 1;
    size_t slot = slotOf(pair.key, m_pairs.size());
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
    return toSixtyFourths(kerned[0].x()) - toSixtyFourths(plain.x());
}
