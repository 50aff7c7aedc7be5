/*
 * Keeps a Qt SQL connection to statements that only read and that return records. connectOptions
 * adds a driver's read-only open option before the connection opens. connectionOpened and
 * beforeStatement then make the session read only on PostgreSQL and on SQLite behind ODBC, while
 * Firebird works inside one transaction that connectionClosing rolls back. After preparing,
 * checkPrepared asks ODBC or Firebird whether the statement yields records and raises EVelError if
 * not.
 */
#include "data/sql/read_only_statements.h"

#include "core/error.h"

#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <ibase.h>
#include <sql.h>
#include <sqlext.h>

namespace readonlystatements {

namespace {

enum class Engine { Other, Postgres, SqliteOdbc, Firebird };

// The engine's own handle a Qt driver or result hands out, or `none`.
template <class Handle>
Handle handleOf(const QVariant& handle, Handle none = {})
{
    // The QVariant must hold exactly Handle; anything else yields none rather than a reinterpreted
    // value.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<Handle>())
        return none;
    return *static_cast<const Handle*>(handle.constData());
}

QString odbcDbmsName(const QSqlDatabase& database)
{
    auto connection = handleOf<SQLHANDLE>(database.driver()->handle());
    if (!connection)
        return {};
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    // Any failure gives an empty name, which engineOf treats as another engine.
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof(name), &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

Engine engineOf(const QSqlDatabase& database)
{
    const QString driver = database.driverName();
    if (driver == QLatin1String("QPSQL"))
        return Engine::Postgres;
    if (driver == QLatin1String("QIBASE"))
        return Engine::Firebird;
    if (driver != QLatin1String("QODBC"))
        return Engine::Other;
    const QString dbms = odbcDbmsName(database);
    // Matched anywhere in the name and in any case, so "postgresql" counts too.
    if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return Engine::Postgres;
    if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return Engine::SqliteOdbc;
    return Engine::Other;
}

void execute(const QSqlDatabase& database, const char* statement)
{
    QSqlQuery query(database);
    if (!query.exec(QString::fromLatin1(statement)))
        throw EVelError(QStringLiteral("The connection cannot be made read-only: %1").arg(query.lastError().text()));
}

const char* const kReadOnlyPostgres = "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
const char* const kReadOnlySqlite = "PRAGMA query_only = 1";

void refuseNoRecords()
{
    throw EVelError(QStringLiteral("The statement returns no records"));
}

// The driver's own words for why a call on the statement failed.
QString odbcDiagnostic(SQLHANDLE statement)
{
    SQLCHAR state[8] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read.
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, message, sizeof(message), &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(message)).trimmed();
}

void checkOdbc(const QSqlQuery& query)
{
    auto statement = handleOf<SQLHANDLE>(query.result() ? query.result()->handle() : QVariant());
    if (!statement)
        refuseNoRecords();
    SQLSMALLINT columns = 0;
    // A driver that describes the statement only now (PostgreSQL's) reports its errors
    // here: a missing table is that, not a statement without records.
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columns))) {
        const QString diagnostic = odbcDiagnostic(statement);
        if (!diagnostic.isEmpty())
            throw EVelError(diagnostic);
        refuseNoRecords();
    }
    // A statement that prepared but has no result columns, such as an UPDATE, is refused.
    if (columns <= 0)
        refuseNoRecords();
}

// Firebird says what a prepared statement is; a query is a select (or one for update).
void checkFirebird(const QSqlQuery& query)
{
    using SqlInfo = decltype(&isc_dsql_sql_info);
    static const SqlInfo sqlInfo = [] {
        QLibrary client(QStringLiteral("fbclient"), 2);
        return reinterpret_cast<SqlInfo>(client.resolve("isc_dsql_sql_info"));
    }();
    isc_stmt_handle statement = handleOf<isc_stmt_handle>(query.result() ? query.result()->handle() : QVariant());
    if (!sqlInfo || !statement)
        refuseNoRecords();
    ISC_STATUS_ARRAY status = {};
    char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    // The reply must start with the item asked for; any other first byte, or a failed call, counts
    // as no records.
    if (sqlInfo(status, &statement, 1, &item, sizeof(buffer), buffer) != 0 || buffer[0] != isc_info_sql_stmt_type)
        refuseNoRecords();
    // The reply is the item byte, a two-byte little-endian length, then the value in little-endian
    // bytes: length bytes 0x02 0x00 give 2, and value bytes 0x05 0x00 then give type 5; at most
    // four value bytes are read.
    const int length = static_cast<unsigned char>(buffer[1]) | (static_cast<unsigned char>(buffer[2]) << 8);
    int type = 0;
    for (int i = 0; i < length && i < 4; ++i)
        type |= static_cast<unsigned char>(buffer[3 + i]) << (8 * i);
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd)
        refuseNoRecords();
}

} // namespace

QString connectOptions(const QString& driver, const QString& options)
{
    QString extra;
    if (driver == QLatin1String("QSQLITE"))
        extra = QStringLiteral("QSQLITE_OPEN_READONLY");
    else if (driver == QLatin1String("QODBC"))
        extra = QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
    if (extra.isEmpty())
        return options;
    // Options are joined with a semicolon: "A=1" on QSQLITE becomes "A=1;QSQLITE_OPEN_READONLY",
    // and empty options become the option alone; other drivers get the options unchanged.
    return options.isEmpty() ? extra : options + u';' + extra;
}

void connectionOpened(QSqlDatabase& database)
{
    if (engineOf(database) == Engine::Firebird) {
        // Firebird gets no read-only setting; a transaction is opened now instead and rolled back
        // in connectionClosing rather than committed.
        if (!database.transaction())
            throw EVelError(QStringLiteral("The connection cannot be made read-only: %1").arg(database.lastError().text()));
        return;
    }
    beforeStatement(database);
}

void connectionClosing(QSqlDatabase& database)
{
    // Only an open Firebird connection has the transaction from connectionOpened to roll back.
    if (database.isOpen() && engineOf(database) == Engine::Firebird)
        database.rollback();
}

// The session settings a statement could switch off for the next one are asked for again.
void beforeStatement(const QSqlDatabase& database)
{
    switch (engineOf(database)) {
    case Engine::Postgres:
        execute(database, kReadOnlyPostgres);
        break;
    case Engine::SqliteOdbc:
        execute(database, kReadOnlySqlite);
        break;
    // Other engines, Firebird included, need nothing run before a statement.
    default:
        break;
    }
}

void checkPrepared(const QSqlDatabase& database, const QSqlQuery& query)
{
    const QString driver = database.driverName();
    // Drivers other than ODBC and Firebird are not checked here and pass.
    if (driver == QLatin1String("QODBC"))
        checkOdbc(query);
    else if (driver == QLatin1String("QIBASE"))
        checkFirebird(query);
}

} // namespace readonlystatements
