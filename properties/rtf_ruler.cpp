/*
 * Draws a strip with tab-stop ticks and three triangle markers and turns dragging them into
 * paragraph indents. showIndents stores indents and placeMarkers turns them into marker pixels; a
 * resize repeats this because the right marker is measured from the width. A left-button press
 * picks a marker, moves set its x, and the release converts the markers back to points in
 * indentsFromMarkers, emitting indentsChanged only when they differ from the stored ones.
 */
#include "properties/rtf_ruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kHeight = 24;

// Indent positions: points to ruler pixels and back, with the fraction cut off.
int pointsToPixels(int points)
{
    // Truncates: 10 pt gives 13 px.
    return int(points * 4.0 / 3.0);
}

int pixelsToPoints(int pixels)
{
    return int(pixels * 3.0 / 4.0);
}

// A marker: the first-line one hangs from the top, the others stand on the bottom.
QPolygon triangle(int x, bool pointingDown)
{
    // Both triangles meet at mid-height: the first-line one spans y 1 to 12, the others y 22 up to
    // 12.
    const int tip = kHeight / 2;
    if (pointingDown)
        return QPolygon({QPoint(x, 1), QPoint(x + TRtfRuler::kMarkerWidth, 1), QPoint(x + TRtfRuler::kMarkerWidth / 2, tip)});
    return QPolygon({QPoint(x, kHeight - 2), QPoint(x + TRtfRuler::kMarkerWidth, kHeight - 2),
                     QPoint(x + TRtfRuler::kMarkerWidth / 2, tip)});
}

} // namespace

TRtfRuler::TRtfRuler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(kHeight);
    setMouseTracking(false);
    placeMarkers();
}

QSize TRtfRuler::sizeHint() const
{
    return {400, kHeight};
}

void TRtfRuler::showIndents(const Indents& indents)
{
    m_indents = indents;
    placeMarkers();
}

void TRtfRuler::setTabStopPixels(double pixels)
{
    if (pixels > 1.0)
        m_tabStop = pixels;
    update();
}

int TRtfRuler::markerX(Marker marker) const
{
    switch (marker) {
    case Marker::FirstLine: return m_firstX;
    case Marker::Left: return m_leftX;
    case Marker::Right: return m_rightX;
    case Marker::None: break;
    }
    return -1;
}

void TRtfRuler::placeMarkers()
{
    m_firstX = pointsToPixels(m_indents.firstLine) + 2;
    m_leftX = pointsToPixels(m_indents.left) + 2;
    // Measured from the right edge: width 400 and right 0 give 400 - 8 - 6 = 386.
    m_rightX = width() - pointsToPixels(m_indents.right + 6) - 6;
    update();
}

TRtfRuler::Indents TRtfRuler::indentsFromMarkers() const
{
    Indents indents;
    // The inverse of placeMarkers; it is called on release while m_grabOffset is still 4, so the
    // left marker at x 2 gives pt(0) = 0 and the right one at 386 of 400 gives pt(16) - 12 = 0.
    indents.firstLine = pixelsToPoints(m_firstX + m_grabOffset - 6);
    indents.left = pixelsToPoints(m_leftX + m_grabOffset - 6);
    indents.right = pixelsToPoints(width() + m_grabOffset - m_rightX - 2) - 12;
    return indents;
}

TRtfRuler::Marker TRtfRuler::markerAt(const QPoint& point) const
{
    // Spans are inclusive; in the bottom half Left is tested first, so it wins when it overlaps
    // Right.
    const auto within = [&point](int x) { return point.x() >= x && point.x() <= x + kMarkerWidth; };
    if (point.y() < kHeight / 2 && within(m_firstX))
        return Marker::FirstLine;
    if (point.y() >= kHeight / 2 && within(m_leftX))
        return Marker::Left;
    if (point.y() >= kHeight / 2 && within(m_rightX))
        return Marker::Right;
    return Marker::None;
}

void TRtfRuler::mousePressEvent(QMouseEvent* event)
{
    m_dragged = event->button() == Qt::LeftButton ? markerAt(event->position().toPoint()) : Marker::None;
    // Half the marker width keeps the marker centred under the pointer while dragging.
    m_grabOffset = kMarkerWidth / 2;
}

void TRtfRuler::mouseMoveEvent(QMouseEvent* event)
{
    // Clamped so the whole marker stays inside the ruler; with mouse tracking off, moves arrive
    // only while a button is held.
    const int x = qBound(0, event->position().toPoint().x() - m_grabOffset, qMax(0, width() - kMarkerWidth));
    switch (m_dragged) {
    case Marker::FirstLine: m_firstX = x; break;
    case Marker::Left: m_leftX = x; break;
    case Marker::Right: m_rightX = x; break;
    case Marker::None: return;
    }
    update();
}

void TRtfRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged == Marker::None)
        return;
    mouseMoveEvent(event);
    m_dragged = Marker::None;
    const Indents released = indentsFromMarkers();
    m_grabOffset = 0;
    // m_indents is updated without placeMarkers, so the marker stays where it was dropped until
    // showIndents is called again.
    if (released == m_indents)
        return;
    m_indents = released;
    emit indentsChanged(m_indents);
}

void TRtfRuler::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMarkers();
}

void TRtfRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(QRect(6, 3, width() - 12, kHeight - 6), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    // Ticks start one tab stop after the 6-pixel inset and stop before the right inset.
    for (double x = 6.0 + m_tabStop; x < width() - 6; x += m_tabStop)
        painter.drawLine(QPointF(x, kHeight - 9), QPointF(x, kHeight - 5));
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().button());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPolygon(triangle(m_firstX, true));
    painter.drawPolygon(triangle(m_leftX, false));
    painter.drawPolygon(triangle(m_rightX, false));
}
