// Printing of text controls: laying out the text, filling the background, printing the
// lines that fit, stretching the band for the rest, and handing lines to export filters.
#include "engine/rp_printable.h"

#include "core/error.h"
#include "engine/export/rp_export_filter.h"
#include "engine/rp_bands.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/sink/rp_picture_values.h"
#include "engine/sink/rp_printer.h"
#include "engine/text/text_formatter.h"
#include "engine/text/spare_glyph_lines.h"
#include "engine/text/text_measure.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// How many lines of a text keep their glyphs from the layout until they are drawn.
constexpr qsizetype kKeptGlyphLines = 256;

// No page is wide enough to show more of a line than this; a longer line (a whole
// paragraph of an auto-sized or unwrapped text) is measured and drawn only this far, and
// export filters still get all of it.
constexpr qsizetype kLongestDrawnLine = 16384;

QString drawnPart(const QString& line)
{
    return line.size() > kLongestDrawnLine ? line.left(kLongestDrawnLine) : line;
}

// A page whose picture holds a larger font is refused when shown, so the control is
// named here, where its size can still be mended.
void checkDrawableSize(const TRpCustomLabel& label, const QFont& font)
{
    const double points = font.pointSizeF();
    if (points > rppicture::kMaxFontSize)
        throw EVelError(QStringLiteral("%1: a font of %2 points cannot be drawn; the largest is %3 points")
                            .arg(label.name())
                            .arg(points)
                            .arg(rppicture::kMaxFontSize));
}

bool rightToLeft(TBiDiMode mode)
{
    return mode != TBiDiMode::bdLeftToRight;
}

// Devices that draw glyph lines themselves get lines laid out once, for both their width
// and their drawing; decorated and right-to-left text is left to the painter.
TRpTextMeasure measureFor(const QFont& font, TRpPrintContext& context, const QPaintDevice* device,
                          bool rightToLeftText)
{
    IRpGlyphPainter* glyphs = device && context.sink() ? context.sink()->glyphPainter() : nullptr;
    if (glyphs && !rightToLeftText && !font.underline() && !font.strikeOut())
        return TRpTextMeasure(font, *glyphs);
    return TRpTextMeasure(font, device);
}

} // namespace

// Prints the formatted lines of one label from its next line on, within one band print.
class TRpCustomLabel::LinePrinter {
public:
    LinePrinter(TRpCustomLabel& label, TRpPrintContext& context, double x, double y)
        : m_label(label), m_context(context), m_painter(rpdraw::painter(context)), m_font(label.font()->toQFont()),
          m_color(label.font()->color().toQColor()), m_placement(label.m_placement)
    {
        const TRpPrintableSize& size = *label.size();
        m_area = QRectF(x + m_placement.left, y + size.nativeValue(TRpPrintableSize::TopValue), m_placement.width,
                        m_placement.height);
    }

    // Gives the area covered, stretched by the expansion obtained.
    QRectF run()
    {
        const QColor fill = m_label.transparent() ? QColor() : m_label.color().toQColor();
        rpdraw::StretchArea area(m_context, m_label.band(), m_label.autoStretch(), m_area, fill);
        const int first = m_label.m_nextLine;
        double lineTop = m_area.top() + m_placement.insetTop;
        while (m_label.m_nextLine < m_label.m_printLines.size()) {
            const double lineBottom = lineTop + m_placement.lineHeight;
            if (!area.reach(lineBottom))
                break;
            printLine(m_label.m_nextLine, lineTop);
            lineTop = lineBottom;
            ++m_label.m_nextLine;
        }
        m_madeProgress = m_label.m_nextLine > first;
        return area.covered();
    }

    bool madeProgress() const { return m_madeProgress; }

private:
    double textLeft() const { return m_area.left() + m_placement.insetLeft; }
    double textWidth() const { return m_area.width() - m_placement.insetLeft - m_placement.insetRight; }

    void printLine(int index, double top)
    {
        const QString& line = m_label.m_printLines.at(index);
        const double left = lineLeft(m_label.m_lineWidths.value(index));
        if (m_painter)
            drawLine(index, left, top);
        if (TRpExportFilter* filter = m_context.exportFilter())
            exportLine(*filter, line, m_label.alignment() == TAlignment::taRightJustify ? textLeft() + textWidth() : left, top);
    }

    double lineLeft(double lineWidth) const
    {
        switch (m_label.alignment()) {
        case TAlignment::taRightJustify:
            return textLeft() + textWidth() - lineWidth;
        case TAlignment::taCenter:
            return textLeft() + (textWidth() - lineWidth) / 2;
        default:
            return textLeft();
        }
    }

    void drawLine(int index, double left, double top) const
    {
        TRpPrinter& sink = *m_context.sink();
        const QPointF baseline(sink.toDeviceX(left), sink.toDeviceY(top + m_placement.ascent));
        const QColor color = m_color.isValid() ? m_color : QColor(Qt::black);
        if (IRpGlyphPainter* glyphs = sink.glyphPainter(); glyphs && index < m_label.m_lineGlyphs.size()) {
            TRpGlyphLine& line = m_label.m_lineGlyphs[index];
            if (index >= kKeptGlyphLines) {
                if (!m_lateMeasure)
                    m_lateMeasure.emplace(measureFor(m_font, m_context, m_painter->device(), false));
                line = m_lateMeasure->glyphLine(drawnPart(m_label.m_printLines.at(index)));
            }
            glyphs->drawGlyphLine(baseline, line, color);
            rpGiveBackGlyphLine(line); // a drawn line is not drawn again
            return;
        }
        const QString& line = m_label.m_printLines.at(index);
        // A page recording keeps every font change; most lines are in the font before.
        if (m_painter->font() != m_font)
            m_painter->setFont(m_font);
        m_painter->setPen(color);
        m_painter->setLayoutDirection(rightToLeft(m_label.biDiMode()) ? Qt::RightToLeft : Qt::LeftToRight);
        m_painter->drawText(baseline, drawnPart(line));
        m_painter->setLayoutDirection(Qt::LeftToRight);
    }

    // Export filters take the left edge of a line, or its right edge when right-aligned.
    // A value stands for the text only while the text is a single line.
    void exportLine(TRpExportFilter& filter, const QString& line, double x, double top) const
    {
        const QColor background = m_label.transparent() ? QColor() : m_label.color().toQColor();
        TRpExportCell cell;
        if (m_label.m_printLines.size() == 1)
            cell = m_label.m_printValue;
        // The room the control takes: its designed width, or more when it grew to its text.
        cell.width = std::max(m_placement.width, m_label.size()->nativeValue(TRpPrintableSize::WidthValue));
        const TRpCustomBand* band = m_label.band();
        cell.pageHeader = band && band->bandType() == TRpBandType::rbPageHeader;
        filter.cellOut({m_font, m_color.isValid() ? m_color : QColor(Qt::black)}, background, line,
                       rpdraw::toQtAlignment(m_label.alignment()), top, x, cell);
    }

    TRpCustomLabel& m_label;
    TRpPrintContext& m_context;
    QPainter* m_painter;
    QFont m_font;
    QColor m_color;
    const TextPlacement& m_placement;
    QRectF m_area;
    bool m_madeProgress = false;
    // Lays out the lines that did not keep their glyphs, made when the first is drawn.
    mutable std::optional<TRpTextMeasure> m_lateMeasure;
};

void TRpCustomLabel::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    m_printLines.clear();
    m_lineWidths.clear();
    m_lineGlyphs.clear();
    m_nextLine = 0;
}

void TRpCustomLabel::unprepare()
{
    TRpPrintable::unprepare();
    m_printLines.clear();
    m_lineWidths.clear();
    m_lineGlyphs.clear();
    m_nextLine = 0;
}

QString TRpCustomLabel::printText(TRpPrintContext&)
{
    return {};
}

void TRpCustomLabel::setPrintValue(TRpExportCell::Kind kind, double number, const QString& mask)
{
    m_printValue.kind = kind;
    m_printValue.number = number;
    m_printValue.mask = mask;
}

void TRpCustomLabel::print(TRpPrintContext& context, double x, double y)
{
    if (!enabled())
        return;
    const bool continuing = !finished();
    QPainter* painter = rpdraw::painter(context);
    if (!continuing)
        startText(context, painter ? painter->device() : nullptr);
    LinePrinter printer(*this, context, x, y);
    const QRectF covered = printer.run();
    const bool allPrinted = m_nextLine >= m_printLines.size();
    // A continuation that cannot place a single line on a fresh column never will.
    setFinished(allPrinted || !autoStretch() || (continuing && !printer.madeProgress()));
    drawFrame(context, covered);
    if (finished())
        printCompleted();
}

// Takes the text for this print, lays it out and works out where it goes.
void TRpCustomLabel::startText(TRpPrintContext& context, const QPaintDevice* device)
{
    m_printValue = TRpExportCell();
    QString text = printText(context);
    if (m_printHandler) {
        const QString printed = text;
        m_printHandler(*this, text);
        if (text != printed) // the script's text no longer shows the value
            m_printValue = TRpExportCell();
    }
    const QFont qtFont = font()->toQFont();
    checkDrawableSize(*this, qtFont);
    const TRpTextMeasure measure = measureFor(qtFont, context, device, rightToLeft(biDiMode()));
    const TRpFrame& frame = *this->frame();
    TextPlacement placement;
    placement.left = size()->nativeValue(TRpPrintableSize::LeftValue);
    placement.width = size()->nativeValue(TRpPrintableSize::WidthValue);
    placement.height = size()->nativeValue(TRpPrintableSize::HeightValue);
    placement.lineHeight = measure.lineHeight();
    placement.insetLeft = frame.drawLeft() ? frameLineWidth() : 0;
    placement.insetRight = frame.drawRight() ? frameLineWidth() : 0;
    placement.insetTop = frame.drawTop() ? frameLineWidth() : 0;

    TRpTextLayoutOptions options{placement.width - placement.insetLeft - placement.insetRight, wordWrap(), autoSize()};
    // A control that keeps to its height prints no more lines than fit in it, so a long
    // text is not laid out past them.
    if (!autoStretch() && placement.lineHeight > 0)
        options.maxLines = qsizetype(placement.height / placement.lineHeight) + 2;
    m_printLines = rpFormatText(text, options, [&measure](const QString& piece) { return measure.width(piece); });
    m_nextLine = 0;
    m_lineWidths.clear();
    m_lineGlyphs.clear();
    if (measure.laysOutGlyphs())
        m_lineGlyphs.resize(m_printLines.size());
    for (qsizetype index = 0; index < m_printLines.size(); ++index) {
        if (!measure.laysOutGlyphs()) {
            m_lineWidths.append(measure.width(drawnPart(m_printLines.at(index))));
            continue;
        }
        // Glyphs take far more room than their text: a long text keeps only its first
        // lines laid out, and the others are laid out again when they are drawn.
        TRpGlyphLine glyphs = measure.glyphLine(drawnPart(m_printLines.at(index)));
        m_lineWidths.append(glyphs.advance * measure.pixel());
        if (index < kKeptGlyphLines)
            m_lineGlyphs[index] = std::move(glyphs);
    }
    placement.ascent = measure.ascent();

    if (autoSize()) {
        const double widest = m_lineWidths.isEmpty() ? 0 : *std::max_element(m_lineWidths.cbegin(), m_lineWidths.cend());
        const double width = widest + placement.insetLeft + placement.insetRight;
        if (alignment() == TAlignment::taRightJustify)
            placement.left += placement.width - width;
        else if (alignment() == TAlignment::taCenter)
            placement.left += (placement.width - width) / 2;
        placement.width = width;
        // The top and bottom frame lines take room of their own.
        const double frameHeight = placement.insetTop + (frame.drawBottom() ? frameLineWidth() : 0);
        placement.height = std::max(placement.height, measure.lineHeight() + measure.pixel() + frameHeight);
    }
    if (TRpCustomBand* owner = band(); owner && alignToBand()) {
        const double bandWidth = owner->size()->nativeValue(TRpBandSize::WidthValue);
        if (alignment() == TAlignment::taLeftJustify)
            placement.left = 0;
        else if (alignment() == TAlignment::taRightJustify)
            placement.left = bandWidth - placement.width;
        else
            placement.left = (bandWidth - placement.width) / 2;
    }
    m_placement = placement;
}
