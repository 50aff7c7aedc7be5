// Pictures of the palette: the registry's image of a class when it has one, a neutral
// picture otherwise, and the registry's arrows.
#pragma once

#include <QIcon>
#include <QString>

namespace paletteimages {

// The registry's image at `imageIndex`, or the neutral picture for an index without one.
QIcon classIcon(int imageIndex);
// The image of a registered class by name, or the neutral picture.
QIcon classIconByName(const QString& className);
// 0 arrow, 1 scroll left, 2 scroll right.
QIcon arrowIcon(int index);
// A grey square frame with a dot: for classes that bring no picture of their own.
QIcon neutralIcon();

} // namespace paletteimages
