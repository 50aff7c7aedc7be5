// Rich text laid out straight into glyph lines, without a QTextDocument, for what rich
// text mostly holds: paragraphs of left-to-right text in scripts without shaping, in any
// font, size, weight, slant and colour, aligned left, right or centred, with indents and
// paragraph spacing. Lines break where a QTextDocument laid out at kRtfDocumentDpi with
// design metrics breaks them, and the glyphs are those a glyph painter draws for the
// document's lines (where a word's last glyph ends too close to the edge to tell, the
// text layout is asked about that line). Anything else (lists, tabs, justified or
// decorated text, text that needs shaping, a word wider than its line) is left to the
// document layout.
#pragma once

#include "engine/text/glyph_layout.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

struct TRpRichTextRuns;

// One printed line as export filters take it.
struct TRpRichLineText {
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    double left = 0;  // native units from the document's left edge
    double width = 0; // native units
};

// One line, in pixels of the document.
struct TRpRichGlyphLine {
    double top = 0;
    double bottom = 0;
    QPointF penStart; // the start of the first glyph on the baseline
    // The glyphs, one part per colour; an invalid colour stands for the text colour.
    struct Part {
        TRpGlyphLine glyphs;
        QColor color;
        // The font of each of the glyph runs, for painters that are given text to draw.
        QVarLengthArray<QFont, 2> fonts;
    };
    std::vector<Part> parts;
    // The text of the line and its first character's font and colour.
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    double left = 0;  // pixels, where the line's room starts
    double width = 0; // pixels, the width of the text
};

// Rich text laid out into lines, held in little room: the text once, its format runs and
// a few numbers per paragraph and per line. The glyphs of a long text's lines are not
// kept; they are laid out again when the line is drawn, a paragraph at a time, or a few
// lines at a time for a paragraph of thousands of characters, which gives the same glyphs
// at the same places, since the same characters are measured the same way. A short text,
// as most are, keeps its lines' glyphs.
class TRpRichGlyphText {
public:
    TRpRichGlyphText();
    ~TRpRichGlyphText();
    TRpRichGlyphText(TRpRichGlyphText&&) noexcept;
    TRpRichGlyphText& operator=(TRpRichGlyphText&&) noexcept;

    // Lays out `source` (RTF, or plain text whose paragraphs are aligned by `plainAlignment`)
    // `width` document pixels wide; text without a font of its own takes `defaultFont`.
    // False, with nothing held, when the text needs the document layout.
    bool layOut(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment, double width);
    void clear();

    int lineCount() const { return int(m_tops.size()); }
    double lineTop(int line) const { return m_tops[size_t(line)]; }
    double lineBottom(int line) const { return m_tops[size_t(line)] + m_heights[size_t(line)]; }
    // The line with its glyphs, valid until another paragraph's line is asked for.
    const TRpRichGlyphLine& line(int line) const;

    // The bytes the laid-out text holds, the glyphs of the paragraph last drawn included.
    size_t heldBytes() const;

    // The characters [start, end) of its paragraph a line holds.
    struct Span {
        qint32 start, end;
    };

private:
    static constexpr size_t kNone = size_t(-1);
    // Up to this many characters and paragraphs, the glyphs are kept (some hundred kB).
    static constexpr size_t kKeptCharacters = 4096;
    // A long paragraph is drawn this many lines at a time.
    static constexpr int kDrawnLines = 64;

    static size_t linesBytes(const std::vector<TRpRichGlyphLine>& lines);
    const std::vector<Span>* spansOf(size_t paragraph) const;

    std::unique_ptr<TRpRichTextRuns> m_content;
    double m_width = 0;
    std::vector<double> m_tops;   // pixels from the top of the text
    std::vector<float> m_heights; // whole pixels
    std::vector<qint32> m_firstLines; // per paragraph
    // The spans of the lines of each long paragraph, by paragraph.
    std::vector<std::pair<size_t, std::vector<Span>>> m_longParagraphs;
    std::vector<TRpRichGlyphLine> m_kept; // every line of a short text
    // The lines drawn last, with their glyphs: those of a paragraph from line m_drawnFrom on.
    mutable std::vector<TRpRichGlyphLine> m_drawn;
    mutable size_t m_drawnParagraph = kNone;
    mutable int m_drawnFrom = 0;
};
