/*
 * Maps field types to the ODBC C types a column is fetched in, and turns the bytes a driver wrote
 * back into QVariant values. cTypeOf picks the C type, and bindable decides whether a column gets
 * an array. cTypeCode and fixedWidth give what SQLBindCol needs, and fixedValue or textValue
 * convert a fetched value. TOdbcBoundColumn holds one column's value and indicator arrays: bind
 * sizes both for a block of rows and hands them to the driver, then take reads one row out of them
 * after each fetch.
 */
#include "data/odbc/odbc_bound_column.h"

#include "data/value_conversion.h"

#include <QDateTime>

#include <cstring>
#include <type_traits>

#include <sql.h>
#include <sqlext.h>

// m_indicators holds long, but its data() is handed to SQLBindCol as the SQLLEN indicator array,
// so the two types must be the same.
static_assert(std::is_same_v<SQLLEN, long>, "the indicator arrays are kept as long");

namespace {

QTime timeOf(SQLUSMALLINT hour, SQLUSMALLINT minute, SQLUSMALLINT second, SQLUINTEGER nanoseconds = 0)
{
    // ODBC fractions are nanoseconds and QTime keeps milliseconds, so 123456789 ns becomes 123 ms
    // and the rest is dropped.
    return QTime(hour, minute, second, int(nanoseconds / 1000000));
}

template <typename T>
T read(const char* data)
{
    T value;
    // memcpy rather than a cast, because the value sits at row * width inside a char array and
    // need not be aligned for T.
    std::memcpy(&value, data, sizeof(T));
    return value;
}

} // namespace

namespace odbccolumns {

CType cTypeOf(TFieldType type)
{
    // Integer and float types are checked before the switch, so every integer type is fetched as a
    // 64-bit signed value and every float type as a double.
    if (fieldtypes::isInteger(type))
        return CType::Integer;
    if (fieldtypes::isFloat(type))
        return CType::Double;
    switch (type) {
    case TFieldType::ftBoolean: return CType::Boolean;
    case TFieldType::ftDate: return CType::Date;
    case TFieldType::ftTime: return CType::Time;
    case TFieldType::ftDateTime: return CType::Timestamp;
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo: return CType::Text;
    // Any type not listed that is neither a blob nor a byte field is fetched as text and later
    // converted by textValue.
    default: return fieldtypes::isBlob(type) || type == TFieldType::ftBytes || type == TFieldType::ftVarBytes
                        ? CType::Binary
                        : CType::Text;
    }
}

QVariant textValue(const QString& text, TFieldType type)
{
    return fieldtypes::isString(type) || type == TFieldType::ftMemo || type == TFieldType::ftFmtMemo
               ? QVariant(text)
               : valueconversion::toFieldValue(text, type);
}

bool bindable(TFieldType type, int size)
{
    switch (cTypeOf(type)) {
    case CType::Binary: return false;
    case CType::Text:
        // Text is bound only with a known declared size of at most kWidestBoundText. A size of 0
        // or 2000 is not bound, and neither is a memo; the reader fetches those with SQLGetData.
        return type != TFieldType::ftMemo && type != TFieldType::ftFmtMemo && size > 0 && size <= kWidestBoundText;
    default: return true;
    }
}

short cTypeCode(CType type)
{
    switch (type) {
    case CType::Integer: return SQL_C_SBIGINT;
    case CType::Double: return SQL_C_DOUBLE;
    case CType::Boolean: return SQL_C_BIT;
    case CType::Date: return SQL_C_TYPE_DATE;
    case CType::Time: return SQL_C_TYPE_TIME;
    case CType::Timestamp: return SQL_C_TYPE_TIMESTAMP;
    case CType::Text: return SQL_C_WCHAR;
    case CType::Binary: break;
    }
    return SQL_C_BINARY;
}

qsizetype fixedWidth(CType type)
{
    switch (type) {
    case CType::Integer: return sizeof(SQLBIGINT);
    case CType::Double: return sizeof(double);
    case CType::Boolean: return sizeof(unsigned char);
    case CType::Date: return sizeof(SQL_DATE_STRUCT);
    case CType::Time: return sizeof(SQL_TIME_STRUCT);
    case CType::Timestamp: return sizeof(SQL_TIMESTAMP_STRUCT);
    case CType::Text:
    case CType::Binary: break;
    }
    // Text and binary have no fixed width; the constructor sizes a text column from its declared
    // size instead.
    return 0;
}

QVariant fixedValue(CType type, const char* data)
{
    switch (type) {
    case CType::Integer: return qint64(read<SQLBIGINT>(data));
    case CType::Double: return read<double>(data);
    case CType::Boolean: return read<unsigned char>(data) != 0;
    case CType::Date: {
        const auto date = read<SQL_DATE_STRUCT>(data);
        return QDate(date.year, date.month, date.day);
    }
    case CType::Time: {
        const auto time = read<SQL_TIME_STRUCT>(data);
        return timeOf(time.hour, time.minute, time.second);
    }
    case CType::Timestamp: {
        const auto stamp = read<SQL_TIMESTAMP_STRUCT>(data);
        return QDateTime(QDate(stamp.year, stamp.month, stamp.day),
                         timeOf(stamp.hour, stamp.minute, stamp.second, stamp.fraction));
    }
    case CType::Text:
    case CType::Binary: break;
    }
    return {};
}

} // namespace odbccolumns

using odbccolumns::CType;

// A text value takes one SQLWCHAR per declared character plus one for the driver's terminating
// zero. With a 2-byte SQLWCHAR, size 20 gives (20 + 1) * 2 = 42 bytes per value.
TOdbcBoundColumn::TOdbcBoundColumn(int column, TFieldType type, int size)
    : m_column(column), m_type(type), m_cType(odbccolumns::cTypeOf(type)),
      m_width(m_cType == CType::Text ? qsizetype(size + 1) * qsizetype(sizeof(SQLWCHAR)) : odbccolumns::fixedWidth(m_cType))
{
}

bool TOdbcBoundColumn::bind(void* statement, size_t rows)
{
    // The driver writes row r's value at r * m_width bytes in, and its byte length or
    // SQL_NULL_DATA in m_indicators[r]. The driver keeps these pointers, so the vectors must not
    // be resized while bound.
    m_values.assign(rows * size_t(m_width), 0);
    m_indicators.assign(rows, 0);
    // ODBC numbers columns from 1, hence m_column + 1.
    return SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(m_column + 1), odbccolumns::cTypeCode(m_cType),
                                    m_values.data(), SQLLEN(m_width), m_indicators.data()));
}

bool TOdbcBoundColumn::take(size_t row, std::vector<QVariant>& values) const
{
    // With m_width 42, an indicator of 40 bytes (20 units) fits and is taken. An indicator of 42
    // or more, or SQL_NO_TOTAL, means the value was cut, so take returns false and the reader
    // fetches it whole.
    const SQLLEN indicator = m_indicators[row];
    if (indicator == SQL_NULL_DATA) {
        values.emplace_back();
        return true;
    }
    if (m_cType != CType::Text) {
        // A fixed-size value always fits its slot, so this path never returns false.
        values.push_back(odbccolumns::fixedValue(m_cType, valueAt(row)));
        return true;
    }
    // The array keeps room for the terminating zero; a longer text was cut.
    if (indicator == SQL_NO_TOTAL || indicator > SQLLEN(m_width) - SQLLEN(sizeof(SQLWCHAR)))
        return false;
    // The units are copied as they stand: a text is data, not a UTF-16 stream whose byte
    // order mark or stray surrogates a decoder would drop or replace.
    const auto* units = reinterpret_cast<const QChar*>(valueAt(row));
    // The indicator counts bytes, so 40 bytes become 20 UTF-16 units.
    values.push_back(odbccolumns::textValue(QString(units, qsizetype(indicator) / qsizetype(sizeof(SQLWCHAR))), m_type));
    return true;
}
