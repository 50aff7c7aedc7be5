#include "controls/barcode_painter.h"

#include <QFont>
#include <QPainter>

namespace barcode {

namespace {

void paintCaption(QPainter& painter, const Caption& caption, const QPoint& origin, const QColor& color,
                  const QColor& background)
{
    const QRect cell = caption.cell.translated(origin);
    painter.fillRect(cell, background);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(caption.fontPixels, 1));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString(caption.digit));
}

} // namespace

void paintPlan(QPainter& painter, const Plan& plan, const QPoint& origin, const QColor& barColor,
               const QColor& background)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!plan.background.isEmpty())
        painter.fillRect(plan.background.translated(origin), background);
    for (const Caption& caption : plan.captions)
        paintCaption(painter, caption, origin, barColor, background);
    for (const Element& element : plan.elements)
        painter.fillRect(element.rect.translated(origin), element.bar ? barColor : background);
    painter.restore();
}

} // namespace barcode
