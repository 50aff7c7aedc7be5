/*
 * Holds a picture as its undecoded file bytes plus what the header says, and turns it into images
 * only on request through picturecache::decoded(). take() is the one place where the bytes, the
 * size and the decoded-size estimate are set together; loadFromData(), fromStoredData() and
 * clear() call it and then changed(). The estimate lets tooLargeToDecode() refuse pictures over
 * QImageReader's allocation limit before any decoding, and m_undecodable stops repeated attempts
 * after a failure. toStoredData() and fromStoredData() convert to and from the stored "Data"
 * layout.
 */
#include "core/picture.h"

#include "core/picture_cache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace {

// Qt's format names map to the stored class names; any other format gives an empty name, which
// loadFromData() rejects.
QString graphicClassFor(const QByteArray& format)
{
    if (format == "bmp")
        return QStringLiteral("TBitmap");
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("TJPEGImage");
    if (format == "png")
        return QStringLiteral("TPngImage");
    if (format == "ico")
        return QStringLiteral("TIcon");
    return {};
}

// Every class but TIcon, an unknown one included, carries a 32-bit length before its bytes.
bool hasLengthPrefix(const QString& graphicClass)
{
    return graphicClass != QLatin1String("TIcon");
}

struct Header {
    QByteArray format;
    QSize size;
    qint64 decodedBytes = 0;
};

// What the picture's header says, read without decoding the picture.
Header headerOf(const QByteArray& fileBytes)
{
    QBuffer buffer;
    buffer.setData(fileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Header header{reader.format(), reader.size(), 0};
    if (header.size.isValid()) {
        const QImage::Format format = reader.imageFormat();
        // A format the reader cannot tell counts as 32 bits per pixel, and fewer than 8 bits count
        // as a whole byte, so the estimate errs high: 1000 x 800 at 24 bits gives 2,400,000 bytes.
        const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        header.decodedBytes = qint64(header.size.width()) * header.size.height() * std::max(bits, 8) / 8;
    }
    return header;
}

qint64 megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes: 2,400,000 bytes gives 3.
    return (bytes + 1024 * 1024 - 1) / (1024 * 1024);
}

} // namespace

TPicture::TPicture(QObject* parent) : TPersistent(parent) {}

void TPicture::take(const QString& graphicClass, const QByteArray& fileBytes)
{
    const Header header = headerOf(fileBytes);
    m_graphicClass = graphicClass;
    m_data = fileBytes;
    m_size = header.size;
    m_decodedBytes = header.decodedBytes;
    // New bytes get a fresh chance to decode; callers signal changed() themselves.
    m_undecodable = false;
}

bool TPicture::loadFromData(const QByteArray& fileBytes)
{
    const QString graphicClass = graphicClassFor(headerOf(fileBytes).format);
    // Decoding it tells whether it is a picture at all; the cache keeps the result for
    // the first drawing.
    if (graphicClass.isEmpty() || picturecache::decoded(fileBytes).isNull())
        return false;
    // The decode test above returns early on failure, so a rejected load changes nothing.
    take(graphicClass, fileBytes);
    changed();
    return true;
}

bool TPicture::loadFromFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && loadFromData(file.readAll());
}

void TPicture::clear()
{
    // take() with empty bytes also resets the size and the estimate.
    take({}, {});
    changed();
}

bool TPicture::tooLargeToDecode() const
{
    // The limit is in megabytes; a limit of 0 means none, so nothing is too large then.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && m_decodedBytes > limit;
}

QImage TPicture::image() const
{
    return decoded({});
}

QImage TPicture::image(QSize shownSize) const
{
    // A picture of 800 x 600 shown at 400 x 300 is decoded at 400 x 300; shown at 800 x 600 or
    // larger it is decoded whole, as it is whenever its own size is unknown.
    const bool smaller = shownSize.isValid() && !shownSize.isEmpty() && m_size.isValid()
                         && (shownSize.width() < m_size.width() || shownSize.height() < m_size.height());
    return decoded(smaller ? shownSize : QSize());
}

QImage TPicture::decoded(QSize size) const
{
    if (isEmpty() || m_undecodable || tooLargeToDecode())
        return {};
    QImage image = picturecache::decoded(m_data, size);
    // Any failed decode, scaled or whole, marks the picture, so later calls return a null image at
    // once.
    if (image.isNull())
        m_undecodable = true;
    return image;
}

QString TPicture::problem() const
{
    if (isEmpty())
        return {};
    if (tooLargeToDecode())
        return QStringLiteral("its picture of %1 x %2 pixels is too large to draw: decoded it would take %3 MB, "
                              "and at most %4 MB are allowed for one picture")
            .arg(m_size.width())
            .arg(m_size.height())
            .arg(megabytes(m_decodedBytes))
            .arg(QImageReader::allocationLimit());
    // image() decodes the whole picture here, which also sets m_undecodable when it fails.
    if (image().isNull())
        return QStringLiteral("its picture (%1 bytes stored as %2) cannot be decoded")
            .arg(m_data.size())
            .arg(m_graphicClass.isEmpty() ? QStringLiteral("an unknown graphic") : m_graphicClass);
    return {};
}

QByteArray TPicture::toStoredData() const
{
    if (isEmpty())
        return {};
    const QByteArray name = m_graphicClass.toLatin1();
    QByteArray stored;
    // The name's length is stored as one byte. For "TPngImage" and a 1000-byte PNG the result is 1
    // + 9 + 4 + 1000 = 1014 bytes.
    stored.append(char(name.size()));
    stored.append(name);
    if (hasLengthPrefix(m_graphicClass)) {
        char length[4];
        qToLittleEndian<qint32>(qint32(m_data.size()), length);
        stored.append(length, 4);
    }
    stored.append(m_data);
    return stored;
}

bool TPicture::fromStoredData(const QByteArray& stored)
{
    if (stored.isEmpty())
        return false;
    // Read as unsigned so that a length byte of 128 or more is not negative.
    const int nameLength = quint8(stored.at(0));
    if (stored.size() < 1 + nameLength)
        return false;
    const QString graphicClass = QString::fromLatin1(stored.mid(1, nameLength));
    QByteArray data = stored.mid(1 + nameLength);
    if (hasLengthPrefix(graphicClass)) {
        if (data.size() < 4)
            return false;
        const qint32 length = qFromLittleEndian<qint32>(data.constData());
        // The stated length must fit in the bytes that follow; any bytes after it are dropped.
        if (length < 0 || length > data.size() - 4)
            return false;
        data = data.mid(4, length);
    }
    // An empty picture has no stored form, so empty data counts as unreadable.
    if (data.isEmpty())
        return false;
    take(graphicClass, data);
    changed();
    return true;
}

void TPicture::defineProperties(TPropertyDefiner& definer)
{
    definer.defineProperty(
        QStringLiteral("Data"),
        [this](const TStreamValue& value) { fromStoredData(value.bytes()); },
        [this]() { return TStreamValue::binary(toStoredData()); }, !isEmpty());
}

void TPicture::assign(const TPersistent& source)
{
    // A source that is not a TPicture is ignored.
    if (auto* picture = qobject_cast<const TPicture*>(&source)) {
        m_graphicClass = picture->m_graphicClass;
        m_data = picture->m_data;
        m_size = picture->m_size;
        m_decodedBytes = picture->m_decodedBytes;
        // The failed-decode mark is copied too, so the copy does not try to decode again.
        m_undecodable = picture->m_undecodable.load();
        changed();
    }
}
