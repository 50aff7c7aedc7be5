// The ADO, InterBase and client datasets against the real servers: the records each class
// reads, parameters of every kind, master-detail links, client datasets from a provider
// and from their own file, and the failures a user meets with the dataset and the cause.
#include "new_engines_fixture.h"

#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/client_dataset.h"
#include "data/data_source.h"
#include "data/client/dataset_provider.h"
#include "data/client/dcom_connection.h"
#include "data/field.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/plugins/param_info.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "data/local/query.h"
#include "support/test_support.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

// Ordering by ID lets every reader's records line up row for row with the local baseline.
const QString kAllPeople = QStringLiteral("SELECT * FROM PEOPLE ORDER BY ID");

// Runs once per engine in serverengines::allEngines. Each test skips what that engine's ADO or
// InterBase classes cannot reach.
class NewEngines : public NewEngineTest {
public:
    // The fault table's makers reach these through a reference.
    using EngineTest::connection;
    using EngineTest::folder;
    using EngineTest::odbcConnectionString;
    using EngineTest::root;
    using NewEngineTest::adoQuery;
    using NewEngineTest::adoTable;
    using NewEngineTest::ibQuery;

protected:
    // The datasets of this engine's new classes that read every person in ID order.
    std::vector<TDataSet*> everyPeopleReader()
    {
        // readers.front() is still the ADO query when the ADO client is made. readers.back() is
        // the InterBase query just pushed, so each client sits over a query of its own engine.
        std::vector<TDataSet*> readers;
        if (servesAdo()) {
            readers.push_back(adoQuery(QStringLiteral("AdoPeople"), kAllPeople));
            readers.push_back(adoTable(QStringLiteral("AdoPeopleTable"), QStringLiteral("PEOPLE"), QStringLiteral("ID")));
            readers.push_back(clientOver(QStringLiteral("AdoClient"), readers.front()));
        }
        if (servesInterBase()) {
            readers.push_back(ibQuery(QStringLiteral("IbPeople"), kAllPeople));
            readers.push_back(clientOver(QStringLiteral("IbClient"), readers.back()));
        }
        if (engine() == serverengines::Engine::OdbcSqlite) {
            // The same database named by an ODBC file DSN.
            const QString dsn = folder.filePath(QStringLiteral("people.dsn"));
            // section with one start index keeps everything after "Database=" to the end of the
            // string, so for "DRIVER=x;Database=/t/p.db" it gives "/t/p.db". Any key after
            // Database would come along with the path.
            const QString database = odbcConnectionString().section(QStringLiteral("Database="), 1);
            EXPECT_TRUE(testsupport::writeFile(dsn, QStringLiteral("[ODBC]\nDRIVER=SQLite3\nDatabase=%1\n").arg(database).toUtf8()));
            TADOQuery* byFile = adoQuery(QStringLiteral("AdoFileDsn"), kAllPeople);
            // This replaces the connection string adoQuery set, so this reader reaches the
            // database only through the DSN file.
            byFile->setConnectionString(QStringLiteral("FILE NAME=") + dsn);
            readers.push_back(byFile);
        }
        // Every engine gets at least this client over the local alias query, so the list is never
        // empty.
        readers.push_back(clientOver(QStringLiteral("LocalClient"), localQuery(QStringLiteral("Local"), kAllPeople)));
        return readers;
    }

    // The IDs a query selects with its one parameter given `answer` as typed.
    std::vector<qint64> idsFor(TDataSet& query, TCollectionItem* param, const QString& answer)
    {
        // The query is closed before the value is stored and opened again after, so the read uses
        // the new value. It is closed once more so the caller can run the next case on it.
        query.close();
        paramvalues::storeText(param, answer);
        query.open();
        std::vector<qint64> ids = remainingIds(query);
        query.close();
        return ids;
    }
};

TEST_P(NewEngines, EveryClassReadsWhatTheLocalQueryReads)
{
    // The local query is the baseline: its records, field names and field types are what every
    // other reader must give.
    TQuery* local = localQuery(QStringLiteral("Baseline"), kAllPeople);
    local->open();
    const std::vector<QVariantList> expected = records(*local);
    // This checks the baseline itself read every person, so an empty local read cannot make all
    // the later comparisons pass.
    ASSERT_EQ(expected.size(), enginedata::people().size());
    for (TDataSet* reader : everyPeopleReader()) {
        SCOPED_TRACE(reader->name().toStdString());
        ASSERT_NO_THROW(reader->open());
        // A fatal check on the count keeps the index loop below from reading past the reader's
        // fields.
        ASSERT_EQ(reader->fieldCount(), local->fieldCount());
        for (int i = 0; i < local->fieldCount(); ++i) {
            EXPECT_EQ(reader->fields()[i]->fieldName(), local->fields()[i]->fieldName());
            EXPECT_EQ(reader->fields()[i]->dataType(), local->fields()[i]->dataType()) << i;
        }
        // records() starts from first(), so the whole result is compared whatever the cursor's
        // position.
        EXPECT_EQ(records(*reader), expected);
        reader->close();
    }
}

// A condition holding the one placeholder :P, the type set on that parameter, the value as typed
// text, and the IDs expected in ID order.
struct ParamCase {
    const char* condition;
    TFieldType type;
    const char* answer;
    std::vector<qint64> ids;
};

// The two NAME cases test quoting. "O'Brien" must match person 3 by its literal text, and a text
// shaped like an injected OR clause must match no one. Both hold only if the value travels as a
// bound parameter rather than inside the SQL text.
const ParamCase kParamCases[] = {
    {"ID = :P", TFieldType::ftInteger, "3", {3}},
    {"NAME = :P", TFieldType::ftString, "O'Brien", {3}},
    {"NAME = :P", TFieldType::ftString, "x' OR '1'='1", {}},
    {"BIGV > :P", TFieldType::ftLargeint, "1000", {3}},
    {"SMALLV < :P", TFieldType::ftSmallint, "0", {2}},
    {"RATE > :P", TFieldType::ftFloat, "0.3", {3}},
    {"AMOUNT < :P", TFieldType::ftBCD, "0", {2}},
    {"BORN = :P", TFieldType::ftDate, "2020-01-02", {3}},
    {"STAMP = :P", TFieldType::ftDateTime, "2021-06-01T10:11:12", {2}},
    {"STARTS < :P", TFieldType::ftTime, "2000-01-01T01:00:00", {2}},
    {"ACTIVE = :P", TFieldType::ftBoolean, "true", {2, 3}},
};

TEST_P(NewEngines, ParametersOfEveryKindAreBoundNotSpliced)
{
    if (!servesAdo() && !servesInterBase())
        GTEST_SKIP() << "no ADO or InterBase class reaches this engine";
    for (const ParamCase& c : kParamCases) {
        SCOPED_TRACE(std::string(c.condition) + " with " + c.answer);
        // Only the condition is pasted into the SQL; the value always goes through the parameter.
        const QString sql = QStringLiteral("SELECT ID FROM PEOPLE WHERE %1 ORDER BY ID").arg(QLatin1String(c.condition));
        if (servesAdo()) {
            TADOQuery* query = adoQuery(QStringLiteral("AdoParams"), sql);
            // The ADO query must parse exactly one parameter from the SQL, so parameter(0) is :P.
            ASSERT_EQ(query->parameters()->count(), 1);
            TParameter* parameter = query->parameters()->parameter(0);
            parameter->setDataType(c.type);
            EXPECT_EQ(idsFor(*query, parameter, QString::fromLatin1(c.answer)), c.ids);
            // The query is deleted before the next case makes another of the same name in the same
            // home.
            delete query;
        }
        if (servesInterBase()) {
            TIBQuery* query = ibQuery(QStringLiteral("IbParams"), sql);
            ASSERT_EQ(query->params()->count(), 1);
            TParam* param = query->params()->param(0);
            param->setDataType(c.type);
            EXPECT_EQ(idsFor(*query, param, QString::fromLatin1(c.answer)), c.ids);
            delete query;
        }
    }
}

// Two kinds of link are tested. A detail query takes a parameter from its master through a data
// source, and a detail table follows a master query by MasterFields.
TEST_P(NewEngines, AdoQueryFollowsAnAdoTableAndAnAdoTableFollowsAnAdoQuery)
{
    if (!servesAdo())
        GTEST_SKIP() << "ADO reaches only the ODBC engines";
    // Master table in ID order; the detail query lists the people with a larger SMALLV.
    TADOTable* masterTable = adoTable(QStringLiteral("MasterTable"), QStringLiteral("PEOPLE"), QStringLiteral("ID"));
    auto* tableSource = new TDataSource(root.get());
    tableSource->setName(QStringLiteral("TableSource"));
    tableSource->setDataSet(masterTable);
    TADOQuery* detailQuery = adoQuery(QStringLiteral("DetailQuery"),
                                      QStringLiteral("SELECT ID FROM PEOPLE WHERE SMALLV > :SMALLV ORDER BY ID"));
    // The parameter is named after the master's SMALLV field. The expectations below require it to
    // take that field's value from the master table's current record.
    detailQuery->parameters()->parameter(0)->setDataType(TFieldType::ftInteger);
    detailQuery->setDataSource(tableSource);

    // Master query over GAPS and PEOPLE ids; the detail table shows the person of the id.
    TADOQuery* masterQuery = adoQuery(QStringLiteral("MasterQuery"), QStringLiteral("SELECT ID FROM PEOPLE ORDER BY ID DESC"));
    auto* querySource = new TDataSource(root.get());
    querySource->setName(QStringLiteral("QuerySource"));
    querySource->setDataSet(masterQuery);
    TADOTable* detailTable = adoTable(QStringLiteral("DetailTable"), QStringLiteral("PEOPLE"), QStringLiteral("ID"));
    detailTable->setMasterSource(querySource);
    detailTable->setMasterFields(QStringLiteral("ID"));

    // Each master is opened before its detail.
    masterTable->open();
    detailQuery->open();
    masterQuery->open();
    detailTable->open();
    // Each key is a master ID, and its value is the IDs whose SMALLV exceeds that person's SMALLV.
    // Person 3 has the largest SMALLV, so it gets no IDs.
    const std::map<qint64, std::vector<qint64>> larger{{1, {3}}, {2, {1, 3}}, {3, {}}};
    for (; !masterTable->eof(); masterTable->next()) {
        const qint64 id = masterTable->fieldByName(u"ID")->asInteger();
        // at() throws on an ID missing from the map, which fails the test instead of comparing
        // against nothing.
        EXPECT_EQ(remainingIds(*detailQuery), larger.at(id)) << "master " << id;
    }
    // The master query runs by ID descending, so the detail table shows 3, 2 and 1 in turn. Each
    // time it holds exactly the one person whose ID is the master's.
    for (; !masterQuery->eof(); masterQuery->next()) {
        const qint64 id = masterQuery->fieldByName(u"ID")->asInteger();
        EXPECT_EQ(remainingIds(*detailTable), std::vector<qint64>{id});
        EXPECT_EQ(detailTable->fieldByName(u"NAME")->asString().isEmpty(), false);
    }
}

// The source query's own MINID of 0 would return all three people. Getting 2 and 3 proves the
// client's MINID of 1 replaced it on the way through the provider.
TEST_P(NewEngines, ClientDataSetFromAProviderAndFromItsOwnFile)
{
    TQuery* source = localQuery(QStringLiteral("Source"), QStringLiteral("SELECT * FROM PEOPLE WHERE ID > :MINID ORDER BY ID"));
    source->params()->param(0)->setDataType(TFieldType::ftInteger);
    source->params()->param(0)->setValue(0);
    TClientDataSet* client = clientOver(QStringLiteral("Client"), source);
    // The client's parameter goes to the provider's query.
    client->params()->addParam(QStringLiteral("MINID"), TFieldType::ftInteger)->setValue(1);
    client->open();
    EXPECT_EQ(remainingIds(*client), (std::vector<qint64>{2, 3}));
    EXPECT_FALSE(source->active()) << "the provider closes the dataset it opened";
    // records() rereads from the first record, even though remainingIds has already walked the
    // client.
    const std::vector<QVariantList> fromProvider = records(*client);

    const QString file = folder.filePath(QStringLiteral("people.cds"));
    client->saveToFile(file);
    // This dataset has no provider, only the file, so its records and types come solely from what
    // saveToFile wrote.
    auto* fromFile = new TClientDataSet(root.get());
    fromFile->setName(QStringLiteral("FromFile"));
    fromFile->setFileName(file);
    fromFile->open();
    EXPECT_EQ(records(*fromFile), fromProvider);
    for (int i = 0; i < client->fieldCount(); ++i)
        EXPECT_EQ(fromFile->fields()[i]->dataType(), client->fields()[i]->dataType()) << i;

    // A detail client dataset over the file follows a master by its MasterFields.
    auto* master = localQuery(QStringLiteral("Master"), QStringLiteral("SELECT ID FROM PEOPLE ORDER BY ID"));
    auto* masterSource = new TDataSource(root.get());
    masterSource->setName(QStringLiteral("MasterSource"));
    masterSource->setDataSet(master);
    // The file dataset is closed, linked to the master by ID and an index on ID, and reopened only
    // after the master is open.
    fromFile->close();
    fromFile->setMasterSource(masterSource);
    fromFile->setMasterFields(QStringLiteral("ID"));
    fromFile->setIndexFieldNames(QStringLiteral("ID"));
    master->open();
    fromFile->open();
    // The file holds only IDs 2 and 3, because MINID 1 left out person 1. So master 1 shows
    // nothing, and masters 2 and 3 each show their own record.
    const std::map<qint64, std::vector<qint64>> shown{{1, {}}, {2, {2}}, {3, {3}}};
    for (; !master->eof(); master->next()) {
        const qint64 id = master->fieldByName(u"ID")->asInteger();
        EXPECT_EQ(remainingIds(*fromFile), shown.at(id)) << "master " << id;
    }
}

TEST_P(NewEngines, AdoListsTheTablesOfItsConnection)
{
    if (!servesAdo())
        GTEST_SKIP() << "ADO reaches only the ODBC engines";
    TADOTable* table = adoTable(QStringLiteral("Lister"), QString(), QString());
    // tableNames is read without opening the table. The names are uppercased so the check does not
    // depend on the case a server reports them in.
    QStringList names = table->tableNames();
    for (QString& name : names)
        name = name.toUpper();
    EXPECT_TRUE(names.contains(QStringLiteral("PEOPLE"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("GAPS"))) << names.join(u',').toStdString();
    // Listing tables leaves the table closed.
    EXPECT_FALSE(table->active());
}

TEST_P(NewEngines, AnInterBaseDatabaseStaysConnectedWhileUsedAndClosesItsDataSetsWhenItDisconnects)
{
    if (!servesInterBase())
        GTEST_SKIP() << "InterBase reaches only the Firebird engines";
    TIBQuery* first = ibQuery(QStringLiteral("First"), kAllPeople);
    TIBQuery* second = ibQuery(QStringLiteral("Second"), QStringLiteral("SELECT ID FROM GAPS"));
    // Both queries came from ibQuery in the same home, so this is the one database they share.
    TIBDatabase* database = first->database();
    EXPECT_FALSE(database->connected());
    first->open();
    second->open();
    EXPECT_TRUE(database->connected()) << "opened for its datasets";
    first->close();
    EXPECT_TRUE(database->connected()) << "still used by the second";
    second->close();
    EXPECT_FALSE(database->connected()) << "given up with its last dataset";

    // An explicit open holds the connection, so closing the only open dataset no longer gives it
    // up.
    database->open();
    first->open();
    first->close();
    EXPECT_TRUE(database->connected()) << "held while Connected is set";
    first->open();
    // first is left open so the test can see that closing the database closes its datasets too.
    database->close();
    EXPECT_FALSE(first->active());
    EXPECT_FALSE(database->connected());
}

// make builds an unopened dataset through the test. Each expected text must appear in the open
// error, compared case-insensitively.
struct Fault {
    std::function<TDataSet*(NewEngines&)> make;
    QStringList expected; // every text the message holds
};

TEST_P(NewEngines, FailuresNameTheDataSetAndTheCauseAndLeaveNothingOpen)
{
    // The three client cases run on every engine. ADO and InterBase cases are added only where the
    // engine serves them, and server-down cases only for the engine named.
    std::vector<std::pair<std::string, Fault>> faults;
    faults.push_back({"client without provider",
                      {[](NewEngines& t) {
                           auto* client = new TClientDataSet(t.root.get());
                           client->setName(QStringLiteral("Lonely"));
                           client->setProviderName(QStringLiteral("Nobody"));
                           return client;
                       },
                       {QStringLiteral("Lonely"), QStringLiteral("Provider 'Nobody' not found")}}});
    faults.push_back({"client through a remote server",
                      {[](NewEngines& t) {
                           auto* server = new TDCOMConnection(t.root.get());
                           server->setName(QStringLiteral("AppServer"));
                           server->setServerName(QStringLiteral("Sales.Server"));
                           auto* client = new TClientDataSet(t.root.get());
                           client->setName(QStringLiteral("Remote"));
                           client->setRemoteServer(server);
                           client->setProviderName(QStringLiteral("Orders"));
                           return client;
                       },
                       {QStringLiteral("Remote"), QStringLiteral("Remote application servers are not available"),
                        QStringLiteral("Sales.Server")}}});
    faults.push_back({"client file missing",
                      {[](NewEngines& t) {
                           auto* client = new TClientDataSet(t.root.get());
                           client->setName(QStringLiteral("NoFile"));
                           client->setFileName(t.folder.filePath(QStringLiteral("absent.cds")));
                           return client;
                       },
                       {QStringLiteral("NoFile"), QStringLiteral("absent.cds")}}});
    if (servesAdo()) {
        faults.push_back({"ADO missing table",
                          {[](NewEngines& t) { return t.adoQuery(QStringLiteral("AdoMissing"), QStringLiteral("SELECT * FROM NOWHERE")); },
                           {QStringLiteral("AdoMissing"), QStringLiteral("NOWHERE")}}});
        faults.push_back({"ADO missing table of a table",
                          {[](NewEngines& t) { return t.adoTable(QStringLiteral("AdoNoTable"), QStringLiteral("NOWHERE"), QString()); },
                           {QStringLiteral("AdoNoTable"), QStringLiteral("NOWHERE")}}});
        faults.push_back({"ADO missing ODBC driver",
                          {[](NewEngines& t) {
                               TADOQuery* query = t.adoQuery(QStringLiteral("AdoNoDriver"), QStringLiteral("SELECT 1"));
                               query->setConnectionString(QStringLiteral("DRIVER={Velmor No Such Driver};Database=x"));
                               return query;
                           },
                           {QStringLiteral("AdoNoDriver"), QStringLiteral("Velmor No Such Driver")}}});
        faults.push_back({"ADO missing file DSN",
                          {[](NewEngines& t) {
                               TADOQuery* query = t.adoQuery(QStringLiteral("AdoNoDsn"), QStringLiteral("SELECT 1"));
                               query->setConnectionString(QStringLiteral("FILE NAME=") + t.folder.filePath(QStringLiteral("absent.dsn")));
                               return query;
                           },
                           {QStringLiteral("AdoNoDsn"), QStringLiteral("ODBC file DSN"), QStringLiteral("absent.dsn")}}});
    }
    if (engine() == serverengines::Engine::OdbcPostgres) {
        faults.push_back({"ADO server down",
                          {[](NewEngines& t) {
                               TADOQuery* query = t.adoQuery(QStringLiteral("AdoDown"), QStringLiteral("SELECT 1"));
                               // replace works in place, so the connection string is copied first.
                               // The copy swaps its Port for 1, where the test expects no server.
                               // "onnect" matches both "connect" and "connection".
                               query->setConnectionString(QString(t.odbcConnectionString()).replace(
                                   QRegularExpression(QStringLiteral("Port=\\d+")), QStringLiteral("Port=1")));
                               return query;
                           },
                           {QStringLiteral("AdoDown"), QStringLiteral("onnect")}}});
    }
    if (servesInterBase()) {
        faults.push_back({"InterBase missing table",
                          {[](NewEngines& t) { return t.ibQuery(QStringLiteral("IbMissing"), QStringLiteral("SELECT * FROM NOWHERE")); },
                           {QStringLiteral("IbMissing"), QStringLiteral("NOWHERE")}}});
        faults.push_back({"InterBase without database",
                          {[](NewEngines& t) {
                               auto* query = new TIBQuery(t.root.get());
                               query->setName(QStringLiteral("IbAlone"));
                               query->sql()->setText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                               return query;
                           },
                           {QStringLiteral("IbAlone"), QStringLiteral("Database not assigned")}}});
    }
    if (engine() == serverengines::Engine::FirebirdServer) {
        faults.push_back({"InterBase wrong password",
                          {[](NewEngines& t) {
                               TIBQuery* query = t.ibQuery(QStringLiteral("IbPassword"), kAllPeople);
                               // setLines replaces every parameter line of the database that
                               // ibDatabase() caches. The later IbDown case calls ibQuery in the
                               // same home, so it gets this same database with this change still
                               // in place.
                               query->database()->params()->setLines({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=wrong")});
                               return query;
                           },
                           {QStringLiteral("IbPassword"), QStringLiteral("password")}}});
        faults.push_back({"InterBase server down",
                          {[](NewEngines& t) {
                               TIBQuery* query = t.ibQuery(QStringLiteral("IbDown"), kAllPeople);
                               // In Firebird's host/port:path form, this names port 1 on the local
                               // host in front of the usual database path.
                               query->database()->setDatabaseName(QStringLiteral("127.0.0.1/1:") + t.connection().database);
                               return query;
                           },
                           {QStringLiteral("IbDown"), QStringLiteral("127.0.0.1")}}});
    }
    for (auto& [label, fault] : faults) {
        SCOPED_TRACE(label);
        TDataSet* dataSet = fault.make(*this);
        // openError opens the dataset and returns the message it fails with. Each expected text is
        // then searched for in that message.
        const QString message = openError(*dataSet);
        for (const QString& text : fault.expected)
            EXPECT_TRUE(message.contains(text, Qt::CaseInsensitive)) << message.toStdString() << " lacks " << text.toStdString();
        // Only an InterBase query with a database assigned has a connection to check. IbAlone and
        // the ADO and client cases skip this check.
        if (auto* query = qobject_cast<TIBQuery*>(dataSet); query && query->database())
            EXPECT_FALSE(query->database()->connected()) << "a failed open keeps no connection";
        // Each failed dataset is deleted right after its checks, so none of them stays in the root
        // for the next case.
        delete dataSet;
    }
}

// Runs the suite once for each engine in serverengines::allEngines, with case names from
// engineCaseName.
INSTANTIATE_FOR_NEW_ENGINES(NewEngines);

} // namespace
