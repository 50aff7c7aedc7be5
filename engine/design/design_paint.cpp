/*
 * Paints a report's design view: the page with its colour, rulers, margin rectangle, column marks
 * and frame, then each band with its fill, rulers, outline, frame strips, caption, name tags and
 * controls, and any control placed straight on the report. paintReport, paintBand and paintControl
 * each guard the caller's painter with PainterState and build one TDesignPaintContext holding the
 * painter, report, exposed rectangle, pixels per inch and palette, which every helper reads. Each
 * step skips what lies outside the exposed rectangle, so a partial repaint draws only what it
 * must.
 */
#include "engine/design/design_paint.h"

#include "engine/design/design_context.h"
#include "engine/design/design_frame.h"
#include "engine/design/design_rulers.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QPainter>

#include <cmath>

namespace rpdesign {

namespace {

// The grey that stands in for the colour of a disabled report or band.
const QColor kDisabledColor(192, 192, 192);
constexpr int kCaptionLeft = 2;
constexpr int kCaptionBottomGap = 4;

// The margins of the page in pixels at the zoom.
struct PageMargins {
    int left, top, right, bottom, columnSpace;
};

PageMargins pageMargins(const TDesignPaintContext& context)
{
    const TRpPage& page = *context.report().page();
    return {context.toPixels(page.nativeValue(TRpPage::LeftMarginValue)),
            context.toPixels(page.nativeValue(TRpPage::TopMarginValue)),
            context.toPixels(page.nativeValue(TRpPage::RightMarginValue)),
            context.toPixels(page.nativeValue(TRpPage::BottomMarginValue)),
            context.toPixels(page.nativeValue(TRpPage::ColumnSpaceValue))};
}

QPen linePen(const TDesignLine& line)
{
    // Width 0 is a cosmetic pen, one device pixel thick whatever the painter's transform.
    return QPen(line.color, 0, line.style);
}

// A straight line, unless it lies wholly outside the exposed area.
void drawExposedLine(TDesignPaintContext& context, const QPoint& from, const QPoint& to)
{
    // A QRect made from two points holds both ends, so a horizontal line gives a rectangle one
    // pixel high that intersects() can test; normalized() copes with reversed ends.
    if (QRect(from, to).normalized().intersects(context.exposed()))
        context.painter().drawLine(from, to);
}

// The rectangle inside the margins, its right and bottom edges the last pixels inside.
QRect marginRect(const QRect& page, const PageMargins& margins)
{
    // The -1 is there because QRect's bottom-right corner is inclusive: a page 800 wide with a
    // right margin of 50 ends the rectangle at x = 749.
    return QRect(QPoint(page.left() + margins.left, page.top() + margins.top),
                 QPoint(page.left() + page.width() - margins.right - 1, page.top() + page.height() - margins.bottom - 1));
}

void drawMargins(TDesignPaintContext& context, const QRect& inside)
{
    context.painter().setPen(linePen(context.palette().marginLine));
    drawExposedLine(context, inside.topLeft(), inside.topRight());
    drawExposedLine(context, inside.bottomLeft(), inside.bottomRight());
    drawExposedLine(context, inside.topLeft(), inside.bottomLeft());
    drawExposedLine(context, inside.topRight(), inside.bottomRight());
}

// Two lines at each boundary between columns, from the top of the page down to the top
// margin: one where a column ends and one where the next begins.
void drawColumnLines(TDesignPaintContext& context, const QRect& page, const PageMargins& margins)
{
    const int columns = context.report().page()->columns();
    if (columns < 2)
        return;
    const int space = margins.columnSpace;
    // The width of one column: a page 800 wide, margins 50 and 50, spacing 20 and 3 columns give
    // (800 − 100 − 40) / 3 = 220.
    const int width = int(
        std::lround(double(page.width() - margins.left - margins.right - space * (columns - 1)) / columns));
    context.painter().setPen(linePen(context.palette().marginLine));
    for (int k = 1; k < columns; ++k) {
        // With that example, k = 1 draws at x = 270 (first column ends) and 290 (second begins),
        // and k = 2 at 510 and 530.
        for (int x : {margins.left + width * k + space * (k - 1), margins.left + (space + width) * k}) {
            drawExposedLine(context, QPoint(page.left() + x, page.top()),
                            QPoint(page.left() + x, page.top() + margins.top));
        }
    }
}

void drawPage(TDesignPaintContext& context)
{
    const TReport& report = context.report();
    // The page is drawn at the origin with the report's size; the report's position plays no part.
    const QRect page(QPoint(0, 0), report.bounds().size());
    const QRect visible = page.intersected(context.exposed());
    if (visible.isEmpty())
        return;
    QPainter& painter = context.painter();
    // An invalid colour leaves the background as the caller painted it.
    const QColor color = report.enabled() ? report.color().toQColor() : kDisabledColor;
    if (color.isValid())
        painter.fillRect(visible, color);
    if (report.page()->ruler())
        drawRulers(context, page, visible, true);
    const PageMargins margins = pageMargins(context);
    const QRect inside = marginRect(page, margins);
    drawMargins(context, inside);
    drawColumnLines(context, page, margins);
    // The report's frame is drawn on the margin rectangle, not on the page's edge.
    drawFrameLines(painter, *report.frame(), inside);
}

void drawBandOutline(TDesignPaintContext& context, const QRect& area)
{
    context.painter().setPen(linePen(context.palette().bandOutline));
    drawExposedLine(context, area.topLeft(), area.topRight());
    drawExposedLine(context, area.bottomLeft(), area.bottomRight());
    drawExposedLine(context, area.topLeft(), area.bottomLeft());
    drawExposedLine(context, area.topRight(), area.bottomRight());
}

// The band's type in the caption font at the bottom-left of the band.
void drawBandCaption(TDesignPaintContext& context, const TRpCustomBand& band, const QRect& area)
{
    const QFontMetricsF& metrics = context.rulerMetrics();
    const QString text = band.displayName();
    // The caption's bottom lies kCaptionBottomGap above the band's bottom: top 100, height 60 and
    // a text height of 12 put its top at 144.
    const QPointF topLeft(area.left() + kCaptionLeft, area.top() + area.height() - metrics.height() - kCaptionBottomGap);
    if (!QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())).intersects(context.exposed()))
        return;
    QPainter& painter = context.painter();
    painter.setFont(context.rulerFont());
    painter.setPen(context.palette().rulerTextColor);
    // drawText takes a baseline, hence the ascent added to the top.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

// The band's name tag and controls, clipped to the band as child windows are. The tag
// lies on the band itself, under every control.
void drawBandChildren(TDesignPaintContext& context, const TRpCustomBand& band, const QRect& area,
                      const QRect& visible, const QColor& fill)
{
    QPainter& painter = context.painter();
    painter.save();
    painter.setClipRect(visible, Qt::IntersectClip);
    // All name tags go first, in a pass of their own, so that every control covers them.
    for (const TControl* child : band.controls()) {
        if (auto* tag = qobject_cast<const TRpName*>(child); tag && tag->visible())
            drawBandNameTag(context, *tag, area.topLeft(), fill);
    }
    for (const TControl* child : band.controls()) {
        if (auto* control = qobject_cast<const TRpPrintable*>(child))
            drawControl(context, *control, area.topLeft());
    }
    painter.restore();
}

void drawBand(TDesignPaintContext& context, const TRpCustomBand& band)
{
    const QRect area = band.bounds();
    const QRect visible = area.intersected(context.exposed());
    // A hidden band is skipped along with all its children.
    if (!band.visible() || visible.isEmpty())
        return;
    QPainter& painter = context.painter();
    const QColor fill = bandFillColor(band);
    if (fill.isValid())
        painter.fillRect(visible, fill);
    if (context.report().page()->ruler())
        drawRulers(context, area, visible, false);
    drawBandOutline(context, area);
    drawFrameStrips(painter, *band.frame(), area,
                    frameStripThickness(band.frame()->width(), context.pixelsPerInch(), context.zoom()));
    drawBandCaption(context, band, area);
    // The children come last, so they lie over the band's outline, frame and caption.
    drawBandChildren(context, band, area, visible, fill);
}

// Where a control's parent lies in report pixels.
QPoint parentOrigin(const TRpPrintable& control, const TReport& report)
{
    QPoint origin;
    // The report itself adds nothing, as the page is drawn at the origin: a control in a band at
    // (0, 120) gets the origin (0, 120).
    for (const TControl* parent = control.parentControl(); parent && parent != &report; parent = parent->parentControl())
        origin += parent->bounds().topLeft();
    return origin;
}

// Keeps the caller's painter settings; lines are drawn without smoothing so that one
// pixel stays one pixel.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : m_painter(painter)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setBrush(Qt::NoBrush);
    }
    // The destructor restores the caller's settings on every way out of a paint function.
    ~PainterState() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

} // namespace

QColor bandFillColor(const TRpCustomBand& band)
{
    // The same rule as the page's: disabled bands show grey in place of their own colour.
    return band.enabled() ? band.color().toQColor() : kDisabledColor;
}

void paintReport(QPainter& painter, const TReport& report, const QRect& exposed, int pixelsPerInch,
                 const TDesignPalette& palette)
{
    PainterState state(painter);
    TDesignPaintContext context(painter, report, exposed, pixelsPerInch, palette);
    drawPage(context);
    // Bands and printable controls are drawn in the report's child order; any other child is
    // passed over.
    for (const TControl* child : report.controls()) {
        if (auto* band = qobject_cast<const TRpCustomBand*>(child))
            drawBand(context, *band);
        else if (auto* control = qobject_cast<const TRpPrintable*>(child))
            drawControl(context, *control, QPoint(0, 0));
    }
}

void paintBand(QPainter& painter, const TRpCustomBand& band, const QRect& exposed, int pixelsPerInch,
               const TDesignPalette& palette)
{
    const TReport* report = band.report();
    // No context can be made without a report, so nothing is drawn.
    if (!report)
        return;
    PainterState state(painter);
    TDesignPaintContext context(painter, *report, exposed, pixelsPerInch, palette);
    drawBand(context, band);
}

void paintControl(QPainter& painter, const TRpPrintable& control, const QRect& exposed, int pixelsPerInch,
                  const TDesignPalette& palette)
{
    const TReport* report = control.report();
    if (!report)
        return;
    PainterState state(painter);
    TDesignPaintContext context(painter, *report, exposed, pixelsPerInch, palette);
    // parentOrigin puts the control where drawBand would draw it inside its band.
    drawControl(context, control, parentOrigin(control, *report));
}

} // namespace rpdesign
