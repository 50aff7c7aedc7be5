// The files of the new engines: datamodules holding each class as other programs write
// them, the client dataset's data file, and the shared InterBase databases' IBAlias.CFG.
#include "core/error.h"
#include "core/global_names.h"
#include "core/settings/file_locations.h"
#include "core/stream/component_stream.h"
#include "core/stream/text_stream.h"
#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/cds_data_file.h"
#include "data/client/client_dataset.h"
#include "data/data_classes.h"
#include "data/data_notices.h"
#include "data/data_source.h"
#include "data/plugins/dataset_info.h"
#include "data/client/dataset_provider.h"
#include "data/client/dcom_connection.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/firebird/ib_alias.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class EngineFiles : public ::testing::Test {
protected:
    // SetUp points the program directory at the temporary dir, so IBAlias.CFG is looked up there.
    // Every message the exception display would show is collected in shown instead.
    void SetUp() override
    {
        dataclasses::registerStorableClasses();
        dataengines::registerEngines();
        programfiles::setProgramDirectory(dir.path());
        datanotices::setExceptionDisplay([this](const QString& message) { shown.append(message); });
    }
    void TearDown() override
    {
        // The alias module is released while the program directory still points at dir, so a save
        // made on release lands there. The directory and display are then cleared for the next
        // test.
        ibaliases::release();
        programfiles::setProgramDirectory({});
        datanotices::setExceptionDisplay({});
        dsinfo::release();
    }

    // The temporary directory lives exactly as long as the fixture and is removed with it.
    QTemporaryDir dir;
    QStringList shown;
};

// A datamodule as the toolkit's own form files spell these classes.
const char* const kForeignDataModule = R"(object Sales: TComponent
  object Remote: TDCOMConnection
    ServerGUID = '{11111111-2222-3333-4444-555555555555}'
    ServerName = 'Sales.Server'
    ComputerName = 'apphost'
  end
  object Orders: TADOQuery
    ConnectionString = 'DRIVER={SQLite3};Database=/data/sales.db'
    Parameters = <
      item
        Name = 'CITY'
        Attributes = [paNullable]
        DataType = ftWideString
        Size = 30
        Value = 'Oslo'
      end
      item
        Name = 'SINCE'
        DataType = ftDateTime
        Direction = pdInputOutput
        Value = Null
      end>
    SQL.Strings = (
      'SELECT * FROM ORDERS'
      'WHERE CITY = :CITY AND DAY >= :SINCE')
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object Lines: TADOTable
    ConnectionString = 'FILE NAME=/etc/sales.dsn'
    TableName = 'LINES'
    IndexFieldNames = 'ORDER_ID'
    MasterFields = 'ID'
    MasterSource = OrdersSource
  end
  object Db: TIBDatabase
    DatabaseName = 'dbhost:/srv/sales.fdb'
    Params.Strings = (
      'user_name=REPORTS'
      'password=secret')
    LoginPrompt = False
    DefaultTransaction = Tr
    SQLDialect = 1
  end
  object Tr: TIBTransaction
    DefaultDatabase = Db
    Params.Strings = (
      'read')
  end
  object Customers: TIBQuery
    Database = Db
    Transaction = Tr
    DataSource = OrdersSource
    SQL.Strings = (
      'SELECT * FROM CUSTOMERS WHERE ID = :CUSTOMER_ID')
    ParamData = <
      item
        DataType = ftInteger
        Name = 'CUSTOMER_ID'
        ParamType = ptInput
        Value = 7
      end>
  end
  object Provider: TDataSetProvider
    DataSet = Customers
  end
  object Cached: TClientDataSet
    CommandText = 'select all'
    FileName = '/data/cached.cds'
    IndexFieldNames = 'ID'
    MasterFields = 'ID'
    MasterSource = OrdersSource
    ProviderName = 'Provider'
    RemoteServer = Remote
    Params = <
      item
        DataType = ftString
        Name = 'REGION'
        ParamType = ptInput
        Value = 'North'
      end>
  end
end
)";

template <class T>
T* component(TComponent& root, const char* name)
{
    // A missing name or a component of another class yields null and records a non-fatal failure
    // naming it. Callers that go on to use the result assert it first.
    auto* found = qobject_cast<T*>(root.findComponent(QString::fromLatin1(name)));
    EXPECT_TRUE(found) << name;
    return found;
}

TEST_F(EngineFiles, DatamodulesWrittenByOtherProgramsLoadAndSaveUnchanged)
{
    TComponent dataModule;
    // The text form is read straight into dataModule, which becomes the root owning every object
    // listed.
    componentstream::readRoot(textstream::read(kForeignDataModule), &dataModule);

    auto* orders = component<TADOQuery>(dataModule, "Orders");
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->connectionString(), QStringLiteral("DRIVER={SQLite3};Database=/data/sales.db"));
    // ADO Parameters keep each item's type, size, attributes, direction and value. A Null value
    // reads back as a null parameter.
    ASSERT_EQ(orders->parameters()->count(), 2);
    const TParameter* city = orders->parameters()->parameter(0);
    EXPECT_EQ(city->dataType(), TFieldType::ftWideString);
    EXPECT_EQ(city->size(), 30);
    EXPECT_EQ(city->attributes(), QStringList{QStringLiteral("paNullable")});
    EXPECT_EQ(city->value(), QVariant(QStringLiteral("Oslo")));
    const TParameter* since = orders->parameters()->parameter(1);
    EXPECT_EQ(since->direction(), TParameterDirection::pdInputOutput);
    EXPECT_TRUE(since->isNull());

    auto* lines = component<TADOTable>(dataModule, "Lines");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->masterSource(), component<TDataSource>(dataModule, "OrdersSource"));
    EXPECT_EQ(lines->tableName(), QStringLiteral("LINES"));
    // The master is found through MasterSource's DataSet, so Lines resolves to Orders.
    EXPECT_EQ(dsinfo::masterOf(lines), orders);

    auto* db = component<TIBDatabase>(dataModule, "Db");
    auto* tr = component<TIBTransaction>(dataModule, "Tr");
    ASSERT_TRUE(db && tr);
    EXPECT_EQ(db->params()->lines(), (QStringList{QStringLiteral("user_name=REPORTS"), QStringLiteral("password=secret")}));
    EXPECT_FALSE(db->loginPrompt());
    EXPECT_EQ(db->defaultTransaction(), tr);
    EXPECT_EQ(tr->defaultDatabase(), db);
    EXPECT_EQ(db->sqlDialect(), 1);
    auto* customers = component<TIBQuery>(dataModule, "Customers");
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->database(), db);
    EXPECT_EQ(customers->params()->paramByName(u"CUSTOMER_ID")->value(), QVariant(7));
    // Customers links through DataSource rather than MasterSource, yet masterOf still resolves to
    // Orders.
    EXPECT_EQ(dsinfo::masterOf(customers), orders);

    auto* cached = component<TClientDataSet>(dataModule, "Cached");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->remoteServer(), component<TDCOMConnection>(dataModule, "Remote"));
    EXPECT_EQ(cached->commandText(), QStringLiteral("select all"));
    EXPECT_EQ(cached->fileName(), QStringLiteral("/data/cached.cds"));
    EXPECT_EQ(cached->params()->paramByName(u"REGION")->value(), QVariant(QStringLiteral("North")));
    EXPECT_EQ(component<TDataSetProvider>(dataModule, "Provider")->dataSet(), customers);
    EXPECT_EQ(component<TDCOMConnection>(dataModule, "Remote")->computerName(), QStringLiteral("apphost"));

    // Written and read again, the datamodule is the same.
    const QByteArray written = textstream::write(componentstream::rootRecord(&dataModule));
    TComponent again;
    componentstream::readRoot(textstream::read(written), &again);
    EXPECT_EQ(textstream::write(componentstream::rootRecord(&again)), written);
    for (const char* text : {"Parameters = <", "Direction = pdInputOutput", "ParamData = <", "Params = <",
                             "RemoteServer = Remote", "DefaultTransaction = Tr", "Params.Strings = ("})
        EXPECT_TRUE(written.contains(text)) << text << "\n" << written.toStdString();
}

// setConnected(true) is expected to throw every time. The message carries the component's name,
// the server name and the computer name, and connected() stays false.
TEST_F(EngineFiles, ARemoteServerNeverConnectsAndSaysWhy)
{
    TComponent root;
    auto* server = new TDCOMConnection(&root);
    server->setName(QStringLiteral("AppServer"));
    server->setServerName(QStringLiteral("Sales.Server"));
    server->setComputerName(QStringLiteral("apphost"));
    try {
        server->setConnected(true);
        ADD_FAILURE() << "connected";
    } catch (const EVelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("AppServer: Remote application servers are not available "
                                                  "(server Sales.Server on apphost)"));
    }
    EXPECT_FALSE(server->connected());
}

// The table has one column per field type. Field 1 gets a size, field 3 a precision and field 0 is
// required, so the definition round trip checks each setting.
TFileTable everyKindOfValue()
{
    TFileTable table;
    const std::pair<const char*, TFieldType> columns[] = {
        {"I", TFieldType::ftLargeint}, {"S", TFieldType::ftString},   {"F", TFieldType::ftFloat},
        {"C", TFieldType::ftBCD},      {"B", TFieldType::ftBoolean},  {"D", TFieldType::ftDate},
        {"T", TFieldType::ftTime},     {"DT", TFieldType::ftDateTime}, {"M", TFieldType::ftMemo},
        {"BL", TFieldType::ftBlob},    {"G", TFieldType::ftGuid},
    };
    for (const auto& [name, type] : columns)
        table.defs.append(TFieldDef{QString::fromLatin1(name), type, 0, 0, false});
    table.defs[1].size = 20;
    table.defs[3].precision = 2;
    table.defs[0].required = true;
    // The first row holds awkward forms: text with both quote kinds and a non-ASCII sign, a memo
    // with a line break and a blob with a zero byte.
    table.appendRow({Q_INT64_C(9007199254740993), QStringLiteral("O'Brien \"quoted\" ✓"), 0.1, -1234.56, true,
                     QDate(1899, 12, 30), QTime(23, 59, 59, 999), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 1)),
                     QStringLiteral("line one\nline two"), QByteArray("\x00\xff\x10", 3),
                     QStringLiteral("{11111111-2222-3333-4444-555555555555}")});
    // The lowest qint64 is written as -9223372036854775807 - 1 because 9223372036854775808 does
    // not fit a signed 64-bit literal. The row also holds 1e300 and a null in every other column
    // that allows it.
    table.appendRow({Q_INT64_C(-9223372036854775807) - 1, QVariant(), 1e300, 0.0, false, QVariant(), QVariant(),
                     QVariant(), QVariant(), QVariant(), QVariant()});
    return table;
}

TEST_F(EngineFiles, TheClientDataFileKeepsEveryValueExactly)
{
    const TFileTable table = everyKindOfValue();
    const QString file = dir.filePath(QStringLiteral("all.cds"));
    // The table is saved, loaded and compared definition by definition, then all values at once.
    cdsdatafile::save(table, file);
    const std::shared_ptr<TFileTable> read = cdsdatafile::load(file);
    ASSERT_EQ(read->defs.size(), table.defs.size());
    for (qsizetype i = 0; i < table.defs.size(); ++i) {
        EXPECT_EQ(read->defs[i].name, table.defs[i].name);
        EXPECT_EQ(read->defs[i].dataType, table.defs[i].dataType);
        EXPECT_EQ(read->defs[i].size, table.defs[i].size);
        EXPECT_EQ(read->defs[i].precision, table.defs[i].precision);
        EXPECT_EQ(read->defs[i].required, table.defs[i].required);
    }
    ASSERT_EQ(read->rowCount, table.rowCount);
    EXPECT_EQ(read->values, table.values);
    // Writing the loaded table again must give the file's bytes exactly, so saving a read file
    // changes nothing.
    EXPECT_EQ(cdsdatafile::write(*read), testsupport::readFile(file)) << "the form is stable";
}

struct DamagedFile {
    const char* content;
    const char* message;
};

TEST_F(EngineFiles, DamagedClientDataFilesSayWhatIsWrongAndKeepTheDataSetClosed)
{
    // Each case is a file body and a fragment its error message must contain. The cases cover an
    // empty file, a wrong format or version, missing fields, an unknown type, bad integer, date
    // and Base64 text, and a row with more values than fields.
    const DamagedFile cases[] = {
        {"", "damaged"},
        {"{\"format\":\"other\",\"version\":1}", "no client dataset file"},
        {"{\"format\":\"Velmor client dataset\",\"version\":2,\"fields\":[]}", "version 2"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[]}", "no fields"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[{\"name\":\"A\",\"type\":\"ftNothing\"}]}",
         "unknown type"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[{\"name\":\"A\",\"type\":\"ftInteger\"}],"
         "\"records\":[[\"12x\"]]}",
         "not an integer"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[{\"name\":\"A\",\"type\":\"ftInteger\"}],"
         "\"records\":[[\"1\",\"2\"]]}",
         "one value per field"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[{\"name\":\"A\",\"type\":\"ftDate\"}],"
         "\"records\":[[\"2024-02-30\"]]}",
         "not a date"},
        {"{\"format\":\"Velmor client dataset\",\"version\":1,\"fields\":[{\"name\":\"A\",\"type\":\"ftBlob\"}],"
         "\"records\":[[\"***\"]]}",
         "Base64"},
    };
    TComponent root;
    // One client is reused for every case. Each failed open must leave it inactive so the next
    // case can open it again.
    auto* client = new TClientDataSet(&root);
    client->setName(QStringLiteral("Cached"));
    const QString file = dir.filePath(QStringLiteral("damaged.cds"));
    client->setFileName(file);
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.content);
        ASSERT_TRUE(testsupport::writeFile(file, c.content));
        try {
            client->open();
            ADD_FAILURE() << "opened";
        } catch (const EVelError& error) {
            // Every message names the dataset, here Cached, as well as the cause.
            EXPECT_TRUE(error.message().contains(QLatin1String("Cached"))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.message))) << error.message().toStdString();
        }
        EXPECT_FALSE(client->active());
    }
}

TEST_F(EngineFiles, SharedInterBaseDatabasesAreNamedSavedAndFoundByReference)
{
    // The alias module is created on first call from IBAlias.CFG in the program directory. With no
    // file it starts empty.
    TDMAlias* aliases = ibaliases::dataModule();
    EXPECT_EQ(aliases->name(), QStringLiteral("__VelConnectDM"));
    EXPECT_EQ(aliases->fileName(), dir.filePath(QStringLiteral("IBAlias.CFG")));
    EXPECT_TRUE(aliases->databases().isEmpty()) << "no file: no aliases";
    // After three aliases are added and the second deleted, the next add gets the name IBDataBase2
    // again. The freed number is reused, not a fourth.
    for (int i = 0; i < 3; ++i)
        aliases->addAlias();
    aliases->deleteAlias(aliases->databases().at(1));
    TIBDatabase* again = aliases->addAlias();
    EXPECT_EQ(again->name(), QStringLiteral("IBDataBase2"));
    // The new database comes with its own transaction, numbered the same way and linked back to
    // it, and it carries kAliasTag.
    EXPECT_EQ(again->defaultTransaction()->name(), QStringLiteral("IBTransAction2"));
    EXPECT_EQ(again->defaultTransaction()->defaultDatabase(), again);
    EXPECT_EQ(again->tag(), TDMAlias::kAliasTag);
    again->setDatabaseName(QStringLiteral("dbhost:/srv/two.fdb"));
    again->params()->setLines({QStringLiteral("user_name=SYSDBA")});
    again->setLoginPrompt(false);
    QStringList listed;
    // The listing follows the module's order, with each name marked by a leading asterisk.
    // IBDataBase2 is last because it was added last.
    for (const auto& [text, database] : ibaliases::ListSharedIBDatabases())
        listed.append(text);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("*IBDataBase1"), QStringLiteral("*IBDataBase3"), QStringLiteral("*IBDataBase2")}));
    aliases->setModified(true);
    ibaliases::release(); // saves the modified set
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("IBAlias.CFG"))));

    // After release a fresh dataModule() reloads the saved file. It gives three databases with
    // IBDataBase2 third, its settings intact, and a module that is not marked modified.
    aliases = ibaliases::dataModule();
    ASSERT_EQ(aliases->databases().size(), 3);
    TIBDatabase* two = aliases->databases().at(2);
    EXPECT_EQ(two->name(), QStringLiteral("IBDataBase2"));
    EXPECT_EQ(two->databaseName(), QStringLiteral("dbhost:/srv/two.fdb"));
    EXPECT_EQ(two->params()->lines(), QStringList{QStringLiteral("user_name=SYSDBA")});
    EXPECT_FALSE(two->loginPrompt());
    EXPECT_EQ(two->defaultTransaction()->defaultDatabase(), two);
    EXPECT_FALSE(aliases->isModified());

    // A report refers to a shared database by the datamodule's name.
    const QByteArray report = "object Report: TComponent\n  object Q: TIBQuery\n"
                              "    Database = __VelConnectDM.IBDataBase2\n  end\nend\n";
    TComponent document;
    componentstream::readRoot(textstream::read(report), &document);
    EXPECT_EQ(component<TIBQuery>(document, "Q")->database(), two);
    EXPECT_TRUE(textstream::write(componentstream::rootRecord(&document)).contains("__VelConnectDM.IBDataBase2"));
    // Nothing in the whole test went to the exception display.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

TEST_F(EngineFiles, AnAliasFileWrittenByAnotherProgramReads)
{
    const QByteArray bytes = testsupport::readFile(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/data/ib_alias-corpus/IBAlias.CFG"));
    ASSERT_FALSE(bytes.isEmpty());
    TDMAlias aliases;
    // readInto fills a standalone TDMAlias from bytes without the program directory. The file read
    // is one kept with the sources.
    ibaliases::readInto(bytes, aliases);
    ASSERT_EQ(aliases.databases().size(), 1);
    TIBDatabase* database = aliases.databases().first();
    EXPECT_EQ(database->name(), QStringLiteral("IBDataBase1"));
    EXPECT_EQ(database->databaseName(), QStringLiteral("dbhost:/srv/sales.fdb"));
    EXPECT_EQ(database->tag(), TDMAlias::kAliasTag);
    EXPECT_FALSE(database->loginPrompt());
    ASSERT_TRUE(database->defaultTransaction());
    EXPECT_EQ(database->defaultTransaction()->defaultDatabase(), database);
    EXPECT_EQ(aliases.name(), QStringLiteral("__VelConnectDM"));
}

TEST_F(EngineFiles, ADamagedAliasFileIsShownAndLeavesNoAliases)
{
    // A damaged file does not throw from dataModule(). Exactly one message naming the file is
    // shown, and the module comes back empty under its usual name.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("IBAlias.CFG")), "not an alias file"));
    TDMAlias* aliases = ibaliases::dataModule();
    EXPECT_TRUE(aliases->databases().isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QLatin1String("IBAlias.CFG"))) << shown.first().toStdString();
    EXPECT_EQ(aliases->name(), QStringLiteral("__VelConnectDM"));
}

} // namespace
