// Built-in library: string functions.
#include "scripting/vbscript/builtins.h"

#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/errors.h"
#include "scripting/vbscript/limits.h"

#include <QStringList>

namespace vbs {

namespace {

// Reads the optional compare argument at the given index. A missing or Empty argument means
// case-sensitive comparison. A value of 0 is case-sensitive, 1 and 2 are case-insensitive, and
// anything else raises invalid call.
Qt::CaseSensitivity compareMode(const Variant* a, int n, int index)
{
    if (index >= n || a[index].isEmpty())
        return Qt::CaseSensitive;
    const qint32 mode = toLong(a[index]);
    if (mode < 0 || mode > 2)
        raise(ErrInvalidCall);
    return mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Used for character counts. Any negative count raises invalid call instead of being passed on to
// QString, which would treat it differently.
qint32 nonNegative(const Variant& v)
{
    const qint32 number = toLong(v);
    if (number < 0)
        raise(ErrInvalidCall);
    return number;
}

// Takes the string by value and passes it back unchanged. It raises out of string space above
// limits::maxStringLength characters.
QString checkedLength(QString text)
{
    if (text.size() > limits::maxStringLength)
        raise(ErrOutOfStringSpace);
    return text;
}

// Only the first UTF-16 code unit counts. Units below 128 come back as they are. Higher units are
// reinterpreted as a signed 16-bit value, so U+20AC gives 8364 but U+FFFD gives -3.
Variant asc(Interpreter&, const Variant* a, int)
{
    const QString text = toString(a[0]);
    if (text.isEmpty())
        raise(ErrInvalidCall);
    return Variant::fromWholeNumber(text.at(0).unicode() < 128 ? text.at(0).unicode()
                                                               : static_cast<qint16>(text.at(0).unicode()));
}

// Returns the first code unit unsigned, from 0 to 65535. For a character outside the basic plane
// this is its high surrogate.
Variant ascW(Interpreter&, const Variant* a, int)
{
    const QString text = toString(a[0]);
    if (text.isEmpty())
        raise(ErrInvalidCall);
    return Variant::fromWholeNumber(text.at(0).unicode());
}

// Chr and ChrW share this. Codes from -32768 to 65535 are accepted, and masking to 16 bits folds
// negatives into the upper range, so -1 gives U+FFFF.
Variant chr(Interpreter&, const Variant* a, int)
{
    const qint32 code = toLong(a[0]);
    if (code < -32768 || code > 65535)
        raise(ErrInvalidCall);
    return Variant::fromString(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
}

// With three or more arguments the first one is the start, so the text and the search string shift
// right by one. An empty search string returns the start, so InStr(3, "abc", "") is 3. A start
// past the end of the text returns 0. A miss gives indexOf's -1, which plus 1 becomes 0. The
// compare argument sits two past the text, so it is read only when four arguments are given.
Variant inStr(Interpreter&, const Variant* a, int n)
{
    int start = 1, first = 0;
    if (n >= 3) {
        if (a[0].isNull())
            raise(ErrInvalidNull);
        start = toLong(a[0]);
        first = 1;
        if (start < 1)
            raise(ErrInvalidCall);
    }
    if (n == 4 && first == 0)
        raise(ErrWrongArguments);
    const Variant& text = a[first];
    const Variant& find = a[first + 1];
    if (text.isNull() || find.isNull())
        return Variant::null();
    const QString haystack = toString(text);
    const QString needle = toString(find);
    if (start > haystack.size())
        return Variant::fromLong(needle.isEmpty() && start == haystack.size() + 1 ? 0 : 0);
    if (needle.isEmpty())
        return Variant::fromLong(start);
    return Variant::fromLong(haystack.indexOf(needle, start - 1, compareMode(a, n, first + 2)) + 1);
}

// The start defaults to -1, meaning the end of the text. A match must end at or before the start
// position. For "abcabc", "bc" with start 4, lastStart is 2, the backward search finds index 1,
// and the result is 2.
Variant inStrRev(Interpreter&, const Variant* a, int n)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const QString haystack = toString(a[0]);
    const QString needle = toString(a[1]);
    const qint32 start = n > 2 ? toLong(a[2]) : -1;
    if (start == 0 || start < -1)
        raise(ErrInvalidCall);
    const int from = start == -1 ? static_cast<int>(haystack.size()) : start;
    if (needle.isEmpty())
        return Variant::fromLong(from > haystack.size() ? 0 : from);
    if (from > haystack.size())
        return Variant::fromLong(0);
    const int lastStart = from - static_cast<int>(needle.size());
    if (lastStart < 0)
        return Variant::fromLong(0);
    return Variant::fromLong(haystack.lastIndexOf(needle, lastStart, compareMode(a, n, 3)) + 1);
}

// Only arrays with at most one dimension are accepted, and the delimiter defaults to a single
// space. The length is checked after each element, so an oversized result stops early instead of
// being built in full.
Variant join(Interpreter&, const Variant* a, int n)
{
    if (!a[0].isArray() || a[0].array()->upperBounds.size() > 1)
        raise(ErrTypeMismatch);
    const QString delimiter = n > 1 ? toString(a[1]) : QStringLiteral(" ");
    QString result;
    bool firstItem = true;
    for (const Variant& element : a[0].array()->elements) {
        if (!firstItem)
            result += delimiter;
        firstItem = false;
        result += toConcatString(element);
        if (result.size() > limits::maxStringLength)
            raise(ErrOutOfStringSpace);
    }
    return Variant::fromString(result);
}

// Each transform function becomes its own builtin through this template. A Null argument passes
// through as Null, and any other value is converted to text first.
template <QString (*Transform)(const QString&)>
Variant textTransform(Interpreter&, const Variant* a, int)
{
    if (a[0].isNull())
        return Variant::null();
    return Variant::fromString(Transform(toString(a[0])));
}

QString lower(const QString& s) { return s.toLower(); }
QString upper(const QString& s) { return s.toUpper(); }
// Reverses the text by UTF-16 code units.
QString reversed(const QString& s)
{
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[s.size() - 1 - i] = s.at(i);
    return r;
}
// Only the space character is stripped. Tabs and line breaks stay, unlike with QString::trimmed.
QString leftTrimmed(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}
QString rightTrimmed(const QString& s)
{
    qsizetype i = s.size();
    while (i > 0 && s.at(i - 1) == QLatin1Char(' '))
        --i;
    return s.left(i);
}
QString bothTrimmed(const QString& s) { return leftTrimmed(rightTrimmed(s)); }

// The count is checked before the Null test, so Left(Null, -1) raises instead of returning Null.
// Right below works the same way.
Variant left(Interpreter&, const Variant* a, int)
{
    const qint32 count = nonNegative(a[1]);
    if (a[0].isNull())
        return Variant::null();
    return Variant::fromString(toString(a[0]).left(count));
}

Variant right(Interpreter&, const Variant* a, int)
{
    const qint32 count = nonNegative(a[1]);
    if (a[0].isNull())
        return Variant::null();
    return Variant::fromString(toString(a[0]).right(count));
}

// A string is measured as it stands. Any other value is measured by the length of its text form.
Variant len(Interpreter&, const Variant* a, int)
{
    if (a[0].isNull())
        return Variant::null();
    if (a[0].isString())
        return Variant::fromLong(static_cast<qint32>(a[0].stringValue().size()));
    return Variant::fromLong(static_cast<qint32>(toString(a[0]).size()));
}

// The start is 1-based and must be at least 1. A missing length becomes -1, which QString::mid
// takes to mean the rest of the text. For example, Mid("hello", 2, 3) is mid(1, 3), which gives
// "ell".
Variant mid(Interpreter&, const Variant* a, int n)
{
    const qint32 start = toLong(a[1]);
    if (start < 1)
        raise(ErrInvalidCall);
    const qint32 count = n > 2 ? nonNegative(a[2]) : -1;
    if (a[0].isNull())
        return Variant::null();
    return Variant::fromString(toString(a[0]).mid(start - 1, count));
}

// The count defaults to -1, meaning replace every match. Counts below -1 and starts below 1 raise
// invalid call.
Variant replace(Interpreter&, const Variant* a, int n)
{
    if (a[0].isNull() || a[1].isNull() || a[2].isNull())
        return Variant::null();
    const QString text = toString(a[0]);
    const QString find = toString(a[1]);
    const QString with = toString(a[2]);
    const qint32 start = n > 3 ? toLong(a[3]) : 1;
    const qint32 count = n > 4 ? toLong(a[4]) : -1;
    if (start < 1 || count < -1)
        raise(ErrInvalidCall);
    const Qt::CaseSensitivity mode = compareMode(a, n, 5);
    // The result starts at `start`, as the language defines it.
    const QString tail = text.mid(start - 1);
    // With an empty search string or a count of 0, the shortened text comes back with nothing
    // replaced.
    if (find.isEmpty() || count == 0)
        return Variant::fromString(tail);
    QString result;
    qsizetype position = 0;
    qint32 done = 0;
    while (count < 0 || done < count) {
        const qsizetype found = tail.indexOf(find, position, mode);
        if (found < 0)
            break;
        result += QStringView(tail).mid(position, found - position);
        result += with;
        if (result.size() > limits::maxStringLength)
            raise(ErrOutOfStringSpace);
        // Scanning resumes after the match. Matches therefore never overlap, and inserted text is
        // never searched again.
        position = found + find.size();
        ++done;
    }
    result += QStringView(tail).mid(position);
    return Variant::fromString(checkedLength(result));
}

// The size is checked before the string is allocated.
Variant space(Interpreter&, const Variant* a, int)
{
    const qint32 count = nonNegative(a[0]);
    if (count > limits::maxStringLength)
        raise(ErrOutOfStringSpace);
    return Variant::fromString(QString(count, QLatin1Char(' ')));
}

// For a string argument the first character is repeated, and an empty string raises invalid call.
// A number is masked to its low 8 bits, so String(3, 321) repeats code 65 and gives "AAA".
Variant stringOf(Interpreter&, const Variant* a, int)
{
    const qint32 count = nonNegative(a[0]);
    if (a[1].isNull())
        return Variant::null();
    if (count > limits::maxStringLength)
        raise(ErrOutOfStringSpace);
    QChar c;
    if (a[1].isString()) {
        if (a[1].stringValue().isEmpty())
            raise(ErrInvalidCall);
        c = a[1].stringValue().at(0);
    } else {
        c = QChar(static_cast<char16_t>(toLong(a[1]) & 0xFF));
    }
    return Variant::fromString(QString(count, c));
}

// Empty text or a limit of 0 gives no parts, which makes an array with upper bound -1. An empty
// delimiter returns the whole text as one element.
Variant split(Interpreter&, const Variant* a, int n)
{
    const QString text = n > 0 ? toString(a[0]) : QString();
    const QString delimiter = n > 1 ? toString(a[1]) : QStringLiteral(" ");
    const qint32 limit = n > 2 ? toLong(a[2]) : -1;
    if (limit < -1)
        raise(ErrInvalidCall);
    const Qt::CaseSensitivity mode = compareMode(a, n, 3);
    QStringList parts;
    if (!text.isEmpty() && limit != 0) {
        if (delimiter.isEmpty()) {
            parts << text;
        } else {
            qsizetype position = 0;
            for (;;) {
                // With a positive limit, splitting stops once limit - 1 parts are taken, and the
                // last part keeps the rest. So Split("a,b,c", ",", 2) gives "a" and "b,c".
                if (limit > 0 && parts.size() == limit - 1)
                    break;
                const qsizetype found = text.indexOf(delimiter, position, mode);
                if (found < 0)
                    break;
                parts << text.mid(position, found - position);
                position = found + delimiter.size();
                // The number of parts is checked against limits::maxArrayElements as it grows, so
                // a long text cannot produce an unbounded list.
                if (parts.size() > limits::maxArrayElements)
                    raise(ErrOutOfMemory);
            }
            parts << text.mid(position);
        }
    }
    auto array = ArrayData::create({static_cast<qint32>(parts.size()) - 1});
    for (qsizetype i = 0; i < parts.size(); ++i)
        array->elements[static_cast<size_t>(i)] = Variant::fromString(parts.at(i));
    return Variant::fromArray(std::move(array));
}

// Null on either side returns Null. QString's comparison result is reduced to an Integer of -1, 0
// or 1.
Variant strComp(Interpreter&, const Variant* a, int n)
{
    if (a[0].isNull() || a[1].isNull())
        return Variant::null();
    const int r = QString::compare(toString(a[0]), toString(a[1]), compareMode(a, n, 2));
    return Variant::fromInteger(static_cast<qint16>(r < 0 ? -1 : (r > 0 ? 1 : 0)));
}

// The array must have exactly one dimension. Each element is tested by its text form. When include
// is false, elements that do not contain the match are kept instead. With nothing kept, the result
// is an empty array with upper bound -1.
Variant filter(Interpreter&, const Variant* a, int n)
{
    if (!a[0].isArray() || a[0].array()->upperBounds.size() != 1)
        raise(ErrTypeMismatch);
    const QString match = toString(a[1]);
    const bool include = n > 2 ? toBool(a[2]) : true;
    const Qt::CaseSensitivity mode = compareMode(a, n, 3);
    std::vector<Variant> kept;
    for (const Variant& element : a[0].array()->elements) {
        const QString text = toConcatString(element);
        if (text.contains(match, mode) == include)
            kept.push_back(Variant::fromString(text));
    }
    auto array = ArrayData::create({static_cast<qint32>(kept.size()) - 1});
    std::move(kept.begin(), kept.end(), array->elements.begin());
    return Variant::fromArray(std::move(array));
}

const Builtin library[] = {
    {"Asc", asc, 1, 1},
    {"AscW", ascW, 1, 1},
    {"Chr", chr, 1, 1},
    {"ChrW", chr, 1, 1},
    {"InStr", inStr, 2, 4},
    {"InStrRev", inStrRev, 2, 4},
    {"Join", join, 1, 2},
    {"LCase", textTransform<lower>, 1, 1},
    {"UCase", textTransform<upper>, 1, 1},
    {"LTrim", textTransform<leftTrimmed>, 1, 1},
    {"RTrim", textTransform<rightTrimmed>, 1, 1},
    {"Trim", textTransform<bothTrimmed>, 1, 1},
    {"StrReverse", textTransform<reversed>, 1, 1},
    {"Left", left, 2, 2},
    {"Right", right, 2, 2},
    {"Len", len, 1, 1},
    {"Mid", mid, 2, 3},
    {"Replace", replace, 3, 6},
    {"Space", space, 1, 1},
    {"String", stringOf, 2, 2},
    {"Split", split, 1, 4},
    {"StrComp", strComp, 2, 3},
    {"Filter", filter, 2, 4},
};

} // namespace

std::span<const Builtin> stringLibrary() { return library; }

} // namespace vbs
