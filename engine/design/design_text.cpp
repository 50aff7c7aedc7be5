/*
 * Picks the text a label-like control shows at design time and paints it inside the control's box
 * at the current zoom. designCaption chooses the text by the control's concrete type.
 * drawControlText builds a zoomed device font, shrinks the area by the frame sides drawn, and has
 * rpFormatText wrap the text to that width, asking for no more lines than can fit. It then draws
 * each line at an offset set by its alignment. Clipping to the control's area is switched on only
 * once a line overflows it, and the painter state is restored at the end.
 */
#include "engine/design/design_text.h"

#include "core/font.h"
#include "engine/design/design_context.h"
#include "engine/design/design_frame.h"
#include "engine/rp_printable.h"
#include "engine/text/text_formatter.h"

#include <QPainter>

#include <algorithm>

namespace rpdesign {

namespace {

// Lines that end this close below the control's bottom still count as fitting.
constexpr double kFitTolerance = 1e-6;

QString joinedLines(const TStrings* lines)
{
    // A null string list gives an empty caption, so drawControlText draws nothing for it.
    return lines ? lines->lines().join(QLatin1Char('\n')) : QString();
}

// Where the text goes inside the control: the area less the frame sides drawn.
QRectF textArea(const TDesignPaintContext& context, const TRpCustomLabel& control, const QRect& area)
{
    const TRpFrame& frame = *control.frame();
    // The width loses the left and right sides but the height loses only the top side; both clamp
    // at zero, so a frame thicker than the control gives an empty box rather than a negative one.
    const double inset = frameStripThickness(frame.width(), context.pixelsPerInch(), context.zoom());
    const double left = frame.drawLeft() ? inset : 0;
    const double right = frame.drawRight() ? inset : 0;
    const double top = frame.drawTop() ? inset : 0;
    return QRectF(area.left() + left, area.top() + top, std::max(0.0, area.width() - left - right),
                  std::max(0.0, area.height() - top));
}

// Example with a box from x 100 to 200 and a 40-wide line: right-justified starts at 160, centred
// at 130, and every other alignment at 100. A line wider than the box starts left of it, which
// turns clipping on.
double lineLeft(TAlignment alignment, const QRectF& text, double lineWidth)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return text.right() - lineWidth;
    case TAlignment::taCenter:
        return text.left() + (text.width() - lineWidth) / 2;
    default:
        return text.left();
    }
}

} // namespace

// Each known control type is tried in turn. Memos join their lines with newlines, a database text
// shows its field name, and any other control falls back to its "Caption" property, which reads
// empty when the property is absent.
QString designCaption(const TRpCustomLabel& control)
{
    if (auto* expression = qobject_cast<const TRpExpr*>(&control))
        return expression->designCaption();
    if (auto* system = qobject_cast<const TRpSysData*>(&control))
        return system->designCaption();
    if (auto* memo = qobject_cast<const TRpMemo*>(&control))
        return joinedLines(memo->lines());
    if (auto* memo = qobject_cast<const TRpExprMemo*>(&control))
        return joinedLines(memo->lines());
    if (auto* field = qobject_cast<const TRpDBText*>(&control))
        return field->dataField();
    if (auto* label = qobject_cast<const TRpLabel*>(&control))
        return label->caption();
    return control.property("Caption").toString();
}

void drawControlText(TDesignPaintContext& context, const TRpCustomLabel& control, const QRect& area,
                     const QString& text)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    // The zoom is a percentage, so 100 draws at scale 1.0.
    const QFont font = context.deviceFont(*control.font(), context.zoom() / 100.0);
    const QFontMetricsF metrics = context.metrics(font);
    const QRectF inside = textArea(context, control, area);
    // Only the lines that fit the control's box are drawn; a long text is not laid out
    // past them.
    const qsizetype fittingLines = qsizetype(std::max(0.0, (area.height() + 1) / metrics.height())) + 1;
    // Example: an area 49 high with 12-high lines gives (49 + 1) / 12 = 4.16, truncated to 4, plus
    // 1 = 5 lines. The extra line lets the loop below see a line that does not fit, and lets an
    // auto-sized control show its first line.
    const TRpTextLayoutOptions options{inside.width(), control.wordWrap(), control.autoSize(), fittingLines};
    const QStringList lines =
        rpFormatText(text, options, [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); });

    QPainter& painter = context.painter();
    const QColor color = control.font()->color().toQColor();
    // Any mode other than left-to-right draws right-to-left. The direction is reset after each
    // line so it does not carry into later painting.
    const bool rightToLeft = control.biDiMode() != TBiDiMode::bdLeftToRight;
    painter.setFont(font);
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    bool clipped = false;
    double top = inside.top();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const double bottom = top + metrics.height();
        // QRect::bottom() is top + height - 1, so adding 1 gives the area's exclusive bottom edge;
        // the tolerance absorbs floating-point error in the summed line heights.
        const bool fits = bottom <= area.bottom() + 1 + kFitTolerance;
        // Drawing stops at the first line that does not fit, except that an auto-sized control
        // always shows its first line, even when that line is taller than the box.
        if (!fits && !(index == 0 && control.autoSize()))
            break;
        const QString& line = lines.at(index);
        const double width = metrics.horizontalAdvance(line);
        const double left = lineLeft(control.alignment(), inside, width);
        // The clip is pushed once, with save(), when a line overflows vertically or horizontally;
        // the restore after the loop pairs with this save.
        if (!clipped && (!fits || left < inside.left() || left + width > inside.right())) {
            painter.save();
            painter.setClipRect(area, Qt::IntersectClip);
            clipped = true;
        }
        if (rightToLeft)
            painter.setLayoutDirection(Qt::RightToLeft);
        // QPainter places text at its baseline, so the line's top is moved down by the ascent.
        painter.drawText(QPointF(left, top + metrics.ascent()), line);
        if (rightToLeft)
            painter.setLayoutDirection(Qt::LeftToRight);
        top = bottom;
    }
    if (clipped)
        painter.restore();
}

} // namespace rpdesign
