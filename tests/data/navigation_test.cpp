// Opening, walking and reading the same customers table through every engine.
#include "data_fixture.h"

#include "data/field.h"
#include "data/field_classes.h"
#include "data/local/table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Runs the same checks on every engine against the CUSTOMER and EMPTY tables. It covers movement
// and the eof/bof flags at both ends, how columns map to field classes, null values, ownership of
// default fields, and ordering by index fields. openTable makes a fresh database for the current
// engine on each call and opens the table at once, so every test starts on the first record of an
// active table. ChangedTableFile checks separately how an open CSV table behaves when its file is
// rewritten.
class EngineTest : public DataFixture, public ::testing::WithParamInterface<Engine> {
protected:
    TTable* openTable(const QString& tableName)
    {
        auto* table = new TTable(root.get());
        table->setName(QStringLiteral("Customers"));
        table->setDatabaseName(makeDatabase(GetParam()));
        table->setTableName(tableName);
        table->open();
        return table;
    }
};

TEST_P(EngineTest, WalksForwardAndBackWithEofAndBofAtBothEnds)
{
    TTable* table = openTable(QStringLiteral("CUSTOMER"));
    ASSERT_TRUE(table->active());
    EXPECT_TRUE(table->bof());
    EXPECT_FALSE(table->eof());
    QList<qint64> ids;
    // next on the last record sets eof and leaves the cursor there, which ends the loop after all
    // three IDs.
    while (!table->eof()) {
        ids.append(table->fieldByName(u"ID")->asInteger());
        table->next();
    }
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(table->recNo(), 2); // Eof stays on the last record
    // recNo counts from zero, so the third record is 2, while recordCount is 3.
    EXPECT_EQ(table->recordCount(), 3);
    // From eof, prior moves to the second record and clears eof.
    table->prior();
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->fieldByName(u"ID")->asInteger(), 2);
    // The first prior reaches Ann, and the second finds no earlier record, so it sets bof and
    // stays put.
    table->prior();
    table->prior();
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->fieldByName(u"NAME")->asString(), QStringLiteral("Ann"));
    // last sets eof and first sets bof, even though no move past the ends is attempted.
    table->last();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->fieldByName(u"NAME")->asString(), QStringLiteral("Cy"));
    table->first();
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->fieldByName(u"ID")->asInteger(), 1);
}

TEST_P(EngineTest, EmptyTableIsAtBothEndsAndHasNullFields)
{
    TTable* table = openTable(QStringLiteral("EMPTY"));
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    EXPECT_TRUE(table->isEmpty());
    // With no current record, recNo is -1.
    EXPECT_EQ(table->recNo(), -1);
    // On an empty table, moving changes neither flag.
    table->next();
    table->prior();
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    // Fields still come from the table structure, so all four exist and read as null.
    ASSERT_EQ(table->fieldCount(), 4);
    EXPECT_TRUE(table->fieldByName(u"NAME")->isNull());
    EXPECT_EQ(table->recordCount(), 0);
}

TEST_P(EngineTest, MapsColumnsToFieldClassesAndKeepsNulls)
{
    // The lower-case table name still opens CUSTOMER.
    TTable* table = openTable(QStringLiteral("customer"));
    // Only the type family is checked for ID and BALANCE, since each engine may use a different
    // width.
    EXPECT_TRUE(fieldtypes::isInteger(table->fieldByName(u"ID")->dataType()));
    EXPECT_NE(qobject_cast<TStringField*>(table->fieldByName(u"NAME")), nullptr);
    EXPECT_TRUE(fieldtypes::isFloat(table->fieldByName(u"BALANCE")->dataType()));
    EXPECT_NE(qobject_cast<TDateField*>(table->fieldByName(u"JOINED")), nullptr);
    EXPECT_DOUBLE_EQ(table->fieldByName(u"BALANCE")->asFloat(), 10.5);
    EXPECT_EQ(table->fieldByName(u"JOINED")->value().toDate(), QDate(2020, 1, 2));
    table->next();
    EXPECT_TRUE(table->fieldByName(u"BALANCE")->isNull());
    // A null float reads as empty text.
    EXPECT_EQ(table->fieldByName(u"BALANCE")->asString(), QString());
    table->next();
    EXPECT_TRUE(table->fieldByName(u"JOINED")->isNull());
    EXPECT_DOUBLE_EQ(table->fieldByName(u"BALANCE")->asFloat(), -2.25);
}

TEST_P(EngineTest, DefaultFieldsBelongToTheDatasetAndGoWhenItCloses)
{
    TTable* table = openTable(QStringLiteral("CUSTOMER"));
    ASSERT_EQ(table->fieldCount(), 4);
    EXPECT_TRUE(table->hasDefaultFields());
    // The QPointer becomes null when the field is deleted, which shows that close destroyed it.
    QPointer<TField> name = table->fieldByName(u"NAME");
    EXPECT_EQ(name->owner(), table);
    table->close();
    EXPECT_TRUE(name.isNull());
    EXPECT_EQ(table->fieldCount(), 0);
    // After close, root holds only the table; the default fields were owned by the table and are
    // gone.
    EXPECT_EQ(root->componentCount(), 1);
}

TEST_P(EngineTest, OrdersByIndexFieldNames)
{
    TTable* table = openTable(QStringLiteral("CUSTOMER"));
    // The index is set while the table is open; the table is then reopened with BALANCE, and the
    // checked order is the one in effect after that open.
    table->setIndexFieldNames(QStringLiteral("NAME"));
    table->close();
    table->setIndexFieldNames(QStringLiteral("BALANCE"));
    table->open();
    QList<qint64> ids;
    for (table->first(); !table->eof(); table->next())
        ids.append(table->fieldByName(u"ID")->asInteger());
    // Bob's BALANCE is null, Cy has -2.25 and Ann has 10.5, which gives IDs 2, 3, 1.
    EXPECT_EQ(ids, (QList<qint64>{2, 3, 1})); // a null sorts first
}

INSTANTIATE_TEST_SUITE_P(AllEngines, EngineTest,
                         ::testing::Values(Engine::Sqlite, Engine::Paradox, Engine::Dbase, Engine::Csv),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// Records of table files are read where the shared copy of the file holds them; a table
// that is open keeps its copy when the file changes and another dataset reads the new one.
class ChangedTableFile : public DataFixture {};

TEST_F(ChangedTableFile, AnOpenTableKeepsTheRecordsItOpenedWith)
{
    const QString directory = makeDatabase(Engine::Csv);
    const auto openCustomers = [&](const QString& name) {
        auto* table = new TTable(root.get());
        table->setName(name);
        table->setDatabaseName(directory);
        // For a CSV database, the table name includes the file extension.
        table->setTableName(QStringLiteral("customer.csv"));
        table->open();
        return table;
    };
    TTable* before = openCustomers(QStringLiteral("Before"));
    // Before sits on the second record when the file changes.
    before->next();

    QFile file(QDir(directory).filePath(QStringLiteral("customer.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("ID,NAME\n7,Zed\n");
    // The modification time is moved ahead so that the file's time differs from the one it had
    // when Before opened.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    TTable* after = openCustomers(QStringLiteral("After"));
    EXPECT_EQ(after->fieldByName(u"NAME")->asString(), QStringLiteral("Zed"));

    // Before keeps its old copy: still ID 2, and moving reaches the old first and last records.
    EXPECT_EQ(before->fieldByName(u"ID")->asInteger(), 2);
    before->last();
    EXPECT_EQ(before->fieldByName(u"NAME")->asString(), QStringLiteral("Cy"));
    before->first();
    EXPECT_EQ(before->fieldByName(u"NAME")->asString(), QStringLiteral("Ann"));
    // refresh rereads the new file, which now holds only ID 7.
    before->refresh();
    EXPECT_EQ(before->recordCount(), 1);
    EXPECT_EQ(before->fieldByName(u"ID")->asInteger(), 7);
}

} // namespace
