#include "controls/vel_rp_image.h"

#include "engine/rp_printable_drawing.h"

TVelRpImage::TVelRpImage(TComponent* owner) : TRpPrintable(owner), m_picture(new TPicture(this))
{
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
    m_picture->setOnChange([this] { fitToPicture(); });
}

void TVelRpImage::setPicture(TPicture* picture)
{
    if (picture && picture != m_picture)
        m_picture->assign(*picture);
}

void TVelRpImage::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToPicture();
}

void TVelRpImage::fitToPicture()
{
    if (!m_autoSize || isLoading())
        return;
    const QImage image = m_picture->image();
    if (image.width() > 0 && image.height() > 0)
        setInitialPixelSize(image.width(), image.height());
}

void TVelRpImage::print(TRpPrintContext& context, double x, double y)
{
    if (!enabled())
        return;
    const QRectF area = nativeRect(x, y);
    drawFrame(context, area);
    rpdraw::drawPicture(context, area, m_picture->image(), m_stretch, m_center);
}
