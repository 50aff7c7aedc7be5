// Picture files for image controls: the bytes of a file in any format the image readers
// take, made into what a picture keeps (BMP, JPEG, PNG and ICO as they are, any other
// format as PNG), and the bytes to write for a file name's format.
#pragma once

#include <QByteArray>
#include <QString>

namespace picturefile {

struct Decoded {
    QByteArray bytes; // what the picture keeps; empty when the input is no picture
    QString error;    // why not
};

// The bytes a picture keeps for a file's bytes.
Decoded fromFileBytes(const QByteArray& fileBytes);
// The picture's bytes as a file of the format that `fileName`'s extension names (when an
// image writer knows it and the picture is in another format), else unchanged.
QByteArray forFileName(const QByteArray& pictureBytes, const QString& fileName);
// The usual extension of the picture's format ("png", "jpg", "bmp", "ico"); "png" when unknown.
QString suffixOf(const QByteArray& pictureBytes);

} // namespace picturefile
