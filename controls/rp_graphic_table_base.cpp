/*
 * Holds the printing path shared by the table controls. print realigns the control to its band,
 * and printArea turns its native rectangle into a TRpTableArea of device pixels that the
 * subclass's drawTable draws into. The side-to-side part of the area (edges, column boundaries and
 * pen scales) is kept in m_placement and rebuilt by placeColumns only when one of its inputs
 * changes. The top, bottom, page and grid fill are set again on every call. realign is run after
 * loading, on reparenting, after a pass and before each print.
 */
#include "controls/rp_graphic_table.h"

#include "controls/table_rules.h"
#include "core/control_problems.h"
#include "core/font.h"
#include "engine/pdf/rp_grid_fill.h"
#include "engine/rp_bands.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/sink/rp_printer.h"
#include "engine/text/glyph_layout.h"

#include <QPainter>

#include <cmath>

TRpBaseHeader::TRpBaseHeader(TComponent* owner) : TRpPrintable(owner)
{
    setInitialPixelSize(kNewWidthPixels, kNewHeightPixels);
}

void TRpBaseHeader::realign()
{
    // Returns while a realign is already running, so a placement that triggers realign again does
    // not recurse, and while loading, since loaded() realigns once loading ends.
    if (m_realigning || isLoading())
        return;
    m_realigning = true;
    alignToBand();
    m_realigning = false;
}

void TRpBaseHeader::placeNative(double left, double top, double width, double height)
{
    TRpPrintableSize& native = *size();
    native.setNativeValue(TRpPrintableSize::LeftValue, left);
    native.setNativeValue(TRpPrintableSize::TopValue, top);
    native.setNativeValue(TRpPrintableSize::WidthValue, width);
    native.setNativeValue(TRpPrintableSize::HeightValue, height);
}

void TRpBaseHeader::loaded()
{
    TRpPrintable::loaded();
    realign();
}

void TRpBaseHeader::parentChanged()
{
    TRpPrintable::parentChanged();
    realign();
}

void TRpBaseHeader::unprepare()
{
    TRpPrintable::unprepare();
    realign();
}

TRpTableArea TRpBaseHeader::designArea(const QRect& rect) const
{
    TRpTableArea area;
    area.x1 = rect.left();
    area.y1 = rect.top();
    // x2 and y2 are inclusive, so a rect 100 pixels wide at left 0 gives x2 = 99.
    area.x2 = rect.left() + rect.width() - 1;
    area.y2 = rect.top() + rect.height() - 1;
    if (const TRpHeader* header = tableHeader()) {
        for (int boundary : tablerules::columnBoundaries(header->columns(), rect.width()))
            area.boundaries.push_back(rect.left() + boundary);
    }
    return area;
}

void TRpBaseHeader::placeColumns(const TRpPrinter& sink, const QRectF& native) const
{
    const TRpHeader* header = tableHeader();
    // A zero-width control gets no boundaries, which also keeps the division by width() below from
    // dividing by zero.
    const bool hasHeader = header && width() > 0;
    const QString columns = hasHeader ? header->columns() : QString();
    const int screenPpi = screen::pixelsPerInch();
    ColumnPlacement& kept = m_placement;
    // The kept placement is reused only when every input matches, including the device origin
    // through toDeviceX(0), so a new offset, resolution, width or Columns text recomputes it.
    if (kept.known && kept.hasHeader == hasHeader && kept.width == width() && kept.nativeLeft == native.left()
        && kept.nativeWidth == native.width() && kept.factorX == sink.factorX() && kept.factorY == sink.factorY()
        && kept.originX == sink.toDeviceX(0) && kept.screenPpi == screenPpi && kept.columns == columns)
        return;
    auto deviceX = [&](double value) { return int(std::lround(sink.toDeviceX(value))); };
    TRpTableArea& area = m_printed;
    area.x1 = deviceX(native.left());
    area.x2 = deviceX(native.right());
    area.boundaries.clear();
    // The problem is reported each time the placement is recomputed, not once per pass.
    if (hasHeader && tablerules::columnCount(columns) > tablerules::kMaxColumns)
        rpcontrols::reportProblem(*header, QStringLiteral("its Columns ask for %1 columns; at most %2 are drawn, "
                                                          "so the table is drawn as one column")
                                               .arg(tablerules::columnCount(columns))
                                               .arg(tablerules::kMaxColumns));
    if (hasHeader) {
        for (int boundary : tablerules::columnBoundaries(columns, width()))
            area.boundaries.push_back(deviceX(native.left() + boundary * native.width() / width()));
    }
    // The pen scale is device pixels per screen pixel, at least 1; for example a 600 dpi device on
    // a 96 ppi screen gives round(6.25) = 6.
    area.horizontalScale = std::max(1, int(std::lround(sink.factorX() * rpdraw::kNativePerInch / screenPpi)));
    area.verticalScale = std::max(1, int(std::lround(sink.factorY() * rpdraw::kNativePerInch / screenPpi)));
    kept = {true, hasHeader, columns, width(), native.left(), native.width(), sink.factorX(), sink.factorY(),
            sink.toDeviceX(0), screenPpi};
}

const TRpTableArea& TRpBaseHeader::printArea(TRpPrintContext& context, double x, double y) const
{
    const TRpPrinter& sink = *context.sink();
    const QRectF native = nativeRect(x, y);
    placeColumns(sink, native);
    TRpTableArea& area = m_printed;
    area.y1 = int(std::lround(sink.toDeviceY(native.top())));
    // Subtracting one makes y2 the last row above the rounded bottom edge, which keeps it
    // inclusive as TRpTableArea requires.
    area.y2 = int(std::lround(sink.toDeviceY(native.bottom()))) - 1;
    area.page = context.pageNumber();
    IRpGlyphPainter* glyphs = context.sink()->glyphPainter();
    // Without a glyph painter, or when it has no grid fill, drawing goes entirely through the
    // QPainter.
    area.grid = glyphs ? glyphs->gridFill() : nullptr;
    return area;
}

void TRpBaseHeader::print(TRpPrintContext& context, double x, double y)
{
    QPainter* painter = rpdraw::painter(context);
    if (!enabled() || !painter)
        return;
    realign();
    const TRpTableArea& area = printArea(context, x, y);
    if (area.grid) {
        // The page fills the table's rectangles itself and the painter's state stays as
        // it is; only dashed rules draw through the painter, in a state of their own.
        drawTable(*painter, area, true);
        return;
    }
    // save and restore keep the antialiasing change from reaching whatever the painter draws after
    // this control.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    drawTable(*painter, area, true);
    painter->restore();
}
