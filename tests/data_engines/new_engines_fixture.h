// The ADO, InterBase and client datasets over the fixture's database: which of them an
// engine serves, and datasets of each made on the test's root.
#pragma once

#include "engine_fixture.h"

#include "data/firebird/ib_database.h"

#include <QPointer>
#include <QStringList>

class TADOQuery;
class TADOTable;
class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TIBDatabase;
class TIBQuery;
class TQuery;

class NewEngineTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool servesAdo() const { return !odbcConnectionString().isEmpty(); }
    bool servesInterBase() const { return !firebirdDatabaseName().isEmpty(); }

    TADOQuery* adoQuery(const QString& name, const QString& sql);
    TADOTable* adoTable(const QString& name, const QString& tableName, const QString& indexFieldNames);
    // A database with its transaction in home(), named IBDatabase1 / IBTransaction1.
    TIBDatabase* ibDatabase();
    TIBQuery* ibQuery(const QString& name, const QString& sql);
    TQuery* localQuery(const QString& name, const QString& sql);
    // A client dataset fed by a new provider over `source`.
    TClientDataSet* clientOver(const QString& name, TDataSet* source);

    // Every column of every record from the first, each as its field's value.
    static std::vector<QVariantList> records(TDataSet& dataSet);

    // Where the helpers put what they make: the test's root unless set.
    TComponent* home() const { return m_home ? m_home : root.get(); }
    void setHome(TComponent* home) { m_home = home; }

private:
    QPointer<TIBDatabase> m_ibDatabase;
    TComponent* m_home = nullptr;
};

#define INSTANTIATE_FOR_NEW_ENGINES(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(serverengines::allEngines), engineCaseName)
