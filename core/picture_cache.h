// Decoded pictures, shared by every picture property of the process and bounded in bytes.
//
// A picture keeps only its file bytes; it is decoded when it is drawn, and the decoded
// image is kept here for the next drawing. Keys are the file bytes themselves (and the
// size asked for), so two controls showing the same picture share one decoded image and
// its cache key, which lets a PDF embed the picture once. When the images held pass the
// limit, the least recently drawn go first; an image larger than the whole limit is
// handed out without being kept. What a report holds decoded is therefore the limit
// plus the pictures being drawn at that moment, however many pictures it has.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace picturecache {

// 256 MB: twice the largest picture that decodes at all (Qt's allocation limit of 128 MB
// for one image), so the two largest pictures of a page stay decoded together, and small
// pictures (logos, signatures) stay decoded through a whole run.
constexpr qint64 kDefaultLimitBytes = qint64(256) * 1024 * 1024;

// The picture decoded from `fileBytes`, scaled to `size` when one is given (the size it is
// shown at); a null image when the bytes do not decode or are refused as too large.
QImage decoded(const QByteArray& fileBytes, QSize size = {});

// The bytes of the decoded images held, and the most they have been since clear().
qint64 bytesHeld();
qint64 peakBytesHeld();
qint64 limit();
// Changes the limit (dropping images past it); tests use small ones.
void setLimit(qint64 bytes);
// Drops every image held.
void clear();

} // namespace picturecache
