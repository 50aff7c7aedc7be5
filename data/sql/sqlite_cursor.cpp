/*
 * Reads a select statement's records through SQLite's C interface on the connection Qt's SQLite
 * driver holds. The constructor prepares, binds and steps once, so the first record is pending and
 * its storage classes can type columns without a declared type; describe then fixes each column's
 * definition and decoding. fetch and skip take the pending record or step again, finalizing the
 * statement at the end; appendValue converts the common type pairs in place and all others through
 * the general conversion. countRecords wraps the statement text in a count and binds the same
 * values again.
 */
#include "data/sql/sqlite_cursor.h"

#include "core/error.h"
#include "data/statement_cancel.h"
#include "data/value_conversion.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QUuid>

#include <sqlite3.h>

#include <limits>

namespace {

// sqlite3_errmsg reports the connection's most recent error, so callers read it right after the
// failing call.
QString errorOf(sqlite3* connection)
{
    return QString::fromUtf8(sqlite3_errmsg(connection)).trimmed();
}

// Chooses the fast path appendValue tries for a column; any field type not listed falls to General
// and the general conversion.
TSqliteCursor::Decoding decodingOf(TFieldType type)
{
    using D = TSqliteCursor::Decoding;
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return D::Text;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return D::Integer;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return D::Float;
    case TFieldType::ftBoolean:
        return D::Boolean;
    case TFieldType::ftDate:
        return D::Date;
    default:
        return D::General;
    }
}

// The type Qt's SQLite driver gives a result column without a declared type: that of the
// first record's value.
QMetaType storageMetaType(int storage)
{
    // Consulted only for a column without a declared type while a first record is pending; NULL
    // storage gives an invalid type.
    switch (storage) {
    case SQLITE_INTEGER:
        return QMetaType::fromType<qint64>();
    case SQLITE_FLOAT:
        return QMetaType::fromType<double>();
    case SQLITE_BLOB:
        return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT:
        return QMetaType::fromType<QString>();
    default:
        return QMetaType();
    }
}

QByteArrayView textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The length is taken after sqlite3_value_text, so it is the byte count of the UTF-8 text just
    // produced; the view holds only while the value is unchanged.
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

// A stored value as Qt's SQLite driver hands it over.
QVariant storedValue(sqlite3_value* value, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(bytes, sqlite3_value_bytes(value));
    }
    case SQLITE_TEXT:
        return QString::fromUtf8(textOf(value));
    default:
        return {};
    }
}

// The values of a row are read straight from the statement's row, which is safe while the
// connection's mutex is held (a connection without one is used by one thread at a time,
// and entering a null mutex does nothing).
class TConnectionLock {
public:
    explicit TConnectionLock(sqlite3* connection) : m_mutex(sqlite3_db_mutex(connection)) { sqlite3_mutex_enter(m_mutex); }
    ~TConnectionLock() { sqlite3_mutex_leave(m_mutex); }
    TConnectionLock(const TConnectionLock&) = delete;
    TConnectionLock& operator=(const TConnectionLock&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

// Values Qt's SQL layer binds as NULL although the variant holds a value.
bool bindsAsNull(const QVariant& value)
{
    // An invalid variant binds as NULL, as do the listed types whose content is null or invalid:
    // an empty but non-null QString binds as text, a default-constructed one as NULL.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QUuid:
        return value.toUuid().isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local UTF-8 buffer ends when the
    // function returns.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace sqlitecursors {

sqlite3* connectionOf(const QSqlDatabase& database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // The driver's handle is a variant holding the raw pointer; checking its type name keeps the
    // handles of other drivers from being cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // The NULL test comes first, so an invalid QDateTime binds as NULL instead of reaching the
    // text branch.
    if (bindsAsNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // These types fit a signed 32-bit int; a Bool binds as 0 or 1.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // UInt takes the 64-bit bind because values above 2147483647, such as 3000000000, would turn
    // negative as an int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    // Any other type, QDate included, binds the text QVariant::toString gives for it.
    default:
        return bindText(statement, index, value.toString());
    }
}

} // namespace sqlitecursors

TSqliteCursor::TSqliteCursor(sqlite3* connection, const QString& statement, const QVariantList& values)
    : m_connection(connection), m_text(statement), m_values(values)
{
    try {
        prepare(statement);
        bind(values);
        step();
        describe();
    } catch (...) {
        finish();
        throw;
    }
}

TSqliteCursor::~TSqliteCursor()
{
    finish();
}

void TSqliteCursor::finish()
{
    // sqlite3_finalize accepts null, so finish may run twice: once from advance at the end and
    // again from the destructor.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void TSqliteCursor::prepare(const QString& statement)
{
    const QByteArray text = statement.toUtf8();
    const char* tail = nullptr;
    // A failed prepare reports through the connection's message; success with a null statement
    // means the text held only whitespace or comments.
    if (sqlite3_prepare_v2(m_connection, text.constData(), int(text.size()), &m_statement, &tail) != SQLITE_OK)
        throw EVelError(errorOf(m_connection));
    if (!m_statement)
        throw EVelError(QStringLiteral("No SQL statement available"));
    // The tail is whatever follows the first statement; anything other than whitespace there is a
    // second statement that would never run: "SELECT 1; SELECT 2" is refused, "SELECT 1;  "
    // passes.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw EVelError(QStringLiteral("Unable to execute multiple statements at a time"));
    // Anything else would change the database and still select nothing.
    if (sqlite3_column_count(m_statement) == 0)
        throw EVelError(QStringLiteral("The statement returns no records"));
}

void TSqliteCursor::bind(const QVariantList& values)
{
    // Nothing is bound unless the placeholder count matches: two "?" with three values fails at
    // once.
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        throw EVelError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so value i goes to index i + 1.
        if (sqlitecursors::bindValue(m_statement, i + 1, values[i]) != SQLITE_OK)
            throw EVelError(errorOf(m_connection));
    }
}

namespace {

// A statement that runs long lets the waiting thread take its turns from inside the
// engine, every few thousand of its instructions; it must not use the connection then.
int stepTakingTurns(sqlite3* connection, sqlite3_stmt* statement)
{
    // Without a waiting thread to serve, the step runs with no progress handler.
    if (!statementcancel::hasWaitTurn())
        return sqlite3_step(statement);
    // SQLite calls the handler every 4000 virtual machine instructions; returning 0 lets the step
    // go on, and the handler is removed right after so later work on the connection runs without
    // it.
    sqlite3_progress_handler(connection, 4000, [](void*) {
        statementcancel::takeWaitTurn();
        return 0;
    }, nullptr);
    const int result = sqlite3_step(statement);
    sqlite3_progress_handler(connection, 0, nullptr, nullptr);
    return result;
}

} // namespace

void TSqliteCursor::step()
{
    sqlite3* connection = m_connection;
    // The object lasts for the step and carries sqlite3_interrupt as the way to stop it; an
    // interrupted step returns an error code, which is raised below.
    const statementcancel::TRunningStatement running([connection] { sqlite3_interrupt(connection); });
    const int result = stepTakingTurns(connection, m_statement);
    if (result == SQLITE_ROW) {
        m_rowPending = true;
        return;
    }
    m_rowPending = false;
    // SQLITE_DONE means the records are used up; any other code, busy or interrupted included,
    // raises the connection's message.
    if (result != SQLITE_DONE)
        throw EVelError(errorOf(m_connection));
}

void TSqliteCursor::describe()
{
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement, i));
        const QString declared = QString::fromUtf8(sqlite3_column_decltype(m_statement, i));
        // A declared type leaves the field type to the declared text; without one the first
        // record's storage class decides, and an empty result or a NULL first value leaves it
        // unknown.
        const QMetaType valueType = !declared.isEmpty() ? QMetaType::fromType<QString>()
                                    : m_rowPending      ? storageMetaType(sqlite3_column_type(m_statement, i))
                                                        : QMetaType();
        m_defs.append(valueconversion::fromDeclaredType(name, declared, valueType));
        // m_decodings runs in step with m_defs and the result columns, which appendValue relies on
        // when it indexes both by column.
        m_decodings.push_back(decodingOf(m_defs.back().dataType));
    }
}

// Steps to the next record unless one is pending; false at the end.
bool TSqliteCursor::advance()
{
    // The first call after construction takes the record the constructor already stepped to.
    if (!m_rowPending) {
        // Once finalized, the cursor stays at its end: later calls return false without stepping.
        if (!m_statement)
            return false;
        step();
        if (!m_rowPending) {
            finish(); // done: the statement lets go of the database at once
            return false;
        }
    }
    m_rowPending = false;
    return true;
}

bool TSqliteCursor::skip()
{
    return advance();
}

bool TSqliteCursor::fetch(std::vector<QVariant>& values)
{
    if (!advance())
        return false;
    const TConnectionLock lock(m_connection);
    const int count = int(m_decodings.size());
    // Values go after whatever the caller's vector already holds, one per column in column order.
    for (int column = 0; column < count; ++column)
        appendValue(values, column);
    return true;
}

// The common pairs of field type and stored type are made in place; every other value
// goes the general way, as Qt would hand it over, so that both give the same result.
void TSqliteCursor::appendValue(std::vector<QVariant>& values, int column) const
{
    sqlite3_value* stored = sqlite3_column_value(m_statement, column);
    const int storage = sqlite3_value_type(stored);
    // A NULL becomes an invalid variant whatever the column's decoding.
    if (storage == SQLITE_NULL) {
        values.emplace_back();
        return;
    }
    switch (m_decodings[size_t(column)]) {
    case Decoding::Text:
        if (storage == SQLITE_TEXT) {
            values.emplace_back(QString::fromUtf8(textOf(stored)));
            return;
        }
        break;
    case Decoding::Integer:
        if (storage == SQLITE_INTEGER) {
            values.emplace_back(qint64(sqlite3_value_int64(stored)));
            return;
        }
        break;
    case Decoding::Float:
        // Integer storage is read as a double too, so an integer 3 in a Float column comes back as
        // 3.0.
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            values.emplace_back(sqlite3_value_double(stored));
            return;
        }
        break;
    case Decoding::Boolean:
        if (storage == SQLITE_INTEGER) {
            // Any nonzero integer reads as true, so 2 gives true.
            values.emplace_back(sqlite3_value_int64(stored) != 0);
            return;
        }
        break;
    case Decoding::Date:
        if (storage == SQLITE_TEXT) {
            // Text that isoDate cannot read falls through to the general conversion instead of
            // producing an invalid date.
            if (const QDate date = valueconversion::isoDate(textOf(stored)); date.isValid()) {
                values.emplace_back(date);
                return;
            }
        }
        break;
    case Decoding::General:
        break;
    }
    // Every mismatch, such as text in an Integer column, and every General column takes this path.
    values.push_back(valueconversion::toFieldValue(storedValue(stored, storage), m_defs[column].dataType));
}

int TSqliteCursor::countRecords()
{
    // The statement ran as one statement, so it ends at most in semicolons; the closing
    // parenthesis goes on a line of its own, after any comment that ends the statement.
    QString text = m_text.trimmed();
    // The text becomes a subquery, where semicolons cannot stand: "SELECT a FROM t; ;" becomes
    // "SELECT a FROM t".
    while (text.endsWith(u';'))
        text = text.chopped(1).trimmed();
    const QByteArray sql = "SELECT COUNT(*) FROM (\n" + text.toUtf8() + "\n)";
    sqlite3_stmt* count = nullptr;
    const char* tail = nullptr;
    qint64 counted = -1;
    // The count is tried only when it prepares as one statement with as many parameters as there
    // are kept values; otherwise -1 comes back.
    if (sqlite3_prepare_v2(m_connection, sql.constData(), int(sql.size()), &count, &tail) == SQLITE_OK && count
        && QByteArrayView(tail, sql.constData() + sql.size() - tail).trimmed().isEmpty()
        && sqlite3_bind_parameter_count(count) == m_values.size()) {
        bool bound = true;
        // Binding stops at the first failure, which leaves counted at -1.
        for (int i = 0; i < m_values.size() && bound; ++i)
            bound = sqlitecursors::bindValue(count, i + 1, m_values[i]) == SQLITE_OK;
        sqlite3* connection = m_connection;
        const statementcancel::TRunningStatement running([connection] { sqlite3_interrupt(connection); });
        // The count can be interrupted like a normal step, but it runs without progress turns.
        if (bound && sqlite3_step(count) == SQLITE_ROW)
            counted = sqlite3_column_int64(count, 0);
    }
    // Runs on every path, also after a failed prepare, where count may still be null.
    sqlite3_finalize(count);
    // No count, or one beyond int's range, gives -1.
    return counted >= 0 && counted <= std::numeric_limits<int>::max() ? int(counted) : -1;
}
