// "Test connection" against the real engines: a connection that fails (server down,
// unknown user, wrong password, missing driver, missing file) shows the engine's message
// naming the dataset and leaves the document as it was; a statement the engine refuses
// shows its message and puts the cursor where the engine says the error is.
#include "panel_fixture.h"

#include "core/strings.h"
#include "data/dataset.h"
#include "data/engine_connections.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/local/db_dataset.h"
#include "data/local/query.h"
#include "data/odbc/ado_dataset.h"
#include "data_ui/dataset_edit_panel.h"
#include "editor/vel_mw_edit.h"
#include "server_engines.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Reads a variable from the process environment; an unset variable gives an empty string, which
// the skips below take to mean the service is not available.
QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// One failing connection to try: the title names the test instance and is all that PrintTo shows,
// and className is the text handed to the host to create the dataset.
struct FaultCase {
    const char* title;
    const char* className;
    // The connection: an ADO connection string, a local database name, or a Firebird
    // database name with "|" and its parameter lines.
    QString connection;
    const char* service; // the environment variable that must be set, or null
};

// Lets gtest print a case by its title, so a failing instance is reported by name rather than by
// the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.title;
}

// The environment is read when this list is built, not when each test runs.
std::vector<FaultCase> faultCases()
{
    // When the PostgreSQL variables are unset, the placeholders are filled with empty text. That
    // does no harm, because the case that uses this string is skipped unless VELMOR_PG_PORT is
    // set.
    const QString pg = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;")
                           .arg(env("VELMOR_PG_HOST"), env("VELMOR_PG_PORT"), env("VELMOR_PG_DATABASE"));
    // The cases with a null service need no running server: port 1 on the loopback address, a
    // driver name no manager knows, and paths below a folder that does not exist. The Firebird
    // strings split at the first "|" into the database name and parameter lines, each separated by
    // "\n".
    return {
        {"PostgresUnknownUser", "TADOQuery", pg + QStringLiteral("UID=no_such_role;PWD=x"), "VELMOR_PG_PORT"},
        {"PostgresServerDown", "TADOQuery",
         QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=postgres"), nullptr},
        {"MissingDriver", "TADOTable", QStringLiteral("DRIVER={No Such Driver};Database=x"), nullptr},
        {"SqliteMissingFile", "TADOQuery", QStringLiteral("DRIVER={SQLite3};Database=/no/such/folder/sales.db"),
         nullptr},
        {"LocalMissingFile", "TQuery", QStringLiteral("/no/such/folder/sales.db"), nullptr},
        {"FirebirdWrongPassword", "TIBQuery",
         env("VELMOR_FB_DATABASE") + QStringLiteral("|user_name=SYSDBA\npassword=wrong"), "VELMOR_FB_DATABASE"},
        {"FirebirdMissingFile", "TIBQuery",
         QStringLiteral("127.0.0.1:/no/such/folder/sales.fdb|user_name=SYSDBA\npassword=")
             + env("VELMOR_FB_PASSWORD"),
         "VELMOR_FB_PASSWORD"},
    };
}

class ConnectionFaults : public PanelFixture {
protected:
    // A dataset of the class whose connection is `connection`, shown in its panel.
    TDataSet* showWithConnection(const char* className, const QString& connection, const QString& statement)
    {
        TDataSet* dataSet = host->createDataSet(QLatin1String(className));
        EXPECT_NE(dataSet, nullptr) << className;
        if (!dataSet)
            return nullptr;
        // These casts are tried in turn and each applies only to a dataset of a matching class, so
        // the same connection text is read as an ADO string, a local database name or a Firebird
        // pair.
        if (auto* ado = qobject_cast<TCustomADODataSet*>(dataSet))
            ado->setConnectionString(connection);
        if (auto* local = qobject_cast<TDBDataSet*>(dataSet))
            local->setDatabaseName(connection);
        if (auto* firebird = qobject_cast<TIBQuery*>(dataSet)) {
            // The document owns the database, so it goes away with the document. For example,
            // "db|user_name=SYSDBA\npassword=x" gives "db" before the first "|" and
            // "user_name=SYSDBA\npassword=x" after it. The login prompt is turned off so no dialog
            // waits for input during the test.
            auto* database = new TIBDatabase(document.get());
            database->setName(QStringLiteral("FbDatabase"));
            database->setDatabaseName(connection.section(u'|', 0, 0));
            database->params()->setText(connection.section(u'|', 1));
            database->setLoginPrompt(false);
            firebird->setDatabase(database);
        }
        // Only datasets with an SQL property holding a TStrings get the statement. For one without
        // it, such as TADOTable, the cast of a null object gives null and the step is skipped.
        if (auto* sql = qobject_cast<TStrings*>(dataSet->property("SQL").value<QObject*>()))
            sql->setText(statement);
        EXPECT_TRUE(host->showDataSet(dataSet));
        return dataSet;
    }
    // The static_cast relies on the shown panel being a dataset edit panel, so it is only
    // meaningful after showDataSet has succeeded.
    TDataSetEditPanel* panel() const { return static_cast<TDataSetEditPanel*>(host->shownPanel()); }
};

class FailingConnection : public ConnectionFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailingConnection, ShowsTheEnginesMessageNamingTheDataSetAndChangesNothing)
{
    const FaultCase& fault = GetParam();
    // A case that needs a service is skipped when its variable is empty. The message tells how to
    // load the services' environment.
    if (fault.service && env(fault.service).isEmpty())
        GTEST_SKIP() << fault.service << " is not set: . /tmp/velmor-services/env";
    // The Firebird cases also need the client library to load in this process.
    if (QLatin1String(fault.className) == QLatin1String("TIBQuery") && !engineconnections::firebirdClientLoads())
        GTEST_SKIP() << "the Firebird client library does not load here";
    // The statement is left empty because the fault must come from connecting, not from SQL.
    TDataSet* dataSet = showWithConnection(fault.className, fault.connection, QString());
    ASSERT_NE(dataSet, nullptr);
    // The document bytes and the undo depth are taken before the click, so the test can show that
    // a failed test changes neither.
    const QByteArray before = bytes();
    const int steps = undoStack.count();

    QTest::mouseClick(shown<QPushButton>("btnTest"), Qt::LeftButton);

    const QString message = takeMessage();
    EXPECT_TRUE(message.contains(dataSet->name())) << message.toStdString();
    // Requiring more than ten characters beyond the name makes sure the message is more than the
    // dataset name alone.
    EXPECT_GT(message.size(), dataSet->name().size() + 10) << "the engine's own words follow the name";
    EXPECT_EQ(shown<QLabel>("lbAnswer")->text(), message);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(undoStack.count(), steps);
}

// Instances are named by their titles, so each title must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Engines, FailingConnection, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(ConnectionFaults, ASqliteStatementErrorPutsTheCursorOnTheTokenTheEngineNames)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sales.db"));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        database.setDatabaseName(file);
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec(QStringLiteral("create table orders (id integer, amount real)"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    // The misspelled "grup" sits on the second line. In "where id = 1 grup by id" the g is at
    // zero-based index 13, after the 13 characters of "where id = 1 ".
    TDataSet* dataSet = showWithConnection("TADOQuery", QStringLiteral("DRIVER={SQLite3};Database=") + file,
                                           QStringLiteral("select id from orders\nwhere id = 1 grup by id"));
    ASSERT_NE(dataSet, nullptr);

    // testConnection returns false when the engine refuses the statement, and the message is then
    // taken from the fixture.
    EXPECT_FALSE(panel()->testConnection());
    const QString message = takeMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("grup"))) << message.toStdString();
    int line = -1;
    int index = -1;
    panel()->sqlEditor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 13);
    // The tables of the connected database are listed beside the editor.
    auto* schema = shown<QTreeWidget>("tvSchema");
    // Only the orders table was created in the file, so the schema tree has exactly one top-level
    // entry.
    ASSERT_EQ(schema->topLevelItemCount(), 1);
    EXPECT_EQ(schema->topLevelItem(0)->text(0), QStringLiteral("orders"));
}

TEST_F(ConnectionFaults, AFirebirdStatementErrorPutsTheCursorAtTheLineAndColumn)
{
    if (env("VELMOR_FB_DATABASE").isEmpty() || !engineconnections::firebirdClientLoads())
        GTEST_SKIP() << "Firebird is not reachable: . /tmp/velmor-services/env";
    // In "where 1 = 1 grup by 1" the g of "grup" is at zero-based index 12 on the second line.
    // That is the position the engine's line and column must be turned into.
    TDataSet* dataSet = showWithConnection(
        "TIBQuery",
        env("VELMOR_FB_DATABASE") + QStringLiteral("|user_name=SYSDBA\npassword=") + env("VELMOR_FB_PASSWORD"),
        QStringLiteral("select 1 from rdb$database\nwhere 1 = 1 grup by 1"));
    ASSERT_NE(dataSet, nullptr);
    EXPECT_FALSE(panel()->testConnection());
    EXPECT_TRUE(takeMessage().contains(dataSet->name()));
    int line = -1;
    int index = -1;
    panel()->sqlEditor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 12);
}

TEST_F(ConnectionFaults, AGoodConnectionSaysWhatTheServerAnswered)
{
    if (env("VELMOR_PG_PORT").isEmpty())
        GTEST_SKIP() << "PostgreSQL is not reachable: . /tmp/velmor-services/env";
    // No PWD is given, so the connection has to succeed with the user from VELMOR_PG_USER alone.
    TDataSet* dataSet = showWithConnection(
        "TADOQuery",
        QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4")
            .arg(env("VELMOR_PG_HOST"), env("VELMOR_PG_PORT"), env("VELMOR_PG_DATABASE"), env("VELMOR_PG_USER")),
        QStringLiteral("select 1 as one, 2 as two"));
    ASSERT_NE(dataSet, nullptr);
    // On failure, the engine's message is printed next to the assertion.
    EXPECT_TRUE(panel()->testConnection()) << takeMessage().toStdString();
    const QString answer = shown<QLabel>("lbAnswer")->text();
    EXPECT_TRUE(answer.startsWith(QStringLiteral("Connected"))) << answer.toStdString();
    // The statement selects two columns, one and two, and the answer must report that count.
    EXPECT_TRUE(answer.contains(QStringLiteral("2 column"))) << answer.toStdString();
    // Testing the connection must not leave the dataset open.
    EXPECT_FALSE(dataSet->active());
}

} // namespace
