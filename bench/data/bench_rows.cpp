/*
 * Builds the fixed rows that every benchmark table holds, writes them into a new SQLite file
 * through one prepared INSERT inside a single transaction, and walks either that file or a dataset
 * while adding what it reads to a caller's checksum. rowAt is the source of the values, so each
 * table built from it holds the same records. The walks add to `checksum` without resetting it, so
 * one total can gather every run. processorSeconds and median serve the timing of repeated runs.
 */
#include "bench_rows.h"

#include "data/dataset.h"
#include "data/field.h"

#include <QDate>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace benchrows {

namespace {

// SQLITE_DONE and SQLITE_ROW count as success beside SQLITE_OK, because sqlite3_step reports a
// finished INSERT with SQLITE_DONE; any other code prints the connection's last error message and
// yields false.
bool check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

Row rowAt(int i)
{
    // IDs run from 1, and name, amount, quantity and date repeat with periods 9973, 10007, 97 and
    // 8000 days. For i = 10008 the row is ID 10009, "Customer 35", amount 1 * 0.25 = 0.25,
    // quantity 17 and the date 2008 days after 2000-01-01.
    return {i + 1, "Customer " + QByteArray::number(i % 9973), (i % 10007) * 0.25, i % 97,
            QDate(2000, 1, 1).addDays(i % 8000).toString(Qt::ISODate).toLatin1()};
}

bool writeSqlite(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // One exec creates the table and opens a transaction, so every insert lands at the single
    // COMMIT below rather than each being its own transaction. CREATE TABLE fails if BIG already
    // exists, so the path should be a new file.
    bool ok = check(sqlite3_exec(db,
                                 "CREATE TABLE BIG (ID INTEGER PRIMARY KEY, NAME VARCHAR(30), AMOUNT FLOAT, QTY INTEGER, "
                                 "CREATED DATE); BEGIN;",
                                 nullptr, nullptr, nullptr),
                    db);
    sqlite3_stmt* insert = nullptr;
    // Prepared once; each row binds, steps and resets this same statement.
    ok = ok && check(sqlite3_prepare_v2(db, "INSERT INTO BIG VALUES (?,?,?,?,?)", -1, &insert, nullptr), db);
    for (int i = 0; ok && i < rows; ++i) {
        const Row row = rowAt(i);
        sqlite3_bind_int64(insert, 1, row.id);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `row` is destroyed
        // at the end of each iteration.
        sqlite3_bind_text(insert, 2, row.name.constData(), int(row.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, row.amount);
        sqlite3_bind_int64(insert, 4, row.quantity);
        sqlite3_bind_text(insert, 5, row.created.constData(), int(row.created.size()), SQLITE_TRANSIENT);
        ok = check(sqlite3_step(insert), db);
        // Reset lets the statement run again; the next row's binds replace every parameter.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // COMMIT runs only when every insert succeeded; otherwise the connection closes with the
    // transaction still open, and the inserts are not kept.
    ok = ok && check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return ok;
}

long long walkSqlite(const QString& path, long long& checksum)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM BIG ORDER BY ID", -1, &select, nullptr);
    long long rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        checksum += sqlite3_column_int64(select, 0);
        // A text column adds its byte count plus one for a non-null value, e.g. "Customer 35" adds
        // 11 + 1 = 12.
        checksum += sqlite3_column_bytes(select, 1) + (sqlite3_column_text(select, 1) ? 1 : 0);
        checksum += (long long)sqlite3_column_double(select, 2);
        checksum += sqlite3_column_int64(select, 3);
        checksum += sqlite3_column_bytes(select, 4) + (sqlite3_column_text(select, 4) ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

long long walkFields(TDataSet& dataSet, long long& checksum)
{
    dataSet.open();
    const QList<TField*> fields = dataSet.fields();
    long long rows = 0;
    for (; !dataSet.eof(); dataSet.next()) {
        for (TField* field : fields) {
            // A string adds its length plus one, a date adds its day of the month, and any other
            // value adds its toLongLong conversion.
            const QVariant value = field->value();
            if (value.metaType().id() == QMetaType::QString)
                checksum += value.toString().size() + 1;
            else if (value.metaType().id() == QMetaType::QDate)
                checksum += value.toDate().day();
            else
                checksum += value.toLongLong();
        }
        ++rows;
    }
    return rows;
}

double processorSeconds()
{
    timespec now{};
    // CLOCK_PROCESS_CPUTIME_ID counts processor time used by the whole process, so time spent
    // waiting on a file or a server is not included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    // `values` is a copy, so the caller's order is kept. It must not be empty. With an even count
    // the upper middle is taken: for 4 values, index 2.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace benchrows
