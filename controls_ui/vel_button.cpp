/*
 * Paints extra layers over the tool button's own face: a caption strip along the bottom, an image
 * centred above it, a colour bar, and a blue outline while highlighted. Each setter stores its
 * value and repaints. A Shift-click sets the highlight and unchecking clears it.
 */
#include "controls_ui/vel_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kColourBarWidth = 5;

} // namespace

TVelButton::TVelButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    // Another button of the group going down lets this one's highlight follow its own
    // state.
    connect(this, &QToolButton::toggled, this, [this](bool down) {
        if (m_highlighted && !down) {
            m_highlighted = false;
            update();
        }
    });
}

void TVelButton::setShowColor(bool show)
{
    m_showColor = show;
    update();
}

void TVelButton::setPenColor(const QColor& colour)
{
    m_penColor = colour;
    update();
}

void TVelButton::setImages(TImageList* images)
{
    m_images = images;
    update();
}

void TVelButton::setImageIndex(int index)
{
    m_imageIndex = index;
    update();
}

void TVelButton::setStripText(const QString& text)
{
    m_stripText = text;
    update();
}

void TVelButton::mousePressEvent(QMouseEvent* event)
{
    // Any press without Shift clears the highlight, and a press with Shift sets it.
    m_highlighted = event->modifiers() & Qt::ShiftModifier;
    QToolButton::mousePressEvent(event);
    update();
}

// The picture centred in the area above the caption strip; offsets below 1 become 0.
void TVelButton::paintImage(QPainter& painter, int areaHeight) const
{
    const QImage image = m_images->image(m_imageIndex);
    if (image.isNull())
        return;
    // Example: a button 40 wide with an image 32 wide gives left = 4. An image wider than the
    // button gives a negative offset, which is drawn at 0.
    int left = (width() - image.width()) / 2;
    int top = (areaHeight - image.height()) / 2;
    left = left < 1 ? 0 : left;
    top = top < 1 ? 0 : top;
    QPixmap picture = QPixmap::fromImage(image);
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        // A disabled button shows the style's greyed version of the picture.
        picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
    }
    painter.drawPixmap(left, top, picture);
}

void TVelButton::paintEvent(QPaintEvent* event)
{
    // The base face is drawn first, so the layers after it lie on top.
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const bool strip = !m_stripText.isEmpty();
    if (strip) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(0, height() - kStripHeight, width(), kStripHeight), Qt::AlignCenter, m_stripText);
    }
    if (m_images)
        paintImage(painter, strip ? height() - kStripHeight : height());
    if (m_showColor) {
        painter.setPen(QPen(m_penColor, kColourBarWidth, Qt::SolidLine, Qt::FlatCap));
        // The 5-pixel bar is centred 5 pixels above the bottom and runs from x = 4 to width - 5.
        // It lies over the strip when there is one.
        painter.drawLine(4, height() - 5, width() - 5, height() - 5);
    }
    if (m_highlighted) {
        painter.setPen(QPen(Qt::blue, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
