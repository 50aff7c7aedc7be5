/*
 * Renders a class's SVG resource into a 24-pixel square on a transparent ground, for the palette.
 */
#include "controls/vel_rp_palette_image.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kImageSide = 24;

} // namespace

QImage velPaletteImage(const QString& className)
{
    const QString path = QStringLiteral(":/controls/icons/%1.svg").arg(className);
    // A missing resource, or one QSvgRenderer cannot read, gives a null image.
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(kImageSide, kImageSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
