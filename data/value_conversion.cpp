/*
 * Converts values read from database engines into the QVariant kind a field type expects, maps
 * declared column types to field definitions and back, and prepares values for SQLite.
 * toFieldValue picks a converter by field type. Each converter returns the value unchanged when it
 * already has the target kind, otherwise converts or parses it, and returns a null QVariant when
 * it cannot. Date text first gets a digit-by-digit check for yyyy-MM-dd before Qt's ISO parsing,
 * and numbers standing for dates are read as Julian day numbers.
 */
#include "data/value_conversion.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace valueconversion {

namespace {

// SQLite's julian day numbers, as its date functions store them in REAL columns.
QDateTime fromJulianDay(double julian)
{
    // Julian days begin at noon, so half a day is added before flooring. For example, 2460000.75
    // becomes day 2460001 with fraction 0.25, which is 06:00 of that civil day.
    const qint64 day = qint64(std::floor(julian + 0.5));
    const double fraction = julian + 0.5 - double(day);
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0)).addMSecs(qint64(std::llround(fraction * 86400000.0)));
}

// These overloads let leadingIsoDate read QString and byte text alike. A char is taken as an
// unsigned byte, so bytes above 127 never turn negative and never pass the digit test.
char16_t codeUnit(QChar c)
{
    return c.unicode();
}

char16_t codeUnit(char c)
{
    return char16_t(uchar(c));
}

// "yyyy-MM-dd" read digit by digit: the common case, and much faster than a general parse.
template <class Text>
QDate leadingIsoDate(const Text& text)
{
    // Only the first ten characters are checked, so longer text such as 2024-01-05 10:30 still
    // yields its date.
    if (text.size() < 10 || codeUnit(text[4]) != u'-' || codeUnit(text[7]) != u'-')
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = codeUnit(text[i]);
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + int(c - u'0');
        }
    }
    // A month or day out of range, as in 2024-13-01, gives an invalid QDate rather than an error.
    return QDate(parts[0], parts[1], parts[2]);
}

QDateTime parseDateTime(const QString& text)
{
    // Text of exactly ten characters may be a bare date; other lengths, or a failed fast path, go
    // on to the general parse.
    if (text.size() == 10) {
        const QDate date = isoDate(text);
        if (date.isValid())
            return date.startOfDay();
    }
    QString iso = text.trimmed();
    // A space between date and time, as toSqliteValue writes it, becomes the T that Qt's ISO
    // formats require: 2024-01-05 10:30:00.000 becomes 2024-01-05T10:30:00.000.
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(iso, Qt::ISODate);
    // As a last resort, text whose first ten characters form a date, followed by anything
    // unparseable, becomes midnight of that date.
    if (!dateTime.isValid()) {
        const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
        if (date.isValid())
            dateTime = date.startOfDay();
    }
    return dateTime;
}

// Only the stored kind counts: text of digits is not a number here, and neither is a bool.
bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QVariant toDateTimeValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value;
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // A number is taken as a Julian day, as SQLite's REAL date columns store it; anything else is
    // parsed as text, and a failure gives null.
    QDateTime dateTime = isNumber(value) ? fromJulianDay(value.toDouble()) : parseDateTime(value.toString());
    return dateTime.isValid() ? QVariant(dateTime) : QVariant();
}

QVariant toTimeValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QTime)
        return value;
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().time();
    // Text that is a time alone is tried first; a date-time string then falls back to its time
    // part.
    QTime time = QTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!time.isValid()) {
        const QDateTime dateTime = parseDateTime(value.toString());
        // The length check keeps a bare date such as 2024-01-05 from becoming a 00:00 time: it
        // parses as a date-time but carries no time.
        if (dateTime.isValid() && value.toString().size() > 10)
            time = dateTime.time();
    }
    return time.isValid() ? QVariant(time) : QVariant();
}

QVariant toBooleanValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value;
    // Any non-zero number is true, so 0.5 and -1 both give true.
    if (isNumber(value))
        return value.toDouble() != 0;
    // The words ignore case and surrounding spaces, so " Yes " is true. Text on neither list, such
    // as "maybe", gives null rather than false.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("t") || text == QLatin1String("yes")
        || text == QLatin1String("y") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("f") || text == QLatin1String("no")
        || text == QLatin1String("n") || text == QLatin1String("0"))
        return false;
    return {};
}

QVariant toIntegerValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::LongLong)
        return value;
    // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (value.metaType().id() == QMetaType::Double)
        return qint64(std::llround(value.toDouble()));
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    // Text such as 12.6 fails as an integer but succeeds as a real, and is rounded to 13.
    const double real = value.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(qint64(std::llround(real))) : QVariant();
}

QVariant toFloatValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Double)
        return value;
    bool ok = false;
    // Numeric kinds convert directly; text is trimmed first, so " 3.5 " parses.
    const double number = isNumber(value) ? value.toDouble(&ok) : value.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

QVariant toStringValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value;
    // Bytes are decoded as UTF-8, the same encoding the binary field types below use to turn text
    // into bytes.
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

QDate isoDate(QStringView text)
{
    return leadingIsoDate(text);
}

QDate isoDate(QByteArrayView text)
{
    return leadingIsoDate(text);
}

QVariant toFieldValue(const QVariant& value, TFieldType type)
{
    // A null input stays null whatever the field type.
    if (value.isNull())
        return {};
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return toStringValue(value);
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return toIntegerValue(value);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return toFloatValue(value);
    case TFieldType::ftBoolean:
        return toBooleanValue(value);
    case TFieldType::ftDate: {
        // A date stays off the time-zone conversion a date-time goes through: that asks
        // the system for its zone at every value.
        if (value.metaType().id() == QMetaType::QDate)
            return value;
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Text such as 2024-01-05 10:30 takes the fast path and keeps only its date.
        if (value.metaType().id() == QMetaType::QString) {
            const QDate date = isoDate(value.toString());
            if (date.isValid())
                return date;
        }
        // Other kinds, such as a Julian day number, go through the date-time conversion and keep
        // its date, or give null when it fails.
        const QVariant dateTime = toDateTimeValue(value);
        return dateTime.isNull() ? QVariant() : QVariant(dateTime.toDateTime().date());
    }
    case TFieldType::ftTime:
        return toTimeValue(value);
    case TFieldType::ftDateTime:
        return toDateTimeValue(value);
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
        // Text given to a binary field is stored as its UTF-8 bytes.
        return value.metaType().id() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        // Types not listed pass through unconverted.
        return value;
    }
}

namespace {

// Gives the fallback type from the value's own kind, used when the declared type contains none of
// the listed words; kinds not listed become ftString.
TFieldType fromValueType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldType::ftInteger;
    case QMetaType::Short:
    case QMetaType::UShort:
        return TFieldType::ftSmallint;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::ftFloat;
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::QDate:
        return TFieldType::ftDate;
    case QMetaType::QTime:
        return TFieldType::ftTime;
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QByteArray:
        return TFieldType::ftBlob;
    default:
        return TFieldType::ftString;
    }
}

// Pairs a substring of an upper-cased column declaration with the field type it selects. Order in
// the list matters because matching is by substring: DATETIME comes before DATE and TIME, and
// SMALLINT and TINYINT come before INT. So BIGINT reaches INT and gives ftInteger, and VARCHAR
// reaches CHAR and gives ftString.
struct TypeWord {
    const char* word;
    TFieldType type;
};

// Checked in order: the first word the declaration contains decides.
const TypeWord typeWords[] = {
    {"DATETIME", TFieldType::ftDateTime}, {"TIMESTAMP", TFieldType::ftDateTime},
    {"DATE", TFieldType::ftDate},         {"TIME", TFieldType::ftTime},
    {"BOOL", TFieldType::ftBoolean},      {"SMALLINT", TFieldType::ftSmallint},
    {"TINYINT", TFieldType::ftSmallint},  {"WORD", TFieldType::ftWord},
    {"AUTOINC", TFieldType::ftAutoInc},   {"INT", TFieldType::ftInteger},
    {"CURRENCY", TFieldType::ftCurrency}, {"MONEY", TFieldType::ftCurrency},
    {"DECIMAL", TFieldType::ftBCD},       {"NUMERIC", TFieldType::ftBCD},
    {"REAL", TFieldType::ftFloat},        {"FLOA", TFieldType::ftFloat},
    {"DOUB", TFieldType::ftFloat},        {"MEMO", TFieldType::ftMemo},
    {"CLOB", TFieldType::ftMemo},         {"GRAPHIC", TFieldType::ftGraphic},
    {"IMAGE", TFieldType::ftGraphic},     {"PICTURE", TFieldType::ftGraphic},
    {"BLOB", TFieldType::ftBlob},         {"BINARY", TFieldType::ftBlob},
    {"BYTEA", TFieldType::ftBlob},        {"CHAR", TFieldType::ftString},
    {"TEXT", TFieldType::ftString},       {"STRING", TFieldType::ftString},
};

} // namespace

TFieldDef fromDeclaredType(const QString& name, const QString& declaredType, QMetaType valueType)
{
    TFieldDef def;
    def.name = name;
    const QString upper = declaredType.toUpper();
    // The value's kind gives the type when no word matches, as with an empty declaration.
    def.dataType = fromValueType(valueType);
    for (const TypeWord& word : typeWords) {
        if (upper.contains(QLatin1String(word.word))) {
            def.dataType = word.type;
            break;
        }
    }
    // Reads a size and an optional precision in parentheses. DECIMAL(10, 2) gives size 10 and
    // precision 2, while VARCHAR(40) gives size 40 and precision 0, because an absent capture
    // converts to 0.
    static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = sizePattern.match(upper);
    if (match.hasMatch()) {
        def.size = match.captured(1).toInt();
        def.precision = match.captured(2).toInt();
    }
    return def;
}

QString declaredTypeOf(const TFieldDef& def)
{
    switch (def.dataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
        // A string with no size becomes TEXT. A size of 40 gives VARCHAR(40), which
        // fromDeclaredType reads back as ftString of size 40.
        return def.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(def.size) : QStringLiteral("TEXT");
    case TFieldType::ftSmallint:
        return QStringLiteral("SMALLINT");
    case TFieldType::ftWord:
        return QStringLiteral("WORD");
    case TFieldType::ftAutoInc:
        return QStringLiteral("AUTOINC");
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        // ftLargeint is declared as INTEGER, so it reads back as ftInteger.
        return QStringLiteral("INTEGER");
    case TFieldType::ftFloat:
        return QStringLiteral("FLOAT");
    case TFieldType::ftCurrency:
        return QStringLiteral("CURRENCY");
    case TFieldType::ftBCD:
        // The size is raised to at least 18, so a definition of size 10 and precision 2 is
        // declared DECIMAL(18,2).
        return QStringLiteral("DECIMAL(%1,%2)").arg(std::max(def.size, 18)).arg(def.precision);
    case TFieldType::ftBoolean:
        return QStringLiteral("BOOLEAN");
    case TFieldType::ftDate:
        return QStringLiteral("DATE");
    case TFieldType::ftTime:
        return QStringLiteral("TIME");
    case TFieldType::ftDateTime:
        return QStringLiteral("DATETIME");
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        // ftFmtMemo shares MEMO and reads back as ftMemo.
        return QStringLiteral("MEMO");
    case TFieldType::ftGraphic:
        return QStringLiteral("GRAPHIC");
    default:
        // Every other type, the binary ones included, becomes BLOB.
        return QStringLiteral("BLOB");
    }
}

QVariant toSqliteValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // Dates and times go to SQLite as ISO text. The date-time form, with a space and
        // milliseconds, is one that parseDateTime reads back.
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::Bool:
        // Booleans become the integers 1 and 0, which toBooleanValue reads back as true and false.
        return qint64(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

} // namespace valueconversion
