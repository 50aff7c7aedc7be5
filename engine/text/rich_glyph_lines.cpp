#include "engine/text/rich_glyph_lines.h"

#include "engine/text/resolution_device.h"
#include "engine/text/rtf_common.h"
#include "engine/text/rtf_reader.h"

#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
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

struct Run {
    int start;
    QTextCharFormat format;
};

struct Paragraph {
    QString text;
    std::vector<Run> runs;
    TRpRtfParagraph format;
    QTextCharFormat endChars;
};

class ParagraphCollector final : public IRpRtfTarget {
public:
    std::vector<Paragraph> paragraphs = std::vector<Paragraph>(1);

    void text(const QString& text, const QTextCharFormat& format) override
    {
        Paragraph& paragraph = paragraphs.back();
        if (paragraph.runs.empty() || !(paragraph.runs.back().format == format))
            paragraph.runs.push_back({int(paragraph.text.size()), format});
        paragraph.text += text;
    }
    void paragraph(const TRpRtfParagraph& format, const QTextCharFormat& chars) override
    {
        paragraphs.back().format = format;
        paragraphs.back().endChars = chars;
    }
    void newParagraph() override { paragraphs.emplace_back(); }
    void dropLastParagraph() override
    {
        if (paragraphs.size() > 1)
            paragraphs.pop_back();
    }
};

std::vector<Paragraph> plainParagraphs(const QByteArray& source, Qt::Alignment alignment)
{
    QString text = QString::fromUtf8(source);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<Paragraph> paragraphs;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        Paragraph& paragraph = paragraphs.emplace_back();
        paragraph.text = line;
        paragraph.format.alignment = alignment;
        if (!line.isEmpty())
            paragraph.runs.push_back({0, QTextCharFormat()});
    }
    return paragraphs;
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

// Formats the fast layout draws exactly as the document does.
bool plainFormat(const QTextCharFormat& format)
{
    return !format.fontUnderline() && !format.fontStrikeOut() && !format.fontOverline()
        && !format.hasProperty(QTextFormat::BackgroundBrush)
        && format.verticalAlignment() == QTextCharFormat::AlignNormal;
}

bool plainParagraph(const Paragraph& paragraph)
{
    const Qt::Alignment alignment = paragraph.format.alignment;
    return paragraph.format.list == QTextListFormat::ListStyleUndefined && !(alignment & Qt::AlignJustify)
        && plainFormat(paragraph.endChars);
}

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
    ParagraphLayout(const Paragraph& paragraph, const QFont& defaultFont, double width, double top)
        : m_paragraph(paragraph), m_defaultFont(defaultFont), m_width(width), m_top(top)
    {
    }

    bool run(std::vector<TRpRichGlyphLine>& lines)
    {
        if (!plainParagraph(m_paragraph) || !layOutPieces())
            return false;
        if (m_paragraph.text.isEmpty()) {
            const LineMetrics& metrics = lineMetrics(resolved(m_paragraph.endChars));
            addLine(lines, 0, 0, 0, metrics);
            return true;
        }
        return breakLines(lines);
    }

    double bottom() const { return m_top; }

private:
    QFont resolved(const QTextCharFormat& format) const { return format.font().resolve(m_defaultFont); }

    bool layOutPieces()
    {
        const std::vector<Run>& runs = m_paragraph.runs;
        const QString& text = m_paragraph.text;
        m_advances.resize(size_t(text.size()));
        m_pieceOf.resize(size_t(text.size()));
        for (size_t i = 0; i < runs.size(); ++i) {
            const QTextCharFormat& format = runs[i].format;
            if (!plainFormat(format))
                return false;
            Piece piece;
            piece.start = runs[i].start;
            piece.end = i + 1 < runs.size() ? runs[i + 1].start : int(text.size());
            if (piece.end <= piece.start)
                continue;
            piece.font = resolved(format);
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                piece.color = format.foreground().color();
            if (!rpLayoutPlainGlyphLine(piece.font, kDocumentDpi, text.mid(piece.start, piece.end - piece.start),
                                        piece.glyphs)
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
        const QChar c = m_paragraph.text.at(at);
        return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
    }

    double room(bool firstLine) const
    {
        const TRpRtfParagraph& format = m_paragraph.format;
        double room = fixed(m_width) - fixed(rtf::twipsToPixels(format.left)) - fixed(rtf::twipsToPixels(format.right));
        if (firstLine)
            room -= fixed(rtf::twipsToPixels(format.first));
        return room;
    }

    // Greedy breaking at the break opportunities of the text, as the document does it:
    // a word joins the line when the line's text up to its end fits, the spaces before
    // the word counting, the spaces after it not.
    bool breakLines(std::vector<TRpRichGlyphLine>& lines)
    {
        const QString& text = m_paragraph.text;
        const int length = int(text.size());
        // A paragraph that fits on its first line, trailing spaces and all, however far
        // the last glyph of any of its words reaches, is one line.
        const double width = std::accumulate(m_advances.begin(), m_advances.end(), 0.0);
        if (width <= room(true) - kUndecidedEms * largestEm()) {
            addLine(lines, 0, length, width, metricsOf(0, length));
            return true;
        }
        std::vector<bool> breakBefore(size_t(length) + 1, false);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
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
                addLine(lines, lineStart, contentEnd, lineWidth, metricsOf(lineStart, contentEnd));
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
        addLine(lines, lineStart, length, lineWidth + spaces, metricsOf(lineStart, length));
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
            return lineMetrics(resolved(m_paragraph.endChars));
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
        const Qt::Alignment alignment = m_paragraph.format.alignment;
        if (alignment & Qt::AlignRight)
            return room - textWidth;
        if (alignment & Qt::AlignHCenter)
            return std::trunc((room - textWidth) * 64 / 2) / 64; // halved in whole 64ths, as the layout does
        return 0;
    }

    void addLine(std::vector<TRpRichGlyphLine>& lines, int start, int end, double textWidth,
                 const LineMetrics& metrics)
    {
        const TRpRtfParagraph& format = m_paragraph.format;
        const bool firstLine = start == 0;
        TRpRichGlyphLine& line = lines.emplace_back();
        // Lines are whole pixels high, the leading below the text.
        line.top = m_top;
        line.bottom = m_top + std::ceil(metrics.ascent + metrics.descent + std::max(0.0, metrics.leading));
        m_top = line.bottom;
        line.left = fixed(rtf::twipsToPixels(format.left)) + (firstLine ? fixed(rtf::twipsToPixels(format.first)) : 0);
        line.width = textWidth;
        line.alignment = format.alignment & Qt::AlignHorizontal_Mask;
        line.penStart = QPointF(line.left + alignmentOffset(room(firstLine), textWidth), line.top + metrics.ascent);
        line.text = m_paragraph.text.mid(start, end - start);
        while (line.text.endsWith(QLatin1Char(' ')))
            line.text.chop(1);
        if (end <= start) {
            line.font = resolved(m_paragraph.endChars);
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

    const Paragraph& m_paragraph;
    const QFont& m_defaultFont;
    double m_width;
    double m_top;
    std::vector<Piece> m_pieces;
    std::vector<double> m_advances; // per character
    std::vector<int> m_pieceOf;     // per character
};

} // namespace

bool rpLayOutRichGlyphLines(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment,
                            double width, std::vector<TRpRichGlyphLine>& lines)
{
    lines.clear();
    std::vector<Paragraph> paragraphs;
    if (rpIsRtf(source)) {
        ParagraphCollector collector;
        rpReadRtf(source, collector);
        paragraphs = std::move(collector.paragraphs);
    } else {
        paragraphs = plainParagraphs(source, plainAlignment);
    }
    double top = 0;
    double below = 0; // the bottom margin of the paragraph above
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const TRpRtfParagraph& format = paragraphs[i].format;
        const double above = fixed(rtf::twipsToPixels(format.before));
        // Adjoining paragraph margins collapse into the larger one; the document's first
        // paragraph starts at its top.
        if (i > 0)
            top += std::max(above, below);
        ParagraphLayout layout(paragraphs[i], defaultFont, width, top);
        if (!layout.run(lines)) {
            lines.clear();
            return false;
        }
        top = layout.bottom();
        below = fixed(rtf::twipsToPixels(format.after));
    }
    return true;
}
