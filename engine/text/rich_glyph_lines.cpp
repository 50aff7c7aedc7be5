#include "engine/text/rich_glyph_lines.h"

#include "engine/text/resolution_device.h"
#include "engine/text/rtf_common.h"
#include "engine/text/rich_text_runs.h"
#include "engine/text/rtf_reader.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int kDocumentDpi = int(kRtfDocumentDpi);
// The document layout also weighs how far the last glyph of a word reaches past its
// advance, from metrics that may be hinted; only a word that ends this close to the edge
// of its line (in ems of its font) can be affected.
constexpr double kUndecidedEms = 0.3;
// The document measures the glyph's reach from a box that may be rounded out to whole
// pixels (pixels).
constexpr double kReachSlack = 1.0;

// Text layout lengths are whole 64ths of a pixel, the rest cut off.
double fixed(double pixels)
{
    return std::trunc(pixels * 64) / 64;
}

struct LineMetrics {
    double ascent = 0, descent = 0, leading = 0;
};

// The height a line of the document takes in a font, as the document layout measures it.
LineMetrics measureLine(const QFont& font)
{
    const TRpResolutionDevice device(kDocumentDpi);
    QTextLayout layout(QStringLiteral("x"), font, &device);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return {line.ascent(), line.descent(), line.leading()};
}

const LineMetrics& lineMetrics(const QFont& font)
{
    thread_local std::vector<std::pair<QFont, LineMetrics>> measured;
    for (const auto& [known, metrics] : measured)
        if (known == font)
            return metrics;
    constexpr size_t kMaxFonts = 64;
    if (measured.size() >= kMaxFonts)
        measured.clear();
    measured.emplace_back(font, measureLine(font));
    return measured.back().second;
}

using Runs = TRpRichTextRuns;

// Where the lines of a paragraph go: their tops and heights when the text is laid out,
// whole lines with their glyphs when they are drawn.
struct LineOutput {
    std::vector<double>* tops = nullptr;
    std::vector<float>* heights = nullptr;
    std::vector<TRpRichGlyphLine>* lines = nullptr;
};

// One format run of a paragraph, laid out.
struct Piece {
    int start = 0, end = 0;
    QFont font;
    QColor color;
    TRpGlyphLine glyphs; // one glyph per character
    LineMetrics metrics;
    double em = 0;
};

class ParagraphLayout {
public:
    ParagraphLayout(const Runs& runs, size_t paragraph, double width, double top)
        : m_runs(runs), m_paragraph(paragraph), m_format(runs.styles[size_t(runs.paragraphs[paragraph].style)]),
          m_textStart(runs.paragraphs[paragraph].textStart),
          m_text(QStringView(runs.text).mid(m_textStart, runs.textEnd(paragraph) - m_textStart)), m_width(width),
          m_top(top)
    {
    }

    bool run(const LineOutput& output)
    {
        m_output = output;
        if (!layOutPieces())
            return false;
        if (m_text.isEmpty()) {
            const LineMetrics& metrics = lineMetrics(endFont());
            addLine(0, 0, 0, metrics);
            return true;
        }
        return breakLines();
    }

    double bottom() const { return m_top; }

private:
    const QFont& endFont() const { return m_runs.fonts[size_t(m_format.endFont)]; }

    bool layOutPieces()
    {
        const size_t first = m_runs.firstRun(m_paragraph);
        size_t last = first;
        while (last < m_runs.runs.size() && m_runs.runs[last].start < m_textStart + m_text.size())
            ++last;
        m_advances.resize(size_t(m_text.size()));
        m_pieceOf.resize(size_t(m_text.size()));
        for (size_t i = first; i < last; ++i) {
            const Runs::Run& run = m_runs.runs[i];
            Piece piece;
            piece.start = run.start - m_textStart;
            piece.end = i + 1 < last ? m_runs.runs[i + 1].start - m_textStart : int(m_text.size());
            if (piece.end <= piece.start)
                continue;
            piece.font = m_runs.fonts[size_t(run.font)];
            if (run.color >= 0)
                piece.color = m_runs.colors[size_t(run.color)];
            if (!rpLayoutPlainGlyphLine(piece.font, kDocumentDpi,
                                        m_text.mid(piece.start, piece.end - piece.start).toString(), piece.glyphs)
                || piece.glyphs.runs.size() != 1)
                return false;
            piece.metrics = lineMetrics(piece.font);
            piece.em = piece.glyphs.runs.first().font.pixelSize();
            const QList<QPointF>& positions = piece.glyphs.runs.first().positions;
            for (int c = piece.start; c < piece.end; ++c) {
                const qsizetype k = c - piece.start;
                const double next = k + 1 < positions.size() ? positions[k + 1].x() : piece.glyphs.advance;
                m_advances[size_t(c)] = next - positions[k].x();
                m_pieceOf[size_t(c)] = int(m_pieces.size());
            }
            m_pieces.push_back(std::move(piece));
        }
        return true;
    }

    bool breakableSpace(int at) const
    {
        const QChar c = m_text.at(at);
        return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
    }

    double room(bool firstLine) const
    {
        const Runs::Style& format = m_format;
        double room = fixed(m_width) - fixed(rtf::twipsToPixels(format.left)) - fixed(rtf::twipsToPixels(format.right));
        if (firstLine)
            room -= fixed(rtf::twipsToPixels(format.first));
        return room;
    }

    // Greedy breaking at the break opportunities of the text, as the document does it:
    // a word joins the line when the line's text up to its end fits, the spaces before
    // the word counting, the spaces after it not.
    bool breakLines()
    {
        const int length = int(m_text.size());
        // A paragraph that fits on its first line, trailing spaces and all, however far
        // the last glyph of any of its words reaches, is one line.
        const double width = std::accumulate(m_advances.begin(), m_advances.end(), 0.0);
        if (width <= room(true) - kUndecidedEms * largestEm()) {
            addLine(0, length, width, metricsOf(0, length));
            return true;
        }
        std::vector<bool> breakBefore(size_t(length) + 1, false);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= length; at = finder.toNextBoundary())
            breakBefore[size_t(at)] = true;

        int lineStart = 0;
        int contentEnd = 0;
        double lineWidth = 0;
        double spaces = 0;
        bool hasContent = false;
        int at = 0;
        while (at < length) {
            if (breakableSpace(at)) {
                while (at < length && breakableSpace(at))
                    spaces += m_advances[size_t(at++)];
                if (spaces > room(lineStart == 0))
                    return false;
                continue;
            }
            const int wordStart = at;
            double word = 0;
            do
                word += m_advances[size_t(at++)];
            while (at < length && !breakableSpace(at) && !breakBefore[size_t(at)]);
            const double candidate = lineWidth + spaces + word;
            const double available = room(lineStart == 0);
            if (hasContent && candidate > available) {
                addLine(lineStart, contentEnd, lineWidth, metricsOf(lineStart, contentEnd));
                lineStart = wordStart;
                lineWidth = word;
                spaces = 0;
                contentEnd = at;
                if (!surelyFits(word, room(false), at - 1))
                    return false; // a word wider than the line is broken inside
                continue;
            }
            if (!surelyFits(candidate, available, at - 1))
                return false;
            lineWidth = candidate;
            spaces = 0;
            contentEnd = at;
            hasContent = true;
        }
        // The last line's trailing spaces count in its width; where they would not fit,
        // the document decides.
        if (lineWidth + spaces > room(lineStart == 0))
            return false;
        addLine(lineStart, length, lineWidth + spaces, metricsOf(lineStart, length));
        return true;
    }

    double largestEm() const
    {
        double em = 0;
        for (const Piece& piece : m_pieces)
            em = std::max(em, piece.em);
        return em;
    }

    // Whether text `width` wide ending in character `last` fits in `room` however far
    // its last glyph reaches past its advance.
    bool surelyFits(double width, double room, int last) const
    {
        const Piece& piece = m_pieces[size_t(m_pieceOf[size_t(last)])];
        if (width <= room - kUndecidedEms * piece.em)
            return true;
        if (width > room)
            return false;
        const TRpGlyphRun& run = piece.glyphs.runs.first();
        const double overhang = run.font.boundingRect(run.glyphs[last - piece.start]).right() - m_advances[size_t(last)];
        return width + std::max(0.0, overhang + kReachSlack) <= room;
    }

    LineMetrics metricsOf(int start, int end) const
    {
        LineMetrics line;
        if (end <= start)
            return lineMetrics(endFont());
        for (int p = m_pieceOf[size_t(start)]; p <= m_pieceOf[size_t(end - 1)]; ++p) {
            const LineMetrics& metrics = m_pieces[size_t(p)].metrics;
            line.ascent = std::max(line.ascent, metrics.ascent);
            line.descent = std::max(line.descent, metrics.descent);
            line.leading = std::max(line.leading, metrics.leading);
        }
        return line;
    }

    double alignmentOffset(double room, double textWidth) const
    {
        const Qt::Alignment alignment = m_format.alignment;
        if (alignment & Qt::AlignRight)
            return room - textWidth;
        if (alignment & Qt::AlignHCenter)
            return std::trunc((room - textWidth) * 64 / 2) / 64; // halved in whole 64ths, as the layout does
        return 0;
    }

    void addLine(int start, int end, double textWidth, const LineMetrics& metrics)
    {
        // Lines are whole pixels high, the leading below the text.
        const double top = m_top;
        const double height = std::ceil(metrics.ascent + metrics.descent + std::max(0.0, metrics.leading));
        m_top = top + height;
        if (m_output.tops) {
            m_output.tops->push_back(top);
            m_output.heights->push_back(float(height));
        }
        if (m_output.lines)
            addGlyphLine(*m_output.lines, start, end, textWidth, metrics, top);
    }

    void addGlyphLine(std::vector<TRpRichGlyphLine>& lines, int start, int end, double textWidth,
                      const LineMetrics& metrics, double top) const
    {
        const Runs::Style& format = m_format;
        const bool firstLine = start == 0;
        TRpRichGlyphLine& line = lines.emplace_back();
        line.top = top;
        line.bottom = m_top;
        line.left = fixed(rtf::twipsToPixels(format.left)) + (firstLine ? fixed(rtf::twipsToPixels(format.first)) : 0);
        line.width = textWidth;
        line.alignment = format.alignment & Qt::AlignHorizontal_Mask;
        line.penStart = QPointF(line.left + alignmentOffset(room(firstLine), textWidth), line.top + metrics.ascent);
        line.text = m_text.mid(start, end - start).toString();
        while (line.text.endsWith(QLatin1Char(' ')))
            line.text.chop(1);
        if (end <= start) {
            line.font = endFont();
            return;
        }
        const Piece& first = m_pieces[size_t(m_pieceOf[size_t(start)])];
        line.font = first.font;
        line.color = first.color;
        addGlyphs(line, start, end);
    }

    // The glyphs of [start, end), placed from the line's pen start.
    void addGlyphs(TRpRichGlyphLine& line, int start, int end) const
    {
        double pen = 0;
        for (int p = m_pieceOf[size_t(start)]; p <= m_pieceOf[size_t(end - 1)]; ++p) {
            const Piece& piece = m_pieces[size_t(p)];
            const TRpGlyphRun& source = piece.glyphs.runs.first();
            const int from = std::max(start, piece.start) - piece.start;
            const int to = std::min(end, piece.end) - piece.start;
            if (line.parts.empty() || line.parts.back().color != piece.color)
                line.parts.push_back({TRpGlyphLine(), piece.color});
            TRpGlyphRun run;
            run.font = source.font;
            run.glyphs = source.glyphs.mid(from, to - from);
            run.characters = source.characters.mid(from, to - from);
            run.positions.reserve(to - from);
            const double shift = pen - source.positions[from].x();
            for (int k = from; k < to; ++k)
                run.positions.append(QPointF(source.positions[k].x() + shift, 0));
            for (int c = piece.start + from; c < piece.start + to; ++c)
                pen += m_advances[size_t(c)];
            TRpGlyphLine& glyphs = line.parts.back().glyphs;
            glyphs.runs.append(std::move(run));
            glyphs.advance = pen;
        }
    }

    const Runs& m_runs;
    size_t m_paragraph;
    const Runs::Style& m_format;
    qint32 m_textStart;
    QStringView m_text;
    double m_width;
    double m_top;
    LineOutput m_output;
    std::vector<Piece> m_pieces;
    std::vector<double> m_advances; // per character
    std::vector<int> m_pieceOf;     // per character
};

} // namespace

TRpRichGlyphText::TRpRichGlyphText() : m_content(std::make_unique<Runs>()) {}
TRpRichGlyphText::~TRpRichGlyphText() = default;
TRpRichGlyphText::TRpRichGlyphText(TRpRichGlyphText&&) noexcept = default;
TRpRichGlyphText& TRpRichGlyphText::operator=(TRpRichGlyphText&&) noexcept = default;

void TRpRichGlyphText::clear()
{
    m_content = std::make_unique<Runs>();
    m_tops = {};
    m_heights = {};
    m_firstLines = {};
    m_kept = {};
    m_drawn = {};
    m_drawnParagraph = kNone;
}

bool TRpRichGlyphText::layOut(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment,
                              double width)
{
    clear();
    m_width = width;
    Runs& runs = *m_content;
    if (!rpReadRichTextRuns(source, defaultFont, plainAlignment, runs))
        return false;
    // Most paragraphs are one line.
    m_tops.reserve(runs.paragraphs.size());
    m_heights.reserve(runs.paragraphs.size());
    m_firstLines.reserve(runs.paragraphs.size());
    // A short text keeps its lines' glyphs, so that drawing it need not lay it out again.
    const bool keep = size_t(runs.text.size()) + runs.paragraphs.size() <= kKeptCharacters;
    const LineOutput output{&m_tops, &m_heights, keep ? &m_kept : nullptr};
    double top = 0;
    double below = 0; // the bottom margin of the paragraph above
    for (size_t i = 0; i < runs.paragraphs.size(); ++i) {
        const Runs::Style& format = runs.styles[size_t(runs.paragraphs[i].style)];
        const double above = fixed(rtf::twipsToPixels(format.before));
        // Adjoining paragraph margins collapse into the larger one; the document's first
        // paragraph starts at its top.
        if (i > 0)
            top += std::max(above, below);
        m_firstLines.push_back(qint32(m_tops.size()));
        ParagraphLayout layout(runs, i, width, top);
        if (!layout.run(output) || m_tops.size() > size_t(std::numeric_limits<qint32>::max())) {
            clear();
            return false;
        }
        top = layout.bottom();
        below = fixed(rtf::twipsToPixels(format.after));
    }
    m_tops.shrink_to_fit();
    m_heights.shrink_to_fit();
    return true;
}

const TRpRichGlyphLine& TRpRichGlyphText::line(int line) const
{
    if (!m_kept.empty())
        return m_kept[size_t(line)];
    const auto after = std::upper_bound(m_firstLines.begin(), m_firstLines.end(), qint32(line));
    const size_t paragraph = size_t(after - m_firstLines.begin()) - 1;
    if (paragraph != m_drawnParagraph) {
        m_drawn.clear();
        m_drawnParagraph = paragraph;
        // The same paragraph laid out the same way as before gives the same lines.
        ParagraphLayout layout(*m_content, paragraph, m_width, m_tops[size_t(m_firstLines[paragraph])]);
        layout.run({nullptr, nullptr, &m_drawn});
    }
    const size_t index = size_t(line - m_firstLines[paragraph]);
    static const TRpRichGlyphLine kNoLine;
    return index < m_drawn.size() ? m_drawn[index] : kNoLine;
}

size_t TRpRichGlyphText::heldBytes() const
{
    return sizeof(*this) + m_content->heldBytes() + m_tops.capacity() * sizeof(double)
        + m_heights.capacity() * sizeof(float) + m_firstLines.capacity() * sizeof(qint32) + linesBytes(m_kept)
        + linesBytes(m_drawn);
}

size_t TRpRichGlyphText::linesBytes(const std::vector<TRpRichGlyphLine>& lines)
{
    size_t bytes = lines.capacity() * sizeof(TRpRichGlyphLine);
    for (const TRpRichGlyphLine& line : lines) {
        bytes += size_t(line.text.capacity()) * sizeof(QChar) + line.parts.capacity() * sizeof(TRpRichGlyphLine::Part);
        for (const TRpRichGlyphLine::Part& part : line.parts) {
            for (const TRpGlyphRun& run : part.glyphs.runs)
                bytes += sizeof(TRpGlyphRun) + size_t(run.glyphs.capacity()) * sizeof(quint32)
                    + size_t(run.positions.capacity()) * sizeof(QPointF)
                    + size_t(run.characters.capacity()) * sizeof(char32_t);
        }
    }
    return bytes;
}
