// A growing byte buffer with the short number forms PDF content uses.
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

class TRpPdfBytes {
public:
    TRpPdfBytes() = default;
    TRpPdfBytes(const TRpPdfBytes& other) { append(other.data(), other.size()); }
    TRpPdfBytes(TRpPdfBytes&& other) noexcept
        : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    TRpPdfBytes& operator=(TRpPdfBytes other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }

    void reserve(size_t size)
    {
        if (size > m_capacity)
            reallocate(size);
    }
    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const char* data() const { return m_data ? m_data.get() : ""; }
    std::string_view view() const { return {data(), m_size}; }

    TRpPdfBytes& operator<<(std::string_view text)
    {
        append(text.data(), text.size());
        return *this;
    }
    TRpPdfBytes& operator<<(const char* text) { return *this << std::string_view(text); }
    TRpPdfBytes& operator<<(char c)
    {
        *extend(1) = c;
        return *this;
    }
    TRpPdfBytes& operator<<(const QByteArray& bytes)
    {
        append(bytes.constData(), static_cast<size_t>(bytes.size()));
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
        // The room is left as it is: whatever the caller does not write is dropped by
        // commit(), so clearing it first would only cost time.
        if (m_size + size > m_capacity)
            reallocate(std::max(m_size + size, 2 * m_capacity));
        char* room = m_data.get() + m_size;
        m_size += size;
        return room;
    }
    void commit(const char* end) { m_size = static_cast<size_t>(end - m_data.get()); }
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
    void append(const char* bytes, size_t count)
    {
        if (count > 0)
            std::memcpy(extend(count), bytes, count);
    }
    void reallocate(size_t capacity);

    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
