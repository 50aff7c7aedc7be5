// Datasets only read. A report's SQL comes from whoever wrote the report, so every
// connection is kept from changing data where its engine can say so, and a statement that
// would not return records is refused before it runs:
// - ODBC connections ask for the read-only access mode, and a prepared statement without
//   result columns is refused before it is executed;
// - PostgreSQL (natively or through ODBC) runs every statement in a read-only transaction,
//   asked for again before each one so that a statement cannot switch it off for the next;
// - SQLite through ODBC refuses every change to the file (query_only), asked for again
//   before each statement in the same way;
// - Firebird accepts only statements whose prepared type is a query, and everything runs
//   in one transaction that is rolled back when the connection closes.
#pragma once

class QSqlDatabase;
class QSqlQuery;
class QString;

namespace readonlystatements {

// The connect options a connection of `driver` opens with, `options` included.
QString connectOptions(const QString& driver, const QString& options);
// Called once the connection is open: what the engine is asked for the whole connection.
void connectionOpened(QSqlDatabase& database);
// Called before the connection is closed: a transaction left open is rolled back.
void connectionClosing(QSqlDatabase& database);
// Called before a report's statement is prepared on the connection.
void beforeStatement(const QSqlDatabase& database);
// Raises EVelError when the prepared statement would not return records.
void checkPrepared(const QSqlDatabase& database, const QSqlQuery& query);

} // namespace readonlystatements
