// TSqlCursor: the records of a statement run through a Qt SQL connection, with every
// parameter bound, never pasted into the text. An ODBC statement's records are read
// straight off its handle (odbc_row_reader.h).
#pragma once

#include "data/odbc/odbc_row_reader.h"
#include "data/record_cursor.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

class QSqlDatabase;

class TSqlCursor : public TRecordCursor {
public:
    // Runs the statement (with "?" placeholders) bound to `values`; raises EVelError with
    // the driver's message when it fails.
    TSqlCursor(const QSqlDatabase& database, const QString& statement, const QVariantList& values);

    const TFieldDefs& fieldDefs() const override { return m_defs; }
    bool fetch(std::vector<QVariant>& values) override;

private:
    void describe(const QString& driver);

    QSqlQuery m_query;
    TFieldDefs m_defs;
    // An ODBC statement's records are read off its handle instead of through the query.
    std::unique_ptr<TOdbcRowReader> m_odbc;
    // The engine's cancel while the statement executes or a record is read.
    std::function<void()> m_cancel;
};

namespace sqlcursors {

// The cursor over a statement of a Qt SQL database: SQLite's own for an SQLite database,
// a TSqlCursor for every other driver.
std::unique_ptr<TRecordCursor> open(const QSqlDatabase& database, const QString& statement, const QVariantList& values);

} // namespace sqlcursors
