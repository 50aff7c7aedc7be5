/*
 * Converts between picture file bytes and what a picture keeps, using Qt's image readers and
 * writers on in-memory buffers. Formats are compared by name, with "jpg" and "jpeg" counted as the
 * same, so a save writes new bytes only when a real format change is needed.
 */
#include "properties/picture_file.h"

#include "core/picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace picturefile {
namespace {

// Guesses the format from the content, in lower case; empty when no reader knows it.
QByteArray formatOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format().toLower();
}

QByteArray encoded(const QImage& image, const QByteArray& format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write gives empty bytes, which callers treat as failure.
    return writer.write(image) ? out : QByteArray();
}

QByteArray canonical(QByteArray format)
{
    return format == "jpg" ? QByteArrayLiteral("jpeg") : format;
}

} // namespace

Decoded fromFileBytes(const QByteArray& fileBytes)
{
    QBuffer buffer;
    buffer.setData(fileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull()) {
        const QString reason = fileBytes.isEmpty() ? QStringLiteral("the file is empty") : reader.errorString();
        return {{}, reason};
    }
    // Bytes that TPicture accepts are kept as they are. Anything else is re-encoded as PNG and
    // kept only if TPicture then accepts the PNG.
    TPicture probe;
    if (probe.loadFromData(fileBytes))
        return {fileBytes, {}};
    QByteArray png = encoded(image, "png");
    if (png.isEmpty() || !probe.loadFromData(png))
        return {{}, QStringLiteral("the picture could not be converted to PNG")};
    return {png, {}};
}

QByteArray forFileName(const QByteArray& pictureBytes, const QString& fileName)
{
    const QByteArray wanted = canonical(QFileInfo(fileName).suffix().toLower().toLatin1());
    // The bytes are returned unchanged when the name has no extension, already names the picture's
    // format, or names a format with no writer. A "photo.JPG" for JPEG bytes is an example of the
    // second case.
    if (wanted.isEmpty() || wanted == canonical(formatOf(pictureBytes))
        || !QImageWriter::supportedImageFormats().contains(wanted))
        return pictureBytes;
    QImage image;
    if (!image.loadFromData(pictureBytes))
        return pictureBytes;
    const QByteArray converted = encoded(image, wanted);
    // If decoding or encoding fails, the original bytes are written instead.
    return converted.isEmpty() ? pictureBytes : converted;
}

QString suffixOf(const QByteArray& pictureBytes)
{
    const QByteArray format = canonical(formatOf(pictureBytes));
    if (format == "jpeg")
        return QStringLiteral("jpg");
    return format.isEmpty() ? QStringLiteral("png") : QString::fromLatin1(format);
}

} // namespace picturefile
