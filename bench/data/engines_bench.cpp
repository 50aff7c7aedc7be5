// Walks 100,000 five-column records through the ADO and InterBase datasets, reading every
// field's value as a report does, and the same records through each engine's own client
// library; prints the processor time of both and their ratio, the medians of paired runs:
//   TADOQuery over ODBC to PostgreSQL   against libpq
//   TADOQuery over ODBC to SQLite       against the SQLite C API
//   TIBQuery (embedded Firebird)        against the Firebird client API (isc_dsql_*)
// PostgreSQL is reached through the VELMOR_PG_* variables that scripts/services writes;
// without them that line is left out. For the ODBC lines the ODBC API's own cost is
// printed too (records fetched one by one with SQLGetData, and in bound blocks), which
// shows how much of a ratio is the driver layer's and how much the dataset's.
#include "bench_rows.h"

#include "data/odbc/ado_dataset.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "core/strings.h"
#include "data/data_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ibase.h>
#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every walk must read exactly this many records, and timed reports any other count. The
// PostgreSQL and Firebird tables are filled with this many rows.
constexpr int kRows = 100000;
// Number of paired runs per comparison; main keeps it at least 1, because median needs at least
// one value.
int runs = 5;       // --runs N
// Empty means every line is run.
QString only;       // --only postgres|sqlite|firebird: that line alone (for profiling)
// One statement for every engine, with the columns in a fixed order, so the walks read them by
// position.
const char kSelect[] = "SELECT ID, NAME, AMOUNT, QTY, CREATED FROM BIG ORDER BY ID";

// ---- PostgreSQL through libpq ----

struct PostgresServer {
    QString host, port, user, database;
    // Only the port decides, since postgresServer gives every other field a fallback.
    bool known() const { return !port.isEmpty(); }
    QByteArray conninfo() const
    {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(host, port, user, database).toUtf8();
    }
    QString odbc() const
    {
        // The arguments are ordered database before user to fill the Database and UID
        // placeholders, which differs from conninfo's order.
        return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
            .arg(host, port, database, user);
    }
};

PostgresServer postgresServer()
{
    // A variable that is set but empty counts as unset and takes the fallback.
    const auto variable = [](const char* name, const char* fallback) {
        const QString value = qEnvironmentVariable(name);
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    // The port has no fallback, so leaving VELMOR_PG_PORT unset keeps known() false.
    return {variable("VELMOR_PG_HOST", "127.0.0.1"), qEnvironmentVariable("VELMOR_PG_PORT"),
            variable("VELMOR_PG_USER", "postgres"), variable("VELMOR_PG_DATABASE", "postgres")};
}

// Suits only commands that return no rows: a SELECT would report PGRES_TUPLES_OK and count as a
// failure. The result is cleared on both paths.
bool runPostgres(PGconn* connection, const char* statement)
{
    PGresult* result = PQexec(connection, statement);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "postgres: %s", PQerrorMessage(connection));
    PQclear(result);
    return ok;
}

bool fillPostgres(const PostgresServer& server)
{
    // After a failed connection, the `ok &&` chain skips every statement, but PQfinish still frees
    // the connection object.
    PGconn* connection = PQconnectdb(server.conninfo().constData());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (!ok)
        std::fprintf(stderr, "postgres: %s", PQerrorMessage(connection));
    // Dropping first lets a repeated run start from a fresh table.
    ok = ok && runPostgres(connection, "DROP TABLE IF EXISTS BIG");
    ok = ok && runPostgres(connection, "CREATE TABLE BIG (ID INTEGER PRIMARY KEY, NAME VARCHAR(30), "
                                       "AMOUNT DOUBLE PRECISION, QTY INTEGER, CREATED DATE)");
    // The modulo signs are written %% and turned back into % after arg fills %1. generate_series
    // is inclusive, so 0 to kRows - 1 yields kRows rows with the same values rowAt gives.
    const QByteArray insert = QStringLiteral(
        "INSERT INTO BIG SELECT i + 1, 'Customer ' || (i %% 9973), (i %% 10007) * 0.25, i %% 97, "
        "DATE '2000-01-01' + (i %% 8000) FROM generate_series(0, %1) AS i").arg(kRows - 1).replace(QLatin1String("%%"), QLatin1String("%")).toUtf8();
    ok = ok && runPostgres(connection, insert.constData());
    PQfinish(connection);
    return ok;
}

// Every value of every record, numbers converted from the text libpq hands over.
long long walkLibpq(const PostgresServer& server, long long& checksum)
{
    PGconn* connection = PQconnectdb(server.conninfo().constData());
    PGresult* result = PQexec(connection, kSelect);
    // A failed connection or query gives 0 rows, which timed then reports as a shortfall.
    const int rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : 0;
    for (int row = 0; row < rows; ++row) {
        // libpq hands every value over as text, so numbers are parsed here, much as a dataset
        // would convert them.
        checksum += std::strtoll(PQgetvalue(result, row, 0), nullptr, 10);
        // Byte length plus one, as in the other walks.
        checksum += PQgetlength(result, row, 1) + 1;
        checksum += (long long)std::strtod(PQgetvalue(result, row, 2), nullptr);
        checksum += std::strtoll(PQgetvalue(result, row, 3), nullptr, 10);
        checksum += std::atoi(PQgetvalue(result, row, 4) + 8); // the day of "YYYY-MM-DD"
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}

// ---- Firebird through its client API ----

struct FirebirdStatus {
    ISC_STATUS_ARRAY vector{};
    bool failed(const char* what)
    {
        // No error when the first element is zero or the second, the error code, is zero;
        // otherwise every message is printed and true is returned.
        if (!vector[0] || vector[1] == 0)
            return false;
        char text[512];
        const ISC_STATUS* cursor = vector;
        std::fprintf(stderr, "firebird %s:", what);
        // Each fb_interpret call writes one message and advances `cursor`, returning 0 once the
        // vector is used up.
        while (fb_interpret(text, sizeof(text), &cursor))
            std::fprintf(stderr, " %s", text);
        std::fprintf(stderr, "\n");
        return true;
    }
};

bool executeFirebird(isc_db_handle& db, const char* statement)
{
    FirebirdStatus status;
    isc_tr_handle transaction = 0;
    // The comma operator starts the transaction and then tests its status in one condition.
    if (isc_start_transaction(status.vector, &transaction, 1, &db, 0, nullptr), status.failed("start"))
        return false;
    // Length 0 marks `statement` as a null-terminated string, run in dialect 3.
    isc_dsql_execute_immediate(status.vector, &db, &transaction, 0, statement, SQL_DIALECT_V6, nullptr);
    if (status.failed(statement)) {
        // Rolling back ends the transaction instead of leaving it open after a failed statement.
        isc_rollback_transaction(status.vector, &transaction);
        return false;
    }
    isc_commit_transaction(status.vector, &transaction);
    // Success requires the commit itself to succeed as well.
    return !status.failed("commit");
}

bool createFirebird(const QByteArray& path)
{
    FirebirdStatus status;
    isc_db_handle db = 0;
    isc_tr_handle transaction = 0;
    const QByteArray create = "CREATE DATABASE '" + path + "' USER 'SYSDBA'";
    // CREATE DATABASE through execute_immediate with null handles creates the file and leaves `db`
    // attached for the statements below.
    isc_dsql_execute_immediate(status.vector, &db, &transaction, 0, create.constData(), SQL_DIALECT_V6, nullptr);
    if (status.failed("create"))
        return false;
    // The rows are generated on the server by the same formulas as rowAt; DATEADD adds MOD(I,
    // 8000) days.
    const QByteArray insert = QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO BIG VALUES (:I + 1, 'Customer ' || MOD(:I, 9973), MOD(:I, 10007) * 0.25, MOD(:I, 97), "
        "DATEADD(MOD(:I, 8000) DAY TO DATE '2000-01-01')); I = I + 1; END END").arg(kRows).toUtf8();
    // Each statement runs and commits in its own transaction, so the table exists before the block
    // inserts into it; the insert is skipped when the create fails.
    const bool ok = executeFirebird(db, "CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                                        "AMOUNT DOUBLE PRECISION, QTY INTEGER, CREATED DATE)")
                    && executeFirebird(db, insert.constData());
    // Detached on success and on failure alike.
    isc_detach_database(status.vector, &db);
    return ok;
}

// A result column's buffer, laid out as the client library fills it.
struct FirebirdColumn {
    std::vector<char> data;
    short indicator = 0;
};

long long readFirebirdValue(const XSQLVAR& var)
{
    // An odd sqltype marks a nullable column; a negative indicator means NULL, which adds nothing.
    if ((var.sqltype & 1) && *var.sqlind < 0)
        return 0;
    // Clearing the low bit leaves the type itself.
    switch (var.sqltype & ~1) {
    case SQL_LONG: return *reinterpret_cast<const ISC_LONG*>(var.sqldata);
    case SQL_INT64: return *reinterpret_cast<const ISC_INT64*>(var.sqldata);
    case SQL_DOUBLE: return (long long)*reinterpret_cast<const double*>(var.sqldata);
    // A VARYING value begins with its length as a short; plus one matches the other walks.
    case SQL_VARYING: return *reinterpret_cast<const short*>(var.sqldata) + 1;
    case SQL_TYPE_DATE: {
        tm date{};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(var.sqldata), &date);
        return date.tm_mday;
    }
    // Any other type adds nothing.
    default: return 0;
    }
}

long long walkFirebirdApi(const QByteArray& path, long long& checksum)
{
    FirebirdStatus status;
    isc_db_handle db = 0;
    isc_tr_handle transaction = 0;
    isc_stmt_handle statement = 0;
    // The parameter block holds the version, the user name tag, the length 6, and then the six
    // characters of the name.
    const char dpb[] = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A'};
    isc_attach_database(status.vector, 0, path.constData(), &db, sizeof(dpb), dpb);
    // Only the attach is checked; later failures show in the status vector that is reported after
    // the fetch loop.
    if (status.failed("attach"))
        return 0;
    isc_start_transaction(status.vector, &transaction, 1, &db, 0, nullptr);
    // calloc zeroes a descriptor with room for 5 columns; unique_ptr releases it with free on
    // every return.
    std::unique_ptr<XSQLDA, decltype(&std::free)> out(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(5))), &std::free);
    out->version = SQLDA_VERSION1;
    // sqln is the room in the descriptor; prepare sets sqld to the statement's actual column
    // count.
    out->sqln = 5;
    isc_dsql_allocate_statement(status.vector, &db, &statement);
    // Preparing with `out` describes the result columns' types and lengths into it.
    isc_dsql_prepare(status.vector, &transaction, &statement, 0, kSelect, SQL_DIALECT_V6, out.get());
    std::vector<FirebirdColumn> columns(size_t(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& var = out->sqlvar[i];
        // The buffer is sqllen plus extra bytes, leaving room for the length short that leads a
        // VARYING value.
        columns[size_t(i)].data.resize(size_t(var.sqllen) + sizeof(short) + 8);
        // The descriptor points into the vectors' buffers, so `columns` must not be resized while
        // fetching.
        var.sqldata = columns[size_t(i)].data.data();
        var.sqlind = &columns[size_t(i)].indicator;
    }
    isc_dsql_execute(status.vector, &transaction, &statement, SQL_DIALECT_V6, nullptr);
    long long rows = 0;
    // Fetch returns 0 for each record and a nonzero value at the end of the data or on an error.
    while (isc_dsql_fetch(status.vector, &statement, SQL_DIALECT_V6, out.get()) == 0) {
        for (int i = 0; i < out->sqld; ++i)
            checksum += readFirebirdValue(out->sqlvar[i]);
        ++rows;
    }
    // Prints a message only if the status vector records an error from the last fetch.
    status.failed("fetch");
    isc_dsql_free_statement(status.vector, &statement, DSQL_drop);
    isc_commit_transaction(status.vector, &transaction);
    isc_detach_database(status.vector, &db);
    return rows;
}

// ---- the ODBC API the ADO datasets read through ----

// A connection and one statement handle on it; `statement` is null when the driver
// could not connect.
struct OdbcStatement {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;

    // The environment is set to ODBC 3 behaviour before the connection handle is allocated, and
    // the statement handle is allocated only after a successful connect, so a null statement means
    // not connected.
    explicit OdbcStatement(const QString& connectionString)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
        SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
        const QByteArray text = connectionString.toUtf8();
        if (SQL_SUCCEEDED(SQLDriverConnect(connection, nullptr, (SQLCHAR*)text.constData(), SQL_NTS, nullptr, 0,
                                           nullptr, SQL_DRIVER_NOPROMPT)))
            SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
        else
            std::fprintf(stderr, "odbc: cannot connect with %s\n", text.constData());
    }
    ~OdbcStatement()
    {
        // Disconnects only when connected, which the statement handle shows.
        if (statement != SQL_NULL_HSTMT) {
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            SQLDisconnect(connection);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }
    // Copies are forbidden because two destructors would free the same handles.
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // False when there is no connection or the statement failed to run.
    bool execute() { return statement != SQL_NULL_HSTMT && SQL_SUCCEEDED(SQLExecDirect(statement, (SQLCHAR*)kSelect, SQL_NTS)); }
};

// Every value of every record fetched one record at a time, each column read with
// SQLGetData in its natural C type (text as UTF-16, as the Unicode drivers hand it over).
long long walkOdbcApi(const QString& connectionString, long long& checksum)
{
    OdbcStatement odbc(connectionString);
    // Returns 0 records on failure, which timed reports.
    if (!odbc.execute())
        return 0;
    SQLBIGINT integer = 0;
    double real = 0;
    // 64 wide characters hold any NAME value, since the column is VARCHAR(30).
    SQLWCHAR name[64];
    SQL_DATE_STRUCT date{};
    SQLLEN length = 0;
    long long rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(odbc.statement))) {
        // Buffer length 0 is ignored for fixed-size C types.
        SQLGetData(odbc.statement, 1, SQL_C_SBIGINT, &integer, 0, &length);
        checksum += integer;
        // The length comes back in bytes, so it is divided into characters: with a 2-byte
        // SQLWCHAR, "Customer 35" returns 22, which adds 11 + 1 = 12, matching the other walks.
        SQLGetData(odbc.statement, 2, SQL_C_WCHAR, name, sizeof(name), &length);
        checksum += length / SQLLEN(sizeof(SQLWCHAR)) + 1;
        SQLGetData(odbc.statement, 3, SQL_C_DOUBLE, &real, 0, &length);
        checksum += (long long)real;
        SQLGetData(odbc.statement, 4, SQL_C_SBIGINT, &integer, 0, &length);
        checksum += integer;
        SQLGetData(odbc.statement, 5, SQL_C_TYPE_DATE, &date, 0, &length);
        checksum += date.day;
        ++rows;
    }
    return rows;
}

// The same with the columns bound to arrays that the driver fills a block of records at a time.
long long walkOdbcBlocks(const QString& connectionString, long long& checksum)
{
    // 512 records per fetch: 100,000 rows are 195 full blocks and a last one of 160.
    constexpr SQLULEN kBlock = 512;
    OdbcStatement odbc(connectionString);
    // The statement handle is checked here because the attributes and bindings below need it
    // before execute runs.
    if (odbc.statement == SQL_NULL_HSTMT)
        return 0;
    std::vector<SQLBIGINT> ids(kBlock), quantities(kBlock);
    std::vector<double> amounts(kBlock);
    // Column-wise binding: record r's name starts at element r * 64.
    std::vector<SQLWCHAR> names(kBlock * 64);
    std::vector<SQL_DATE_STRUCT> dates(kBlock);
    // One array holds all five length arrays; column c's entries start at (c - 1) * kBlock.
    std::vector<SQLLEN> lengths(kBlock * 5);
    SQLULEN fetched = 0;
    // The block size and the bindings are set before execute, so each fetch fills up to kBlock
    // records.
    SQLSetStmtAttr(odbc.statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlock), 0);
    // The driver writes the number of records in each block here; the last block holds fewer than
    // kBlock.
    SQLSetStmtAttr(odbc.statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLBindCol(odbc.statement, 1, SQL_C_SBIGINT, ids.data(), 0, lengths.data());
    // For bound arrays the buffer length is also the stride between elements: 64 *
    // sizeof(SQLWCHAR) bytes.
    SQLBindCol(odbc.statement, 2, SQL_C_WCHAR, names.data(), 64 * sizeof(SQLWCHAR), lengths.data() + kBlock);
    SQLBindCol(odbc.statement, 3, SQL_C_DOUBLE, amounts.data(), 0, lengths.data() + 2 * kBlock);
    SQLBindCol(odbc.statement, 4, SQL_C_SBIGINT, quantities.data(), 0, lengths.data() + 3 * kBlock);
    SQLBindCol(odbc.statement, 5, SQL_C_TYPE_DATE, dates.data(), 0, lengths.data() + 4 * kBlock);
    long long rows = 0;
    if (!odbc.execute())
        return 0;
    while (SQL_SUCCEEDED(SQLFetch(odbc.statement))) {
        // Only the fetched records are read, so the last block's leftover entries from the
        // previous block are skipped.
        for (SQLULEN row = 0; row < fetched; ++row) {
            // The same per-record sum as walkOdbcApi.
            checksum += ids[row] + lengths[kBlock + row] / SQLLEN(sizeof(SQLWCHAR)) + 1 + (long long)amounts[row]
                        + quantities[row] + dates[row].day;
        }
        rows += (long long)fetched;
    }
    return rows;
}

// ---- the comparison ----

// Processor seconds of one walk; the walk's record count must be kRows.
double timed(const std::function<long long()>& walk, const char* what)
{
    const double start = benchrows::processorSeconds();
    const long long rows = walk();
    const double seconds = benchrows::processorSeconds() - start;
    // A wrong count is only reported; the time is still returned.
    if (rows != kRows)
        std::fprintf(stderr, "%s read %lld records instead of %d\n", what, rows, kRows);
    return seconds;
}

// Runs the client library's walk and the dataset's one after the other, several times,
// and prints the medians of their processor times and of the ratio of each pair.
// A line that is no target (the ODBC layer's own cost, for comparison) says so.
double compare(const char* what, const std::function<long long()>& client, const std::function<long long()>& dataSet,
               bool target = true)
{
    std::vector<double> clientTimes, dataSetTimes, ratios;
    // Client and dataset alternate within each run, so a change in machine speed affects both
    // sides of a ratio.
    for (int run = 0; run < runs; ++run) {
        clientTimes.push_back(timed(client, "client"));
        dataSetTimes.push_back(timed(dataSet, what));
        // A ratio above 1 means the dataset used more processor time than the client library.
        ratios.push_back(dataSetTimes.back() / clientTimes.back());
    }
    const double ratio = benchrows::median(ratios);
    std::printf("%-32s %d rows  dataset %7.1f ms  client %7.1f ms  ratio %.2f %s\n", what, kRows,
                benchrows::median(dataSetTimes) * 1000, benchrows::median(clientTimes) * 1000, ratio,
                !target ? "(the ODBC layer alone, no target)" : ratio <= 2.0 ? "(target 2.00 met)" : "(target 2.00 MISSED)");
    // Flushing shows each line as soon as it finishes, even when stdout is buffered.
    std::fflush(stdout);
    // main counts a target line as missed when this exceeds 2.0.
    return ratio;
}

long long walkAdo(const QString& connectionString, long long& checksum)
{
    TADOQuery query;
    query.setName(QStringLiteral("AdoBig"));
    query.setConnectionString(connectionString);
    query.sql()->setText(QString::fromLatin1(kSelect));
    // walkFields opens the query itself, so its connection and execution are part of the timed
    // work.
    return benchrows::walkFields(query, checksum);
}

long long walkIbQuery(const QString& path, long long& checksum)
{
    // Declared before the query, so the query is destroyed first. The login prompt is off and the
    // user is SYSDBA, the same user the file was created with.
    TIBDatabase database;
    database.setName(QStringLiteral("IBDatabase1"));
    database.setDatabaseName(path);
    database.setLoginPrompt(false);
    database.params()->setLines({QStringLiteral("user_name=SYSDBA")});
    TIBQuery query;
    query.setName(QStringLiteral("IbBig"));
    query.setDatabase(&database);
    query.sql()->setText(QString::fromLatin1(kSelect));
    return benchrows::walkFields(query, checksum);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // An index above 0 skips the program name. A value that is not a number reads as 0 and is
    // raised to 1.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--only")); at > 0 && at + 1 < arguments.size())
        only = arguments[at + 1];
    const auto wanted = [](const char* line) { return only.isEmpty() || only == QLatin1String(line); };
    // The temporary folder and the files written into it are removed when `folder` is destroyed.
    QTemporaryDir folder;
    // The sums gather over every run of every line and are printed at the end, so every value read
    // is used.
    long long clientSum = 0, dataSetSum = 0;
    bool missed = false;
    try {
        const PostgresServer postgres = postgresServer();
        // The empty branch skips PostgreSQL when --only selects another line.
        if (!wanted("postgres")) {
        } else if (!postgres.known())
            std::printf("PostgreSQL left out: VELMOR_PG_PORT is not set (scripts/services start DIR; source DIR/env)\n");
        else if (fillPostgres(postgres)) {
            // The first two lines time the bare ODBC API and are not targets; their ratios show
            // the driver layer's share.
            compare("ODBC API PostgreSQL vs libpq", [&] { return walkLibpq(postgres, clientSum); },
                    [&] { return walkOdbcApi(postgres.odbc() + QStringLiteral(";BoolsAsChar=0"), dataSetSum); }, false);
            compare("ODBC blocks PostgreSQL vs libpq", [&] { return walkLibpq(postgres, clientSum); },
                    [&] { return walkOdbcBlocks(postgres.odbc(), dataSetSum); }, false);
            // Only the dataset lines against the client library count toward the exit status.
            missed |= compare(
                "ADO/ODBC PostgreSQL vs libpq", [&] { return walkLibpq(postgres, clientSum); },
                [&] { return walkAdo(postgres.odbc(), dataSetSum); }) > 2.0;
        }

        const QString sqlitePath = folder.filePath(QStringLiteral("big.sqlite"));
        // writeSqlite prints its own message before the exit with status 1.
        if (wanted("sqlite") && !benchrows::writeSqlite(sqlitePath, kRows))
            return 1;
        if (wanted("sqlite")) {
            compare("ODBC API SQLite vs C API", [&] { return benchrows::walkSqlite(sqlitePath, clientSum); },
                    [&] { return walkOdbcApi(QStringLiteral("DRIVER={SQLite3};Database=") + sqlitePath, dataSetSum); }, false);
            compare("ODBC blocks SQLite vs C API", [&] { return benchrows::walkSqlite(sqlitePath, clientSum); },
                    [&] { return walkOdbcBlocks(QStringLiteral("DRIVER={SQLite3};Database=") + sqlitePath, dataSetSum); }, false);
            missed |= compare(
            "ADO/ODBC SQLite vs C API", [&] { return benchrows::walkSqlite(sqlitePath, clientSum); },
            [&] { return walkAdo(QStringLiteral("DRIVER={SQLite3};Database=") + sqlitePath, dataSetSum); }) > 2.0;
        }

        const QString firebirdPath = folder.filePath(QStringLiteral("big.fdb"));
        // The database file is created only when the Firebird line is wanted; a failure exits with
        // status 1.
        if (wanted("firebird") && !createFirebird(QFile::encodeName(firebirdPath)))
            return 1;
        if (wanted("firebird"))
            missed |= compare(
            "TIBQuery vs isc_dsql", [&] { return walkFirebirdApi(QFile::encodeName(firebirdPath), clientSum); },
            [&] { return walkIbQuery(firebirdPath, dataSetSum); }) > 2.0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("checksums %lld %lld\n", clientSum, dataSetSum);
    // Exit 2 when any target line missed its goal, 1 after a setup failure or an exception, and 0
    // otherwise.
    return missed ? 2 : 0;
}
