// A growing byte buffer with the short number forms PDF content uses.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class TRpPdfBytes {
public:
    void reserve(size_t size) { m_data.reserve(size); }
    void clear() { m_data.clear(); }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    const char* data() const { return m_data.data(); }
    std::string_view view() const { return m_data; }

    TRpPdfBytes& operator<<(std::string_view text)
    {
        m_data.append(text);
        return *this;
    }
    TRpPdfBytes& operator<<(const char* text)
    {
        m_data.append(text);
        return *this;
    }
    TRpPdfBytes& operator<<(char c)
    {
        m_data.push_back(c);
        return *this;
    }
    TRpPdfBytes& operator<<(const QByteArray& bytes)
    {
        m_data.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        return *this;
    }

    // A whole number.
    void appendInt(int64_t value);
    // A real number rounded to `decimals` places (0 to 6), without trailing zeros or a
    // trailing point; "-0" comes out as "0".
    void appendReal(double value, int decimals);

    // The same number forms written straight into memory, for a caller that writes
    // several at once into room taken with extend(); each returns the end of its bytes,
    // at most kMaxNumberBytes after `out`.
    static constexpr size_t kMaxNumberBytes = 32;
    static char* putInt(char* out, int64_t value);
    static char* putReal(char* out, double value, int decimals);
    // Room for `size` more bytes, written from the position returned and closed with
    // commit(end of the bytes written), before any other change to the buffer.
    char* extend(size_t size)
    {
        const size_t used = m_data.size();
        m_data.resize(used + size);
        return m_data.data() + used;
    }
    void commit(const char* end) { m_data.resize(static_cast<size_t>(end - m_data.data())); }
    // Four hexadecimal digits of a 16-bit value.
    void appendHex4(uint32_t value);
    static char* putHex4(char* out, uint32_t value)
    {
        for (const int shift : {12, 8, 4, 0})
            *out++ = kHexDigits[(value >> shift) & 0xF];
        return out;
    }
    // A text string as UTF-16BE hexadecimal with its byte-order mark.
    void appendTextString(const QString& text);
    // A name object ("/Name"), escaping what a name may not hold.
    void appendName(std::string_view name);

private:
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string m_data;
};
