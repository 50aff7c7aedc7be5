// Printing of rich text controls: the text is laid out once per print at the control's
// width, then printed line by line while the lines fit; with AutoStretch the band grows
// for more, and what still does not fit continues in the next column or page.
#include "engine/rp_printable.h"

#include "engine/expr/expr_dataset.h"
#include "engine/export/rp_export_filter.h"
#include "engine/rp_bands.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/sink/rp_printer.h"
#include "engine/text/rich_text_layout.h"
#include "engine/text/rtf_reader.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <exception>
#include <limits>

namespace {

// More than a line may reach past the control's bottom and still print (native units).
constexpr double kShownSlack = 1;
// A stretching text the document lays out is laid out this far down at first (native
// units, about a page), and twice as far each time printing reaches the end of its
// lines: it takes room for what prints of it, not for all of it, which matters for text
// of millions of paragraphs that a band's page limit stops long before their end.
constexpr double kFirstStretchHeight = 3000;

// Where the first `count` lines of plain text end (before the end of the last of them).
qsizetype plainLinesEnd(const QByteArray& text, qint64 count)
{
    const char* const data = text.constData();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (data[at] != '\n' && data[at] != '\r')
            continue;
        if (--count <= 0)
            return at;
        if (data[at] == '\r' && at + 1 < text.size() && data[at + 1] == '\n')
            ++at;
    }
    return text.size();
}

} // namespace

// Prints the laid-out lines of one rich text control from its next line on, within one
// band print.
class TRpCustomRichText::LinePrinter {
public:
    LinePrinter(TRpCustomRichText& control, TRpPrintContext& context, double x, double y)
        : m_control(control), m_context(context), m_painter(rpdraw::painter(context)), m_area(control.nativeRect(x, y))
    {
        const TRpFrame& frame = *control.frame();
        const double line = control.frameLineWidth();
        m_insetLeft = frame.drawLeft() ? line : 0;
        m_insetTop = frame.drawTop() ? line : 0;
    }

    // Gives the area covered, stretched by the expansion obtained.
    QRectF run()
    {
        rpdraw::StretchArea area(m_context, m_control.band(), m_control.autoStretch(), m_area,
                                 m_control.color().toQColor());
        const TRpRichTextLayout& layout = *m_control.m_layout;
        const int first = m_control.m_nextLine;
        while (first >= layout.lineCount() && m_control.layOutFurther(m_context)) {
        }
        const double textTop = m_area.top() + m_insetTop;
        const double sliceTop = first < layout.lineCount() ? layout.lineTop(first) : 0;
        int next = first;
        do {
            while (next < layout.lineCount() && area.reach(textTop + layout.lineBottom(next) - sliceTop))
                ++next;
        } while (next == layout.lineCount() && m_control.layOutFurther(m_context));
        if (next > first) {
            draw(first, next, textTop);
            exportLines(first, next, textTop - sliceTop);
        }
        m_control.m_nextLine = next;
        m_madeProgress = next > first;
        return area.covered();
    }

    bool madeProgress() const { return m_madeProgress; }

private:
    QColor textColor() const
    {
        const QColor color = m_control.font()->color().toQColor();
        return color.isValid() ? color : QColor(Qt::black);
    }

    void draw(int first, int last, double textTop) const
    {
        if (!m_painter)
            return;
        TRpPrinter& sink = *m_context.sink();
        const QPointF origin = sink.toDevice(QPointF(m_area.left() + m_insetLeft, textTop));
        m_control.m_layout->draw(*m_painter, sink.glyphPainter(), origin, sink.factorX(), sink.factorY(), first, last,
                                 textColor());
    }

    // Export filters take each line's left edge, or its right edge when right-aligned.
    void exportLines(int first, int last, double offset) const
    {
        TRpExportFilter* filter = m_context.exportFilter();
        if (!filter)
            return;
        const QColor background = m_control.color().toQColor();
        for (int line = first; line < last; ++line) {
            const TRpRichTextLayout::LineText text = m_control.m_layout->lineText(line);
            if (text.text.isEmpty())
                continue;
            const double left = m_area.left() + m_insetLeft + text.left;
            const double x = text.alignment & Qt::AlignRight ? left + text.width : left;
            filter->textOut({text.font, text.color.isValid() ? text.color : textColor()}, background, text.text,
                            text.alignment, offset + m_control.m_layout->lineTop(line), x);
        }
    }

    TRpCustomRichText& m_control;
    TRpPrintContext& m_context;
    QPainter* m_painter;
    QRectF m_area;
    double m_insetLeft = 0;
    double m_insetTop = 0;
    bool m_madeProgress = false;
};

TRpCustomRichText::TRpCustomRichText(TComponent* owner) : TRpPrintable(owner)
{
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
}

TRpCustomRichText::~TRpCustomRichText() = default;

QByteArray TRpCustomRichText::richText(TRpPrintContext*) const
{
    return {};
}

bool TRpCustomRichText::fillDocument(QTextDocument& document, const QByteArray& text, qint64 paragraphLimit) const
{
    // Setting the default font lays out the whole document again, even the same font.
    const QFont defaultFont = font()->toQFont();
    if (document.defaultFont() != defaultFont)
        document.setDefaultFont(defaultFont);
    if (rpIsRtf(text))
        return rpReadRtf(text, document, paragraphLimit);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock(); // laid out once, at the end
    QTextBlockFormat format;
    format.setAlignment(rpdraw::toQtAlignment(alignment()));
    cursor.setBlockFormat(format);
    const qsizetype end = plainLinesEnd(text, paragraphLimit);
    QString plain = QString::fromUtf8(QByteArrayView(text).first(end));
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(plain);
    cursor.endEditBlock();
    return end == text.size();
}

void TRpCustomRichText::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    m_layout = std::make_unique<TRpRichTextLayout>();
    m_nextLine = 0;
}

void TRpCustomRichText::unprepare()
{
    TRpPrintable::unprepare();
    m_layout.reset();
    m_printedText.clear();
    m_nextLine = 0;
}

void TRpCustomRichText::print(TRpPrintContext& context, double x, double y)
{
    if (!enabled())
        return;
    if (!m_layout)
        m_layout = std::make_unique<TRpRichTextLayout>();
    const bool continuing = !finished();
    if (!continuing) {
        // Without stretching, only the lines within the control's height print, and only
        // the paragraphs down to them need laying out in a document.
        m_printedText = richText(&context);
        layOut(context, autoStretch() ? kFirstStretchHeight
                                      : size()->nativeValue(TRpPrintableSize::HeightValue) + kShownSlack);
        m_nextLine = 0;
    }
    LinePrinter printer(*this, context, x, y);
    const QRectF covered = printer.run();
    const bool allPrinted = m_nextLine >= m_layout->lineCount() && m_layout->holdsAll();
    // A continuation that cannot place a single line on a fresh column never will.
    setFinished(allPrinted || !autoStretch() || (continuing && !printer.madeProgress()));
    drawFrame(context, covered);
}

// Lays out the text printed now, with the lines of the whole text down to `shown` native
// units at least. Text that stretches, and anything a device with its own glyph drawing
// prints, is laid out without a document where it can be: a document holds hundreds of
// bytes a paragraph. Text that is the same for every record is laid out once.
void TRpCustomRichText::layOut(TRpPrintContext& context, double shown)
{
    const TRpFrame& frame = *this->frame();
    const double insets = (frame.drawLeft() ? frameLineWidth() : 0) + (frame.drawRight() ? frameLineWidth() : 0);
    const double width = size()->nativeValue(TRpPrintableSize::WidthValue) - insets;
    const QFont defaultFont = font()->toQFont();
    if (m_layout->holds(m_printedText, width, defaultFont, shown))
        return;
    const bool glyphLines = autoStretch() || (context.sink() && context.sink()->glyphPainter());
    const Qt::Alignment plainAlignment = rpdraw::toQtAlignment(alignment());
    if (glyphLines && m_layout->fillGlyphLines(width, m_printedText, defaultFont, plainAlignment))
        return;
    m_layout->fillShowing(width, shown, m_printedText, defaultFont, [&](QTextDocument& document, qint64 limit) {
        return fillDocument(document, m_printedText, limit);
    });
}

bool TRpCustomRichText::layOutFurther(TRpPrintContext& context)
{
    if (m_layout->holdsAll())
        return false;
    layOut(context, std::max(kFirstStretchHeight, m_layout->shownHeight() * 2));
    return true;
}

QByteArray TRpRichText::richText(TRpPrintContext*) const
{
    return m_lines->lines().join(QLatin1Char('\n')).toUtf8();
}

void TRpDBRichText::prepare(TRpPrintContext& context)
{
    TRpCustomRichText::prepare(context);
    m_evDataSet = m_dataSet ? context.evaluatorDataSet(m_dataSet) : nullptr;
    m_fieldIndex = m_evDataSet ? m_evDataSet->fieldIndex(m_dataField) : -1;
}

void TRpDBRichText::unprepare()
{
    TRpCustomRichText::unprepare();
    m_evDataSet = nullptr;
    m_fieldIndex = -1;
}

// Printing, the field's bytes (RTF or plain text) of the current record; any failure to
// read them prints nothing. On the design surface, the field's name.
QByteArray TRpDBRichText::richText(TRpPrintContext* context) const
{
    if (!context)
        return m_dataField.toUtf8();
    if (!m_evDataSet || m_fieldIndex < 0)
        return {};
    try {
        const IRpEvField* field = m_evDataSet->field(m_fieldIndex);
        if (!field)
            return {};
        const QVariant value = field->value();
        return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    } catch (const std::exception&) {
        return {};
    }
}
