/*
 * Draws one recorded QPicture page inside a dark border, scaled by a zoom percentage. setPage,
 * clearPage and setZoom each recompute the widget's fixed size from the recorded size and the
 * zoom, then ask for a repaint. paintEvent fills the border and the white sheet, then plays the
 * picture back inside the sheet's clip.
 */
#include "preview/page_view.h"

#include <QPainter>

#include <cmath>

TRpPageView::TRpPageView(QWidget* parent) : QWidget(parent)
{
    // Opaque painting holds because paintEvent fills the whole rectangle before drawing anything
    // else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateSize();
}

void TRpPageView::setPage(const QPicture& page, QSize recordedSize)
{
    m_page = page;
    m_hasPage = true;
    m_recordedSize = recordedSize;
    updateSize();
    update();
}

void TRpPageView::clearPage(QSize recordedSize)
{
    m_page = QPicture();
    m_hasPage = false;
    m_recordedSize = recordedSize;
    updateSize();
    update();
}

void TRpPageView::setZoom(int percent)
{
    if (percent < kMinZoom || percent > kMaxZoom)
        return;
    m_zoom = percent;
    updateSize();
    update();
}

void TRpPageView::updateSize()
{
    // At 150 percent the default 794 by 1123 recording gives 1191 + 8 = 1199 by 1685 + 8 = 1693
    // pixels; 1684.5 rounds to 1685.
    const int width = int(std::lround(m_recordedSize.width() * m_zoom / 100.0)) + 2 * kBorder;
    const int height = int(std::lround(m_recordedSize.height() * m_zoom / 100.0)) + 2 * kBorder;
    setFixedSize(width, height);
}

void TRpPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRect sheet = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QColor(96, 96, 96));
    // The outline starts one pixel above and to the left of the sheet, so it lies in the border
    // and not on the page.
    painter.drawRect(sheet.adjusted(-1, -1, 0, 0));
    // An empty view still shows the blank sheet at its recorded size.
    if (!m_hasPage)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    // A picture plays back scaled from the resolution it reports to this widget's; undo
    // that so that recorded pixels map to view pixels by the zoom alone.
    const double zoom = m_zoom / 100.0;
    painter.scale(zoom * m_page.logicalDpiX() / logicalDpiX(), zoom * m_page.logicalDpiY() / logicalDpiY());
    painter.drawPicture(0, 0, m_page);
}
