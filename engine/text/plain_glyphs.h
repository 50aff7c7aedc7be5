// The glyphs and design advances of plain text (one glyph per character, no shaping) in
// one face, learnt from the face once per character and once per pair of glyphs.
//
// A report lays out the same few characters in the same few fonts thousands of times.
// Asking the face each time maps every character again and looks every neighbouring pair
// up in the face's kerning table; here each character's glyph and advance and each pair's
// kerning adjustment are asked for the first time they occur and read from small tables
// after that. The advances are exactly those the face gives (QRawFont's design metrics,
// kerned when the font kerns): they are kept as the whole 64ths of a pixel the face
// computes them in, so sums come out bit for bit the same.
#pragma once

#include <QChar>
#include <QHash>
#include <QRawFont>

#include <cstdint>
#include <vector>

class TRpPlainGlyphs {
public:
    TRpPlainGlyphs(const QRawFont& raw, bool kerning);

    // Glyph indexes and advances (device pixels) of `count` characters, none of them a
    // surrogate; false when the face has no glyph for one of them.
    bool layOut(const QChar* text, qsizetype count, quint32* glyphs, double* advances);

private:
    struct Glyph {
        quint32 index = kUnknown; // 0: the face lacks the character
        qint32 advance = 0;       // 64ths of a device pixel
    };
    static constexpr quint32 kUnknown = 0xFFFFFFFFu;

    Glyph glyph(char16_t c)
    {
        if (c < kDirect && m_direct[c].index != kUnknown)
            return m_direct[c];
        return learnGlyph(c);
    }
    Glyph learnGlyph(char16_t c);
    Glyph askFace(char16_t c) const;
    qint32 kerning(quint32 left, quint32 right)
    {
        if (left <= 0xFFFF && right <= 0xFFFF && !m_pairs.empty()) {
            const quint32 key = left << 16 | right;
            for (size_t slot = (key * 2654435769u) >> m_pairShift;; slot = (slot + 1) & (m_pairs.size() - 1)) {
                const Pair& pair = m_pairs[slot];
                if (pair.key == key)
                    return pair.adjust;
                if (pair.key == 0)
                    break;
            }
        }
        return learnKerning(left, right);
    }
    qint32 learnKerning(quint32 left, quint32 right);
    qint32 askFaceKerning(quint32 left, quint32 right) const;
    struct Pair;
    void insertPair(const Pair& pair);
    void resizePairs(size_t slotCount);

    QRawFont m_raw;
    bool m_kerns;
    // Characters below kDirect are found by their code; the few others by hash.
    static constexpr char16_t kDirect = 0x300;
    std::vector<Glyph> m_direct;
    QHash<char16_t, Glyph> m_other;
    // Kerning of glyph pairs (left << 16 | right), open addressing; key 0 marks a free
    // slot (glyph 0 never reaches the table).
    struct Pair {
        quint32 key = 0;
        qint32 adjust = 0;
    };
    std::vector<Pair> m_pairs;
    unsigned m_pairShift = 32; // 32 less the bits of a slot number
    size_t m_pairCount = 0;
};
