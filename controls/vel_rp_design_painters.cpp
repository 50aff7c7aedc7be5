/*
 * Draws the content of TVelRpImage and TVelRpParam on the design surface.
 * velRegisterDesignPainters registers both painters with rpdesign under their meta-objects, once
 * per process, through a static initialiser.
 */
#include "controls/vel_rp_design_painters.h"

#include "controls/vel_rp_image.h"
#include "controls/vel_rp_param.h"
#include "engine/design/design_context.h"
#include "engine/design/design_controls.h"
#include "engine/design/design_text.h"

#include <QPainter>

namespace {

// The picture stretched over the control, or at its size times the zoom (fractions cut
// off), centred or at the top-left; then a dashed outline around the whole control.
void drawImage(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    // The cast holds because drawImage is registered only under TVelRpImage's meta-object.
    const auto& image = static_cast<const TVelRpImage&>(control);
    const QSize natural = image.picture()->size();
    // Zoom is a percentage with integer division: a 200 x 100 picture at zoom 150 shows as 300 x
    // 150.
    const QSize shown(natural.width() * context.zoom() / 100, natural.height() * context.zoom() / 100);
    const QImage picture =
        rpdesign::shownPicture(context, *image.picture(), image.stretch() ? area.size() : shown, area);
    QPainter& painter = context.painter();
    if (!picture.isNull()) {
        QRect target = area;
        if (!image.stretch()) {
            const QSize size = shown;
            target = QRect(area.topLeft(), size);
            // When the picture is larger than the area the offsets are negative, and the clip cuts
            // the picture to the area.
            if (image.center())
                target.translate((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        }
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.drawImage(target, picture);
        painter.restore();
    }
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so that the one-pixel outline stays inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

void drawParam(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& param = static_cast<const TVelRpParam&>(control);
    rpdesign::drawControlText(context, param, area, param.caption());
}

} // namespace

void velRegisterDesignPainters()
{
    // A function-local static is initialised only once, so later calls register nothing again.
    static const bool registered = [] {
        rpdesign::registerContentPainter(TVelRpImage::staticMetaObject, drawImage);
        rpdesign::registerContentPainter(TVelRpParam::staticMetaObject, drawParam);
        return true;
    }();
    (void)registered;
}
