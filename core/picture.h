// TPicture: a picture property. Files store it as the extra binary value "Data": the
// graphic class name as a short string, then that graphic's own data (for TBitmap,
// TJPEGImage and TPngImage a 32-bit length and the file bytes; for TIcon the icon file).
//
// A picture keeps its file bytes only, exactly as read, so saving writes back the same
// bytes. It is decoded when drawn, through the process's bounded cache of decoded
// pictures (core/picture_cache.h): a report's pictures never all sit decoded at once.
#pragma once

#include "core/persistent.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <atomic>

class TPicture : public TPersistent {
    Q_OBJECT
public:
    explicit TPicture(QObject* parent = nullptr);

    bool isEmpty() const { return m_data.isEmpty(); }
    // The size in pixels its header gives, without decoding; empty when unknown.
    QSize size() const { return m_size; }
    // The decoded picture; a null image when it is empty or cannot be drawn (problem()).
    QImage image() const;
    // The picture decoded for showing at `shownSize` pixels: scaled down when that is
    // smaller than the picture, else the whole picture.
    QImage image(QSize shownSize) const;
    // Why a picture that is not empty cannot be drawn (too large to decode, or not
    // decodable); empty when it can.
    QString problem() const;
    // The graphic class the picture is stored as ("TBitmap", "TJPEGImage", "TPngImage", "TIcon").
    QString graphicClass() const { return m_graphicClass; }
    // The picture's file bytes as stored (BMP, JPEG, PNG or ICO).
    const QByteArray& fileData() const { return m_data; }

    // Takes a picture file's bytes; false (and no change) when they are not a picture.
    bool loadFromData(const QByteArray& fileBytes);
    bool loadFromFile(const QString& path);
    void clear();

    // The stored form of "Data", and reading it back; false when it cannot be read. What
    // reads back is kept byte for byte, even a picture that does not decode: it is
    // reported when drawn and written back unchanged.
    QByteArray toStoredData() const;
    bool fromStoredData(const QByteArray& stored);

    void defineProperties(TPropertyDefiner& definer) override;
    void assign(const TPersistent& source) override;

private:
    void take(const QString& graphicClass, const QByteArray& fileBytes);
    bool tooLargeToDecode() const;
    // Through the cache, at `size` (the whole picture when invalid).
    QImage decoded(QSize size) const;

    QString m_graphicClass;
    QByteArray m_data;
    QSize m_size;
    qint64 m_decodedBytes = 0; // what decoding would allocate, from the header
    // Set once decoding has failed, so that every later drawing does not try again.
    mutable std::atomic<bool> m_undecodable = false;
};
