#include "engine/text/rich_text_layout.h"

#include "engine/text/resolution_device.h"
#include "engine/text/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr double kNativePerPixel = TRpRichTextLayout::kNativePerInch / kRtfDocumentDpi;
constexpr double kWholeText = std::numeric_limits<double>::infinity();
// The paragraphs a layout that need not show the whole text reads first.
constexpr qint64 kFirstParagraphs = 256;
// Less than any line is high, in document pixels.
constexpr double kEdgeInset = 0.25;

} // namespace

TRpRichTextLayout::TRpRichTextLayout()
    : m_device(std::make_unique<TRpResolutionDevice>(int(kRtfDocumentDpi))),
      m_document(std::make_unique<QTextDocument>())
{
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    // Widths from the font design, not hinted to screen pixels, as printing wants.
    m_document->setUseDesignMetrics(true);
    m_document->documentLayout()->setPaintDevice(m_device.get());
}

TRpRichTextLayout::~TRpRichTextLayout() = default;

// Setting the width lays the whole document out again, even at the same width.
void TRpRichTextLayout::setWidth(double width)
{
    m_document->documentLayout()->setPaintDevice(m_device.get());
    const double pixels = std::max(width, 0.0) / kNativePerPixel;
    if (m_document->textWidth() != pixels)
        m_document->setTextWidth(pixels);
}

void TRpRichTextLayout::layOut(double width, const QByteArray& source)
{
    m_glyphText.clear();
    m_glyphLinesOnly = false;
    m_source = source;
    m_width = width;
    m_shownHeight = kWholeText;
    m_paragraphLimit = 0;
    m_laidOut = true;
    setWidth(width);
    listLines();
}

void TRpRichTextLayout::fill(double width, const QByteArray& source, const QFont& defaultFont,
                             const std::function<void(QTextDocument&)>& fill)
{
    m_laidOut = false;
    m_defaultFont = defaultFont;
    if (m_document->textWidth() != std::max(width, 0.0) / kNativePerPixel) {
        m_document->clear(); // the old text is not laid out again at the new width
        setWidth(width);
    }
    {
        // The layout runs once, when the edit ends.
        QTextCursor edit(m_document.get());
        edit.beginEditBlock();
        fill(*m_document);
        // Block layouts drop their shaped glyphs after laying out unless told to keep
        // them, and drawing would then shape every line a second time.
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
        edit.endEditBlock();
    }
    layOut(width, source);
}

void TRpRichTextLayout::fillShowing(double width, double height, const QByteArray& source, const QFont& defaultFont,
                                    const std::function<bool(QTextDocument&, qint64)>& fillUpTo)
{
    // Each try reads four times the paragraphs of the one before, so that all the tries
    // together take little more than the last; the text ends long before the count could.
    // Laying out further down the same text starts from twice the paragraphs laid out.
    const bool further = m_laidOut && !m_glyphLinesOnly && m_paragraphLimit > 0 && width == m_width
        && source == m_source && defaultFont == m_defaultFont;
    qint64 limit = further ? m_paragraphLimit * 2 : kFirstParagraphs;
    if (height == kWholeText)
        limit = std::numeric_limits<qint64>::max();
    for (;; limit = limit > std::numeric_limits<qint64>::max() / 4 ? std::numeric_limits<qint64>::max() : limit * 4) {
        bool whole = false;
        fill(width, source, defaultFont, [&](QTextDocument& document) { whole = fillUpTo(document, limit); });
        // Whatever follows the paragraphs laid out starts below their last line.
        const int lines = lineCount();
        m_shownHeight = whole ? kWholeText : (lines > 0 ? lineBottom(lines - 1) : 0);
        m_paragraphLimit = whole ? 0 : limit;
        if (m_shownHeight >= height)
            return;
    }
}

bool TRpRichTextLayout::fillGlyphLines(double width, const QByteArray& source, const QFont& defaultFont,
                                       Qt::Alignment plainAlignment)
{
    TRpRichGlyphText text;
    if (!text.layOut(source, defaultFont, plainAlignment, std::max(width, 0.0) / kNativePerPixel))
        return false;
    m_glyphText = std::move(text);
    m_glyphLinesOnly = true;
    m_source = source;
    m_defaultFont = defaultFont;
    m_width = width;
    m_shownHeight = kWholeText;
    m_paragraphLimit = 0;
    m_laidOut = true;
    // The document's lines go, and the document's text with them.
    m_lines = {};
    if (!m_document->isEmpty())
        m_document->clear();
    return true;
}

double TRpRichTextLayout::lineTop(int line) const
{
    return m_glyphLinesOnly ? m_glyphText.lineTop(line) * kNativePerPixel : m_lines[size_t(line)].top;
}

double TRpRichTextLayout::lineBottom(int line) const
{
    return m_glyphLinesOnly ? m_glyphText.lineBottom(line) * kNativePerPixel : m_lines[size_t(line)].bottom;
}

void TRpRichTextLayout::listLines()
{
    (void)m_document->size(); // lays out every block
    m_lines.clear();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const double blockTop = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = (blockTop + line.y()) * kNativePerPixel;
            m_lines.push_back({block.blockNumber(), i, top, top + line.height() * kNativePerPixel});
        }
    }
}

void TRpRichTextLayout::draw(QPainter& painter, IRpGlyphPainter* glyphs, const QPointF& origin, double factorX,
                             double factorY, int first, int last, const QColor& textColor) const
{
    if (first < 0 || first >= last || last > lineCount())
        return;
    if (m_glyphLinesOnly) {
        painter.save();
        painter.translate(origin);
        painter.scale(factorX * kNativePerPixel, factorY * kNativePerPixel);
        painter.translate(0, -m_glyphText.lineTop(first));
        if (glyphs)
            drawGlyphLines(*glyphs, first, last, textColor);
        else
            paintGlyphLines(painter, first, last, textColor);
        painter.restore();
        return;
    }
    const double top = m_lines[size_t(first)].top / kNativePerPixel;
    const double bottom = m_lines[size_t(last - 1)].bottom / kNativePerPixel;
    const QRectF clip(0, top, m_document->textWidth(), bottom - top);
    painter.save();
    // The document fills only what its formats ask for, whatever brush the page left.
    painter.setBrush(Qt::NoBrush);
    painter.translate(origin);
    painter.scale(factorX * kNativePerPixel, factorY * kNativePerPixel);
    painter.translate(0, -top);
    painter.setClipRect(clip, Qt::IntersectClip);
    // Lines that only touch the range are left out altogether rather than clipped away,
    // so that no text of a neighbouring line reaches the page (text extraction and search
    // would find it there even where it cannot be seen).
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip.adjusted(0, kEdgeInset, 0, -kEdgeInset);
    context.palette.setColor(QPalette::Text, textColor);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

// Every line drawn lies wholly in the range, so nothing needs clipping.
void TRpRichTextLayout::drawGlyphLines(IRpGlyphPainter& glyphs, int first, int last,
                                       const QColor& textColor) const
{
    for (int i = first; i < last; ++i) {
        const TRpRichGlyphLine& line = m_glyphText.line(i);
        for (const TRpRichGlyphLine::Part& part : line.parts)
            glyphs.drawGlyphLine(line.penStart, part.glyphs, part.color.isValid() ? part.color : textColor);
    }
}

// A painter draws the same glyphs at the same places. A recorded page (a QPicture) keeps
// glyphs only as outlines, many times the room of their text, so it is given each run as
// a line of text laid out as the document lays out its lines, which is what it keeps of
// a document's lines too.
void TRpRichTextLayout::paintGlyphLines(QPainter& painter, int first, int last, const QColor& textColor) const
{
    const bool recorded = painter.device() && painter.device()->devType() == QInternal::Picture;
    painter.setBrush(Qt::NoBrush);
    for (int i = first; i < last; ++i) {
        const TRpRichGlyphLine& line = m_glyphText.line(i);
        for (const TRpRichGlyphLine::Part& part : line.parts) {
            painter.setPen(part.color.isValid() ? part.color : textColor);
            for (qsizetype r = 0; r < part.glyphs.runs.size(); ++r) {
                const TRpGlyphRun& run = part.glyphs.runs[r];
                if (run.glyphs.isEmpty())
                    continue;
                const QPointF start = line.penStart + run.positions.first();
                if (recorded && r < part.fonts.size()) {
                    drawRunText(painter, start, part.fonts[r],
                                QString::fromUcs4(run.characters.constData(), run.characters.size()));
                    continue;
                }
                QGlyphRun glyphRun;
                glyphRun.setRawFont(run.font);
                glyphRun.setGlyphIndexes(run.glyphs);
                glyphRun.setPositions(run.positions);
                painter.drawGlyphRun(line.penStart, glyphRun);
            }
        }
    }
}

void TRpRichTextLayout::drawRunText(QPainter& painter, const QPointF& baselineStart, const QFont& font,
                                    const QString& text) const
{
    QTextLayout layout(text, font, m_device.get());
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    layout.draw(&painter, QPointF(baselineStart.x(), baselineStart.y() - line.ascent()));
}

TRpRichTextLayout::LineText TRpRichTextLayout::lineText(int line) const
{
    if (m_glyphLinesOnly) {
        const TRpRichGlyphLine& laidOut = m_glyphText.line(line);
        return {laidOut.text, laidOut.font, laidOut.color, laidOut.alignment, laidOut.left * kNativePerPixel,
                laidOut.width * kNativePerPixel};
    }
    const Line& where = m_lines[size_t(line)];
    const QTextBlock block = m_document->findBlockByNumber(where.block);
    const QTextLine textLine = block.layout()->lineAt(where.index);
    LineText text;
    text.text = block.text().mid(textLine.textStart(), textLine.textLength());
    while (text.text.endsWith(QChar::LineSeparator) || text.text.endsWith(QLatin1Char(' ')))
        text.text.chop(1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + textLine.textStart() + (textLine.textLength() > 0 ? 1 : 0));
    const QTextCharFormat format = cursor.charFormat();
    text.font = format.font().resolve(m_document->defaultFont());
    text.color = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
    text.alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    text.left = (block.layout()->position().x() + textLine.x()) * kNativePerPixel;
    text.width = textLine.naturalTextWidth() * kNativePerPixel;
    return text;
}
