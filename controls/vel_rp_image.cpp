/*
 * TVelRpImage owns its own TPicture. Any change to the picture, or setting AutoSize, runs
 * fitToPicture, which sizes the control to the picture. Printing draws the frame and then the
 * picture.
 */
#include "controls/vel_rp_image.h"

#include "engine/rp_printable_drawing.h"

TVelRpImage::TVelRpImage(TComponent* owner) : TRpPrintable(owner), m_picture(new TPicture(this))
{
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
    // Every change to the picture refits the control, including the assign in setPicture.
    m_picture->setOnChange([this] { fitToPicture(); });
}

void TVelRpImage::setPicture(TPicture* picture)
{
    // The picture's content is copied into the owned picture; a null picture, or the owned one
    // itself, is ignored.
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
    // Nothing is refitted while loading, so a loaded size is kept. An empty picture also leaves
    // the size as it is.
    if (!m_autoSize || isLoading())
        return;
    const QSize size = m_picture->size();
    if (size.width() > 0 && size.height() > 0)
        setInitialPixelSize(size.width(), size.height());
}

void TVelRpImage::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    // Reset so that an undrawable picture can be told once again in each pass.
    m_problemTold = false;
}

void TVelRpImage::print(TRpPrintContext& context, double x, double y)
{
    if (!enabled())
        return;
    const QRectF area = nativeRect(x, y);
    drawFrame(context, area);
    rpdraw::drawPictureOf(context, *this, area, *m_picture, m_stretch, m_center, m_problemTold);
}
