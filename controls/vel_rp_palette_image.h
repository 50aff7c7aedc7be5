// The palette pictures of control classes: the SVG resource named like the class.
#pragma once

#include <QImage>
#include <QString>

// The picture of `className` (":/controls/icons/<className>.svg") at the palette's 24 x
// 24 pixels on a transparent ground; a null image for a class without one.
QImage velPaletteImage(const QString& className);
