/*
 * Each helper builds a new dataset component owned by home(), names it and points it at the
 * engine's ODBC connection string, Firebird database or local alias, then returns it unopened.
 * SetUp registers the engines after the base setup. TearDown drops the root and any home a test
 * set, then releases the dataset infos. The InterBase helpers share one cached database and
 * transaction per home.
 */
#include "new_engines_fixture.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/client_dataset.h"
#include "data/plugins/dataset_info.h"
#include "data/client/dataset_provider.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/field.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/local/query.h"

void NewEngineTest::SetUp()
{
    EngineTest::SetUp();
    dataengines::registerEngines();
}

void NewEngineTest::TearDown()
{
    // The root is reset before the dataset infos are released. m_home is cleared because it may
    // point at a component of that destroyed root.
    root.reset();
    m_home = nullptr;
    dsinfo::release();
    EngineTest::TearDown();
}

TADOQuery* NewEngineTest::adoQuery(const QString& name, const QString& sql)
{
    auto* query = new TADOQuery(home());
    query->setName(name);
    query->setConnectionString(odbcConnectionString());
    query->sql()->setText(sql);
    return query;
}

TADOTable* NewEngineTest::adoTable(const QString& name, const QString& tableName, const QString& indexFieldNames)
{
    auto* table = new TADOTable(home());
    table->setName(name);
    table->setConnectionString(odbcConnectionString());
    table->setTableName(tableName);
    table->setIndexFieldNames(indexFieldNames);
    return table;
}

TIBDatabase* NewEngineTest::ibDatabase()
{
    // The cache is reused only while the database still exists (a QPointer turns null once it is
    // deleted) and belongs to the current home. After setHome, a fresh database and transaction
    // are made there, so queries within one home share one connection.
    if (m_ibDatabase && m_ibDatabase->owner() == home())
        return m_ibDatabase;
    m_ibDatabase = new TIBDatabase(home());
    m_ibDatabase->setName(QStringLiteral("IBDatabase1"));
    m_ibDatabase->setDatabaseName(firebirdDatabaseName());
    m_ibDatabase->params()->setLines(firebirdParams());
    auto* transaction = new TIBTransaction(home());
    transaction->setName(QStringLiteral("IBTransaction1"));
    transaction->setDefaultDatabase(m_ibDatabase);
    m_ibDatabase->setDefaultTransaction(transaction);
    return m_ibDatabase;
}

TIBQuery* NewEngineTest::ibQuery(const QString& name, const QString& sql)
{
    auto* query = new TIBQuery(home());
    query->setName(name);
    query->setDatabase(ibDatabase());
    query->setTransaction(ibDatabase()->defaultTransaction());
    query->sql()->setText(sql);
    return query;
}

TQuery* NewEngineTest::localQuery(const QString& name, const QString& sql)
{
    auto* query = new TQuery(home());
    query->setName(name);
    query->setDatabaseName(alias());
    query->sql()->setText(sql);
    return query;
}

TClientDataSet* NewEngineTest::clientOver(const QString& name, TDataSet* source)
{
    // The client finds its provider only by name: for "AdoClient" the provider is
    // "AdoClientProvider", and ProviderName is read back from it.
    auto* provider = new TDataSetProvider(home());
    provider->setName(name + QStringLiteral("Provider"));
    provider->setDataSet(source);
    auto* client = new TClientDataSet(home());
    client->setName(name);
    client->setProviderName(provider->name());
    return client;
}

std::vector<QVariantList> NewEngineTest::records(TDataSet& dataSet)
{
    std::vector<QVariantList> rows;
    // first() starts the walk wherever the cursor stood and leaves it at eof. An empty dataset
    // gives an empty vector.
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QVariantList row;
        for (TField* field : dataSet.fields())
            row.append(field->value());
        rows.push_back(row);
    }
    return rows;
}
