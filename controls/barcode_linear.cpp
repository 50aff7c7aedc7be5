// Code 39, Interleaved 2 of 5 and ITF-14: wide and narrow elements chosen to fit the
// control, the symbol centred in it.
#include "controls/barcode_plan.h"

#include <QHash>

#include <array>
#include <functional>

namespace barcode::detail {

namespace {

struct Widths {
    int wide;
    int narrow;
};

// Element patterns, '1' for wide: nine elements per Code 39 character (bar first),
// five per Interleaved 2 of 5 digit.
const QHash<QChar, const char*>& code39Patterns()
{
    static const QHash<QChar, const char*> patterns = {
        {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
        {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
        {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
        {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
        {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
        {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
        {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
        {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
        {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
    };
    return patterns;
}

// Interleaved 2 of 5 digit patterns, indexed by digit value, with two of the five elements wide.
constexpr std::array<const char*, 10> kTwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                    "10100", "01100", "00011", "10010", "01010"};

// The first pair that leaves room for the quiet zone. When even the widest pair fits, the
// 8 : 3 pair is scaled up as far as the control allows, so that a symbol drawn at a high
// device resolution keeps bars of a printable and scannable width.
Widths chooseWidths(int available, const std::function<int(int wide)>& quietUnits,
                    const std::function<int(Widths)>& symbolWidth)
{
    // Wide : narrow pairs are tried from widest to narrowest; the first is 8 : 3 at three pixels
    // per unit, which is where the scaling below starts.
    static constexpr std::array<Widths, 9> kPairs = {
        {{24, 9}, {20, 8}, {16, 6}, {13, 5}, {10, 4}, {8, 3}, {6, 2}, {5, 2}, {3, 1}}};
    // A pair fits when its quiet zone, counted in narrow units, plus the symbol stays within the
    // control's width.
    auto fits = [&](Widths pair) { return quietUnits(pair.wide) * pair.narrow + symbolWidth(pair) <= available; };
    for (std::size_t i = 0; i < kPairs.size(); ++i) {
        if (!fits(kPairs[i]))
            continue;
        if (i > 0)
            return kPairs[i];
        // Only the widest pair is scaled, and only when it fits: unit 3 is 24 : 9, and each
        // further unit adds 8 : 3 while the result still fits, so with room up to unit 5 the pair
        // is 40 : 15.
        int unit = 3;
        while (fits({8 * (unit + 1), 3 * (unit + 1)}))
            ++unit;
        return {8 * unit, 3 * unit};
    }
    // When no pair fits, 2 : 1 is returned anyway, and the symbol may then overrun the control.
    return {2, 1};
}

// The widths taken and the narrow spaces before the symbol that centre it (the count
// after it is one less).
struct Layout {
    Widths widths;
    int symbolWidth;
    int margin;
};

Layout layOut(int available, const std::function<int(int wide)>& quietUnits, const std::function<int(Widths)>& symbolWidth)
{
    const Widths widths = chooseWidths(available, quietUnits, symbolWidth);
    const int width = symbolWidth(widths);
    // The margin is half the spare width in narrow units, rounded to nearest: spare 20 with narrow
    // 3 gives (20 + 3) / 6 = 3 spaces before and 2 after.
    return {widths, width, (available - width + widths.narrow) / (2 * widths.narrow)};
}

// The symbol drawn by `drawSymbol` between its centring spaces.
Plan centred(const Canvas& canvas, const Layout& layout, const std::function<void(Row&)>& drawSymbol)
{
    Plan plan;
    Row row(plan, 0, 0, canvas.height);
    // A margin of zero or below puts the symbol at the left edge with no spaces on either side.
    if (layout.margin > 0)
        row.space(layout.margin * layout.widths.narrow);
    drawSymbol(row);
    if (layout.margin > 1)
        row.space((layout.margin - 1) * layout.widths.narrow);
    return plan;
}

QString cannotCarry(const QString& text, const QString& symbology)
{
    return QStringLiteral("the text \"%1\" holds characters that %2 cannot carry").arg(text, symbology);
}

QString tooNarrow(const QString& text, const QString& symbology)
{
    return QStringLiteral("the control is too narrow for \"%1\" in %2").arg(text, symbology);
}

// Elements alternate bar and space, starting with a bar. The narrow space after the ninth element
// separates characters and is part of the 3 × wide + 7 × narrow per character counted in
// planCode39.
void drawCode39Character(Row& row, const char* pattern, Widths widths)
{
    for (int i = 0; i < 9; ++i) {
        const int width = pattern[i] == '1' ? widths.wide : widths.narrow;
        if (i % 2 == 0)
            row.bar(width);
        else
            row.space(width);
    }
    row.space(widths.narrow);
}

// The first digit of the pair sets the five bars and the second the five spaces, taken bar and
// space in turn.
void drawDigitPair(Row& row, QChar barDigit, QChar spaceDigit, Widths widths)
{
    const char* bars = kTwoOfFive[barDigit.unicode() - '0'];
    const char* spaces = kTwoOfFive[spaceDigit.unicode() - '0'];
    for (int i = 0; i < 5; ++i) {
        row.bar(bars[i] == '1' ? widths.wide : widths.narrow);
        row.space(spaces[i] == '1' ? widths.wide : widths.narrow);
    }
}

} // namespace

Plan planCode39(const QString& text, bool clearZone, const Canvas& canvas)
{
    const QString name = symbologyName(TBarCodeType::Code39);
    // '*' is refused because it is the start and stop character added around the text below.
    for (QChar c : text)
        if (c == QLatin1Char('*') || !code39Patterns().contains(c))
            return problem(cannotCarry(text, name));
    const int n = int(text.size());
    const int available = canvas.width;
    // 13 pixels is one character's width at the fallback 2 : 1 pair, and the two extra characters
    // are the '*' frame.
    if (available < 13 * (n + 2) + 18)
        return problem(tooNarrow(text, name));
    auto symbolWidth = [n](Widths w) { return (n + 2) * (3 * w.wide + 7 * w.narrow); };
    // The quiet zone is in narrow units: 20 for pairs whose wide element is above 3 pixels,
    // otherwise 16, and nothing when clearZone is off.
    auto quiet = [clearZone](int wide) { return !clearZone ? 0 : wide > 3 ? 20 : 16; };
    const Layout layout = layOut(available, quiet, symbolWidth);
    const QString framed = QLatin1Char('*') + text + QLatin1Char('*');
    return centred(canvas, layout, [&](Row& row) {
        for (QChar c : framed)
            drawCode39Character(row, code39Patterns().value(c), layout.widths);
    });
}

Plan planInterleaved(const QString& text, bool clearZone, const Canvas& canvas)
{
    const QString name = symbologyName(TBarCodeType::Interleaved2Of5);
    if (!allDigits(text))
        return problem(cannotCarry(text, name));
    // Digits are drawn in pairs, so an odd count gets a leading zero, which keeps the value: "123"
    // becomes "0123".
    const QString digits = text.size() % 2 ? QLatin1Char('0') + text : text;
    const int n = int(digits.size());
    const int available = canvas.width;
    if (available < 7 * n + 16)
        return problem(tooNarrow(text, name));
    // Each digit is counted as two wide and three narrow elements.
    auto symbolWidth = [n](Widths w) { return n * (2 * w.wide + 3 * w.narrow) + 8 * w.narrow; };
    auto quiet = [clearZone](int wide) { return !clearZone ? 0 : wide > 3 ? 21 : wide == 3 ? 20 : 12; };
    const Layout layout = layOut(available, quiet, symbolWidth);
    const Widths widths = layout.widths;
    Plan plan = centred(canvas, layout, [&](Row& row) {
        // Start pattern: narrow bar, narrow space, twice.
        for (int i = 0; i < 2; ++i) {
            row.bar(widths.narrow);
            row.space(widths.narrow);
        }
        for (int i = 0; i + 1 < n; i += 2)
            drawDigitPair(row, digits[i], digits[i + 1], widths);
        // Stop pattern: wide bar, narrow space, narrow bar.
        row.bar(widths.wide);
        row.space(widths.narrow);
        row.bar(widths.narrow);
    });
    // Bearer bars along the top and bottom edges of the symbol.
    const int bearerLeft = std::max(layout.margin, 0) * widths.narrow;
    // The bearers start where centred placed the symbol, after its margin spaces. They span its
    // width, are two narrow units high and lie over the tops and bottoms of the full-height bars.
    const int bearerHeight = 2 * widths.narrow;
    Row top(plan, bearerLeft, 0, bearerHeight);
    top.bar(layout.symbolWidth);
    Row bottom(plan, bearerLeft, canvas.height - bearerHeight, bearerHeight);
    bottom.bar(layout.symbolWidth);
    return plan;
}

Plan planItf14(const QString& text, bool clearZone, const Canvas& canvas)
{
    const QString name = symbologyName(TBarCodeType::ITF14);
    if (!allDigits(text))
        return problem(cannotCarry(text, name));
    if (text.size() < 12)
        return problem(QStringLiteral("%1 needs 12 to 14 digits, \"%2\" has %3").arg(name, text).arg(text.size()));
    if (text.size() > 14)
        return problem(QStringLiteral("the text \"%1\" is too long for %2").arg(text, name));
    QString digits = text;
    // Twelve digits get a check digit appended, then thirteen get a leading zero, so all three
    // accepted lengths reach 14 digits.
    if (digits.size() == 12)
        digits += checkDigit(digits, 1);
    if (digits.size() == 13)
        digits.prepend(QLatin1Char('0'));
    // The 14th digit is checked in every case, even one just computed, with a first weight of 3
    // over the first 13 digits.
    const QChar expected = checkDigit(digits.left(13), 3);
    if (digits[13] != expected)
        return problem(QStringLiteral("the check digit of \"%1\" is wrong for %2 (%3 expected)").arg(text, name, expected));
    // The 14 digits are drawn as Interleaved 2 of 5 with its bearer bars; the count is even, so no
    // zero is added there.
    return planInterleaved(digits, clearZone, canvas);
}

} // namespace barcode::detail
