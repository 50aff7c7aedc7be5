/*
 * Checks formatNumberMask by giving it masks and values and comparing the result in the C locale
 * and in German, grouped by the mask feature each case covers: digit places, grouping, sections,
 * literals, exponents and the general format. Further tests check that huge doubles print their
 * shortest decimal digits, that a result that is remembered still follows the locale passed in,
 * and that infinities and NaN give no text. formatFloatGeneral spells those values out instead.
 */
#include "core/number_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case is checked twice, so the two expected texts should differ only where a mask's '.' or
// ',' turns into the locale's own separator.
struct NumberCase {
    const char* mask;
    double value;
    const char* plain;  // in the C locale
    const char* german; // decimal comma, point between thousands
};

class NumberMask : public ::testing::TestWithParam<NumberCase> {};

// The German result uses the same mask and value as the C one, so a text that matches one locale
// but not the other points at separator handling and not at digit placement.
TEST_P(NumberMask, FormatsInTheLocaleSeparators)
{
    const NumberCase& c = GetParam();
    const QString mask = QString::fromUtf8(c.mask);
    EXPECT_EQ(formatNumberMask(mask, c.value, QLocale::c()), QString::fromUtf8(c.plain)) << c.mask << " " << c.value;
    EXPECT_EQ(formatNumberMask(mask, c.value, QLocale(QLocale::German, QLocale::Germany)), QString::fromUtf8(c.german))
        << c.mask << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    DigitPlaces, NumberMask,
    ::testing::Values(NumberCase{"00000", 42, "00042", "00042"},
                      NumberCase{"00000", 1234567, "1234567", "1234567"},
                      NumberCase{"0##", 5, "005", "005"}, // every place from the first '0' on is shown
                      NumberCase{"#", 0, "", ""},
                      NumberCase{"#.##", 0.5, ".5", ",5"},
                      NumberCase{"#.##", 12, "12", "12"},
                      NumberCase{"0.0#", 1.5, "1.5", "1,5"},
                      NumberCase{"0.#0", 1.5, "1.50", "1,50"},
                      NumberCase{".00", 5.5, "5.50", "5,50"}, // integer digits are never dropped
                      NumberCase{"0.0.0", 5.25, "5.2.5", "5,2.5"}, // a second point is text
                      NumberCase{"0", 1e20, "100000000000000000000", "100000000000000000000"},
                      NumberCase{"0.00", 123456789012345678.0, "123456789012345680.00", "123456789012345680,00"}));

// In "#,##0-0" grouping is counted over the whole number's digits (123,456), and the literal '-'
// still comes before the last digit place, which gives "123,45-6".
INSTANTIATE_TEST_SUITE_P(
    Grouping, NumberMask,
    ::testing::Values(NumberCase{"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
                      NumberCase{"#,##0.00", 0, "0.00", "0,00"},
                      NumberCase{"#,##0", 12, "12", "12"},
                      NumberCase{"#,##0", 1e20, "100,000,000,000,000,000,000", "100.000.000.000.000.000.000"},
                      NumberCase{"0.0,0", 1234.5, "1234.5,0", "1234,5,0"}, // after the point ',' is text
                      NumberCase{"#,##0-0", 123456, "123,45-6", "123.45-6"},
                      NumberCase{"#,##0 'EUR'", 1234, "1,234 EUR", "1.234 EUR"},
                      NumberCase{"#,##0;(#,##0)", -1234567.5, "(1,234,568)", "(1.234.568)"}));

// Half away from zero, on the decimal digits the value is written with.
INSTANTIATE_TEST_SUITE_P(
    Rounding, NumberMask,
    ::testing::Values(NumberCase{"0", 2.5, "3", "3"},
                      NumberCase{"0", -2.5, "-3", "-3"},
                      NumberCase{"0.0", 0.35, "0.4", "0,4"},
                      NumberCase{"0.00", 1.005, "1.01", "1,01"},
                      NumberCase{"0.00", -2.675, "-2.68", "-2,68"},
                      NumberCase{"0.0#", 1.257, "1.26", "1,26"},
                      NumberCase{"#,##0", 999.5, "1,000", "1.000"}));

// The first section is for positives and the second is for negatives, shown with no minus of its
// own. An empty second section uses the first with a minus. The third section is for values that
// round to zero in the section chosen by sign: -0.04 under "0.0;(0.0);zero" rounds to 0.0, so it
// shows "zero". An empty section falls back to the general format.
INSTANTIATE_TEST_SUITE_P(
    Sections, NumberMask,
    ::testing::Values(NumberCase{"0.00;(0.00)", -3.5, "(3.50)", "(3,50)"},
                      NumberCase{"0.00;(0.00)", 3.5, "3.50", "3,50"},
                      NumberCase{"0.00;", -3.5, "-3.50", "-3,50"},
                      NumberCase{"$#,##0.00", -1500, "-$1,500.00", "-$1.500,00"},
                      NumberCase{"0.0", -0.04, "0.0", "0,0"},
                      NumberCase{"0.00;(0.00)", -0.001, "0.00", "0,00"},
                      NumberCase{"0;0.00", -0.4, "0.40", "0,40"}, // the section that shows it decides
                      NumberCase{"0.00;(0.00);'nothing'", 0.001, "nothing", "nothing"},
                      NumberCase{"0.0;(0.0);zero", -0.04, "zero", "zero"},
                      NumberCase{"0.0;(0.0);", 0, "0.0", "0,0"},
                      NumberCase{";(0.00)", 3.5, "3.5", "3,5"},
                      NumberCase{";(0.00)", -3.5, "(3.50)", "(3,50)"},
                      NumberCase{";;'z'", 0, "z", "z"},
                      NumberCase{";;'z'", -2.5, "-2.5", "-2,5"}));

// Text quoted with ' or " is copied as is, even ';' or '#', and an unclosed quote runs to the end.
// A one-section mask puts '-' in front of a negative, but a negative section shows its own text
// with no minus.
INSTANTIATE_TEST_SUITE_P(
    Literals, NumberMask,
    ::testing::Values(NumberCase{"0.00 \"kg\"", 12.345, "12.35 kg", "12,35 kg"},
                      NumberCase{"Total: 0", 12, "Total: 12", "Total: 12"},
                      NumberCase{"000-000", 12345, "012-345", "012-345"},
                      NumberCase{"0.0'x'0", 1.25, "1.2x5", "1,2x5"},
                      NumberCase{"'a;b'0", 5, "a;b5", "a;b5"},
                      NumberCase{"0 '#'", 5, "5 #", "5 #"},
                      NumberCase{"0 'units", 5, "5 units", "5 units"},
                      // Without digit places a section is text only.
                      NumberCase{"'0'", 5, "0", "0"},
                      NumberCase{"0;'overdrawn'", -5, "overdrawn", "overdrawn"},
                      NumberCase{"abc", -5, "-abc", "-abc"}));

// The mask's integer places set how many digits come before the point: 12345 with "##0" becomes
// 123.45E+02 and rounds to 123.5. "E+" always writes the sign, while "E-" writes it only for
// negative exponents. A rounding carry moves the exponent: 9.96 becomes 10.0, then 1.0E+1. An 'E'
// with no digits after it is text.
INSTANTIATE_TEST_SUITE_P(
    Exponents, NumberMask,
    ::testing::Values(NumberCase{"0.00E+00", 12345, "1.23E+04", "1,23E+04"},
                      NumberCase{"0.00E+00", -12345, "-1.23E+04", "-1,23E+04"},
                      NumberCase{"0.00E+00", 0, "0.00E+00", "0,00E+00"},
                      NumberCase{"0.0E-0", 0.00123, "1.2E-3", "1,2E-3"},
                      NumberCase{"0.0E-0", 123, "1.2E2", "1,2E2"},
                      NumberCase{"0.00e-00", 1e-10, "1.00e-10", "1,00e-10"},
                      NumberCase{"##0.0E+00", 12345, "123.5E+02", "123,5E+02"},
                      NumberCase{".00E+00", 1234, ".12E+04", ",12E+04"},
                      NumberCase{"0.0E+0", 9.96, "1.0E+1", "1,0E+1"},
                      NumberCase{"0.0E+0", -1e-20, "-1.0E-20", "-1,0E-20"},
                      NumberCase{"0.0E+0;;'z'", 1e-20, "1.0E-20", "1,0E-20"},
                      NumberCase{"0.0E+0 'x'", 1234, "1.2E+3 x", "1,2E+3 x"},
                      NumberCase{"0.0E", 5, "5.0E", "5,0E"}));

// An empty mask, like an empty section, gives the general format.
INSTANTIATE_TEST_SUITE_P(
    GeneralFormat, NumberMask,
    ::testing::Values(NumberCase{"", 2.5, "2.5", "2,5"},
                      NumberCase{"", -3.5, "-3.5", "-3,5"},
                      NumberCase{"", 100, "100", "100"},
                      NumberCase{"", 0.1 + 0.2, "0.3", "0,3"},
                      NumberCase{"", 0.00001, "0.00001", "0,00001"},
                      NumberCase{"", 1e-6, "1E-6", "1E-6"},
                      NumberCase{"", 1.5e20, "1.5E20", "1,5E20"},
                      NumberCase{"", 123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"}));

TEST(NumberMaskEdges, HugeValuesShowTheirDecimalDigitsNotTheBinaryExpansion)
{
    // Expects '1' followed by 300 zeros, the shortest decimal form of 1e300, and not the longer
    // digits of its exact binary value.
    EXPECT_EQ(formatNumberMask(QStringLiteral("0.00"), 1e300, QLocale::c()),
              QLatin1Char('1') + QString(300, QLatin1Char('0')) + QStringLiteral(".00"));
}

// Below 10,000: "1234.25" as "1,234.25".
QString groupedWithCents(double value)
{
    // For values of 1000 up to 9999.99 the text has four integer digits and three more characters
    // after them ('.' and two decimals), so a comma 6 characters from the end splits off the
    // thousands: "1234.25" becomes "1,234.25".
    QString text = QString::number(value, 'f', 2);
    if (value >= 1000)
        text.insert(text.size() - 6, u',');
    return text;
}

// Values that come back are formatted from memory; the text must still be that of the
// locale asked for, whichever locales and values came between.
TEST(NumberMaskEdges, AValueFormattedAgainIsInTheLocaleAskedFor)
{
    // Three sections with an unquoted third one, "zero", which has no digit places and so is
    // written as text.
    const QString mask = QStringLiteral("#,##0.00;(#,##0.00);zero");
    const QLocale german(QLocale::German, QLocale::Germany);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(formatNumberMask(mask, 1234.5, QLocale::c()), QStringLiteral("1,234.50"));
        EXPECT_EQ(formatNumberMask(mask, 1234.5, german), QStringLiteral("1.234,50"));
        EXPECT_EQ(formatNumberMask(mask, -1234.5, german), QStringLiteral("(1.234,50)"));
        EXPECT_EQ(formatNumberMask(mask, 0.0, german), QStringLiteral("zero"));
        // -0.001 rounds to zero under the negative section "(#,##0.00)", so the zero section is
        // used.
        EXPECT_EQ(formatNumberMask(mask, -0.001, german), QStringLiteral("zero"));
        // The same value under another mask.
        EXPECT_EQ(formatNumberMask(QStringLiteral("0.0"), 1234.5, QLocale::c()), QStringLiteral("1234.5"));
    }
    // More values than are remembered, then the first again.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(formatNumberMask(mask, -(i + 0.25), QLocale::c()), u'(' + groupedWithCents(i + 0.25) + u')') << i;
    // After 10000 other negative values, this value must still come out in C-locale grouping,
    // whatever was remembered in between.
    EXPECT_EQ(formatNumberMask(mask, 1234.5, QLocale::c()), QStringLiteral("1,234.50"));
}

TEST(NumberMaskEdges, NoTextForValuesThatAreNotNumbers)
{
    for (const double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::nan("")}) {
        // Infinities and NaN give an empty optional both with a mask and with the empty mask that
        // selects the general format.
        EXPECT_FALSE(formatNumberMask(QStringLiteral("0.00"), value).has_value()) << value;
        EXPECT_FALSE(formatNumberMask(QString(), value).has_value()) << value;
    }
    // formatFloatGeneral writes these values as the uppercase text INF, -INF and NAN instead of
    // giving no result.
    EXPECT_EQ(formatFloatGeneral(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(formatFloatGeneral(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
    EXPECT_EQ(formatFloatGeneral(std::nan("")), QStringLiteral("NAN"));
}

} // namespace
