/*
 * Holds TRpHeader's properties, alignment and drawing. Every setter and setBounds call changed(),
 * which asks each line and footer under the same owner that points at this header to realign.
 * drawTable fills the header according to HeaderStyle and the line or column colours, then draws
 * the bottom rule, the inner rules and the frame through a tablerules::Canvas. The fill and rule
 * helpers are public so lines and footers draw with the header's styling. The line-colour counter
 * and the last printed page are reset in prepare and updated while the header prints.
 */
#include "controls/rp_graphic_table.h"

#include "controls/table_rules.h"
#include "engine/rp_bands.h"

#include <QPainter>

TRpHeader::TRpHeader(TComponent* owner)
    : TRpBaseHeader(owner), m_lineHorzPen(new TPen(this)), m_lineVertPen(new TPen(this))
{
}

void TRpHeader::changed()
{
    // Nothing is realigned while loading, and a header without an owner has no siblings to look
    // through.
    if (isLoading() || !owner())
        return;
    for (TComponent* component : owner()->components()) {
        // Only lines and footers whose Header is this one are realigned; other components under
        // the same owner are left alone.
        if (auto* line = qobject_cast<TRpLine*>(component); line && line->header() == this)
            line->realign();
        else if (auto* footer = qobject_cast<TRpFooter*>(component); footer && footer->header() == this)
            footer->realign();
    }
}

void TRpHeader::setBounds(int left, int top, int width, int height)
{
    TRpBaseHeader::setBounds(left, top, width, height);
    changed();
}

void TRpHeader::setColumns(const QString& columns)
{
    m_columns = columns;
    changed();
}

void TRpHeader::setHeaderStyle(TRpHeaderStyle style)
{
    m_headerStyle = style;
    changed();
}

void TRpHeader::setHeaderColor(TColor color)
{
    m_headerColor = color;
    changed();
}

void TRpHeader::setLineColors(bool on)
{
    m_lineColors = on;
    // LineColors and ColumnColors exclude each other: turning one on turns the other off, while
    // turning one off leaves the other as it is.
    if (on)
        m_columnColors = false;
    changed();
}

void TRpHeader::setLineColor1(TColor color)
{
    m_lineColor1 = color;
    changed();
}

void TRpHeader::setLineColor2(TColor color)
{
    m_lineColor2 = color;
    changed();
}

void TRpHeader::setColumnColors(bool on)
{
    m_columnColors = on;
    if (on)
        m_lineColors = false;
    changed();
}

void TRpHeader::setColumnColor1(TColor color)
{
    m_columnColor1 = color;
    changed();
}

void TRpHeader::setColumnColor2(TColor color)
{
    m_columnColor2 = color;
    changed();
}

void TRpHeader::setLineHorz(bool on)
{
    m_lineHorz = on;
    changed();
}

void TRpHeader::setLineHorzPen(TPen* pen)
{
    // Copying the settings keeps m_lineHorzPen the same object; a null pen, or the header's own
    // pen, only triggers changed().
    if (pen && pen != m_lineHorzPen)
        m_lineHorzPen->assign(*pen);
    changed();
}

void TRpHeader::setLineVert(bool on)
{
    m_lineVert = on;
    changed();
}

void TRpHeader::setLineVertPen(TPen* pen)
{
    if (pen && pen != m_lineVertPen)
        m_lineVertPen->assign(*pen);
    changed();
}

TColor TRpHeader::nextLineColor() const
{
    // The counter flips before the colour is picked, so after a reset to 1 the first call gives
    // LineColor2 and the next gives LineColor1.
    m_lineCounter = m_lineCounter == 1 ? 2 : 1;
    return m_lineCounter == 1 ? m_lineColor1 : m_lineColor2;
}

void TRpHeader::prepare(TRpPrintContext& context)
{
    TRpBaseHeader::prepare(context);
    m_lineCounter = 1;
    // Only the page goes back to 0, the value area.page has on the design surface; m_lastDrawnTop
    // keeps its old value.
    m_lastDrawnPage = 0;
}

// The header sits on its band's bottom edge.
void TRpHeader::alignToBand()
{
    // Without a band the header is left where it is.
    const TRpCustomBand* owner = band();
    if (!owner)
        return;
    const TRpPrintableSize& native = *size();
    const double height = native.nativeValue(TRpPrintableSize::HeightValue);
    // The top is the band's height minus the header's own height; a band 500 high and a header 100
    // high give a top of 400. Left, width and height are kept.
    placeNative(native.nativeValue(TRpPrintableSize::LeftValue),
                owner->size()->nativeValue(TRpBandSize::HeightValue) - height,
                native.nativeValue(TRpPrintableSize::WidthValue), height);
}

void TRpHeader::fillColumns(tablerules::Canvas& canvas, const TRpTableArea& area, int top, int bottom) const
{
    // Each pair of neighbouring boundaries is one column, and the colours alternate starting with
    // ColumnColor1. Each fill ends one pixel before the next boundary so neighbouring fills do not
    // overlap. Fewer than two boundaries fill nothing.
    for (std::size_t i = 0; i + 1 < area.boundaries.size(); ++i) {
        const TColor color = i % 2 == 0 ? m_columnColor1 : m_columnColor2;
        tablerules::fill(canvas, area.boundaries[i], top, area.boundaries[i + 1] - 1, bottom, color.toQColor());
    }
}

void TRpHeader::drawInnerRules(tablerules::Canvas& canvas, const TRpTableArea& area) const
{
    const tablerules::Line rule = tablerules::lineOf(*m_lineVertPen, area.verticalScale);
    // The first and last boundaries are skipped, so n boundaries give n - 2 vertical rules.
    for (std::size_t k = 1; k + 1 < area.boundaries.size(); ++k)
        tablerules::vertical(canvas, area.boundaries[k], area.y1, area.y2, false, rule);
}

void TRpHeader::drawBottomRule(tablerules::Canvas& canvas, const TRpTableArea& area) const
{
    tablerules::horizontal(canvas, area.x1, area.x2, area.y2, true,
                           tablerules::lineOf(*m_lineHorzPen, area.horizontalScale));
}

void TRpHeader::drawSideFrames(tablerules::Canvas& canvas, const TRpTableArea& area) const
{
    const TRpFrame& border = *frame();
    const QColor color = border.color().toQColor();
    const Qt::PenStyle style = toQtPenStyle(border.style());
    // The frame's pen width is scaled by verticalScale for the left and right sides, while
    // drawFrameRule uses horizontalScale for the top and bottom.
    const tablerules::Line rule = tablerules::line(color, style, border.width(), area.verticalScale);
    if (border.drawLeft())
        tablerules::vertical(canvas, area.x1, area.y1, area.y2, false, rule);
    if (border.drawRight())
        tablerules::vertical(canvas, area.x2, area.y1, area.y2, true, rule);
}

void TRpHeader::drawFrameRule(tablerules::Canvas& canvas, const TRpTableArea& area, bool top, int bottom) const
{
    const TRpFrame& border = *frame();
    // A side is drawn only when the frame's flag for that side is set.
    if (top ? !border.drawTop() : !border.drawBottom())
        return;
    const tablerules::Line rule = tablerules::line(border.color().toQColor(), toQtPenStyle(border.style()),
                                                   border.width(), area.horizontalScale);
    if (top)
        tablerules::horizontal(canvas, area.x1, area.x2, area.y1, false, rule);
    else
        tablerules::horizontal(canvas, area.x1, area.x2, bottom, true, rule);
}

void TRpHeader::drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const
{
    tablerules::Canvas canvas(painter, area.grid);
    // Only printing records where and on which page the header was drawn; drawing on the design
    // surface leaves that state alone.
    if (printing) {
        m_lastDrawnTop = area.y1;
        m_lastDrawnPage = area.page;
    }
    if (m_headerStyle == TRpHeaderStyle::hsColor) {
        tablerules::fill(canvas, area.x1, area.y1, area.x2, area.y2, m_headerColor.toQColor());
    } else {
        if (m_lineColors) {
            tablerules::fill(canvas, area.x1, area.y1, area.x2, area.y2, m_lineColor1.toQColor());
            // The header is filled with LineColor1 and the counter is set back to 1, so the first
            // line printed after it gets LineColor2.
            if (printing)
                m_lineCounter = 1;
        }
        if (m_columnColors)
            fillColumns(canvas, area, area.y1, area.y2);
    }
    if (m_lineHorz)
        drawBottomRule(canvas, area);
    if (m_lineVert)
        drawInnerRules(canvas, area);
    drawFrameRule(canvas, area, true);
    // The bottom frame side lies on y2 + 1, the row just past the area's inclusive bottom.
    drawFrameRule(canvas, area, false, area.y2 + 1);
    drawSideFrames(canvas, area);
}
