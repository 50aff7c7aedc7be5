/*
 * Holds the rotated label's behaviour. setAngle caches the angle's cosine and sine. Each change to
 * angle, caption, AutoSize or font, and the end of loading, calls fitToCaption, which resizes the
 * control to the bounding box of the turned text. printContents finds the centre of the printed
 * area in device pixels and hands the caption and a rotated::Style to rotated::draw.
 */
#include "controls/rp_rotated_label.h"

#include "controls/rotated_text.h"
#include "core/font.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"
#include "engine/text/glyph_layout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TRpRLabel::TRpRLabel(TComponent* owner) : TRpPrintable(owner)
{
    setInitialPixelSize(kNewWidthPixels, kNewHeightPixels);
}

void TRpRLabel::setAngle(int angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    // Degrees go to radians, so 90 gives a cosine of about 0 and a sine of 1.
    const double radians = angle * M_PI / 180.0;
    m_cosine = std::cos(radians);
    m_sine = std::sin(radians);
    fitToCaption();
}

QString TRpRLabel::caption() const
{
    return m_caption.isEmpty() ? name() : m_caption;
}

void TRpRLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    fitToCaption();
}

void TRpRLabel::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    fitToCaption();
}

void TRpRLabel::fontChanged()
{
    TRpPrintable::fontChanged();
    fitToCaption();
}

void TRpRLabel::loaded()
{
    TRpPrintable::loaded();
    fitToCaption();
}

void TRpRLabel::fitToCaption()
{
    if (!m_autoSize || isLoading())
        return;
    QFont qfont = font()->toQFont();
    const TReport* owner = report();
    // The font is measured at the zoomed size, rounded and at least 1 point; at zoom 150 a
    // 10-point font is measured at 15 points.
    if (owner && owner->zoom() != 100)
        qfont.setPointSizeF(std::max(1.0, double(std::lround(font()->size() * owner->zoom() / 100.0))));
    const QFontMetricsF metrics = rpFontMetrics(qfont, screen::pixelsPerInch());
    // Fixed padding of 7 pixels across and 5 down is added around the measured caption before it
    // is turned.
    const double textWidth = metrics.horizontalAdvance(caption()) + 7;
    const double textHeight = metrics.height() + 5;
    // The box is turned about the origin and only its extent is kept; a 100 x 20 box at 90 degrees
    // gives an extent of about 20 x 100.
    const QSize extent = rotated::cornersExtent(rotated::corners(textWidth, textHeight, m_cosine, m_sine, QPoint()));
    setBounds(left(), top(), extent.width(), extent.height());
}

void TRpRLabel::printContents(TRpPrintContext& context, const QRectF& area)
{
    QPainter* painter = rpdraw::painter(context);
    if (!painter)
        return;
    const TRpPrinter& sink = *context.sink();
    // The centre is the rounded device left edge plus half the truncated device width; for example
    // an area 100 native units wide at factor 0.5 is 50 pixels wide, so the centre is 25 pixels
    // right of the left edge.
    const int centreX = int(std::lround(sink.toDeviceX(area.left()))) + int(area.width() * sink.factorX()) / 2;
    const int centreY = int(std::lround(sink.toDeviceY(area.top()))) + int(area.height() * sink.factorY()) / 2;
    rotated::Style style;
    style.font = font()->toQFont();
    style.textColor = font()->color().toQColor();
    style.transparent = m_transparent;
    style.outline = m_outLine;
    // The colours behind and inside the letters only when they are drawn.
    if (!m_transparent && !m_outLine)
        style.background = color().toQColor();
    if (m_outLine)
        style.outlineFill = m_outLineFillColor.toQColor();
    rotated::draw(*painter, caption(), style, m_angle, QPoint(centreX, centreY),
                  context.sink()->glyphPainter());
}
