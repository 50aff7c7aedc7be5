// What printable controls share when they draw: the painter of a drawing pass and the
// sizes of points and screen pixels in native units.
#pragma once

#include "core/vcl_types.h"
#include "engine/rp_types.h"

#include <QColor>
#include <QRectF>

class QImage;
class QPainter;
class TComponent;
class TPicture;
class TRpCustomBand;
class TRpPrintContext;

namespace rpdraw {

inline constexpr double kNativePerInch = 254.0;
inline constexpr double kNativePerPoint = kNativePerInch / 72.0;

// The painter of the page being drawn; null in a counting pass or outside a page.
QPainter* painter(TRpPrintContext& context);

// Device pixels per screen pixel on the sink of the pass (1 without a sink).
double screenPixelScale(TRpPrintContext& context);

// The text alignment of a control's Alignment.
Qt::Alignment toQtAlignment(TAlignment alignment);

// The lines or figure of a shape inside the rectangle, with the painter's pen and brush.
void drawShape(QPainter& painter, TRpShapeType shape, const QRectF& rect);

// A picture in `area` (native units): stretched to fill it, or at its natural size (its
// pixels taken as screen pixels), optionally centred, clipped to the area.
void drawPicture(TRpPrintContext& context, const QRectF& area, const QImage& image, bool stretch, bool center);

// The same for a control's picture property, decoded only for the drawing. A picture
// that cannot be drawn is reported, naming `control`, the first time in a pass (`told`,
// which the control clears when it prepares).
void drawPictureOf(TRpPrintContext& context, const TComponent& control, const QRectF& area, const TPicture& picture,
                   bool stretch, bool center, bool& told);

// Reports, naming `control`, why it printed no picture, unless `told` already.
void tellPictureProblem(const TComponent& control, const QString& why, bool& told);

// The area a text control covers while it prints its lines: filled with the control's
// colour, and grown by asking the band for more height when the control stretches.
class StretchArea {
public:
    // `band` null or `stretch` false: the area never grows. An invalid `fill` fills nothing.
    StretchArea(TRpPrintContext& context, TRpCustomBand* band, bool stretch, const QRectF& area, const QColor& fill);

    // True when `bottom` (native units) lies inside the area, or once the band has granted
    // the height that brings it inside; the strip gained is filled.
    bool reach(double bottom);
    // The area with the height gained so far.
    QRectF covered() const { return QRectF(m_area.left(), m_area.top(), m_area.width(), m_bottom - m_area.top()); }

private:
    void fill(const QRectF& area) const;

    TRpPrintContext& m_context;
    TRpCustomBand* m_band;
    QPainter* m_painter;
    QRectF m_area;
    QColor m_fill;
    double m_bottom;
};

} // namespace rpdraw
