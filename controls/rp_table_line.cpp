// Table lines and footers: they take their columns, colours and rules from their header.
#include "controls/rp_graphic_table.h"

#include "controls/table_rules.h"
#include "engine/rp_bands.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace {

double nativeValue(const TRpPrintable& control, int index)
{
    return control.size()->nativeValue(index);
}

} // namespace

TRpLine::TRpLine(TComponent* owner) : TRpBaseHeader(owner) {}

void TRpLine::setHeader(TRpHeader* header)
{
    if (header == m_header)
        return;
    m_header = header;
    realign();
}

void TRpLine::setColumnLeft(int left)
{
    if (left >= 0)
        m_columnLeft = left;
}

// Every control lying on the line after the first marks a column boundary, as a
// percentage of the line's width.
void TRpLine::setAutoColumns(bool)
{
    TControl* parent = parentControl();
    if (!parent || isLoading())
        return;
    std::set<double> percentages;
    bool first = true;
    for (TControl* control : parent->controls()) {
        if (control == this || !qobject_cast<TRpPrintable*>(control))
            continue;
        if (control->left() < left() || control->left() > left() + width())
            continue;
        if (first) {
            first = false;
            continue;
        }
        if (width() > 0)
            percentages.insert(QString::number(double(control->left() - left() - m_columnLeft) / width() * 100, 'f', 3)
                                   .toDouble());
    }
    QStringList parts;
    for (double percentage : percentages)
        parts << QString::number(percentage, 'f', 3);
    if (!parts.isEmpty() && m_header)
        m_header->setColumns(parts.join(QLatin1Char(';')));
}

// A line spans its header's width and its band's height.
void TRpLine::alignToBand()
{
    const TRpCustomBand* owner = band();
    if (!m_header || !owner)
        return;
    placeNative(nativeValue(*m_header, TRpPrintableSize::LeftValue), 0,
                nativeValue(*m_header, TRpPrintableSize::WidthValue),
                owner->size()->nativeValue(TRpBandSize::HeightValue));
}

void TRpLine::drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const
{
    TRpHeader* header = m_header;
    if (!header)
        return;
    tablerules::Canvas canvas(painter, area.grid);
    if (header->lineColors()) {
        const TColor color = printing ? header->nextLineColor() : header->lineColor1();
        tablerules::fill(canvas, area.x1, area.y1, area.x2, area.y2, color.toQColor());
    }
    if (header->columnColors())
        header->fillColumns(canvas, area, area.y1, area.y2);
    if (header->lineVert())
        header->drawInnerRules(canvas, area);
    if (header->lineHorz())
        header->drawBottomRule(canvas, area);
    header->drawSideFrames(canvas, area);
}

TRpFooter::TRpFooter(TComponent* owner) : TRpBaseHeader(owner) {}

void TRpFooter::setHeader(TRpHeader* header)
{
    if (header == m_header)
        return;
    m_header = header;
    realign();
}

void TRpFooter::setBounds(int left, int top, int width, int height)
{
    TRpBaseHeader::setBounds(left, top, width, height);
    realign();
}

// A footer spans its header's width at the top of its band, keeping its own height.
void TRpFooter::alignToBand()
{
    if (!m_header || !band())
        return;
    placeNative(nativeValue(*m_header, TRpPrintableSize::LeftValue), 0,
                nativeValue(*m_header, TRpPrintableSize::WidthValue),
                nativeValue(*this, TRpPrintableSize::HeightValue));
}

// The footer's rules reach up to where its header printed on the same page; its fills
// cover only its own area, so the lines printed in between stay readable.
void TRpFooter::drawTable(QPainter& painter, const TRpTableArea& area, bool printing) const
{
    TRpHeader* header = m_header;
    if (!header)
        return;
    tablerules::Canvas canvas(painter, area.grid);
    TRpTableArea table = area;
    if (printing && header->lastDrawnPage() == area.page && header->lastDrawnTop() < area.y1)
        table.y1 = header->lastDrawnTop();
    if (header->lineColors()) {
        const TColor color = printing ? header->nextLineColor() : header->lineColor1();
        tablerules::fill(canvas, area.x1, area.y1, area.x2, area.y2, color.toQColor());
    } else if (header->columnColors()) {
        header->fillColumns(canvas, area, area.y1, area.y2);
    }
    if (header->lineVert())
        header->drawInnerRules(canvas, table);
    header->drawSideFrames(canvas, table);
    header->drawFrameRule(canvas, table, false, table.y2);
}
