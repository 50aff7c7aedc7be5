#include "engine/text/rich_glyph_lines.h"

#include "engine/text/resolution_device.h"
#include "engine/text/rtf_common.h"
#include "engine/text/rich_text_runs.h"
#include "engine/text/rtf_reader.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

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

// A paragraph of more characters is long: it is measured a window of characters at a
// time, so that a paragraph of millions of characters takes a few bytes for each of its
// lines while it is laid out, not tens for each of its characters, and it keeps where
// each of its lines starts and ends, so that drawing a line lays out a few lines, not the
// whole paragraph. A shorter one is laid out whole, a format run at a time.
constexpr qsizetype kLongParagraph = 4096;
constexpr qsizetype kWindow = 1 << 16;
// Whether a line may break before a character depends on the characters around it; a
// window looks this many characters past either of its ends for them.
constexpr qsizetype kBreakContext = 256;

// Raised where the paragraph turns out to hold text the glyph lines do not take.
struct NotPlain {};

// Where the lines of a paragraph go: their tops and heights when the text is laid out,
// the characters each line holds for a long paragraph, whole lines with their glyphs when
// they are drawn.
struct LineOutput {
    std::vector<double>* tops = nullptr;
    std::vector<float>* heights = nullptr;
    std::vector<TRpRichGlyphText::Span>* spans = nullptr;
    std::vector<TRpRichGlyphLine>* lines = nullptr;
};

// One format run of a paragraph.
struct Piece {
    int start = 0, end = 0;
    QFont font;
    QColor color;
    QRawFont face;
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

    // Breaks the paragraph into lines; false when it holds what the glyph lines do not take.
    bool run(const LineOutput& output)
    {
        m_output = output;
        try {
            findPieces();
            if (m_text.isEmpty()) {
                const LineMetrics& metrics = lineMetrics(endFont());
                addLine(0, 0, 0, metrics);
                return true;
            }
            return breakLines();
        } catch (const NotPlain&) {
            return false;
        }
    }

    // Lays out again, with their glyphs, lines whose characters and tops are known.
    void drawLines(const TRpRichGlyphText::Span* spans, const double* tops, const float* heights, size_t count,
                   std::vector<TRpRichGlyphLine>& lines)
    {
        try {
            findPieces();
            for (size_t i = 0; i < count; ++i) {
                double width = 0;
                for (int c = spans[i].start; c < spans[i].end; ++c)
                    width += advance(c);
                addGlyphLine(lines, spans[i].start, spans[i].end, width, metricsOf(spans[i].start, spans[i].end),
                             tops[i], tops[i] + heights[i]);
            }
        } catch (const NotPlain&) {
            lines.clear(); // the same text took the glyph lines when it was laid out
        }
    }

    double bottom() const { return m_top; }

private:
    const QFont& endFont() const { return m_runs.fonts[size_t(m_format.endFont)]; }

    void findPieces()
    {
        const size_t first = m_runs.firstRun(m_paragraph);
        size_t last = first;
        while (last < m_runs.runs.size() && m_runs.runs[last].start < m_textStart + m_text.size())
            ++last;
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
            piece.face = rpRawFont(piece.font, kDocumentDpi);
            piece.metrics = lineMetrics(piece.font);
            piece.em = piece.face.pixelSize();
            m_pieces.push_back(std::move(piece));
        }
    }

    // The piece character `at` belongs to.
    const Piece& pieceAt(int at) const
    {
        const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), at,
                                            [](int c, const Piece& piece) { return c < piece.start; });
        return *(after - 1);
    }
    size_t pieceIndex(int at) const { return size_t(&pieceAt(at) - m_pieces.data()); }

    // The advance of character `at` (document pixels) and whether a line may break before it.
    double advance(int at)
    {
        if (at < m_windowStart || at >= m_windowEnd)
            measureWindow(at);
        return m_advances[at - m_windowStart];
    }
    bool breakBefore(int at)
    {
        if (at < m_windowStart || at >= m_windowEnd)
            measureWindow(at);
        if (m_breaksFrom != m_windowStart)
            findBreaks();
        return m_breakBefore[size_t(at - m_windowStart)];
    }

    bool isLong() const { return m_text.size() > kLongParagraph; }

    // The glyphs of a piece of a short paragraph, laid out once.
    const TRpGlyphLine& pieceGlyphs(size_t p) const
    {
        if (m_pieceGlyphs.empty())
            m_pieceGlyphs.resize(qsizetype(m_pieces.size()));
        std::optional<TRpGlyphLine>& glyphs = m_pieceGlyphs[qsizetype(p)];
        if (!glyphs) {
            const Piece& piece = m_pieces[p];
            glyphs.emplace();
            if (!rpLayoutPlainGlyphLine(piece.font, kDocumentDpi,
                                        m_text.mid(piece.start, piece.end - piece.start).toString(), *glyphs)
                || glyphs->runs.size() != 1)
                throw NotPlain();
        }
        return *glyphs;
    }

    // Measures the window from the character before `at` on (a word's end and the
    // character after it are looked at together): the whole of a short paragraph.
    void measureWindow(int at)
    {
        m_breaksFrom = -1;
        if (!isLong()) {
            m_windowStart = 0;
            m_windowEnd = int(m_text.size());
            m_advances.resize(m_windowEnd);
            for (size_t p = 0; p < m_pieces.size(); ++p) {
                const TRpGlyphLine& glyphs = pieceGlyphs(p);
                const QList<QPointF>& positions = glyphs.runs.first().positions;
                const int start = m_pieces[p].start;
                for (qsizetype k = 0; k < positions.size(); ++k)
                    m_advances[start + k] =
                        (k + 1 < positions.size() ? positions[k + 1].x() : glyphs.advance) - positions[k].x();
            }
            return;
        }
        m_windowStart = std::max(0, at - 1);
        m_windowEnd = int(std::min<qsizetype>(m_text.size(), m_windowStart + kWindow));
        m_advances.resize(m_windowEnd - m_windowStart);
        for (size_t p = pieceIndex(m_windowStart); p < m_pieces.size() && m_pieces[p].start < m_windowEnd; ++p) {
            const Piece& piece = m_pieces[p];
            const int from = std::max(piece.start, m_windowStart);
            const int to = std::min(piece.end, m_windowEnd);
            // A glyph's advance takes the kerning with the glyph after it.
            const int measured = std::min(piece.end, to + 1);
            m_measured.resize(size_t(measured - from));
            if (!rpPlainAdvances(piece.font, kDocumentDpi, m_text.mid(from, measured - from), m_measured.data()))
                throw NotPlain();
            std::copy_n(m_measured.begin(), to - from, m_advances.data() + (from - m_windowStart));
        }
    }

    void findBreaks()
    {
        const qsizetype from = std::max<qsizetype>(0, m_windowStart - kBreakContext);
        const qsizetype to = std::min<qsizetype>(m_text.size(), m_windowEnd + kBreakContext);
        m_breakBefore.assign(size_t(m_windowEnd - m_windowStart), false);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text.mid(from, to - from));
        for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
            const qsizetype c = from + at;
            if (c >= m_windowEnd)
                break;
            if (c >= m_windowStart)
                m_breakBefore[size_t(c - m_windowStart)] = true;
        }
        m_breaksFrom = m_windowStart;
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

    // The width of the whole paragraph when it may fit on its first line, trailing spaces
    // and all, however far the last glyph of any of its words reaches; otherwise a width
    // that surely does not fit.
    double widthIfOneLine()
    {
        const double fits = room(true) - kUndecidedEms * largestEm();
        double width = 0;
        for (int at = 0; at < m_text.size() && width <= fits; ++at)
            width += advance(at);
        return width;
    }

    // Greedy breaking at the break opportunities of the text, as the document does it:
    // a word joins the line when the line's text up to its end fits, the spaces before
    // the word counting, the spaces after it not.
    bool breakLines()
    {
        const int length = int(m_text.size());
        const double width = widthIfOneLine();
        if (width <= room(true) - kUndecidedEms * largestEm()) {
            addLine(0, length, width, metricsOf(0, length));
            return true;
        }
        int lineStart = 0;
        int contentEnd = 0;
        double lineWidth = 0;
        double spaces = 0;
        bool hasContent = false;
        int at = 0;
        while (at < length) {
            if (breakableSpace(at)) {
                while (at < length && breakableSpace(at))
                    spaces += advance(at++);
                if (spaces > room(lineStart == 0))
                    return false;
                continue;
            }
            const int wordStart = at;
            double word = 0;
            do
                word += advance(at++);
            while (at < length && !breakableSpace(at) && !breakBefore(at));
            const double candidate = lineWidth + spaces + word;
            const double available = room(lineStart == 0);
            if (!fits(lineStart, at, candidate, available)) {
                if (!hasContent)
                    return false; // a word wider than the line is broken inside
                addLine(lineStart, contentEnd, lineWidth, metricsOf(lineStart, contentEnd));
                lineStart = wordStart;
                lineWidth = word;
                spaces = 0;
                contentEnd = at;
                if (!fits(wordStart, at, word, room(false)))
                    return false;
                continue;
            }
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

    // Whether the text [start, end), `width` wide, fits on a line `room` wide. The document
    // layout also weighs how far the last glyph reaches past its advance; where that may
    // decide, the text layout is asked.
    bool fits(int start, int end, double width, double room)
    {
        const Piece& piece = pieceAt(end - 1);
        if (width <= room - kUndecidedEms * piece.em)
            return true;
        if (width > room)
            return false;
        const QChar character = m_text.at(end - 1);
        quint32 glyph = 0;
        int found = 1;
        if (!piece.face.glyphIndexesForChars(&character, 1, &glyph, &found) || found != 1)
            throw NotPlain();
        const double overhang = piece.face.boundingRect(glyph).right() - advance(end - 1);
        return width + std::max(0.0, overhang + kReachSlack) <= room || layoutFits(start, end, room);
    }

    // Whether the text layout sets [start, end) on one line `room` wide, as the document
    // lays out its lines.
    bool layoutFits(int start, int end, double room) const
    {
        const TRpResolutionDevice device(kDocumentDpi);
        QTextLayout layout(m_text.mid(start, end - start).toString(), pieceAt(start).font, &device);
        QList<QTextLayout::FormatRange> formats;
        for (size_t p = pieceIndex(start); p <= pieceIndex(end - 1); ++p) {
            QTextLayout::FormatRange range;
            range.start = std::max(start, m_pieces[p].start) - start;
            range.length = std::min(end, m_pieces[p].end) - start - range.start;
            range.format.setFont(m_pieces[p].font);
            formats.append(range);
        }
        layout.setFormats(formats);
        QTextOption option;
        option.setUseDesignMetrics(true);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(room);
        layout.endLayout();
        return line.textLength() >= end - start;
    }

    // The text layout joins the metrics of a line's pieces keeping the largest ascent, the
    // largest descent, and the leading that reaches lowest below the top.
    LineMetrics metricsOf(int start, int end) const
    {
        if (end <= start)
            return lineMetrics(endFont());
        LineMetrics line = m_pieces[pieceIndex(start)].metrics;
        for (size_t p = pieceIndex(start) + 1; p <= pieceIndex(end - 1); ++p) {
            const LineMetrics& metrics = m_pieces[p].metrics;
            const double ascent = std::max(line.ascent, metrics.ascent);
            line.leading = std::max(line.leading + line.ascent, metrics.leading + metrics.ascent) - ascent;
            line.ascent = ascent;
            line.descent = std::max(line.descent, metrics.descent);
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
        if (m_output.spans)
            m_output.spans->push_back({start, end});
        if (m_output.lines)
            addGlyphLine(*m_output.lines, start, end, textWidth, metrics, top, m_top);
    }

    void addGlyphLine(std::vector<TRpRichGlyphLine>& lines, int start, int end, double textWidth,
                      const LineMetrics& metrics, double top, double bottom) const
    {
        const Runs::Style& format = m_format;
        const bool firstLine = start == 0;
        TRpRichGlyphLine& line = lines.emplace_back();
        line.top = top;
        line.bottom = bottom;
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
        const Piece& first = pieceAt(start);
        line.font = first.font;
        line.color = first.color;
        addGlyphs(line, start, end);
    }

    // The glyphs of [start, end), placed from the line's pen start. In a long paragraph
    // each piece of the line is laid out with the character after it in its run, which
    // its last glyph's advance is kerned against.
    void addGlyphs(TRpRichGlyphLine& line, int start, int end) const
    {
        double pen = 0;
        for (size_t p = pieceIndex(start); p <= pieceIndex(end - 1); ++p) {
            const Piece& piece = m_pieces[p];
            const int to = std::min(end, piece.end);
            const int from = std::max(start, piece.start);
            TRpGlyphLine laidOut;
            const TRpGlyphLine* glyphs = &laidOut;
            if (isLong()) {
                const QString text = m_text.mid(from, std::min(piece.end, to + 1) - from).toString();
                if (!rpLayoutPlainGlyphLine(piece.font, kDocumentDpi, text, laidOut) || laidOut.runs.size() != 1)
                    throw NotPlain();
            } else {
                glyphs = &pieceGlyphs(p);
            }
            const qsizetype first = isLong() ? 0 : from - piece.start;
            const qsizetype count = to - from;
            const TRpGlyphRun& source = glyphs->runs.first();
            if (line.parts.empty() || line.parts.back().color != piece.color)
                line.parts.push_back({TRpGlyphLine(), piece.color, {}});
            TRpGlyphRun run;
            run.font = source.font;
            run.glyphs = source.glyphs.mid(first, count);
            run.characters = source.characters.mid(first, count);
            run.positions.reserve(count);
            const double shift = pen - source.positions[first].x();
            for (qsizetype k = first; k < first + count; ++k)
                run.positions.append(QPointF(source.positions[k].x() + shift, 0));
            const qsizetype next = first + count;
            pen = (next < source.positions.size() ? source.positions[next].x() : glyphs->advance) + shift;
            TRpRichGlyphLine::Part& part = line.parts.back();
            part.glyphs.runs.append(std::move(run));
            part.glyphs.advance = pen;
            part.fonts.append(piece.font);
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
    // The window of characters measured: their advances and where lines may break.
    int m_windowStart = 0, m_windowEnd = 0;
    int m_breaksFrom = -1;
    // Most paragraphs are a line of a few format runs: they take no room of their own.
    QVarLengthArray<double, 128> m_advances;
    std::vector<bool> m_breakBefore;
    std::vector<double> m_measured;
    mutable QVarLengthArray<std::optional<TRpGlyphLine>, 4> m_pieceGlyphs;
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
    m_longParagraphs = {};
    m_kept = {};
    m_drawn = {};
    m_drawnParagraph = kNone;
    m_drawnFrom = 0;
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
        const bool isLong = runs.textEnd(i) - runs.paragraphs[i].textStart > kLongParagraph;
        std::vector<Span> spans;
        ParagraphLayout layout(runs, i, width, top);
        if (!layout.run({&m_tops, &m_heights, isLong ? &spans : nullptr, keep ? &m_kept : nullptr})
            || m_tops.size() > size_t(std::numeric_limits<qint32>::max())) {
            clear();
            return false;
        }
        if (isLong)
            m_longParagraphs.push_back({i, std::move(spans)});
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
    const int index = line - m_firstLines[paragraph];
    const std::vector<Span>* spans = spansOf(paragraph);
    // The lines of a long paragraph are drawn a few at a time.
    const int from = spans ? index - index % kDrawnLines : 0;
    if (paragraph != m_drawnParagraph || from != m_drawnFrom) {
        m_drawn.clear();
        m_drawnParagraph = paragraph;
        m_drawnFrom = from;
        const size_t firstLine = size_t(m_firstLines[paragraph]);
        ParagraphLayout layout(*m_content, paragraph, m_width, m_tops[firstLine]);
        if (spans) {
            const size_t count = std::min(size_t(kDrawnLines), spans->size() - size_t(from));
            layout.drawLines(spans->data() + from, m_tops.data() + firstLine + from,
                             m_heights.data() + firstLine + from, count, m_drawn);
        } else {
            // The same paragraph laid out the same way as before gives the same lines.
            layout.run({nullptr, nullptr, nullptr, &m_drawn});
        }
    }
    const size_t drawnIndex = size_t(index - from);
    static const TRpRichGlyphLine kNoLine;
    return drawnIndex < m_drawn.size() ? m_drawn[drawnIndex] : kNoLine;
}

const std::vector<TRpRichGlyphText::Span>* TRpRichGlyphText::spansOf(size_t paragraph) const
{
    const auto found = std::lower_bound(m_longParagraphs.begin(), m_longParagraphs.end(), paragraph,
                                        [](const auto& entry, size_t p) { return entry.first < p; });
    return found != m_longParagraphs.end() && found->first == paragraph ? &found->second : nullptr;
}

size_t TRpRichGlyphText::heldBytes() const
{
    size_t spans = m_longParagraphs.capacity() * sizeof(m_longParagraphs[0]);
    for (const auto& entry : m_longParagraphs)
        spans += entry.second.capacity() * sizeof(Span);
    return sizeof(*this) + m_content->heldBytes() + m_tops.capacity() * sizeof(double)
        + m_heights.capacity() * sizeof(float) + m_firstLines.capacity() * sizeof(qint32) + spans
        + linesBytes(m_kept) + linesBytes(m_drawn);
}

size_t TRpRichGlyphText::linesBytes(const std::vector<TRpRichGlyphLine>& lines)
{
    size_t bytes = lines.capacity() * sizeof(TRpRichGlyphLine);
    for (const TRpRichGlyphLine& line : lines) {
        bytes += size_t(line.text.capacity()) * sizeof(QChar) + line.parts.capacity() * sizeof(TRpRichGlyphLine::Part);
        for (const TRpRichGlyphLine::Part& part : line.parts) {
            bytes += size_t(part.fonts.size()) * sizeof(QFont);
            for (const TRpGlyphRun& run : part.glyphs.runs)
                bytes += sizeof(TRpGlyphRun) + size_t(run.glyphs.capacity()) * sizeof(quint32)
                    + size_t(run.positions.capacity()) * sizeof(QPointF)
                    + size_t(run.characters.capacity()) * sizeof(char32_t);
        }
    }
    return bytes;
}
