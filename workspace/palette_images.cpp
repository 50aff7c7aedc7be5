/*
 * Supplies the palette's icons from the class registry's image list, with a drawn neutral icon
 * whenever an index has no usable image.
 */
#include "workspace/palette_images.h"

#include "core/class_registry.h"

#include <QPainter>
#include <QPixmap>

namespace paletteimages {

QIcon neutralIcon()
{
    // Drawn once on the first call and kept in a function-local static for every later call.
    static const QIcon icon = [] {
        QPixmap image(24, 24);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(96, 96, 96), 1.5));
        painter.setBrush(QColor(236, 236, 236));
        painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        painter.setBrush(QColor(96, 96, 96));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        return QIcon(image);
    }();
    return icon;
}

QIcon classIcon(int imageIndex)
{
    const QList<QImage>& images = TClassRegistry::instance().images();
    // Negative, past-the-end or null images all fall back: index 7 with five images yields the
    // neutral icon.
    if (imageIndex < 0 || imageIndex >= images.size() || images[imageIndex].isNull())
        return neutralIcon();
    return QIcon(QPixmap::fromImage(images[imageIndex]));
}

QIcon classIconByName(const QString& className)
{
    const TClassDescription description = TClassRegistry::instance().describe(className);
    // An unregistered name passes -1, which takes the neutral fallback.
    return classIcon(description.found ? description.imageIndex : -1);
}

QIcon arrowIcon(int index)
{
    return classIcon(index);
}

} // namespace paletteimages
