// The application's own pictures: document types (for the file association and the
// window list), the start-up picture and the about window's product picture.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace apppictures {

// "vrp", "vtx", "vdm" or "rpp".
QIcon documentType(const QString& extension);
QByteArray documentTypeSvg(const QString& extension);

// The 300 × 140 picture of the start-up window.
QPixmap startUpPicture();
// The product's 64 × 64 picture.
QPixmap productPicture();

} // namespace apppictures
