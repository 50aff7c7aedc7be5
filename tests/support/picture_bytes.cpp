/*
 * Builds picture bytes for tests. solidPng encodes through QImage, while pngWithoutPixels
 * assembles a PNG by hand from chunks, each given its length and CRC by chunk. storedPicture wraps
 * file bytes in the layout a report stores.
 */
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace testpictures {
namespace {

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}


QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray typed = type + data;
    // The length counts only the data, while the CRC covers both the type and the data.
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

QByteArray solidPng(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngWithoutPixels(QSize size)
{
    // 8-bit RGBA, no interlace; the image data an empty deflate stream.
    const QByteArray header = bigEndian(size.width()) + bigEndian(size.height()) + QByteArray("\x08\x06\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
           + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
}

QByteArray storedPicture(const QByteArray& graphicClass, const QByteArray& fileBytes)
{
    char length[4];
    qToLittleEndian<qint32>(qint32(fileBytes.size()), length);
    // One length byte for the class name, then the name, a little-endian 32-bit length and the
    // file: a 3-byte name and 10 file bytes give 18 bytes.
    return char(graphicClass.size()) + graphicClass + QByteArray(length, 4) + fileBytes;
}

} // namespace testpictures
