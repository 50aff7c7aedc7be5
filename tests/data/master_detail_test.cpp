// A detail table or query following its master as the master moves.
#include "data_fixture.h"

#include "data/data_source.h"
#include "data/field.h"
#include "data/params.h"
#include "data/local/query.h"
#include "data/local/table.h"

#include "core/strings.h"

namespace {

// Links a detail table or query to the Customers master through CustomersSource. The detail's rows
// are then checked after each master move, and every test runs on all four engines. SetUp creates
// the database for the current engine, the master and the source, but leaves the master closed.
// Each test opens the master before the detail. column walks from first to eof and reads one
// integer field per row, so it leaves the dataset at its end.
class MasterDetailTest : public DataFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        database = makeDatabase(GetParam());
        master = new TTable(root.get());
        master->setName(QStringLiteral("Customers"));
        master->setDatabaseName(database);
        master->setTableName(QStringLiteral("CUSTOMER"));
        source = new TDataSource(root.get());
        source->setName(QStringLiteral("CustomersSource"));
        source->setDataSet(master);
    }

    // Moves the cursor to the end, so callers only read the result and do not rely on the position
    // afterwards.
    QList<qint64> column(TDataSet* dataSet, const char* fieldName)
    {
        QList<qint64> values;
        for (dataSet->first(); !dataSet->eof(); dataSet->next())
            values.append(dataSet->fieldByName(QString::fromLatin1(fieldName))->asInteger());
        return values;
    }

    QString database;
    TTable* master = nullptr;
    TDataSource* source = nullptr;
};

TEST_P(MasterDetailTest, DetailTableShowsTheRowsOfTheCurrentMasterRecord)
{
    auto* detail = new TTable(root.get());
    detail->setName(QStringLiteral("Orders"));
    detail->setDatabaseName(database);
    detail->setTableName(QStringLiteral("ORDERS"));
    // The master's ID field is matched against this index field, and the index also orders the
    // detail rows.
    detail->setIndexFieldNames(QStringLiteral("CUSTID"));
    detail->setMasterSource(source);
    detail->setMasterFields(QStringLiteral("ID"));
    master->open();
    detail->open();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{100, 101}));
    master->next(); // Bob has no orders
    // The detail stays open but is empty at both ends.
    EXPECT_TRUE(detail->active());
    EXPECT_TRUE(detail->eof() && detail->bof());
    master->next();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{102}));
    // Going back to the first master record fetches its two orders again.
    master->first();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{100, 101}));
}

TEST_P(MasterDetailTest, DetailQueryFillsUnboundParametersFromTheMaster)
{
    auto* detail = new TQuery(root.get());
    detail->setName(QStringLiteral("OrderQuery"));
    detail->setDatabaseName(database);
    // The parameter has the same name as the master field ID, which is how the master fills it.
    detail->sql()->setText(QStringLiteral("SELECT ORDERNO FROM ORDERS WHERE CUSTID = :ID ORDER BY ORDERNO"));
    detail->setDataSource(source);
    ASSERT_EQ(detail->params()->count(), 1);
    // A parameter stays unbound until it is given a value, and only unbound parameters are filled
    // from the master.
    EXPECT_FALSE(detail->params()->param(0)->bound());
    master->open();
    detail->open();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{100, 101}));
    master->last();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{102}));
    // The last master record is Cy (ID 3), and prior moves to Bob (ID 2), who has no orders.
    master->prior();
    EXPECT_TRUE(detail->isEmpty());
}

TEST_P(MasterDetailTest, BoundParameterKeepsItsOwnValueWhateverTheMaster)
{
    auto* detail = new TQuery(root.get());
    detail->setName(QStringLiteral("OrderQuery"));
    detail->setDatabaseName(database);
    detail->sql()->setText(QStringLiteral("SELECT ORDERNO FROM ORDERS WHERE CUSTID = :ID"));
    detail->setDataSource(source);
    // Setting a value binds the parameter, so the master no longer changes it; only customer 3's
    // order shows on every master record.
    detail->params()->paramByName(u"ID")->setValue(3);
    master->open();
    detail->open();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{102}));
    master->next();
    EXPECT_EQ(column(detail, "ORDERNO"), (QList<qint64>{102}));
}

// The engine name becomes the test-name suffix, for example AllEngines/MasterDetailTest.X/Sqlite.
INSTANTIATE_TEST_SUITE_P(AllEngines, MasterDetailTest,
                         ::testing::Values(Engine::Sqlite, Engine::Paradox, Engine::Dbase, Engine::Csv),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace
