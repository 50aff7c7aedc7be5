/*
 * Draws command icons in code. ownCommandIcon paints the picture for a command number into a
 * transparent 24-pixel square pixmap with antialiasing and keeps the resulting QIcon in a
 * function-local hash, so each number is painted once. draw chooses the picture by number, mostly
 * combining small shape helpers such as sheet, folder, floppy, magnifier, arrows, crosses and
 * letters in a fixed palette of ink, paper and four colours. A number without its own case gets a
 * plain grey square.
 */
#include "workspace/command_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// All helpers draw in pixels of this 24 by 24 square; many coordinates end in .5 so one-pixel pens
// fall on pixel centres and stay sharp under antialiasing.
constexpr int kSide = 24;
const QColor kInk(48, 48, 48);
const QColor kPaper(250, 250, 250);
const QColor kBlue(40, 100, 190);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 140, 60);
const QColor kYellow(230, 180, 40);

// A page outline with its top-right corner cut off diagonally by 4 pixels, outlined in ink and
// filled with paper.
void sheet(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void lines(QPainter& p, QRectF r, int count)
{
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + 6 + i * 3), QPointF(r.right() - 3, r.top() + 6 + i * 3));
}

void folder(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kYellow);
    QPainterPath path;
    path.moveTo(2.5, 6.5);
    path.lineTo(9.5, 6.5);
    path.lineTo(11.5, 8.5);
    path.lineTo(21.5, 8.5);
    path.lineTo(21.5, 19.5);
    path.lineTo(2.5, 19.5);
    path.closeSubpath();
    p.drawPath(path);
}

// A blue 14-pixel square at `at` with one paper rectangle along its top edge and another reaching
// its bottom edge.
void floppy(QPainter& p, QPointF at)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRect(QRectF(at, QSizeF(14, 14)));
    p.setBrush(kPaper);
    p.drawRect(QRectF(at + QPointF(3, 0), QSizeF(8, 5)));
    p.drawRect(QRectF(at + QPointF(3, 8), QSizeF(8, 6)));
}

// The mark adds a horizontal bar for "-" or "+" and a vertical bar only for "+", so "+" gives a
// plus and "-" a minus; any other mark, such as an empty one, leaves just the glass and handle.
void magnifier(QPainter& p, const QString& mark)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
    p.setPen(QPen(kInk, 1.5));
    if (mark.contains(QLatin1Char('-')) || mark.contains(QLatin1Char('+')))
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (mark.contains(QLatin1Char('+')))
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void cross(QPainter& p, QRectF r, const QColor& colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A curve rising from the bottom to a filled head, pointing left or right; the two versions are
// mirror images about x 12 (19 and 5, 6 and 18, 3 and 21).
void curvedArrow(QPainter& p, bool left)
{
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Without clearing the brush the open curve would be filled as if closed; the brush is set
    // again only for the head.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(19, 18);
        path.cubicTo(19, 8, 12, 7, 6, 9);
        p.drawPath(path);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF{QPointF(3, 9), QPointF(8, 5), QPointF(9, 12)});
    } else {
        path.moveTo(5, 18);
        path.cubicTo(5, 8, 12, 7, 18, 9);
        p.drawPath(path);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF{QPointF(21, 9), QPointF(16, 5), QPointF(15, 12)});
    }
}

// Two or more characters use 9-pixel type and a single character 13 pixels, so a two-letter text
// fits the square; the text is centred in r, the whole square by default.
void letter(QPainter& p, const QString& text, const QColor& colour, QRectF r = QRectF(0, 0, kSide, kSide))
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(text.size() > 1 ? 9 : 13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Two overlapping 11-pixel squares: with false the blue lower-right square is painted first and
// the grey upper-left one covers it; with true the grey one is painted first and the blue one lies
// on top.
void squares(QPainter& p, bool frontOnTop)
{
    const QRectF back(3.5, 3.5, 11, 11);
    const QRectF front(9.5, 9.5, 11, 11);
    p.setPen(QPen(kInk, 1));
    p.setBrush(frontOnTop ? QColor(190, 190, 190) : kBlue);
    p.drawRect(frontOnTop ? back : front);
    p.setBrush(frontOnTop ? kBlue : QColor(190, 190, 190));
    p.drawRect(frontOnTop ? front : back);
}

// A table outline with a blue strip along its top and two inner vertical and two inner horizontal
// lines.
void grid(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 4.5, 17, 15));
    p.setBrush(kBlue);
    p.drawRect(QRectF(3.5, 4.5, 17, 4));
    for (int x : {9, 15})
        p.drawLine(QPointF(x + 0.5, 8.5), QPointF(x + 0.5, 19.5));
    for (int y : {12, 16})
        p.drawLine(QPointF(3.5, y + 0.5), QPointF(20.5, y + 0.5));
}

void draw(QPainter& p, int number)
{
    // The page rectangle shared by the pictures that draw a single sheet at the centre.
    const QRectF page(5.5, 2.5, 13, 19);
    switch (number) {
    case 1: sheet(p, page); letter(p, QStringLiteral("+"), kGreen, QRectF(8, 6, 14, 14)); break;
    case 2:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(5.5, 6.5, 13, 12));
        p.drawEllipse(QRectF(5.5, 3.5, 13, 6));
        p.drawEllipse(QRectF(5.5, 15.5, 13, 6));
        break;
    case 3:
        p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 20), QPointF(16, 9));
        letter(p, QStringLiteral("*"), kYellow, QRectF(12, 1, 12, 12));
        break;
    case 4: folder(p); break;
    case 5: folder(p); curvedArrow(p, false); break;
    case 6: floppy(p, QPointF(4.5, 4.5)); break;
    case 7: floppy(p, QPointF(2.5, 2.5)); letter(p, QStringLiteral("A"), kRed, QRectF(12, 12, 12, 12)); break;
    case 8: floppy(p, QPointF(2.5, 2.5)); floppy(p, QPointF(7.5, 7.5)); break;
    case 9: sheet(p, page); cross(p, QRectF(9, 9, 7, 7), kRed); break;
    case 10:
        sheet(p, QRectF(3.5, 1.5, 12, 17));
        sheet(p, QRectF(8.5, 5.5, 12, 17));
        cross(p, QRectF(11, 11, 7, 7), kRed);
        break;
    case 11:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(3.5, 9.5, 17, 8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 14.5, 9, 7));
        break;
    case 12: sheet(p, QRectF(3.5, 2.5, 13, 18)); magnifier(p, QString()); break;
    case 13:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(4.5, 3.5, 10, 17));
        p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 8), QPointF(21, 12));
        p.drawLine(QPointF(17, 16), QPointF(21, 12));
        break;
    case 14: curvedArrow(p, true); break;
    case 15: curvedArrow(p, false); break;
    case 16:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 17), 3, 3);
        p.drawEllipse(QPointF(17, 17), 3, 3);
        p.drawLine(QPointF(9, 15), QPointF(16, 3));
        p.drawLine(QPointF(15, 15), QPointF(8, 3));
        break;
    case 17: sheet(p, QRectF(3.5, 2.5, 11, 15)); sheet(p, QRectF(9.5, 6.5, 11, 15)); break;
    case 18:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(3.5, 4.5, 14, 17));
        sheet(p, QRectF(9.5, 8.5, 11, 13));
        break;
    case 19: cross(p, QRectF(6, 6, 12, 12), kRed); break;
    case 20: squares(p, false); break;
    case 21: squares(p, true); break;
    case 22: magnifier(p, QStringLiteral("+")); break;
    case 23: magnifier(p, QStringLiteral("-")); break;
    case 24: grid(p); break;
    case 25:
        for (const QPointF& at : {QPointF(2.5, 3.5), QPointF(8.5, 9.5)}) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawRect(QRectF(at, QSizeF(13, 11)));
            p.setBrush(kBlue);
            p.drawRect(QRectF(at, QSizeF(13, 3)));
        }
        break;
    case 26:
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(4, 3), QPointF(4, 21));
        p.setBrush(kBlue);
        p.drawRect(QRectF(5.5, 5.5, 14, 5));
        p.drawRect(QRectF(5.5, 13.5, 9, 5));
        break;
    case 27: sheet(p, QRectF(3.5, 2.5, 13, 18)); lines(p, QRectF(3.5, 2.5, 13, 18), 3); magnifier(p, QString()); break;
    case 28:
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            // Saving and restoring around each turn keeps the translate and rotate from adding up;
            // four lines through the centre, 45 degrees apart, give eight spokes.
            p.save();
            p.translate(12, 12);
            p.rotate(45 * i);
            p.drawLine(QPointF(-9, 0), QPointF(9, 0));
            p.restore();
        }
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 170, 170));
        p.drawEllipse(QPointF(12, 12), 6, 6);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    case 29:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(2.5, 7.5, 19, 9));
        p.setBrush(kBlue);
        for (int x : {4, 10, 16})
            p.drawRect(QRectF(x + 0.5, 9.5, 4, 5));
        break;
    case 30: sheet(p, page); lines(p, page, 4); break;
    case 31: sheet(p, page); lines(p, page, 2); letter(p, QStringLiteral("+"), kGreen, QRectF(8, 8, 14, 14)); break;
    case 33: letter(p, QStringLiteral("Aa"), kBlue); break;
    case 34:
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        letter(p, QStringLiteral("?"), Qt::white);
        break;
    case 35: sheet(p, page); letter(p, QStringLiteral("F"), kBlue, QRectF(5, 5, 14, 17)); break;
    case 36:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(21.5, 12.5), QPointF(15.5, 17.5),
                                QPointF(3.5, 17.5)});
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 12.5), 1.5, 1.5);
        break;
    default:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(5.5, 5.5, 13, 13));
        break;
    }
}

} // namespace

QIcon ownCommandIcon(int number)
{
    // Nothing removes entries from the cache: the first request for a number paints it and later
    // ones return the stored icon.
    static QHash<int, QIcon> cache;
    if (const auto found = cache.constFind(number); found != cache.cend())
        return *found;
    QPixmap image(kSide, kSide);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so it has finished with the pixmap before the QIcon
        // is made from it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, number);
    }
    const QIcon icon(image);
    cache.insert(number, icon);
    return icon;
}
