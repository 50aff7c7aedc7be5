#include "engine/design/design_rich_text.h"

#include "engine/design/design_context.h"
#include "engine/rp_printable.h"
#include "engine/text/rich_text_layout.h"

#include <QPainter>

namespace rpdesign {

void drawRichText(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& rich = static_cast<const TRpCustomRichText&>(control);
    const QByteArray text = rich.richText(nullptr);
    if (text.isEmpty() || area.isEmpty())
        return;
    TRpRichTextLayout layout;
    rich.fillDocument(layout.document(), text);
    layout.layOut(rich.size()->nativeValue(TRpPrintableSize::WidthValue));
    const QColor color = rich.font()->color().toQColor();
    const double scale = context.toPixelsF(1.0);
    QPainter& painter = context.painter();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(painter, nullptr, area.topLeft(), scale, scale, 0, layout.lineCount(),
                color.isValid() ? color : Qt::black);
    painter.restore();
}

} // namespace rpdesign
