// Rich text controls on the design surface: their formatted text at the zoom.
#pragma once

#include <QRect>

class TDesignPaintContext;
class TRpPrintable;

namespace rpdesign {

// Draws what a rich text control shows at design time at its width in `area` (report
// pixels), clipped to the control. The text is laid out once per change of text, width,
// font or alignment, not at every paint, and only the lines inside the control are drawn;
// only the paragraphs down to the control's bottom are laid out.
void drawRichText(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area);

// How many times a rich text was laid out for the design surface (tests see that paints
// do not lay out again).
int designLayoutsMade();
// The lines the rich text laid out last for the design surface holds.
int designLinesLaidOut();

} // namespace rpdesign
