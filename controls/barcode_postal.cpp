// POSTNET and the facing identification marks: sizes fixed in inches, so they follow
// the device resolution rather than the control's size.
#include "controls/barcode_plan.h"

#include <array>

namespace barcode::detail {

namespace {

// Five bars per digit, '1' for a full bar.
constexpr std::array<const char*, 10> kPostnet = {"11000", "00011", "00101", "00110", "01001",
                                                  "01010", "01100", "10001", "10010", "10100"};

const char* fimPattern(TBarCodeType type)
{
    switch (type) {
    case TBarCodeType::FIMA:
        return "110010011";
    case TBarCodeType::FIMB:
        return "101101101";
    default:
        return "110101011";
    }
}

// POSTNET weights every digit alike: the digits and the check digit sum to a multiple of 10.
QChar postnetCheckDigit(const QString& digits)
{
    int sum = 0;
    for (QChar c : digits)
        sum += c.unicode() - '0';
    return QChar('0' + (10 - sum % 10) % 10);
}

} // namespace

Plan planPostnet(const QString& text, int digits, const Canvas& canvas)
{
    const QString name = symbologyName(TBarCodeType::PostNet);
    if (!allDigits(text))
        return problem(QStringLiteral("the text \"%1\" holds characters that %2 cannot carry").arg(text, name));
    if (text.size() > digits + 1)
        return problem(QStringLiteral("the text \"%1\" is too long for a %2-digit %3").arg(text).arg(digits).arg(name));
    QString code = text;
    if (code.size() <= digits) {
        code += postnetCheckDigit(code);
    } else {
        const QChar expected = postnetCheckDigit(code.left(code.size() - 1));
        if (code.back() != expected)
            return problem(QStringLiteral("the check digit of \"%1\" is wrong for %2 (%3 expected)").arg(text, name, expected));
    }
    const int pitch = (canvas.dpiX + 11) / 22;
    const int barWidth = pitch / 2;
    const int spaceWidth = pitch - pitch / 2;
    const int full = (canvas.dpiY + 4) / 8;
    const int half = (canvas.dpiY + 10) / 20;

    Plan plan;
    Row row(plan, 0, 0, full);
    auto halfBar = [&] {
        // The part above a half bar is painted in the background colour.
        const int x = row.x();
        row.add(false, barWidth, 0, full - half);
        append(plan, QRect(x, full - half, barWidth, half), true);
    };
    row.bar(barWidth);
    row.space(spaceWidth);
    for (QChar c : code) {
        for (const char* bar = kPostnet[c.unicode() - '0']; *bar; ++bar) {
            if (*bar == '1')
                row.bar(barWidth);
            else
                halfBar();
            row.space(spaceWidth);
        }
    }
    row.bar(barWidth);
    return plan;
}

Plan planFim(TBarCodeType type, const Canvas& canvas)
{
    const int width = (canvas.dpiX + 16) / 32;
    const int height = (5 * canvas.dpiY + 4) / 8;
    Plan plan;
    Row row(plan, 0, 0, height);
    for (const char* position = fimPattern(type); *position; ++position) {
        if (*position == '1')
            row.bar(width);
        else
            row.space(width);
        row.space(width);
    }
    return plan;
}

} // namespace barcode::detail
