/*
 * Builds the shared fixture for the server-engine tests. SetUp skips or fails when the engine is
 * unavailable, then creates a fresh database in a temporary folder. It fills PEOPLE and GAPS
 * through a separate Qt SQL connection, writes an alias file naming that database, and points the
 * program directory at the folder so datasets resolve the alias. TearDown undoes these steps in
 * reverse, and the remaining helpers derive engine-specific connection details from the same
 * connection record.
 */
#include "engine_fixture.h"

#include "core/error.h"
#include "core/settings/file_locations.h"
#include "data/local/alias_file.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/local/local_database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

using serverengines::Engine;

namespace enginedata {

const std::vector<Person>& people()
{
    // Built once on first call; the three rows cover negative numbers, a leap day, times next to
    // midnight, a BIGV beyond 32 bits, an apostrophe and a newline in text, and the explicit sizes
    // keep embedded zero bytes in PHOTO.
    static const std::vector<Person> rows{
        {1, "Zed", 5, 200, 0.25, 10.5, false, QDate(2001, 12, 31), QTime(23, 59, 58),
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "memo of Zed", QByteArray("\x00\x01", 2)},
        {2, "Adams", -7, 9, -1.5, -3.25, true, QDate(1980, 2, 29), QTime(0, 0, 1),
         QDateTime(QDate(2021, 6, 1), QTime(10, 11, 12)), "a", QByteArray("\xff", 1)},
        {3, "O'Brien", 300, Q_INT64_C(9000000000), 2.5, 1234.56, true, QDate(2020, 1, 2), QTime(8, 30, 15),
         QDateTime(QDate(2020, 1, 2), QTime(8, 30, 15)), "line one\nline two", QByteArray("\x00\xff\x10", 3)},
    };
    return rows;
}

const Person& personWithId(qint64 id)
{
    // Linear scan over the three rows; an unknown id such as 4 throws std::out_of_range instead of
    // returning a reference.
    for (const Person& person : people()) {
        if (person.id == id)
            return person;
    }
    throw std::out_of_range("no such person");
}

const QStringList& columnNames()
{
    // Must stay in the same order as the columns of createTableStatement and the values bound in
    // insertPerson.
    static const QStringList names{"ID",   "NAME",   "SMALLV", "BIGV",  "RATE",  "AMOUNT",
                                   "ACTIVE", "BORN", "STARTS", "STAMP", "NOTES", "PHOTO"};
    return names;
}

} // namespace enginedata

namespace {

QString createTableStatement(const QString& table, const serverengines::ColumnTypes& types)
{
    // The first arg call fills %1 to %9; the second then fills the lowest remaining placeholders,
    // so memo lands in %10 and blob in %11.
    return QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), SMALLV %2, "
                          "BIGV %3, RATE %4, AMOUNT %5, ACTIVE %6, BORN %7, STARTS %8, STAMP %9, NOTES %10, PHOTO %11)")
        .arg(table, QLatin1String(types.smallInteger), QLatin1String(types.largeInteger),
             QLatin1String(types.floating), QLatin1String(types.numeric), QLatin1String(types.boolean),
             QLatin1String(types.date), QLatin1String(types.time), QLatin1String(types.timestamp))
        .arg(QLatin1String(types.memo), QLatin1String(types.blob));
}

void run(QSqlQuery& query, const QString& statement)
{
    // The thrown message starts with the failing statement, so a SetUp failure shows which CREATE
    // or INSERT the engine rejected.
    if (!query.exec(statement))
        throw std::runtime_error((statement + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

void insertPerson(QSqlDatabase& db, const enginedata::Person& person)
{
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO PEOPLE (ID, NAME, SMALLV, BIGV, RATE, AMOUNT, ACTIVE, BORN, STARTS, "
                                  "STAMP, NOTES, PHOTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Bound by position 0 to 11, so this order must match the column list of the INSERT above.
    const QVariantList values{person.id,     person.name,  person.smallValue, person.largeValue,
                              person.rate,   person.amount, person.active,    person.born,
                              person.starts, person.stamp, person.notes,      person.photo};
    for (int i = 0; i < values.size(); ++i)
        insert.bindValue(i, values[i]);
    if (!insert.exec())
        throw std::runtime_error(("INSERT INTO PEOPLE: " + insert.lastError().text()).toStdString());
}

} // namespace

std::string engineCaseName(const ::testing::TestParamInfo<Engine>& info)
{
    return serverengines::engineName(info.param);
}

void EngineTest::SetUp()
{
    // An empty reason means the engine can be reached; otherwise servicesRequired turns the skip
    // into a failure, and FAIL returns before the skip is reached.
    const QString reason = serverengines::unavailableReason(engine());
    if (!reason.isEmpty()) {
        if (serverengines::servicesRequired())
            FAIL() << serverengines::engineName(engine()) << " is required with CI=true but " << reason.toStdString();
        GTEST_SKIP() << serverengines::engineName(engine()) << " skipped: " << reason.toStdString();
    }
    ASSERT_TRUE(folder.isValid());
    // Any exception from creating or filling the database becomes a failure that returns from
    // SetUp, so no alias file is written for a half-built database.
    try {
        m_database = serverengines::createDatabase(engine(), folder.path());
        fillTables();
    } catch (const std::exception& error) {
        FAIL() << serverengines::engineName(engine()) << ": " << error.what();
    }
    writeAliasFile();
    // The program looks for the alias file beside itself, so the directory must be the folder the
    // file was just written into.
    programfiles::setProgramDirectory(folder.path());
    root = std::make_unique<TComponent>();
    root->setName(QStringLiteral("Report"));
}

void EngineTest::TearDown()
{
    // The component tree goes first and the local databases are closed before the database is
    // dropped; a drop failure is reported without stopping the rest of TearDown.
    root.reset();
    localdatabases::closeAll();
    programfiles::setProgramDirectory({});
    try {
        m_database.drop();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "dropping the test database: " << error.what();
    }
}

void EngineTest::withDatabase(const std::function<void(QSqlDatabase&)>& work)
{
    const serverengines::Connection& connection = m_database.connection();
    // Each engine gets its own connection name, and the inner block destroys the QSqlDatabase
    // handle before removeDatabase, which Qt requires for the connection to be released.
    const QString name = QStringLiteral("fill-") + QString::fromLatin1(serverengines::engineName(engine()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(aliasfile::qtDriverName(connection.driver), name);
        db.setDatabaseName(connection.database);
        db.setHostName(connection.host);
        db.setPort(connection.port);
        db.setUserName(connection.user);
        db.setPassword(connection.password);
        if (!db.open())
            throw std::runtime_error(("cannot open the test database: " + db.lastError().text()).toStdString());
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void EngineTest::fillTables()
{
    withDatabase([this](QSqlDatabase& db) {
        QSqlQuery query(db);
        const serverengines::ColumnTypes& types = serverengines::columnTypes(engine());
        run(query, createTableStatement(QStringLiteral("PEOPLE"), types));
        // GAPS receives only an ID below, so every other column of its single record is null.
        run(query, createTableStatement(QStringLiteral("GAPS"), types));
        run(query, QStringLiteral("CREATE INDEX BY_NAME ON PEOPLE (NAME)"));
        run(query, QStringLiteral("INSERT INTO GAPS (ID) VALUES (1)"));
        for (const enginedata::Person& person : enginedata::people())
            insertPerson(db, person);
    });
}

void EngineTest::writeAliasFile()
{
    const serverengines::Connection& connection = m_database.connection();
    // Writes one section named by the alias; Host, User and Password are left out when empty, and
    // Port when not positive.
    QString text = QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\n").arg(alias(), connection.driver, connection.database);
    if (!connection.host.isEmpty())
        text += QStringLiteral("Host=%1\n").arg(connection.host);
    if (connection.port > 0)
        text += QStringLiteral("Port=%1\n").arg(connection.port);
    if (!connection.user.isEmpty())
        text += QStringLiteral("User=%1\n").arg(connection.user);
    if (!connection.password.isEmpty())
        text += QStringLiteral("Password=%1\n").arg(connection.password);
    QFile file(folder.filePath(QString::fromLatin1(aliasfile::kFileName)));
    // ASSERT_TRUE returns from this void function, leaving no alias file when the folder cannot be
    // written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

QString EngineTest::openError(TDataSet& dataSet)
{
    // Only EVelError is caught; a successful open returns the marker text, so a test expecting a
    // message fails with a readable value.
    try {
        dataSet.open();
    } catch (const EVelError& error) {
        EXPECT_FALSE(dataSet.active());
        return error.message();
    }
    return QStringLiteral("<opened>");
}

std::vector<qint64> EngineTest::remainingIds(TDataSet& dataSet)
{
    std::vector<qint64> ids;
    // Consumes the dataset: it is left at eof after the call.
    for (; !dataSet.eof(); dataSet.next())
        ids.push_back(dataSet.fieldByName(u"ID")->asInteger());
    return ids;
}

QString EngineTest::odbcConnectionString() const
{
    // Only the two ODBC engines keep their connection string in the database field.
    const bool odbc = engine() == Engine::OdbcSqlite || engine() == Engine::OdbcPostgres;
    return odbc ? connection().database : QString();
}

QString EngineTest::firebirdDatabaseName() const
{
    switch (engine()) {
    case Engine::FirebirdEmbedded:
        return connection().database;
    case Engine::FirebirdServer:
        // For example, host db, port 3050 and database /t.fdb give "db/3050:/t.fdb".
        return QStringLiteral("%1/%2:%3").arg(connection().host).arg(connection().port).arg(connection().database);
    default:
        return {};
    }
}

QStringList EngineTest::firebirdParams() const
{
    // The user line is always present, even with an empty user, while the password line appears
    // only when one is set.
    QStringList params{QStringLiteral("user_name=") + connection().user};
    if (!connection().password.isEmpty())
        params.append(QStringLiteral("password=") + connection().password);
    return params;
}
