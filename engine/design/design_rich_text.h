// Rich text controls on the design surface: their formatted text at the zoom.
#pragma once

#include <QRect>

class TDesignPaintContext;
class TRpPrintable;

namespace rpdesign {

// Lays out what a rich text control shows at design time at its width and draws it in
// `area` (report pixels), clipped to the control.
void drawRichText(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area);

} // namespace rpdesign
