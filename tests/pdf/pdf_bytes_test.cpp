// Number forms of page content: short, rounded, never "-0" or exponents.
#include "engine/pdf/rp_pdf_bytes.h"
#include "engine/pdf/rp_pdf_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One appendReal case: the value, the number of decimal places asked for, and the exact text that
// must come out.
struct TRealCase {
    double value;
    int decimals;
    const char* text;
};

TEST(PdfBytesTest, RealsAreRoundedWithoutTrailingZeros)
{
    // Worked cases: -0.001 at 2 places rounds to zero and is written "0", not "-0". 9.999 at 2
    // places becomes 10.00, and its trailing zeros and point are dropped to give "10". The exact
    // half -12.5 at 0 places gives "-13". NaN and infinity are both written "0". 0.000001 at 6
    // places stays in fixed notation, never "1e-06".
    const TRealCase cases[] = {
        {0, 2, "0"},          {1, 2, "1"},           {1.5, 2, "1.5"},          {2.25, 2, "2.25"},
        {-3.14159, 2, "-3.14"}, {-0.001, 2, "0"},     {0.005, 2, "0.01"},       {1234567.891, 1, "1234567.9"},
        {9.999, 2, "10"},     {100, 3, "100"},       {0.1, 3, "0.1"},          {-12.5, 0, "-13"},
        {1e-7, 6, "0"},       {0.000001, 6, "0.000001"}, {std::numeric_limits<double>::quiet_NaN(), 2, "0"},
        {std::numeric_limits<double>::infinity(), 2, "0"},
        {98765.4321, 4, "98765.4321"}, {10203, 0, "10203"}, {-908070.605, 3, "-908070.605"}, {42.0705, 4, "42.0705"},
    };
    for (const TRealCase& c : cases) {
        // A fresh buffer for each case, so each expectation sees only that case's text.
        TRpPdfBytes bytes;
        bytes.appendReal(c.value, c.decimals);
        EXPECT_EQ(bytes.view(), c.text) << c.value << " with " << c.decimals << " places";
    }
}

TEST(PdfBytesTest, IntegersHexAndNames)
{
    TRpPdfBytes bytes;
    // The smallest long long, spelled as minus the largest minus one because 9223372036854775808
    // does not fit a signed literal. Its digits must still come out in full with the sign.
    bytes.appendInt(-9223372036854775807LL - 1);
    bytes << ' ';
    bytes.appendInt(0);
    bytes << ' ';
    // Four hexadecimal digits in upper case with no separator, so "20AC" runs straight into the
    // name written next.
    bytes.appendHex4(0x20AC);
    // The name gets a leading slash. The space, '#', '(' and ')' are each written as '#' and two
    // hex digits: #20, #23, #28, #29.
    bytes.appendName("Liberation Sans#(1)");
    EXPECT_EQ(bytes.view(), "-9223372036854775808 0 20AC/Liberation#20Sans#23#281#29");
}

TEST(PdfBytesTest, TextStringsAreUtf16WithByteOrderMark)
{
    TRpPdfBytes bytes;
    // A hex string holding the FEFF byte order mark and then big-endian UTF-16 code units: 0041
    // for 'A' and 20AC for the euro sign.
    bytes.appendTextString(QStringLiteral("A€"));
    EXPECT_EQ(bytes.view(), "<FEFF004120AC>");
}

// Rectangles of whole device pixels take a shorter road to the page than others; what
// they write is the same.
TEST(PdfBytesTest, WholePixelRectanglesAreWrittenAsTheirRealCounterparts)
{
    const QRect cases[] = {QRect(0, 0, 0, 0),          QRect(12, 34, 56, 78),       QRect(-5, -7, 3, 2),
                           QRect(1087, 12958, 81, 148), QRect(0, 14031, 10, 1),      QRect(9999, -20000, 1, 30000)};
    // A fractional height, a whole one and one below a pixel. The flipped y values come out
    // fractional, whole and negative.
    for (const double pageHeight : {14031.496062992126, 1123.0, 0.5}) {
        for (const int decimals : {0, 2, 5}) {
            TRpPdfContent whole;
            TRpPdfContent real;
            whole.start(pageHeight, 0.06, decimals);
            real.start(pageHeight, 0.06, decimals);
            // The same rectangle goes once through the QRect overload and once through QRectF. The
            // two buffers must agree byte for byte.
            for (const QRect& rect : cases) {
                whole.rect(rect);
                real.rect(QRectF(rect));
            }
            EXPECT_EQ(whole.bytes().view(), real.bytes().view()) << pageHeight << " with " << decimals << " places";
            // The x 1087 must appear as a bare whole number at every precision.
            EXPECT_NE(whole.bytes().view().find("1087 "), std::string_view::npos);
        }
    }
}

// Rectangles and points are written straight into the page's buffer; each number is the
// one appendReal writes, the y axis flipped to the page's.
TEST(PdfBytesTest, RectanglesAndPointsWriteTheNumbersAppendRealWrites)
{
    // Includes an empty rectangle, negative fractional coordinates, and an x of 1e13 that must
    // still be written without an exponent.
    const QRectF cases[] = {QRectF(0, 0, 0, 0), QRectF(472.44, 13346.456, 92.913, 188.976),
                            QRectF(-5.05, -7.5, 3.25, 2.125), QRectF(1e13, 1, 2, 3)};
    const double pageHeight = 14031.496062992126;
    for (const int decimals : {0, 1, 3}) {
        TRpPdfContent content;
        content.start(pageHeight, 0.06, decimals);
        TRpPdfBytes expected;
        // start() has already written into the buffer, so the expected bytes begin with the same
        // prefix.
        expected << content.bytes().view(); // the page's scale
        for (const QRectF& rect : cases) {
            content.rect(rect);
            content.point(rect.x(), rect.y());
            // Operands of re: x, the page y of the rectangle's bottom edge, width, height. For the
            // second case with 1 place, pageHeight - 13535.432 = 496.064 is written as 496.1.
            for (const double number : {rect.x(), pageHeight - rect.bottom(), rect.width(), rect.height()}) {
                expected.appendReal(number, decimals);
                expected << ' ';
            }
            expected << "re\n";
            // point() writes x and the flipped y, each followed by a space, and no operator. Its
            // numbers run straight on into the next rectangle's.
            for (const double number : {rect.x(), pageHeight - rect.y()}) {
                expected.appendReal(number, decimals);
                expected << ' ';
            }
        }
        EXPECT_EQ(content.bytes().view(), expected.view()) << decimals << " places";
        // At 1 place the height 188.976 rounds to 189.0 and loses its ".0". The other precisions
        // only check that some rectangle ends in " re\n".
        EXPECT_NE(content.bytes().view().find(decimals == 1 ? "472.4 496.1 92.9 189 re\n" : " re\n"),
                  std::string_view::npos);
    }
}

} // namespace

// Room taken with extend() and only partly written keeps just what was written, across
// the buffer growing many times; copies are independent and a moved-from buffer is empty.
TEST(PdfBytesTest, WrittenBytesSurviveGrowthCopiesAndMoves)
{
    TRpPdfBytes bytes;
    std::string expected;
    // 5000 rounds grow the buffer many times over, each round leaving reserved but unwritten room
    // after the committed bytes.
    for (int i = 0; i < 5000; ++i) {
        // Asks for more room than is used. commit(out) then keeps only the bytes up to out.
        char* out = bytes.extend(TRpPdfBytes::kMaxNumberBytes + 1);
        // putInt returns the position just past its last digit; the space and commit carry on from
        // there.
        out = TRpPdfBytes::putInt(out, i);
        *out++ = ' ';
        bytes.commit(out);
        bytes << "re" << '\n';
        expected += std::to_string(i) + " re\n";
    }
    ASSERT_EQ(bytes.view(), expected);
    ASSERT_EQ(bytes.size(), expected.size());

    // The copy gets the written bytes only. Appending to it must leave the original untouched.
    TRpPdfBytes copy = bytes;
    copy << "tail";
    EXPECT_EQ(bytes.view(), expected) << "a copy writes into its own bytes";
    EXPECT_EQ(copy.view(), expected + "tail");

    TRpPdfBytes moved = std::move(copy);
    EXPECT_EQ(moved.view(), expected + "tail");
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from buffer is empty by design
    copy << "fresh";
    EXPECT_EQ(copy.view(), "fresh");

    // After clear() the buffer is empty and can be written again from the start.
    bytes.clear();
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bytes.view(), "");
    bytes << QByteArray("again");
    EXPECT_EQ(bytes.view(), "again");
}
