/*
 * Paints each glyph in code onto a transparent 16-pixel square and wraps it in an icon. draw picks
 * the picture by name and passes a bottom limit down to the painters. This lets colorIcon keep the
 * lowest four rows free for its colour bar, while icon uses the full height.
 */
#include "properties/glyph_icons.h"

#include "core/color.h"

#include <QPainter>
#include <QPixmap>

namespace glyphs {
namespace {

constexpr int kSize = 16;

void drawAlignment(QPainter& painter, Qt::Alignment alignment)
{
    // Four lines three pixels apart, at rows 3, 6, 9 and 12. Left starts at x 2; right ends at x
    // 13, so a 6-long line starts at 8; centred starts at (16 - length) / 2, e.g. 5 for length 6.
    static const int kLengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int length = kLengths[i];
        const int x = alignment == Qt::AlignLeft ? 2 : alignment == Qt::AlignRight ? kSize - 2 - length
                                                                                  : (kSize - length) / 2;
        painter.drawLine(x, 3 + i * 3, x + length - 1, 3 + i * 3);
    }
}

void drawLetter(QPainter& painter, const QString& text, bool bold, bool italic, bool underline, int bottom)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(text.size() > 1 ? 8 : 12);
    font.setBold(bold || text.size() == 1);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kSize, bottom), Qt::AlignCenter, text);
}

// A frame drawn dotted with one side solid and thick.
void drawFrameSide(QPainter& painter, const QString& side, int bottom)
{
    // The box is 11 pixels wide and bottom - 5 high, so it shrinks when a colour bar takes the
    // bottom rows.
    const QRect box(2, 2, kSize - 5, bottom - 5);
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    painter.drawRect(box);
    painter.setPen(QPen(QColor(32, 32, 32), 2));
    if (side == QLatin1String("top"))
        painter.drawLine(box.topLeft(), box.topRight());
    else if (side == QLatin1String("bottom"))
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    else if (side == QLatin1String("left"))
        painter.drawLine(box.topLeft(), box.bottomLeft());
    else
        painter.drawLine(box.topRight(), box.bottomRight());
}

void draw(QPainter& painter, const QString& glyph, int bottom)
{
    // Names longer than "frame" that start with it go to the side painter with the rest of the
    // name; any suffix other than top, bottom or left draws the right side.
    if (glyph.startsWith(QLatin1String("frame")) && glyph.size() > 5)
        return drawFrameSide(painter, glyph.mid(5), bottom);
    painter.setPen(QColor(32, 32, 32));
    if (glyph == QLatin1String("alignleft"))
        drawAlignment(painter, Qt::AlignLeft);
    else if (glyph == QLatin1String("aligncenter"))
        drawAlignment(painter, Qt::AlignHCenter);
    else if (glyph == QLatin1String("alignright"))
        drawAlignment(painter, Qt::AlignRight);
    else if (glyph == QLatin1String("frame"))
        painter.drawRect(2, 2, kSize - 5, bottom - 5);
    else if (glyph == QLatin1String("bold"))
        drawLetter(painter, QStringLiteral("B"), true, false, false, bottom);
    else if (glyph == QLatin1String("italic"))
        drawLetter(painter, QStringLiteral("I"), false, true, false, bottom);
    else if (glyph == QLatin1String("underline"))
        drawLetter(painter, QStringLiteral("U"), false, false, true, bottom);
    else if (glyph == QLatin1String("color"))
        drawLetter(painter, QStringLiteral("A"), true, false, false, bottom);
    else
        drawLetter(painter, glyph, false, false, false, bottom);
}

QPixmap canvas()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon icon(const QString& glyph)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    draw(painter, glyph, kSize);
    return QIcon(pixmap);
}

QIcon colorIcon(const QString& glyph, const TColor& color)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    draw(painter, glyph, kSize - 4);
    // An invalid colour shows as a white bar, and the grey outline frames rows 12 to 15 across the
    // full width.
    const QColor fill = color.toQColor().isValid() ? color.toQColor() : QColor(Qt::white);
    painter.fillRect(0, kSize - 4, kSize, 4, fill);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, kSize - 4, kSize - 1, 3);
    return QIcon(pixmap);
}

} // namespace glyphs
