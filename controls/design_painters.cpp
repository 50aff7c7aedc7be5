// How the barcode, the rotated label and graphic tables look on the design surface:
// drawn by the same routines as on pages, at the screen resolution and the zoom.
#include "controls/controls_module.h"

#include "controls/barcode_painter.h"
#include "controls/rotated_text.h"
#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "controls/vel_rp_design_painters.h"
#include "core/font.h"
#include "engine/design/design_context.h"
#include "engine/design/design_controls.h"

#include <QPainter>

// Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits at file scope.
static void initialiseControlIcons()
{
    Q_INIT_RESOURCE(controls_icons);
}

namespace rpcontrols {

namespace {

// Fills the area with the control's colour, then plans the symbol for the area's size at the
// zoomed resolution. It paints the plan clipped to the area. A plan that cannot be drawn is shown
// instead as a one-pixel frame in the bar colour.
void drawBarcode(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& code = static_cast<const TRpBarcode&>(control);
    QPainter& painter = context.painter();
    painter.fillRect(area, code.color().toQColor());
    barcode::Canvas canvas;
    canvas.width = area.width();
    canvas.height = area.height();
    // Sizes fixed in inches (POSTNET, FIM) follow the zoom like everything else.
    canvas.dpiX = canvas.dpiY = std::max(1, context.pixelsPerInch() * context.zoom() / 100);
    const barcode::Plan plan = code.plan(canvas);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    if (plan.drawable()) {
        barcode::paintPlan(painter, plan, area.topLeft(), code.barColor().toQColor(), code.color().toQColor());
    } else {
        painter.setPen(code.barColor().toQColor());
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the pen's right and bottom lines inside the area.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

void drawRotatedLabel(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& label = static_cast<const TRpRLabel&>(control);
    rotated::Style style;
    // The font is scaled by the zoom, so the caption grows with the control.
    style.font = context.deviceFont(*label.font(), context.zoom() / 100.0);
    style.textColor = label.font()->color().toQColor();
    style.background = label.color().toQColor();
    style.transparent = label.transparent();
    style.outline = label.outLine();
    style.outlineFill = label.outLineFillColor().toQColor();
    QPainter& painter = context.painter();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    // After the translation, the centre passed below is relative to the area's top-left corner.
    painter.translate(area.topLeft());
    rotated::draw(painter, label.caption(), style, label.angle(), QPoint(area.width() / 2, area.height() / 2));
    painter.restore();
}

void drawTable(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& table = static_cast<const TRpBaseHeader&>(control);
    QPainter& painter = context.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    table.drawTable(painter, table.designArea(area), false);
    painter.restore();
}

} // namespace

void initialise()
{
    // Later calls return at once, so each painter is registered only one time.
    static bool done = false;
    if (done)
        return;
    done = true;
    initialiseControlIcons();
    rpdesign::registerContentPainter(TRpBarcode::staticMetaObject, drawBarcode);
    rpdesign::registerContentPainter(TRpRLabel::staticMetaObject, drawRotatedLabel);
    rpdesign::registerContentPainter(TRpBaseHeader::staticMetaObject, drawTable);
    velRegisterDesignPainters();
}

} // namespace rpcontrols
