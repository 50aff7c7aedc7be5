/*
 * Supplies the program's pictures. Document-type icons and their raw SVG bytes are read from the
 * compiled-in resource collection. Two further pictures are painted in code around a shared
 * drawing of three coloured bands, each with grey lines under it. Every resource lookup first
 * makes sure the collection is registered, and the painted pictures are drawn afresh on each call.
 */
#include "app/app_pictures.h"

#include "core/strings/ui_strings.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

static void loadAppPictures()
{
    // The static local runs its initialiser once, on the first call, so the resources are
    // registered a single time. The function sits outside any namespace because Q_INIT_RESOURCE
    // must be used at global scope.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(app_pictures);
        return true;
    }();
    (void)loaded;
}

namespace apppictures {

namespace {

QString resourcePath(const QString& extension)
{
    loadAppPictures();
    // The extension is lowercased, so "VRP" and "vrp" both give ":/document_types/vrp.svg".
    return QStringLiteral(":/document_types/%1.svg").arg(extension.toLower());
}

// Three report bands with a few printed lines: the product's mark.
void drawMark(QPainter& painter, const QRectF& area)
{
    // All sizes are sixteenths of the width. The product picture's 48-wide area gives a unit of 3,
    // so its bands start 8.5, 22.3 and 36.1 pixels down and are 4.8 high.
    const qreal unit = area.width() / 16;
    painter.setPen(QPen(QColor(40, 40, 40), unit * 0.4));
    painter.setBrush(Qt::white);
    painter.drawRect(area.adjusted(unit, 0, -unit, 0));
    const QColor bands[3] = {QColor(60, 120, 216), QColor(46, 154, 74), QColor(60, 120, 216)};
    for (int i = 0; i < 3; ++i) {
        const QRectF band(area.left() + unit, area.top() + unit * (1.5 + i * 4.6), area.width() - 2 * unit, unit * 1.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bands[i]);
        painter.drawRect(band);
        painter.setPen(QPen(QColor(140, 140, 140), unit * 0.4));
        for (int line = 0; line < 2; ++line) {
            const qreal y = band.bottom() + unit * (1.0 + line * 1.2);
            // A band's two lines end 2 and 5 units short of its right edge, so they look like
            // uneven lines of text.
            painter.drawLine(QPointF(band.left() + unit, y), QPointF(band.right() - unit * (2 + 3 * line), y));
        }
    }
}

} // namespace

QByteArray documentTypeSvg(const QString& extension)
{
    QFile file(resourcePath(extension));
    // An extension with no resource gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QIcon documentType(const QString& extension)
{
    return QIcon(resourcePath(extension));
}

QPixmap productPicture()
{
    QPixmap picture(64, 64);
    // The contents of a new QPixmap are undefined, so it is cleared to transparent before the mark
    // is drawn. The start-up picture skips this because its gradient covers every pixel.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMark(painter, QRectF(8, 4, 48, 56));
    return picture;
}

QPixmap startUpPicture()
{
    QPixmap picture(300, 140);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 300, 140);
    background.setColorAt(0, QColor(29, 74, 148));
    background.setColorAt(1, QColor(60, 120, 216));
    painter.fillRect(picture.rect(), background);
    drawMark(painter, QRectF(20, 22, 80, 96));
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(115, 30, 180, 50), Qt::AlignLeft | Qt::AlignVCenter, LoadUiString(33000));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(13);
    painter.setFont(small);
    painter.drawText(QRectF(117, 80, 180, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Report designer  ") + LoadUiString(33001));
    return picture;
}

} // namespace apppictures
