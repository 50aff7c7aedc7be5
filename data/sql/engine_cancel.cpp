/*
 * Builds, for a Qt SQL connection, a function that asks the database engine to stop the statement
 * running on it and can be called from another thread. cancellerFor chooses by driver name:
 * PostgreSQL and Firebird cancel through the connection's handle, and ODBC through the prepared
 * statement's handle. The client functions are resolved at run time from the client libraries and
 * kept in statics for the process. A missing library or function, or a handle of another type,
 * gives an empty function.
 */
#include "data/sql/engine_cancel.h"

#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <ibase.h>
#include <sql.h>

#include <memory>

// The three libpq functions used, resolved from the library the Qt PostgreSQL driver
// loaded (no build dependency on libpq's headers).
struct pg_conn;
struct pg_cancel;
using PQgetCancelFunction = pg_cancel* (*)(pg_conn*);
using PQcancelFunction = int (*)(pg_cancel*, char*, int);
using PQfreeCancelFunction = void (*)(pg_cancel*);

namespace enginecancel {

namespace {

// The engine handle a Qt driver or result hands out, when it is of `typeName`.
const void* handleData(const QVariant& handle, const char* typeName)
{
    // A missing handle or one of another type gives null, so the caller never casts a handle of
    // the wrong type.
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return handle.constData();
}

// PostgreSQL cancels through a cancel object made beforehand on the connection's thread.
std::function<void()> postgresCanceller(const QSqlDatabase& database)
{
    struct Pq {
        PQgetCancelFunction getCancel = nullptr;
        PQcancelFunction cancel = nullptr;
        PQfreeCancelFunction freeCancel = nullptr;
    };
    static const Pq pq = [] {
        QLibrary library(QStringLiteral("pq"), 5);
        return Pq{reinterpret_cast<PQgetCancelFunction>(library.resolve("PQgetCancel")),
                  reinterpret_cast<PQcancelFunction>(library.resolve("PQcancel")),
                  reinterpret_cast<PQfreeCancelFunction>(library.resolve("PQfreeCancel"))};
    }();
    const void* data = handleData(database.driver()->handle(), "PGconn*");
    if (!data || !pq.getCancel || !pq.cancel || !pq.freeCancel)
        return {};
    // The cancel object is made now, on the caller's thread, and the returned function frees it
    // when its last copy goes.
    pg_cancel* made = pq.getCancel(*static_cast<pg_conn* const*>(data));
    if (!made)
        return {};
    std::shared_ptr<pg_cancel> cancel(made, pq.freeCancel);
    return [cancel] {
        // The error text PQcancel writes is never read; the buffer only gives it room.
        char message[256];
        pq.cancel(cancel.get(), message, sizeof(message));
    };
}

std::function<void()> firebirdCanceller(const QSqlDatabase& database)
{
    using Cancel = decltype(&fb_cancel_operation);
    static const Cancel cancelOperation = [] {
        QLibrary client(QStringLiteral("fbclient"), 2);
        return reinterpret_cast<Cancel>(client.resolve("fb_cancel_operation"));
    }();
    const QVariant handle = database.driver()->handle();
    // The driver's handle must hold exactly an isc_db_handle, whose value is copied into the
    // function, so the function does not touch the QSqlDatabase later.
    if (!cancelOperation || !handle.isValid() || handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return {};
    const isc_db_handle connection = *static_cast<const isc_db_handle*>(handle.constData());
    return [connection] {
        ISC_STATUS_ARRAY status = {};
        // A local copy, since the call takes a pointer to the handle.
        isc_db_handle target = connection;
        cancelOperation(status, &target, fb_cancel_raise);
    };
}

std::function<void()> odbcCanceller(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    return [statement] { SQLCancel(statement); };
}

} // namespace

std::function<void()> cancellerFor(const QSqlDatabase& database, const QSqlQuery& query)
{
    const QString driver = database.driverName();
    if (driver == QLatin1String("QPSQL"))
        return postgresCanceller(database);
    if (driver == QLatin1String("QIBASE"))
        return firebirdCanceller(database);
    if (driver == QLatin1String("QODBC"))
        return odbcCanceller(query);
    return {};
}

} // namespace enginecancel
