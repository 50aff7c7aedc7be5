// What velmor-run promises over the database engines, SQLite (local and through ODBC),
// PostgreSQL through ODBC and Firebird: a report's SQL only reads (a statement that would
// change data is refused and the rows stay as they were), and --timeout stops a query the
// engine is still executing.
#include "runner_support.h"

#include "core/strings.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/local/query.h"
#include "document/vel_design.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QUuid>

#include <functional>
#include <iostream>

#include <csignal>

using namespace runnertest;

namespace {

// When CI is "true", an engine that cannot be reached counts as a failure instead of a skip, so
// such a run cannot pass without exercising the databases.
bool servicesRequired()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// One engine as the test reaches it itself and as a report names it.
struct Engine {
    // Shown in messages and part of the test's connection name.
    const char* name;
    // The Qt SQL driver for the test's own connection, used to make and count the table.
    QString qtDriver;
    QString testConnection; // the database name the test's own connection opens
    QString user;
    QString password;
    // Builds the report's data set for a given SQL text; the check on writing statements expects
    // the runner's error to mention Orders.
    std::function<TDataSet*(TfrmVelDesign&, const QString& sql)> dataSet;
    QStringList writingStatements; // each would change the table if it ran; refused before it runs
    // For these statements only the unchanged row count is checked, not the exit status.
    QStringList undoneStatements;  // each runs as a query, but what it changed is rolled back
};

QString environment(const char* name)
{
    return qEnvironmentVariable(name);
}

// Each test makes a uniquely named table of three rows through its own connection, runs reports
// over it through the runner, and counts the rows again. TearDown drops the table.
class EngineRun : public RunnerTest {
protected:
    // The report file of a report whose detail band walks `dataSet`.
    QString reportOver(const DataSetMaker& dataSet)
    {
        const QString report = path("engine.vtx");
        saveReport(report, dataSet);
        return report;
    }

    void TearDown() override
    {
        // Runs only once prepare has named a connection. The handles sit in an inner scope, so
        // removeDatabase sees none still alive.
        if (!m_connection.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_connection, false);
                QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + table);
                db.close();
            }
            QSqlDatabase::removeDatabase(m_connection);
        }
    }

    // Opens the test's own connection and makes the table with three rows; false (with the
    // reason shown) when the engine cannot be reached.
    bool prepare(const Engine& engine, QString& reason)
    {
        // One connection name per engine, so connections from different tests do not share a name.
        m_connection = QStringLiteral("read-only-test-%1").arg(QLatin1String(engine.name));
        QSqlDatabase db = QSqlDatabase::addDatabase(engine.qtDriver, m_connection);
        db.setDatabaseName(engine.testConnection);
        db.setUserName(engine.user);
        db.setPassword(engine.password);
        if (!db.open()) {
            reason = db.lastError().text();
            return false;
        }
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY)").arg(table))) {
            reason = query.lastError().text();
            return false;
        }
        // Rows with IDs 1, 2 and 3, so rows() should return 3 after every run.
        for (int id = 1; id <= 3; ++id)
            query.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (%2)").arg(table).arg(id));
        return true;
    }

    int rows()
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // Returns -1 when the count cannot be read, which then fails the comparison with 3.
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Skips, or fails under CI, when the engine cannot be reached. Otherwise it runs one report
    // per statement and requires three rows after each run. Writing statements must also make the
    // runner exit 1 with an error naming Orders.
    void expectEveryWriteRefused(const Engine& engine)
    {
        QString reason;
        if (!prepare(engine, reason)) {
            if (servicesRequired())
                FAIL() << engine.name << " cannot be reached: " << reason.toStdString();
            GTEST_SKIP() << engine.name << " cannot be reached: " << reason.toStdString();
        }
        ASSERT_EQ(rows(), 3);
        for (const QString& statement : engine.writingStatements + engine.undoneStatements) {
            // "%1" becomes the table name, e.g. "DELETE FROM %1" turns into DELETE FROM followed
            // by this test's table.
            const QString sql = QString(statement).arg(table);
            SCOPED_TRACE(sql.toStdString());
            const QString report = reportOver([&](TfrmVelDesign& d) { return engine.dataSet(d, sql); });
            const RunResult result = run({QStringLiteral("--export"), QStringLiteral("txt"), path("out.txt"), report});
            if (engine.writingStatements.contains(statement)) {
                EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
                EXPECT_TRUE(result.err.contains(QLatin1String("Orders"))) << result.err.toStdString();
            }
            EXPECT_EQ(rows(), 3) << result.err.toStdString();
        }
    }

    // RO_ followed by the first 12 hex digits of a fresh UUID in upper case, so repeated or
    // parallel runs against a shared server use different tables.
    const QString table = QStringLiteral("RO_") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();

private:
    QString m_connection;
};

// Runs the runner for at most `milliseconds`; exitCode -1 when it had to be killed.
RunResult runWithin(const QStringList& args, int milliseconds)
{
    // When the limit passes, the process is killed and its output is read after it ends. A crash
    // also maps to -1, so neither case can pass for the exit status 1 the caller expects.
    QProcess process;
    process.start(kRunner, args);
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

QString postgresOdbc()
{
    // An ODBC connection string built from the VELMOR_PG_* variables; it carries no password.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
        .arg(environment("VELMOR_PG_HOST"), environment("VELMOR_PG_PORT"), environment("VELMOR_PG_DATABASE"),
             environment("VELMOR_PG_USER"));
}

// A query of a Firebird database, by default the server's test database.
TDataSet* firebirdQuery(TfrmVelDesign& document, const QString& sql,
                        const QString& database = environment("VELMOR_FB_DATABASE"),
                        const QString& password = environment("VELMOR_FB_PASSWORD"))
{
    // The database and query are created with the document as owner, so they are saved with the
    // report. The query is named Orders and logs in as SYSDBA with the given password.
    auto* db = new TIBDatabase(&document);
    db->setNameUnchecked(QStringLiteral("Db"));
    db->setDatabaseName(database);
    db->setLoginPrompt(false);
    db->params()->setLines({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password});
    auto* query = new TIBQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabase(db);
    query->sql()->setText(sql);
    return query;
}

// A new embedded Firebird database file made by isql-fb; empty when it cannot be made.
QString embeddedFirebird(const QString& file)
{
    // isql-fb reads the CREATE DATABASE statement from standard input. Failing to finish within 30
    // seconds, a non-zero exit, or a missing file all give an empty string, which the caller
    // treats as not available.
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n").arg(file).toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0 || !QFile::exists(file))
        return {};
    return file;
}

} // namespace

TEST_F(EngineRun, SqliteThroughOdbc)
{
    const QString connection = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(path("orders.db"));
    // No user or password. Every SQLite statement is a writing one, so all three must be refused.
    Engine engine{"SQLite through ODBC", QStringLiteral("QODBC"), connection, {}, {},
                  [&](TfrmVelDesign& d, const QString& sql) { return adoQuery(d, connection, sql); },
                  {QStringLiteral("DELETE FROM %1"), QStringLiteral("DELETE FROM %1 RETURNING ID"),
                   QStringLiteral("UPDATE %1 SET ID = ID + 10 RETURNING ID")}};
    expectEveryWriteRefused(engine);
}

TEST_F(EngineRun, PostgresThroughOdbc)
{
    const QString connection = postgresOdbc();
    // Only the port decides whether a server is set up; the connection string above is built
    // either way.
    if (environment("VELMOR_PG_PORT").isEmpty()) {
        if (servicesRequired())
            FAIL() << "VELMOR_PG_PORT is not set";
        GTEST_SKIP() << "no PostgreSQL server: VELMOR_PG_PORT is not set";
    }
    // The last two statements hide a DELETE inside a WITH clause, and the final one first tries to
    // switch the transaction out of read-only mode. Both must still be refused.
    Engine engine{"PostgreSQL through ODBC", QStringLiteral("QODBC"), connection, {}, {},
                  [&](TfrmVelDesign& d, const QString& sql) { return adoQuery(d, connection, sql); },
                  {QStringLiteral("DELETE FROM %1"), QStringLiteral("DELETE FROM %1 RETURNING ID"),
                   QStringLiteral("WITH gone AS (DELETE FROM %1 RETURNING ID) SELECT ID FROM gone"),
                   QStringLiteral("SELECT set_config('transaction_read_only', 'off', true), "
                                  "(WITH gone AS (DELETE FROM %1 RETURNING ID) SELECT COUNT(*) FROM gone)")}};
    expectEveryWriteRefused(engine);
}

TEST_F(EngineRun, FirebirdThroughItsServer)
{
    const QString database = environment("VELMOR_FB_DATABASE");
    if (database.isEmpty()) {
        if (servicesRequired())
            FAIL() << "VELMOR_FB_DATABASE is not set";
        GTEST_SKIP() << "no Firebird server: VELMOR_FB_DATABASE is not set";
    }
    const QString user = environment("VELMOR_FB_USER");
    const QString password = environment("VELMOR_FB_PASSWORD");
    // EXECUTE BLOCK is among the undone statements: it may run, but the three rows must remain.
    Engine engine{"Firebird", QStringLiteral("QIBASE"), database, user, password,
                  [](TfrmVelDesign& d, const QString& sql) { return firebirdQuery(d, sql); },
                  {QStringLiteral("DELETE FROM %1"), QStringLiteral("DELETE FROM %1 WHERE ID = 1 RETURNING ID")},
                  {QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN DELETE FROM %1; N = 1; SUSPEND; END")}};
    expectEveryWriteRefused(engine);
}

TEST_F(EngineRun, TheTimeLimitStopsAQueryTheEngineIsStillExecuting)
{
    // A recursive query with no end condition, so only the time limit can stop it.
    const QString endlessSqlite =
        QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) AS N FROM r");
    const QString sqliteFile = kExamples + QStringLiteral("/velmor_examples.db");
    struct Case {
        const char* engine;
        bool available;
        std::function<TDataSet*(TfrmVelDesign&)> dataSet;
    };
    // The SQLite cases always run; PostgreSQL and Firebird run only when their variables are set.
    const QList<Case> cases = {
        {"SQLite", true,
         [&](TfrmVelDesign& d) -> TDataSet* {
             auto* query = new TQuery(&d);
             query->setNameUnchecked(QStringLiteral("Orders"));
             query->setDatabaseName(sqliteFile);
             query->sql()->setText(endlessSqlite);
             return query;
         }},
        {"SQLite through ODBC", true,
         [&](TfrmVelDesign& d) {
             return adoQuery(d, QStringLiteral("DRIVER={SQLite3};Database=") + sqliteFile, endlessSqlite);
         }},
        {"PostgreSQL through ODBC", !environment("VELMOR_PG_PORT").isEmpty(),
         [&](TfrmVelDesign& d) {
             return adoQuery(d, postgresOdbc(),
                             QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                            "SELECT COUNT(*) AS N FROM r"));
         }},
        {"Firebird", !environment("VELMOR_FB_DATABASE").isEmpty(),
         [](TfrmVelDesign& d) {
             // A five-way cross join of a system table keeps Firebird busy until the time limit.
             return firebirdQuery(d, QStringLiteral("SELECT COUNT(*) AS N FROM RDB$FIELDS a, RDB$FIELDS b, "
                                                    "RDB$FIELDS c, RDB$FIELDS d, RDB$FIELDS e"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        if (!c.available) {
            if (servicesRequired())
                ADD_FAILURE() << c.engine << " is not set up (source /tmp/velmor-services/env)";
            else
                std::cout << "[ SKIPPED  ] " << c.engine << ": not set up\n";
            continue;
        }
        const QString report = reportOver(c.dataSet);
        // A one-second limit with a 20-second guard. The runner must end by itself with status 1
        // and the time-limit message; a run that had to be killed returns -1 and fails.
        const RunResult result = runWithin({QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("--export"),
                                            QStringLiteral("txt"), path("out.txt"), report},
                                           20000);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String("longer than 1 seconds"))) << result.err.toStdString();
    }
}

TEST_F(EngineRun, TerminateAndInterruptStillEndARunThatUsedFirebird)
{
    // An empty string when isql-fb could not make the file, and that case is then skipped.
    const QString embedded = embeddedFirebird(path("embedded.fdb"));
    const QString server = environment("VELMOR_FB_DATABASE");
    struct Case {
        const char* what;
        QString database;
        QString password;
    };
    const QList<Case> cases = {{"embedded", embedded, {}}, {"server", server, environment("VELMOR_FB_PASSWORD")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.database.isEmpty()) {
            if (servicesRequired())
                ADD_FAILURE() << "no Firebird database (isql-fb, or VELMOR_FB_DATABASE)";
            else
                std::cout << "[ SKIPPED  ] Firebird " << c.what << ": not available\n";
            continue;
        }
        const QString report = path("busy.vtx");
        // The report's BeforePrint script prints "connected" and then loops forever, so the runner
        // holds an open Firebird connection when the signal arrives.
        saveReport(
            report,
            [&](TfrmVelDesign& d) {
                return firebirdQuery(d, QStringLiteral("SELECT 1 AS ONE FROM RDB$DATABASE"), c.database, c.password);
            },
            QStringLiteral("Sub Detail_BeforePrint\n  showmessage \"connected\"\n  Do\n  Loop\nEnd Sub\n"));
        // SIGTERM and SIGINT are each sent to a fresh runner.
        for (const int signalNumber : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(signalNumber);
            QProcess process;
            process.start(kRunner, {QStringLiteral("--export"), QStringLiteral("txt"), path("out.txt"), report});
            QByteArray out;
            // Reads standard output until "connected" appears or 20 seconds pass with no new
            // output.
            while (!out.contains("connected") && process.waitForReadyRead(20000))
                out += process.readAllStandardOutput();
            ASSERT_TRUE(out.contains("connected")) << process.readAllStandardError().toStdString();
            ::kill(pid_t(process.processId()), signalNumber);
            // The runner gets 5 seconds to end. A kill after that only cleans up, since the
            // expectation has already failed.
            const bool ended = process.waitForFinished(5000);
            if (!ended)
                process.kill();
            EXPECT_TRUE(ended) << "the runner went on after signal " << signalNumber;
            process.waitForFinished();
            // A process ended by the signal itself shows in QProcess as CrashExit.
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        }
    }
}
