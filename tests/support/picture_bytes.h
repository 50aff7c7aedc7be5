// Picture files and stored pictures made in the tests, instead of committed files.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace testpictures {

// A PNG of one colour: small in bytes however large in pixels.
QByteArray solidPng(QSize size, const QColor& colour);

// A PNG whose header gives `size` but whose image data is empty: its size reads back
// without decoding, its pixels never decode.
QByteArray pngWithoutPixels(QSize size);

// A picture as report files store it: graphic class name, 32-bit length, file bytes.
QByteArray storedPicture(const QByteArray& graphicClass, const QByteArray& fileBytes);

} // namespace testpictures
