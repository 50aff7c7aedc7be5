// The engine's own cancel for a statement running on a Qt SQL connection, callable from
// another thread while the statement runs (statement_cancel.h).
#pragma once

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace enginecancel {

// Empty when the driver offers no cancel. `query` is the prepared statement (ODBC cancels
// by statement, the other engines by connection).
std::function<void()> cancellerFor(const QSqlDatabase& database, const QSqlQuery& query);

} // namespace enginecancel
