// Barcode symbols worked out as rectangles in device pixels, before anything is drawn:
// the bars and spaces of a symbol, the digits written under an EAN symbol, and why a
// value cannot be drawn. The same plan is painted on the design surface and on pages.
#pragma once

#include "controls/rp_barcode_types.h"

#include <QRect>
#include <QString>

#include <vector>

namespace barcode {

// Where a symbol goes: the control's size in device pixels and the device resolution.
struct Canvas {
    int width = 0;
    int height = 0;
    int dpiX = 96;
    int dpiY = 96;
};

struct Element {
    QRect rect;
    bool bar = true; // drawn in the bar colour; a space is drawn in the background colour
};

// Digits written in human-readable form, one every `pitch` pixels, each centred in its
// part of the cell; the cell is filled with the background first.
struct Caption {
    QRect cell;
    QString digits;
    int pitch = 0;
    int fontPixels = 0; // bold, at the top of the cell
};

struct Plan {
    // Filled with the background colour before anything else, when not empty.
    QRect background;
    std::vector<Caption> captions;
    std::vector<Element> elements;
    // When not 0, the width every bar's left edge and width are whole multiples of, from
    // the plan's origin, with some bar of that width at such an edge: the symbol's module.
    int module = 0;
    // The reason nothing can be drawn; empty when the plan holds a symbol.
    QString problem;

    bool drawable() const { return problem.isEmpty(); }
};

// The symbol of `text` in `type` on the canvas.
Plan planSymbol(TBarCodeType type, const QString& text, bool clearZone, const Canvas& canvas);

// The human-readable name of a symbology, for messages.
QString symbologyName(TBarCodeType type);

// The text a data-bound barcode prints: EAN-13 and ITF-14 values are padded with leading
// zeros to 12 characters, EAN-8 values to 7; an empty value is left empty.
QString paddedFieldText(TBarCodeType type, const QString& text);

// Modulo-10 check digit of decimal digits weighted alternately, starting with
// `firstWeight` at the leftmost digit (1 or 3).
QChar checkDigit(const QString& digits, int firstWeight);

// True when every character is a decimal digit.
bool allDigits(const QString& text);

namespace detail {
// Appends an element, joined to the previous one when it continues it (same kind, same
// rows, touching), so that a symbol is drawn with as few rectangles as it has runs.
void append(Plan& plan, const QRect& rect, bool bar);

// Lays elements out from left to right on one row.
class Row {
public:
    Row(Plan& plan, int left, int top, int height) : m_plan(plan), m_x(left), m_top(top), m_height(height) {}
    void bar(int width) { add(true, width, m_top, m_height); }
    void space(int width) { add(false, width, m_top, m_height); }
    // An element of its own vertical extent.
    void add(bool bar, int width, int top, int height)
    {
        if (width > 0 && height > 0)
            append(m_plan, QRect(m_x, top, width, height), bar);
        m_x += width;
    }
    int x() const { return m_x; }

private:
    Plan& m_plan;
    int m_x;
    int m_top;
    int m_height;
};

Plan problem(const QString& why);
Plan planCode39(const QString& text, bool clearZone, const Canvas& canvas);
Plan planInterleaved(const QString& text, bool clearZone, const Canvas& canvas);
Plan planItf14(const QString& text, bool clearZone, const Canvas& canvas);
Plan planPostnet(const QString& text, int digits, const Canvas& canvas);
Plan planFim(TBarCodeType type, const Canvas& canvas);
Plan planEan(const QString& text, const Canvas& canvas);
Plan planMatrix(TBarCodeType type, const QString& text, const Canvas& canvas);
} // namespace detail

} // namespace barcode
