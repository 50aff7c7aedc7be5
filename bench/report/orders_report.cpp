/*
 * Builds and reads the orders benchmark's data: `writeOrders` fills a new SQLite ORDERS table with
 * `rows` generated orders inside one transaction, and `readAllRows` opens a query and walks every
 * field of every row.
 */
#include "orders_report.h"

#include "data/field.h"

#include <QDate>
#include <QFile>

#include <sqlite3.h>

namespace benchorders {

namespace {

// Indexed by (i * 7) % 8; since 7 and 8 share no factor, eight consecutive rows use all eight
// cities once.
const char* const kCities[] = {"Berlin", "Lyon", "Madrid", "Oslo", "Porto", "Turin", "Vienna", "Zurich"};

} // namespace

bool writeOrders(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // BEGIN runs with the CREATE so every insert lands in the one transaction that COMMIT closes.
    bool ok = sqlite3_exec(db,
                           "CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, CITY VARCHAR(20), CUSTOMER VARCHAR(30), "
                           "ORDER_DATE DATE, AMOUNT FLOAT); BEGIN;",
                           nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO ORDERS VALUES (?,?,?,?,?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < rows; ++i) {
        const QByteArray customer = "Customer " + QByteArray::number(i % 997);
        const QByteArray date = QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, kCities[(i * 7) % 8], -1, SQLITE_STATIC);
        // TRANSIENT makes SQLite copy the text, because `customer` and `date` are destroyed each
        // iteration.
        sqlite3_bind_text(insert, 3, customer.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, (i % 1009) * 1.25);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // Reset lets the one prepared insert be stepped again for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The checksum is the summed text length of every value, so it stays 0 when the query has no rows.
double readAllRows(TQuery& query)
{
    query.open();
    double checksum = 0;
    for (query.first(); !query.eof(); query.next()) {
        for (TField* field : query.fields())
            checksum += field->value().toString().size();
    }
    return checksum;
}

} // namespace benchorders
