// Reading the text form into an object record.
#include "core/hex_digit.h"
#include "core/stream/binary_stream.h"
#include "core/stream/float_text.h"
#include "core/stream/stream_error.h"
#include "core/stream/stored_text.h"
#include "core/stream/text_stream.h"

namespace textstream {

namespace {

using Type = TStreamValue::Type;

// Float also covers integers too large for qint64 and numbers carrying an s, c or d suffix.
enum class Token { End, Symbol, Identifier, String, Integer, Float };

// Only ASCII letters and underscore count, so bytes above 127 become single-character symbols.
bool isIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return hexDigitValue(c) >= 0;
}

// Splits the text into the tokens of the grammar, the way the reader asks for them.
class Lexer {
public:
    // The first token is read straight away, so token() is valid before any call to next().
    Lexer(const QByteArray& text, qsizetype position) : m_text(text), m_pos(position) { next(); }

    Token token() const { return m_token; }
    char symbol() const { return m_symbol; }
    const QByteArray& word() const { return m_word; }
    const QString& string() const { return m_string; }
    // Whether the string holds a "#" code above 255, which only a wide string can carry.
    bool stringIsWide() const { return m_stringIsWide; }
    qint64 integer() const { return m_integer; }
    char floatSuffix() const { return m_suffix; }
    int line() const { return m_line; }

    bool isSymbol(char c) const { return m_token == Token::Symbol && m_symbol == c; }
    bool isWord(const char* word) const
    {
        // Keywords match in any case, so "END", "End" and "end" are the same.
        return m_token == Token::Identifier && m_word.compare(word, Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void fail(const QString& what) const
    {
        // The line counts newlines from `position`, starting at 1. It is the line the lexer has
        // reached, which can lie after the start of the offending token.
        throw EStreamError(QStringLiteral("Line %1: %2").arg(m_line).arg(what));
    }

    // The first non-space byte chooses the token. A letter starts an identifier, a quote or "#" a
    // string, and a digit or "$" a number. A sign starts a number only when a digit or "$" follows
    // at once: "-5" is one integer, but "- 5" is the symbol "-" then 5. A "+" before a string
    // stays a symbol, which allows concatenation.
    void next()
    {
        skipSpace();
        // Clears what the previous token left, so word() and floatSuffix() never show stale
        // values.
        m_word.clear();
        m_suffix = 0;
        if (m_pos >= m_text.size()) {
            m_token = Token::End;
            return;
        }
        const char c = m_text.at(m_pos);
        if (isIdentStart(c))
            readIdentifier();
        else if (c == '\'' || c == '#')
            readString();
        else if (isDigit(c) || c == '$' || ((c == '-' || c == '+') && startsNumber(m_pos + 1)))
            readNumber();
        else {
            m_token = Token::Symbol;
            m_symbol = c;
            ++m_pos;
        }
    }

    // The bytes of a binary block's hexadecimal digits, up to (not including) the closing
    // "}". The digits are counted first, so that the bytes take their room once.
    QByteArray readHexBlock()
    {
        // This is called after the "{" symbol. It returns with the position on the "}", so the
        // caller's next() reads that brace as a symbol. Example: "0A 1F" gives four digits, so two
        // bytes, 0x0A and 0x1F. Whitespace can even split a byte: "0 A" gives 0x0A.
        const qsizetype start = m_pos;
        qsizetype digits = 0;
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size())
                fail(QStringLiteral("\"}\" expected"));
            const char c = m_text.at(m_pos);
            if (c == '}')
                break;
            if (!isHexDigit(c))
                fail(QStringLiteral("Invalid binary value"));
            ++digits;
            ++m_pos;
        }
        // An odd digit count cannot form whole bytes, so the block is rejected before anything is
        // stored.
        if (digits % 2 != 0)
            fail(QStringLiteral("Invalid binary value"));
        const qsizetype end = m_pos;
        QByteArray bytes(digits / 2, Qt::Uninitialized);
        char* out = bytes.data();
        int high = -1;
        for (qsizetype at = start; at < end; ++at) {
            const int digit = hexDigitValue(m_text.at(at));
            // The first pass already rejected any non-hex byte, so only whitespace reaches this
            // point.
            if (digit < 0)
                continue; // white space between the lines of digits
            if (high < 0) {
                high = digit;
            } else {
                *out++ = char(high << 4 | digit);
                high = -1;
            }
        }
        return bytes;
    }

private:
    bool startsNumber(qsizetype pos) const
    {
        return pos < m_text.size() && (isDigit(m_text.at(pos)) || m_text.at(pos) == '$');
    }

    void skipSpace()
    {
        // Any byte up to and including space counts as whitespace, control bytes included. Only LF
        // advances the line count.
        while (m_pos < m_text.size() && quint8(m_text.at(m_pos)) <= ' ') {
            if (m_text.at(m_pos) == '\n')
                ++m_line;
            ++m_pos;
        }
    }

    void readIdentifier()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            if (isIdentChar(c))
                ++m_pos;
            else if (c == '.' && m_pos + 1 < m_text.size() && isIdentStart(m_text.at(m_pos + 1)))
                ++m_pos;
            else
                break;
        }
        m_word = m_text.mid(start, m_pos - start);
        m_token = Token::Identifier;
    }

    // Quoted runs and "#" codes written together form one string token.
    void readString()
    {
        // Example: 'It''s'#13#10'x' is a single token. The doubled quote becomes one quote. Quoted
        // bytes are decoded with storedtext::decodeByte, and a line break inside quotes is an
        // error.
        m_string.clear();
        m_stringIsWide = false;
        for (;;) {
            if (m_pos >= m_text.size())
                break;
            const char c = m_text.at(m_pos);
            if (c == '\'') {
                ++m_pos;
                for (;;) {
                    if (m_pos >= m_text.size() || m_text.at(m_pos) == '\n' || m_text.at(m_pos) == '\r')
                        fail(QStringLiteral("Unterminated string"));
                    const char s = m_text.at(m_pos++);
                    if (s == '\'') {
                        if (m_pos < m_text.size() && m_text.at(m_pos) == '\'') {
                            m_string += QLatin1Char('\'');
                            ++m_pos;
                            continue;
                        }
                        break;
                    }
                    m_string += storedtext::decodeByte(quint8(s));
                }
            } else if (c == '#') {
                ++m_pos;
                const uint code = readCharCode();
                m_stringIsWide = m_stringIsWide || code > 0xFF;
                // readCharCode limits codes to 0xFFFF, so each code fits in one UTF-16 unit.
                m_string += QChar(char16_t(code));
            } else {
                break;
            }
        }
        m_token = Token::String;
    }

    uint readCharCode()
    {
        // Codes are decimal, as in #65, or hexadecimal after "$", as in #$41. A "#" with no digits
        // fails the conversion.
        const bool hex = m_pos < m_text.size() && m_text.at(m_pos) == '$';
        if (hex)
            ++m_pos;
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (hex ? isHexDigit(m_text.at(m_pos)) : isDigit(m_text.at(m_pos))))
            ++m_pos;
        bool ok = false;
        const uint code = m_text.mid(start, m_pos - start).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code > 0xFFFF)
            fail(QStringLiteral("Invalid character code"));
        return code;
    }

    // Examples: "7" is an Integer, "12.5" a Float, "3c" a Float with suffix c, and
    // "99999999999999999999" a Float because it overflows qint64. The suffix is not part of
    // word().
    void readNumber()
    {
        const qsizetype start = m_pos;
        if (m_text.at(m_pos) == '-' || m_text.at(m_pos) == '+')
            ++m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == '$') {
            readHexNumber(start);
            return;
        }
        bool isFloat = false;
        auto digits = [&] {
            while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
                ++m_pos;
        };
        digits();
        if (m_pos < m_text.size() && m_text.at(m_pos) == '.') {
            isFloat = true;
            ++m_pos;
            digits();
        }
        if (m_pos < m_text.size() && (m_text.at(m_pos) == 'e' || m_text.at(m_pos) == 'E')) {
            const qsizetype mark = m_pos++;
            if (m_pos < m_text.size() && (m_text.at(m_pos) == '-' || m_text.at(m_pos) == '+'))
                ++m_pos;
            if (m_pos < m_text.size() && isDigit(m_text.at(m_pos))) {
                isFloat = true;
                digits();
            } else {
                // An "e" with no digits after it is not an exponent. The position backs up, so
                // "1e" reads as 1 followed by the identifier "e".
                m_pos = mark;
            }
        }
        m_word = m_text.mid(start, m_pos - start);
        if (m_pos < m_text.size()) {
            // OR-ing with 0x20 lowercases a letter, so the suffixes "S", "C" and "D" count too.
            const char s = char(m_text.at(m_pos) | 0x20);
            if (s == 's' || s == 'c' || s == 'd') {
                m_suffix = s;
                isFloat = true;
                ++m_pos;
            }
        }
        if (isFloat) {
            m_token = Token::Float;
            return;
        }
        bool ok = false;
        m_integer = m_word.toLongLong(&ok);
        if (!ok) {
            // Too large for an integer: read as a float instead.
            m_token = Token::Float;
            return;
        }
        m_token = Token::Integer;
    }

    // Reads the digits after "$" as unsigned 64-bit and negates with wrap-around. "$FF" gives 255
    // and "-$10" gives -16. A "$" with no digits fails.
    void readHexNumber(qsizetype start)
    {
        const bool negative = m_text.at(start) == '-';
        const qsizetype digitsStart = ++m_pos;
        while (m_pos < m_text.size() && isHexDigit(m_text.at(m_pos)))
            ++m_pos;
        bool ok = false;
        const quint64 value = m_text.mid(digitsStart, m_pos - digitsStart).toULongLong(&ok, 16);
        if (!ok)
            fail(QStringLiteral("Invalid property value"));
        m_integer = negative ? qint64(0 - value) : qint64(value);
        m_token = Token::Integer;
    }

    // The lexer keeps a reference, so the text must outlive it. read() guarantees this for the
    // length of the call.
    const QByteArray& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    Token m_token = Token::End;
    char m_symbol = 0;
    char m_suffix = 0;
    QByteArray m_word;
    QString m_string;
    bool m_stringIsWide = false;
    qint64 m_integer = 0;
};

// A recursive-descent parser that pulls tokens from the lexer one at a time. Objects and values
// share a single nesting count.
class Parser {
public:
    Parser(const QByteArray& text, qsizetype position) : m_lexer(text, position) {}

    TStreamObject readRoot()
    {
        TStreamObject root = readObject();
        return root;
    }

private:
    // Counts one nesting level for as long as it lives, and fails once the count passes
    // binarystream::kMaxDepth. The destructor restores the count even when parsing throws.
    // Example: a property value "((1))" in the root object reaches depth 4: the object, the outer
    // list, the inner list and the 1.
    class Depth {
    public:
        explicit Depth(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > binarystream::kMaxDepth)
                m_parser.m_lexer.fail(QStringLiteral("Nesting too deep"));
        }
        ~Depth() { --m_parser.m_depth; }

    private:
        Parser& m_parser;
    };

    bool atObjectStart() const
    {
        return m_lexer.isWord("object") || m_lexer.isWord("inherited") || m_lexer.isWord("inline");
    }

    QString expectIdentifier(const char* what)
    {
        if (m_lexer.token() != Token::Identifier)
            m_lexer.fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
        const QString word = QString::fromLatin1(m_lexer.word());
        m_lexer.next();
        return word;
    }

    void expectSymbol(char c)
    {
        if (!m_lexer.isSymbol(c))
            m_lexer.fail(QStringLiteral("\"%1\" expected").arg(QLatin1Char(c)));
        m_lexer.next();
    }

    qint64 expectInteger()
    {
        if (m_lexer.token() != Token::Integer)
            m_lexer.fail(QStringLiteral("Integer expected"));
        const qint64 value = m_lexer.integer();
        m_lexer.next();
        return value;
    }

    // The header is "object Class", or "object Name: Class", with "inherited" or "inline" in place
    // of "object". An optional "[n]" gives the child position; for example, "inherited Form1:
    // TForm1 [2]". Properties, child objects and "end" follow.
    TStreamObject readObject()
    {
        Depth depth(*this);
        TStreamObject object;
        if (m_lexer.isWord("inherited"))
            object.flags |= TStreamObject::Inherited;
        else if (m_lexer.isWord("inline"))
            object.flags |= TStreamObject::Inline;
        else if (!m_lexer.isWord("object"))
            m_lexer.fail(QStringLiteral("\"object\" expected"));
        m_lexer.next();
        const QString first = expectIdentifier("Class name");
        // A colon shows that the first identifier was the name, not the class.
        if (m_lexer.isSymbol(':')) {
            m_lexer.next();
            object.name = first;
            object.className = expectIdentifier("Class name");
        } else {
            object.className = first;
        }
        if (m_lexer.isSymbol('[')) {
            m_lexer.next();
            object.flags |= TStreamObject::ChildPosition;
            object.position = expectInteger();
            expectSymbol(']');
        }
        // Properties stop at the first object keyword, so every property comes before any child.
        readProperties(object.properties, /*inItem=*/false);
        while (atObjectStart())
            object.children.push_back(readObject());
        if (!m_lexer.isWord("end"))
            m_lexer.fail(QStringLiteral("\"end\" expected"));
        m_lexer.next();
        return object;
    }

    void readProperties(QList<std::pair<QString, TStreamValue>>& properties, bool inItem)
    {
        // Inside a collection item the object keywords do not end the list, so "Object" can be an
        // item property name.
        while (m_lexer.token() == Token::Identifier && !m_lexer.isWord("end") && (inItem || !atObjectStart())) {
            QString path = expectIdentifier("Property name");
            expectSymbol('=');
            properties.append({std::move(path), readValue()});
        }
    }

    [[noreturn]] void invalidValue() const { m_lexer.fail(QStringLiteral("Invalid property value")); }

    // The current token decides the value's type. Reaching the end of the text is an error.
    TStreamValue readValue()
    {
        Depth depth(*this);
        switch (m_lexer.token()) {
        case Token::String:
            return readString();
        case Token::Integer: {
            const qint64 value = m_lexer.integer();
            m_lexer.next();
            return TStreamValue::integer(value);
        }
        case Token::Float:
            return readFloat();
        case Token::Identifier:
            return readIdentifierValue();
        case Token::Symbol:
            return readBracketed();
        case Token::End:
            break;
        }
        invalidValue();
    }

    // Pieces joined with "+" make one string, and each "+" must be followed by another string. If
    // any piece has a code above 255, the whole string is wide and its codes 128–255 stay as
    // Unicode characters. Otherwise they are decoded as code-page bytes.
    TStreamValue readString()
    {
        QString text = m_lexer.string();
        bool wide = m_lexer.stringIsWide();
        m_lexer.next();
        while (m_lexer.isSymbol('+')) {
            m_lexer.next();
            if (m_lexer.token() != Token::String)
                invalidValue();
            text += m_lexer.string();
            wide = wide || m_lexer.stringIsWide();
            m_lexer.next();
        }
        if (!wide)
            decodeEightBitCodes(text);
        return TStreamValue::string(text);
    }

    // In an 8-bit string a "#" code above 127 is a byte of the code page, as a quoted byte
    // is. Quoted bytes were decoded already, and decoding their characters again changes
    // none of them, so every character of that range is decoded.
    static void decodeEightBitCodes(QString& text)
    {
        for (QChar& c : text) {
            if (c.unicode() >= 0x80 && c.unicode() <= 0xFF)
                c = storedtext::decodeByte(quint8(c.unicode()));
        }
    }

    // A "c" value is parsed from its text by parseCurrency. "s" gives a single and "d" a date; no
    // suffix gives extended. Text that fails to parse is an error.
    TStreamValue readFloat()
    {
        const QByteArray text = m_lexer.word();
        const char suffix = m_lexer.floatSuffix();
        m_lexer.next();
        if (suffix == 'c') {
            const auto scaled = floattext::parseCurrency(text);
            if (!scaled)
                invalidValue();
            return TStreamValue::currency(*scaled);
        }
        const auto value = floattext::parse(text);
        if (!value)
            invalidValue();
        if (suffix == 's')
            return TStreamValue::single(float(*value));
        if (suffix == 'd')
            return TStreamValue::date(double(*value));
        return TStreamValue::extended(*value);
    }

    // True, False and nil are keywords in any case. Every other word, dotted ones included, is
    // kept as an identifier.
    TStreamValue readIdentifierValue()
    {
        const QByteArray word = m_lexer.word();
        m_lexer.next();
        if (word.compare("True", Qt::CaseInsensitive) == 0)
            return TStreamValue::boolean(true);
        if (word.compare("False", Qt::CaseInsensitive) == 0)
            return TStreamValue::boolean(false);
        if (word.compare("nil", Qt::CaseInsensitive) == 0)
            return TStreamValue::nil();
        return TStreamValue::identifier(QString::fromLatin1(word));
    }

    // "{" opens binary data, "(" a list, "[" a set and "<" a collection. Any other symbol is an
    // error.
    TStreamValue readBracketed()
    {
        const char open = m_lexer.symbol();
        if (open == '{') {
            const QByteArray bytes = m_lexer.readHexBlock();
            // readHexBlock left the position on "}" while the current token is still "{". The
            // first next() reads the brace, and the second moves past it.
            m_lexer.next(); // the "}"
            m_lexer.next();
            return TStreamValue::binary(bytes);
        }
        if (open != '(' && open != '[' && open != '<')
            invalidValue();
        m_lexer.next();
        if (open == '(')
            return readList();
        if (open == '[')
            return readSet();
        return readCollection();
    }

    // List items need no separators: ('a' 'b') is two strings. Running out of text before ")" is
    // an error.
    TStreamValue readList()
    {
        QList<TStreamValue> items;
        while (!m_lexer.isSymbol(')')) {
            if (m_lexer.token() == Token::End)
                m_lexer.fail(QStringLiteral("\")\" expected"));
            items.append(readValue());
        }
        m_lexer.next();
        return TStreamValue::list(std::move(items));
    }

    // Elements are identifiers or integers separated by commas. An integer is stored as decimal
    // text, so [fsBold, 3] gives the names "fsBold" and "3".
    TStreamValue readSet()
    {
        QStringList names;
        while (!m_lexer.isSymbol(']')) {
            if (m_lexer.token() == Token::Identifier)
                names.append(QString::fromLatin1(m_lexer.word()));
            else if (m_lexer.token() == Token::Integer)
                names.append(QString::number(m_lexer.integer()));
            else
                invalidValue();
            m_lexer.next();
            if (m_lexer.isSymbol(','))
                m_lexer.next();
            else if (!m_lexer.isSymbol(']'))
                m_lexer.fail(QStringLiteral("\"]\" expected"));
        }
        m_lexer.next();
        return TStreamValue::set(names);
    }

    // Example: <item Name = 'a' end item [2] end>. Each item has an optional order in brackets and
    // its own properties, and ends with "end".
    TStreamValue readCollection()
    {
        QList<TStreamValue::CollectionItem> items;
        while (!m_lexer.isSymbol('>')) {
            if (!m_lexer.isWord("item"))
                m_lexer.fail(QStringLiteral("\"item\" expected"));
            m_lexer.next();
            TStreamValue::CollectionItem item;
            if (m_lexer.isSymbol('[')) {
                m_lexer.next();
                item.order = expectInteger();
                expectSymbol(']');
            }
            readProperties(item.properties, /*inItem=*/true);
            if (!m_lexer.isWord("end"))
                m_lexer.fail(QStringLiteral("\"end\" expected"));
            m_lexer.next();
            items.append(std::move(item));
        }
        m_lexer.next();
        return TStreamValue::collection(std::move(items));
    }

    Lexer m_lexer;
    // Counts nesting for objects and values together; only Depth changes it.
    int m_depth = 0;
};

} // namespace

TStreamObject read(const QByteArray& text, qsizetype position)
{
    // Reads exactly one object. Any text after its closing "end" is not examined.
    Parser parser(text, position);
    return parser.readRoot();
}

} // namespace textstream
