#include "data/odbc/odbc_row_reader.h"

#include "core/error.h"
#include "data/odbc/odbc_bound_column.h"

#include <sql.h>
#include <sqlext.h>

#include <type_traits>
#include <utility>

static_assert(std::is_same_v<SQLULEN, unsigned long>, "the fetched count is kept as unsigned long");

using odbccolumns::CType;

namespace {

// Records per block: enough that a fetch's own cost is spread thin, few enough that the
// arrays of a wide record stay small.
constexpr SQLULEN kBlockRows = 256;

// SQLGetData on any column, bound or not, in any order: what binding some columns and
// reading the others (and the texts too long for their arrays) takes.
constexpr SQLUINTEGER kReadsBesideBindings = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND;

// Records per fetch the driver's SQLGetData allows: a block when it reads within one, a
// single record when it reads only beside bindings, none when it does neither.
SQLULEN recordsPerFetch(void* connection)
{
    SQLUINTEGER extensions = 0;
    if (!connection
        || !SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof(extensions), nullptr))
        || (extensions & kReadsBesideBindings) != kReadsBesideBindings)
        return 0;
    return extensions & SQL_GD_BLOCK ? kBlockRows : 1;
}

bool setAttribute(void* statement, SQLINTEGER attribute, SQLPOINTER value)
{
    return SQL_SUCCEEDED(SQLSetStmtAttr(statement, attribute, value, 0));
}

} // namespace

TOdbcRowReader::TOdbcRowReader(void* connection, void* statement, const TFieldDefs& defs)
    : m_statement(statement), m_rowStatus(1, SQL_ROW_SUCCESS), m_piece(4096)
{
    m_types.reserve(size_t(defs.size()));
    for (const TFieldDef& def : defs)
        m_types.push_back(def.dataType);
    m_boundAt.assign(m_types.size(), -1);
    if (const SQLULEN records = recordsPerFetch(connection); records > 0 && !bindColumns(defs, records))
        unbind();
}

TOdbcRowReader::~TOdbcRowReader()
{
    unbind();
}

// Binds the columns of a fixed size and asks for `records` records per fetch; false (with
// part of it done) when the driver refuses any of it.
bool TOdbcRowReader::bindColumns(const TFieldDefs& defs, unsigned long records)
{
    m_statementChanged = true;
    if (!setAttribute(m_statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN))
        || !setAttribute(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(records)))
        return false;
    // A driver may settle for another block size; the arrays take the one it uses.
    SQLULEN rows = 0;
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, &rows, 0, nullptr)) || rows == 0)
        return false;
    m_blockRows = rows;
    m_rowStatus.assign(rows, SQL_ROW_SUCCESS);
    if (!setAttribute(m_statement, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data())
        || !setAttribute(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched))
        return false;
    for (int column = 0; column < int(defs.size()); ++column) {
        const TFieldDef& def = defs[column];
        if (!odbccolumns::bindable(def.dataType, def.size))
            continue;
        auto bound = std::make_unique<TOdbcBoundColumn>(column, def.dataType, def.size);
        if (!bound->bind(m_statement, rows))
            return false;
        m_boundAt[size_t(column)] = int(m_bound.size());
        m_bound.push_back(std::move(bound));
    }
    return true;
}

// Leaves the statement as it was given: no bound arrays, one record per fetch.
void TOdbcRowReader::unbind()
{
    if (!std::exchange(m_statementChanged, false))
        return;
    SQLFreeStmt(m_statement, SQL_UNBIND);
    setAttribute(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr);
    setAttribute(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr);
    setAttribute(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)));
    m_bound.clear();
    m_boundAt.assign(m_types.size(), -1);
    m_rowStatus.assign(1, SQL_ROW_SUCCESS);
    m_blockRows = 1;
}

void TOdbcRowReader::fail()
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRecW(SQL_HANDLE_STMT, m_statement, 1, state, &native, message, SQLSMALLINT(std::size(message)), &length);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(message)).trimmed();
    throw EVelError(text.isEmpty() ? QStringLiteral("The ODBC driver could not fetch the next record") : text);
}

// The next block of records (a single record when nothing is bound in blocks); false at the end.
bool TOdbcRowReader::fetchBlock()
{
    m_fetched = 0;
    m_row = 0;
    const SQLRETURN fetched = SQLFetch(m_statement);
    if (fetched == SQL_NO_DATA) {
        m_atEnd = true;
        return false;
    }
    if (!SQL_SUCCEEDED(fetched))
        fail();
    if (m_blockRows == 1)
        m_fetched = 1;
    return m_fetched > 0;
}

// Points the statement at the current record of the block, for SQLGetData.
void TOdbcRowReader::positionOnRow()
{
    if (m_blockRows > 1 && !SQL_SUCCEEDED(SQLSetPos(m_statement, SQLSETPOSIROW(m_row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        fail();
}

bool TOdbcRowReader::fetch(std::vector<QVariant>& values)
{
    if (m_atEnd)
        return false;
    if (m_row + 1 < m_fetched)
        ++m_row;
    else if (!fetchBlock())
        return false;
    // A record in error is read value by value, each as far as the driver can give it.
    const bool wholeRecordRead = m_rowStatus[m_row] == SQL_ROW_ERROR;
    bool positioned = false;
    for (int column = 0; column < int(m_types.size()); ++column) {
        const int bound = m_boundAt[size_t(column)];
        if (bound >= 0 && !wholeRecordRead && m_bound[size_t(bound)]->take(m_row, values))
            continue;
        if (!positioned) {
            positionOnRow();
            positioned = true;
        }
        values.push_back(read(column, m_types[size_t(column)]));
    }
    return true;
}

// One value in the C type of its field; null for SQL NULL. A value the driver refuses in
// that type is read again as text (SQLGetData may read a column's value more than once
// only when nothing of it was read yet, which a refused conversion leaves so).
QVariant TOdbcRowReader::read(int column, TFieldType type)
{
    const CType cType = odbccolumns::cTypeOf(type);
    if (cType == CType::Text)
        return readText(column, type);
    if (cType == CType::Binary)
        return readBinary(column);
    alignas(SQL_TIMESTAMP_STRUCT) alignas(SQLBIGINT) char data[sizeof(SQL_TIMESTAMP_STRUCT) + sizeof(SQLBIGINT)] = {};
    SQLLEN indicator = 0;
    const SQLRETURN result = SQLGetData(m_statement, SQLUSMALLINT(column + 1), odbccolumns::cTypeCode(cType), data,
                                        SQLLEN(sizeof(data)), &indicator);
    if (!SQL_SUCCEEDED(result))
        return readText(column, type);
    return indicator == SQL_NULL_DATA ? QVariant() : odbccolumns::fixedValue(cType, data);
}

// Reads a value in pieces of the buffer's size for as long as the driver has more,
// handing each piece's bytes to `append`; false for a null. Text pieces end in a zero
// that the buffer must leave room for (`terminator` bytes).
bool TOdbcRowReader::readPieces(int column, short cType, int terminator,
                                const std::function<void(const char*, qsizetype)>& append)
{
    const SQLLEN room = SQLLEN(m_piece.size());
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(m_statement, SQLUSMALLINT(column + 1), cType, m_piece.data(), room, &indicator);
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
    const bool given = readPieces(column, SQL_C_WCHAR, int(sizeof(char16_t)), [&text](const char* data, qsizetype bytes) {
        text.append(QStringView(reinterpret_cast<const char16_t*>(data), bytes / qsizetype(sizeof(char16_t))));
    });
    return given ? odbccolumns::textValue(text, type) : QVariant();
}

QVariant TOdbcRowReader::readBinary(int column)
{
    QByteArray bytes;
    const bool given = readPieces(column, SQL_C_BINARY, 0,
                                  [&bytes](const char* data, qsizetype size) { bytes.append(data, size); });
    return given ? QVariant(bytes) : QVariant();
}
