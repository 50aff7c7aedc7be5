/*
 * Reads each record of an executed ODBC statement column by column with SQLGetData, choosing a C
 * type from the field type of each definition. Fixed-size values are read in one call, while text
 * and binary values are read in pieces through one reused 4096-byte buffer. A value refused in its
 * C type is read again as text and converted. Driver errors are raised with the statement's first
 * diagnostic message.
 */
#include "data/odbc_row_reader.h"

#include "core/error.h"
#include "data/field_types.h"
#include "data/value_conversion.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

namespace {

enum class CType { Integer, Double, Boolean, Date, Time, Timestamp, Text, Binary };

// The integer and float groups are tested before the switch. Memo types are chosen as text ahead
// of the blob test in the default branch; blobs, ftBytes and ftVarBytes are binary, and every
// other type is read as text.
CType cTypeOf(TFieldType type)
{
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
    default: return fieldtypes::isBlob(type) || type == TFieldType::ftBytes || type == TFieldType::ftVarBytes
                        ? CType::Binary
                        : CType::Text;
    }
}

QDate dateOf(const SQL_DATE_STRUCT& date)
{
    return QDate(date.year, date.month, date.day);
}

QTime timeOf(SQLUSMALLINT hour, SQLUSMALLINT minute, SQLUSMALLINT second, SQLUINTEGER nanoseconds = 0)
{
    // ODBC gives timestamp fractions in nanoseconds; dividing by a million gives milliseconds, so
    // 123456789 becomes 123 ms and finer digits are dropped.
    return QTime(hour, minute, second, int(nanoseconds / 1000000));
}

} // namespace

TOdbcRowReader::TOdbcRowReader(void* statement, const TFieldDefs& defs) : m_statement(statement), m_piece(4096)
{
    m_types.reserve(size_t(defs.size()));
    for (const TFieldDef& def : defs)
        m_types.push_back(def.dataType);
}

void TOdbcRowReader::fail()
{
    // Six characters hold the five-character SQLSTATE and its terminating zero; the zeroed message
    // buffer gives fromUtf16 a terminated text even when the driver writes nothing.
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read; if it yields no message text, the fallback text
    // below is used.
    SQLGetDiagRecW(SQL_HANDLE_STMT, m_statement, 1, state, &native, message, SQLSMALLINT(std::size(message)), &length);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(message)).trimmed();
    throw EVelError(text.isEmpty() ? QStringLiteral("The ODBC driver could not fetch the next record") : text);
}

bool TOdbcRowReader::fetch(std::vector<QVariant>& values)
{
    const SQLRETURN fetched = SQLFetch(m_statement);
    // SQL_NO_DATA ends the records; SQL_SUCCESS_WITH_INFO counts as success through SQL_SUCCEEDED.
    if (fetched == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(fetched))
        fail();
    // Values are appended to what the vector already holds, so the caller clears it between
    // records. Columns go in ascending order, which many drivers require of SQLGetData for unbound
    // columns.
    for (int column = 0; column < int(m_types.size()); ++column)
        values.push_back(read(column, m_types[size_t(column)]));
    return true;
}

// One value in the C type of its field; null for SQL NULL. A value the driver refuses in
// that type is read again as text (SQLGetData may read a column's value more than once
// only when nothing of it was read yet, which a refused conversion leaves so).
QVariant TOdbcRowReader::read(int column, TFieldType type)
{
    // ODBC numbers columns from 1, column 0 being the bookmark.
    const SQLUSMALLINT number = SQLUSMALLINT(column + 1);
    SQLLEN indicator = 0;
    SQLRETURN result = SQL_ERROR;
    QVariant value;
    switch (cTypeOf(type)) {
    case CType::Integer: {
        SQLBIGINT integer = 0;
        // For fixed-size C types the driver ignores the buffer length, so 0 is passed.
        result = SQLGetData(m_statement, number, SQL_C_SBIGINT, &integer, 0, &indicator);
        value = qint64(integer);
        break;
    }
    case CType::Double: {
        double real = 0;
        result = SQLGetData(m_statement, number, SQL_C_DOUBLE, &real, 0, &indicator);
        value = real;
        break;
    }
    case CType::Boolean: {
        unsigned char bit = 0;
        result = SQLGetData(m_statement, number, SQL_C_BIT, &bit, 0, &indicator);
        value = bit != 0;
        break;
    }
    case CType::Date: {
        SQL_DATE_STRUCT date{};
        result = SQLGetData(m_statement, number, SQL_C_TYPE_DATE, &date, 0, &indicator);
        value = dateOf(date);
        break;
    }
    case CType::Time: {
        SQL_TIME_STRUCT time{};
        result = SQLGetData(m_statement, number, SQL_C_TYPE_TIME, &time, 0, &indicator);
        value = timeOf(time.hour, time.minute, time.second);
        break;
    }
    case CType::Timestamp: {
        SQL_TIMESTAMP_STRUCT stamp{};
        result = SQLGetData(m_statement, number, SQL_C_TYPE_TIMESTAMP, &stamp, 0, &indicator);
        value = QDateTime(QDate(stamp.year, stamp.month, stamp.day),
                          timeOf(stamp.hour, stamp.minute, stamp.second, stamp.fraction));
        break;
    }
    case CType::Text: return readText(column, type);
    case CType::Binary: return readBinary(column);
    }
    if (!SQL_SUCCEEDED(result))
        return readText(column, type);
    // The value is built before the indicator is checked; a SQL NULL replaces it with an invalid
    // QVariant.
    return indicator == SQL_NULL_DATA ? QVariant() : value;
}

// Reads a value in pieces of the buffer's size for as long as the driver has more,
// handing each piece's bytes to `append`; false for a null. Text pieces end in a zero
// that the buffer must leave room for (`terminator` bytes).
bool TOdbcRowReader::readPieces(int column, short cType, int terminator,
                                const std::function<void(const char*, qsizetype)>& append)
{
    // The indicator holds the bytes still left before each call, or SQL_NO_TOTAL when unknown.
    // With the 4096-byte buffer and a 10000-byte UTF-16 text, the calls append 4094, 4094 and then
    // 1812 bytes, the two spare bytes each time taking the zero the driver writes.
    const SQLLEN room = SQLLEN(m_piece.size());
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(m_statement, SQLUSMALLINT(column + 1), cType, m_piece.data(), room, &indicator);
        // SQL_NO_DATA means nothing of the value remains, which ends the read as a value given.
        if (result == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(result))
            fail();
        if (indicator == SQL_NULL_DATA)
            return false;
        const bool more = indicator == SQL_NO_TOTAL || indicator > room - terminator;
        append(m_piece.data(), more ? qsizetype(room - terminator) : qsizetype(indicator));
        if (!more)
            return true;
    }
}

// Text as UTF-16, converted to the field's type.
QVariant TOdbcRowReader::readText(int column, TFieldType type)
{
    QString text;
    // The piece's byte count is halved to UTF-16 code units; a value of zero length yields an
    // empty but non-null string.
    const bool given = readPieces(column, SQL_C_WCHAR, int(sizeof(char16_t)), [&text](const char* data, qsizetype bytes) {
        text.append(QStringView(reinterpret_cast<const char16_t*>(data), bytes / qsizetype(sizeof(char16_t))));
    });
    if (!given)
        return {};
    // String and memo fields keep the text; every other type, including one whose own C type was
    // refused, goes through toFieldValue.
    return fieldtypes::isString(type) || type == TFieldType::ftMemo || type == TFieldType::ftFmtMemo
               ? QVariant(text)
               : valueconversion::toFieldValue(text, type);
}

QVariant TOdbcRowReader::readBinary(int column)
{
    QByteArray bytes;
    // Binary pieces carry no terminating zero, so each full piece uses the whole buffer.
    const bool given = readPieces(column, SQL_C_BINARY, 0,
                                  [&bytes](const char* data, qsizetype size) { bytes.append(data, size); });
    return given ? QVariant(bytes) : QVariant();
}
