/*
 * Formats numbers, hexadecimal digits, PDF text strings and PDF names into the growing buffer.
 * putInt and putReal write straight into caller memory through putDigits, which takes decimal
 * digits two at a time from a pair table. The append methods format into a stack buffer of
 * kMaxNumberBytes and copy the result in. Storage grows through reallocate, which extend() calls
 * with at least double the capacity.
 */
#include "engine/pdf/rp_pdf_bytes.h"

#include <cmath>

namespace {

// Ten to the powers 0 through 19; the last needs the ULL suffix because it exceeds what a signed
// 64-bit literal can hold.
constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000,
                                     1000000000000000000,
                                     10000000000000000000ULL};

// The two-character decimal forms of 0 to 99 in order, so pair n sits at offsets 2n and 2n+1.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Writes the `count` lowest decimal digits of `value` from `out` on; returns their end.
// Two digits at a time, from the last: numbers are most of a page's content.
char* putDigits(char* out, uint64_t value, int count)
{
    char* end = out + count;
    char* digit = end;
    while (digit - out >= 2) {
        const auto pair = static_cast<unsigned>(value % 100);
        value /= 100;
        digit -= 2;
        digit[0] = kDigitPairs[2 * pair];
        digit[1] = kDigitPairs[2 * pair + 1];
    }
    // An odd count leaves one digit at the front: for 12345 with count 5 the loop writes 45 then
    // 23, and this writes 1. Because the count is given, smaller values get leading zeros, so 5
    // with count 2 is written as 05.
    if (digit != out)
        *--digit = static_cast<char>('0' + value % 10);
    return end;
}

int digitCount(uint64_t value)
{
    // Counts digits by comparing against the powers of ten; 20 is the most a uint64_t can have,
    // zero counts as one digit, and 999 gives 3.
    int count = 1;
    while (count < 20 && value >= kPowersOfTen[count])
        ++count;
    return count;
}

// The places are a constant here, so that scaling the digits apart is a multiplication
// instead of a division: content streams are mostly numbers.
template <int Decimals>
char* putFixed(char* out, double value)
{
    constexpr uint64_t scale = kPowersOfTen[Decimals];
    const double product = value * static_cast<double>(scale);
    // Rounds half away from zero, then truncates. putReal limits the value to 1e12, so at six
    // places the product stays within 1e18, inside int64_t. At two places -1.25 becomes -125,
    // while -0.001 becomes -0.1 - 0.5, which truncates to 0, so no "-0" is written.
    const auto scaled = static_cast<int64_t>(product < 0 ? product - 0.5 : product + 0.5);
    if (scaled == 0) {
        *out++ = '0';
        return out;
    }
    const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    if (scaled < 0)
        *out++ = '-';
    const uint64_t whole = magnitude / scale;
    out = putDigits(out, whole, digitCount(whole));
    if constexpr (Decimals > 0) {
        uint64_t fraction = magnitude % scale;
        if (fraction != 0) {
            int places = Decimals;
            // Drops the fraction's trailing zeros: 1.5 at three places is 1500, and its fraction
            // 500 becomes 5 with one place, giving 1.5. A fraction of zero writes no point, and
            // 1.05 at two places keeps its 05 because places stays 2.
            while (fraction % 10 == 0) {
                fraction /= 10;
                --places;
            }
            *out++ = '.';
            out = putDigits(out, fraction, places);
        }
    }
    return out;
}

} // namespace

char* TRpPdfBytes::putInt(char* out, int64_t value)
{
    // The negation is done unsigned so that the most negative int64_t, which has no positive
    // int64_t counterpart, still gets its magnitude.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0)
        *out++ = '-';
    return putDigits(out, magnitude, digitCount(magnitude));
}

char* TRpPdfBytes::putReal(char* out, double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e12) {
        // PDF readers reject huge or non-numeric values; such a coordinate draws nothing
        // sensible anyway.
        *out++ = '0';
        return out;
    }
    // Decimals outside 0 to 6 are clamped; each case picks a template instance, so the scale is a
    // compile-time constant.
    switch (decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals)) {
    case 0:
        return putFixed<0>(out, value);
    case 1:
        return putFixed<1>(out, value);
    case 2:
        return putFixed<2>(out, value);
    case 3:
        return putFixed<3>(out, value);
    case 4:
        return putFixed<4>(out, value);
    case 5:
        return putFixed<5>(out, value);
    default:
        return putFixed<6>(out, value);
    }
}

void TRpPdfBytes::reallocate(size_t capacity)
{
    // The new storage is left uninitialised and only the m_size bytes in use are copied, in
    // keeping with extend(), where unwritten room is dropped by commit().
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size > 0)
        std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = capacity;
}

void TRpPdfBytes::appendInt(int64_t value)
{
    char buffer[kMaxNumberBytes];
    append(buffer, static_cast<size_t>(putInt(buffer, value) - buffer));
}

void TRpPdfBytes::appendReal(double value, int decimals)
{
    char buffer[kMaxNumberBytes];
    append(buffer, static_cast<size_t>(putReal(buffer, value, decimals) - buffer));
}

void TRpPdfBytes::appendHex4(uint32_t value)
{
    char digits[4];
    append(digits, static_cast<size_t>(putHex4(digits, value) - digits));
}

void TRpPdfBytes::appendTextString(const QString& text)
{
    *this << "<FEFF";
    // Each QChar is one UTF-16 code unit, so a character outside the basic plane comes out as its
    // two surrogates, four hex digits each.
    for (const QChar c : text)
        appendHex4(c.unicode());
    *this << '>';
}

void TRpPdfBytes::appendName(std::string_view name)
{
    *this << '/';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte passes as it is only when it is printable ASCII other than space and is neither
        // '#' nor a PDF delimiter; any other byte is written as '#' and two uppercase hex digits,
        // so a space becomes #20.
        const bool plain = byte > 32 && byte < 127 && c != '#' && c != '/' && c != '(' && c != ')' && c != '<'
                           && c != '>' && c != '[' && c != ']' && c != '{' && c != '}' && c != '%';
        if (plain) {
            *this << c;
        } else {
            *this << '#';
            *this << kHexDigits[byte >> 4];
            *this << kHexDigits[byte & 0xF];
        }
    }
}
