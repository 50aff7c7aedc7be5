// Bar patterns of the symbologies zbar cannot read, worked out by hand from the rules of
// each symbology, and the values no symbology may draw.
#include "controls/barcode_plan.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using barcode::Canvas;
using barcode::Plan;

// Each pixel of row y: '1' where a bar covers it last, '0' otherwise.
std::string rowPixels(const Plan& plan, int y, int width)
{
    std::string row(std::size_t(width), '0');
    for (const barcode::Element& element : plan.elements) {
        if (y < element.rect.top() || y > element.rect.bottom())
            continue;
        for (int x = std::max(0, element.rect.left()); x <= std::min(width - 1, element.rect.right()); ++x)
            row[std::size_t(x)] = element.bar ? '1' : '0';
    }
    return row;
}

// Runs of a pixel row as "B<n>"/"S<n>", without the spaces at either end.
std::vector<std::string> runs(const std::string& row)
{
    std::vector<std::string> result;
    const std::size_t first = row.find('1');
    const std::size_t last = row.rfind('1');
    if (first == std::string::npos)
        return result;
    for (std::size_t i = first; i <= last;) {
        std::size_t j = i;
        while (j <= last && row[j] == row[i])
            ++j;
        result.push_back((row[i] == '1' ? "B" : "S") + std::to_string(j - i));
        i = j;
    }
    return result;
}

Plan plan(TBarCodeType type, const QString& text, int width, int height, int dpi = 96, bool clearZone = true)
{
    return barcode::planSymbol(type, text, clearZone, Canvas{width, height, dpi, dpi});
}

TEST(BarcodePatterns, PostnetDrawsFullAndHalfBarsWithTheCheckDigitAppended)
{
    // "12345" sums to 15, so the check digit is 5. At 96 dpi the pitch is 4 pixels (bars and
    // spaces 2 each), full bars 12 rows high and half bars 5.
    const Plan symbol = plan(TBarCodeType::PostNet, QStringLiteral("12345"), 400, 40);
    ASSERT_TRUE(symbol.drawable()) << symbol.problem.toStdString();
    const std::string top = rowPixels(symbol, 0, 400);
    const std::string bottom = rowPixels(symbol, 11, 400);
    std::string heights;
    for (std::size_t x = 0; x < bottom.size(); x += 4) {
        if (bottom[x] == '1') {
            EXPECT_EQ(bottom.substr(x, 4), "1100") << "bar at " << x;
            heights += top[x] == '1' ? 'F' : 'H';
        }
    }
    // Frame bar, 1 2 3 4 5 and check digit 5, closing frame bar.
    EXPECT_EQ(heights, "F" "HHHFF" "HHFHF" "HHFFH" "HFHHF" "HFHFH" "HFHFH" "F");
    // A half bar covers rows 7 to 11; above it is background.
    EXPECT_EQ(rowPixels(symbol, 6, 400)[4], '0');
    EXPECT_EQ(rowPixels(symbol, 7, 400)[4], '1');
    EXPECT_EQ(rowPixels(symbol, 12, 400).find('1'), std::string::npos);
}

TEST(BarcodePatterns, PostnetLengthFollowsTheTypeAndTheText)
{
    struct Case {
        TBarCodeType type;
        const char* text;
        int bars; // frame bars included
    };
    const Case cases[] = {
        {TBarCodeType::PostNet, "123456", 2 + 5 * 7},      // counts as a 9-digit code: check digit appended
        {TBarCodeType::PostnetZip, "12345", 2 + 5 * 6},
        {TBarCodeType::PostnetZip, "123455", 2 + 5 * 6},   // given with its (right) check digit
        {TBarCodeType::PostNetZipPlus4, "123456789", 2 + 5 * 10},
        {TBarCodeType::Postnet11, "12345678901", 2 + 5 * 12},
    };
    for (const Case& c : cases) {
        const Plan symbol = plan(c.type, QString::fromLatin1(c.text), 800, 40);
        ASSERT_TRUE(symbol.drawable()) << c.text << symbol.problem.toStdString();
        const std::vector<std::string> bottom = runs(rowPixels(symbol, 11, 800));
        EXPECT_EQ(int(bottom.size() + 1) / 2, c.bars) << c.text;
    }
}

TEST(BarcodePatterns, FacingIdentificationMarksIgnoreTheTextAndPlaceBarsByTheirPattern)
{
    struct Case {
        TBarCodeType type;
        std::set<int> barLefts; // at 96 dpi each position and each space is 3 pixels wide
    };
    const Case cases[] = {
        {TBarCodeType::FIMA, {0, 6, 24, 42, 48}},      // 110010011
        {TBarCodeType::FIMB, {0, 12, 18, 30, 36, 48}}, // 101101101
        {TBarCodeType::FIMC, {0, 6, 18, 30, 42, 48}},  // 110101011
    };
    for (const Case& c : cases) {
        const Plan symbol = plan(c.type, QStringLiteral("ignored text"), 200, 100);
        ASSERT_TRUE(symbol.drawable());
        const std::string row = rowPixels(symbol, 59, 200);
        std::set<int> lefts;
        for (int x = 0; x < 200; ++x) {
            if (row[std::size_t(x)] == '1' && (x == 0 || row[std::size_t(x - 1)] == '0')) {
                lefts.insert(x);
                EXPECT_EQ(row.substr(std::size_t(x), 4), "1110") << x;
            }
        }
        EXPECT_EQ(lefts, c.barLefts);
        // Five eighths of an inch high.
        EXPECT_EQ(rowPixels(symbol, 60, 200).find('1'), std::string::npos);
    }
}

TEST(BarcodePatterns, DefaultCode39TakesTheLargestPairThatFitsAndIsCentred)
{
    // 120 pixels, "12", quiet zone: only (3, 1) leaves 16 narrow units of quiet zone; the
    // symbol is 4 x (9 + 7) = 64 wide and (120 - 64 + 1) div 2 = 28 narrow spaces precede it.
    const Plan symbol = plan(TBarCodeType::Code39, QStringLiteral("12"), 120, 20);
    ASSERT_TRUE(symbol.drawable());
    const std::string row = rowPixels(symbol, 10, 120);
    EXPECT_EQ(row.find('1'), 28u);
    EXPECT_EQ(row.rfind('1'), 28u + 62u);
    // "*" is narrow bar, wide space, narrow bar, narrow space, wide bar, ...
    const std::vector<std::string> pattern = runs(row);
    const std::vector<std::string> star = {"B1", "S3", "B1", "S1", "B3", "S1", "B3", "S1", "B1"};
    EXPECT_EQ(std::vector<std::string>(pattern.begin(), pattern.begin() + 9), star);

    // Without a quiet zone the symbol alone decides: 4 x (15 + 14) = 116 makes (5, 2) fit.
    const Plan tight = plan(TBarCodeType::Code39, QStringLiteral("12"), 120, 20, 96, false);
    std::set<std::string> widths;
    for (const std::string& run : runs(rowPixels(tight, 10, 120)))
        widths.insert(run);
    EXPECT_EQ(widths, (std::set<std::string>{"B2", "B5", "S2", "S5"}));
}

TEST(BarcodePatterns, WideControlsScaleTheWidestPairUpToFillTheControl)
{
    // 1500 pixels, "12": the 8 : 3 unit u needs 20 x 3u of quiet zone and 4 x 45u of symbol,
    // so u = 6 (1440 pixels) is the largest that fits: wide 48 and narrow 18, centred with
    // (1500 - 1080 + 18) div 36 = 12 narrow spaces in front.
    const Plan symbol = plan(TBarCodeType::Code39, QStringLiteral("12"), 1500, 20);
    ASSERT_TRUE(symbol.drawable());
    const std::string row = rowPixels(symbol, 10, 1500);
    std::set<std::string> widths;
    for (const std::string& run : runs(row))
        widths.insert(run);
    EXPECT_EQ(widths, (std::set<std::string>{"B18", "B48", "S18", "S48"}));
    EXPECT_EQ(row.find('1'), 12u * 18u);
    // Interleaved 2 of 5 alike: 21 x 3u of quiet zone and 4 x 25u + 24u of symbol fit u = 4
    // in 800 pixels.
    const Plan interleaved = plan(TBarCodeType::Interleaved2Of5, QStringLiteral("1234"), 800, 60);
    std::set<std::string> interleavedWidths;
    for (const std::string& run : runs(rowPixels(interleaved, 30, 800)))
        interleavedWidths.insert(run);
    EXPECT_EQ(interleavedWidths, (std::set<std::string>{"B12", "B32", "S12", "S32"}));
}

TEST(BarcodePatterns, InterleavedTwoOfFivePadsAnOddTextAndInterleavesBarsAndSpaces)
{
    // "123" draws "0123". 200 pixels with quiet zone: (8, 3) is the first pair that fits
    // (21 x 3 + 4 x (16 + 9) + 24 = 187).
    const Plan symbol = plan(TBarCodeType::Interleaved2Of5, QStringLiteral("123"), 200, 60);
    ASSERT_TRUE(symbol.drawable());
    const std::vector<std::string> expected = {
        "B3", "S3", "B3", "S3",                                         // start
        "B3", "S8", "B3", "S3", "B8", "S3", "B8", "S3", "B3", "S8",     // 0 in bars, 1 in spaces
        "B3", "S8", "B8", "S8", "B3", "S3", "B3", "S3", "B8", "S3",     // 2 in bars, 3 in spaces
        "B8", "S3", "B3"};                                              // stop
    EXPECT_EQ(runs(rowPixels(symbol, 30, 200)), expected);
    // Bearer bars of 2 narrow units along the top and bottom.
    const std::string top = rowPixels(symbol, 5, 200);
    const std::string bottom = rowPixels(symbol, 54, 200);
    EXPECT_EQ(top.find('0', top.find('1')), top.rfind('1') + 1);
    EXPECT_EQ(rowPixels(symbol, 6, 200), rowPixels(symbol, 30, 200));
    EXPECT_EQ(top, bottom);
}

TEST(BarcodePatterns, EanAppendsTheStandardCheckDigitAndWritesEveryDigit)
{
    struct Case {
        TBarCodeType type;
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {TBarCodeType::EAN13, "590123412345", "5901234123457"},
        {TBarCodeType::EAN13, "5901234123457", "5901234123457"},
        {TBarCodeType::EAN8, "1234567", "12345670"},
        {TBarCodeType::EAN, "9638507", "96385074"},
    };
    for (const Case& c : cases) {
        const Plan symbol = plan(c.type, QString::fromLatin1(c.text), 339, 80);
        ASSERT_TRUE(symbol.drawable()) << c.text << symbol.problem.toStdString();
        QString written;
        for (const barcode::Caption& caption : symbol.captions)
            written += caption.digits;
        EXPECT_EQ(written.toStdString(), c.written);
    }
    // EAN-13 at 3 pixels a module: 11 modules of quiet zone, then the start guard 1 0 1,
    // whose bars reach 5 modules below the short ones.
    const Plan ean13 = plan(TBarCodeType::EAN13, QStringLiteral("590123412345"), 339, 80);
    const int barHeight = 80 - 12 * 3;
    EXPECT_EQ(rowPixels(ean13, 10, 339).find('1'), 33u);
    EXPECT_EQ(rowPixels(ean13, 3 + barHeight + 4 * 3, 339).substr(33, 9), "111000111");
}

TEST(BarcodePatterns, DataMatrixAndPdf417KeepTheirFinderAndStartPatterns)
{
    const Plan matrix = plan(TBarCodeType::DataMatrix, QStringLiteral("Velmor 2D"), 300, 300);
    ASSERT_TRUE(matrix.drawable()) << matrix.problem.toStdString();
    // The L-shaped finder: the symbol's left column and bottom row are solid.
    QRect ink;
    for (const barcode::Element& element : matrix.elements)
        ink = ink.united(element.rect);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.width(), ink.height());
    const std::string bottom = rowPixels(matrix, ink.bottom(), 300);
    EXPECT_EQ(bottom.substr(std::size_t(ink.left()), std::size_t(ink.width())), std::string(std::size_t(ink.width()), '1'));
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        EXPECT_EQ(rowPixels(matrix, y, 300)[std::size_t(ink.left())], '1') << y;

    const Plan stacked = plan(TBarCodeType::PDF417, QStringLiteral("Velmor PDF417"), 600, 200);
    ASSERT_TRUE(stacked.drawable()) << stacked.problem.toStdString();
    // Every row starts with the start pattern 8 1 1 1 1 1 1 3 (in modules).
    QRect all;
    for (const barcode::Element& element : stacked.elements)
        all = all.united(element.rect);
    const std::vector<std::string> row = runs(rowPixels(stacked, all.center().y(), 600));
    ASSERT_GE(row.size(), 8u);
    const int module = std::stoi(row[1].substr(1));
    const std::vector<std::string> start = {"B" + std::to_string(8 * module), "S" + std::to_string(module),
                                            "B" + std::to_string(module),     "S" + std::to_string(module),
                                            "B" + std::to_string(module),     "S" + std::to_string(module),
                                            "B" + std::to_string(module),     "S" + std::to_string(3 * module)};
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 8), start);
}

TEST(BarcodePatterns, ValuesASymbologyCannotCarryDrawNothing)
{
    struct Case {
        TBarCodeType type;
        QString text;
        const char* why;
    };
    const Case cases[] = {
        {TBarCodeType::Code39, QStringLiteral("abc"), "carry"},
        {TBarCodeType::Code39, QStringLiteral("A*B"), "carry"},
        {TBarCodeType::Code39, QString(50, QLatin1Char('1')), "narrow"},
        {TBarCodeType::Interleaved2Of5, QStringLiteral("12a4"), "carry"},
        {TBarCodeType::ITF14, QStringLiteral("12345"), "12 to 14"},
        {TBarCodeType::ITF14, QStringLiteral("123456789012345"), "too long"},
        {TBarCodeType::ITF14, QStringLiteral("01234567890120"), "check digit"},
        {TBarCodeType::EAN13, QStringLiteral("123456789"), "7, 8, 12 or 13"},
        {TBarCodeType::EAN13, QStringLiteral("59012341234X"), "carry"},
        {TBarCodeType::EAN13, QStringLiteral("5901234123458"), "check digit"},
        {TBarCodeType::EAN8, QStringLiteral("12345671"), "check digit"},
        {TBarCodeType::PostNet, QStringLiteral("12a45"), "carry"},
        {TBarCodeType::PostnetZip, QStringLiteral("1234567"), "too long"},
        {TBarCodeType::PostnetZip, QStringLiteral("123456"), "check digit"},
        {TBarCodeType::QRCode, QString(8000, QLatin1Char('A')), "QR Code"},
        {TBarCodeType::QRCode, QString(), "nothing"},
        {TBarCodeType::Code128, QStringLiteral("price \u20ac 5"), "Code 128"},
        {TBarCodeType::DataMatrix, QString(4000, QLatin1Char('7')), "Data Matrix"},
        {TBarCodeType::PDF417, QString(5000, QLatin1Char('7')), "PDF417"},
    };
    for (const Case& c : cases) {
        const Plan symbol = plan(c.type, c.text, 600, 600);
        EXPECT_FALSE(symbol.drawable()) << c.text.left(20).toStdString();
        EXPECT_TRUE(symbol.elements.empty() && symbol.captions.empty()) << c.text.left(20).toStdString();
        EXPECT_TRUE(symbol.problem.contains(QLatin1String(c.why))) << symbol.problem.toStdString();
    }
}

TEST(BarcodePatterns, FieldValuesArePaddedWithZerosForTheFixedLengthSymbologies)
{
    EXPECT_EQ(barcode::paddedFieldText(TBarCodeType::EAN8, QStringLiteral("123")), QStringLiteral("0000123"));
    EXPECT_EQ(barcode::paddedFieldText(TBarCodeType::EAN13, QStringLiteral("42")), QStringLiteral("000000000042"));
    EXPECT_EQ(barcode::paddedFieldText(TBarCodeType::ITF14, QStringLiteral("42")), QStringLiteral("000000000042"));
    EXPECT_EQ(barcode::paddedFieldText(TBarCodeType::Code39, QStringLiteral("42")), QStringLiteral("42"));
    // The padded EAN-8 text gets its check digit: 0000123 weighted 3, 1, 3, ... sums to 14.
    const Plan symbol = plan(TBarCodeType::EAN8, barcode::paddedFieldText(TBarCodeType::EAN8, QStringLiteral("123")), 243, 80);
    QString written;
    for (const barcode::Caption& caption : symbol.captions)
        written += caption.digits;
    EXPECT_EQ(written, QStringLiteral("00001236"));
}

} // namespace
