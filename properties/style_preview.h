// Preview pictures of a brush and a pen for the brush and pen dialogs.
#pragma once

#include <QPixmap>

class TColor;

namespace stylepreview {
QPixmap brush(QSize size, int style, const TColor& color);
QPixmap pen(QSize size, int style, int width, const TColor& color);
}
