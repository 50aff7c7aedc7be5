// Reading through an alias: tables in the order of named fields, statements with bound
// parameters, the catalogue the panels list, and engine failures with their message.
#include "engine_fixture.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/field.h"
#include "data/local/local_database.h"
#include "data/params.h"
#include "data/local/query.h"
#include "data/local/table.h"

namespace {

// Both helpers parent the dataset to root, which owns it from then on. makeTable takes a name so
// that one test can hold two tables whose error messages name them apart.
class EngineAccess : public EngineTest {
protected:
    TTable* makeTable(const QString& tableName, const QString& name = QStringLiteral("T1"))
    {
        auto* table = new TTable(root.get());
        table->setName(name);
        table->setDatabaseName(alias());
        table->setTableName(tableName);
        return table;
    }

    TQuery* makeQuery(const QString& statement)
    {
        auto* query = new TQuery(root.get());
        query->setName(QStringLiteral("Q1"));
        query->setDatabaseName(alias());
        query->sql()->setText(statement);
        return query;
    }
};

// Names are compared in lower case because engines report catalogue names in their own case. The
// list is taken by value and returned changed.
QStringList lowerCase(QStringList names)
{
    for (QString& name : names)
        name = name.toLower();
    return names;
}

struct OrderCase {
    const char* indexFieldNames;
    std::vector<qint64> ids;
};

// "name" orders like "NAME", so field names in IndexFieldNames are matched without regard to case.
// In "ACTIVE;SMALLV" the semicolon separates two keys.
TEST_P(EngineAccess, IndexFieldNamesOrderTheRecords)
{
    // BIGV holds 9, 200 and 9000000000: ordered as numbers, not as text.
    const OrderCase cases[] = {
        {"NAME", {2, 3, 1}},
        {"BIGV", {2, 1, 3}},
        {"ACTIVE;SMALLV", {1, 2, 3}},
        {"name", {2, 3, 1}},
    };
    TTable* table = makeTable(QStringLiteral("PEOPLE"));
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.indexFieldNames);
        // The table is closed before each new order, so the following open applies the new
        // IndexFieldNames.
        table->close();
        table->setIndexFieldNames(QString::fromLatin1(c.indexFieldNames));
        table->open();
        EXPECT_EQ(remainingIds(*table), c.ids);
    }
}

TEST_P(EngineAccess, TableNamesAreFoundWhateverTheirCase)
{
    // Each round makes a table named T1 and deletes it at the end, so only one T1 lives under root
    // at a time.
    for (const char* name : {"PEOPLE", "people", "People"}) {
        SCOPED_TRACE(name);
        TTable* table = makeTable(QString::fromLatin1(name));
        table->setIndexFieldNames(QStringLiteral("ID"));
        table->open();
        EXPECT_EQ(remainingIds(*table), (std::vector<qint64>{1, 2, 3}));
        delete table;
    }
}

TEST_P(EngineAccess, ParametersAreBoundNotPasted)
{
    TQuery* query = makeQuery(QStringLiteral("SELECT ID, NAME FROM PEOPLE WHERE NAME = :NAME OR SMALLV = :SMALL"));
    TParam* name = query->params()->paramByName(u"NAME");
    // SMALL = -1000 matches no person, so on the first open only the NAME condition can select a
    // record.
    query->params()->paramByName(u"SMALL")->setValue(-1000);
    // A quote inside the value would break a statement the value was pasted into.
    name->setValue(QStringLiteral("O'Brien"));
    query->open();
    EXPECT_EQ(remainingIds(*query), std::vector<qint64>{3});
    query->close();
    // Pasted into the statement, this value would make the WHERE true for every row. Bound as a
    // value it equals no name, so the result is empty.
    name->setValue(QStringLiteral("x' OR '1'='1"));
    query->open();
    EXPECT_TRUE(query->isEmpty());
    query->close();
    // With SMALLV = -7 the second condition selects record 2 alone, and the NAME value still
    // matches nobody.
    query->params()->paramByName(u"SMALL")->setValue(-7);
    query->open();
    EXPECT_EQ(query->fieldByName(u"NAME")->asString(), QStringLiteral("Adams"));
    EXPECT_EQ(remainingIds(*query), std::vector<qint64>{2});
}

TEST_P(EngineAccess, CatalogueListsUserTablesAndTheirIndexes)
{
    // Only user tables are listed, exactly the two, with no system tables.
    EXPECT_EQ(lowerCase(localdatabases::tableNames(alias())), (QStringList{"gaps", "people"}));
    for (const char* table : {"PEOPLE", "people"}) {
        SCOPED_TRACE(table);
        // indexNames lists only the named secondary index. indexDefs also returns the primary key,
        // which comes first, on ID.
        EXPECT_EQ(lowerCase(localdatabases::indexNames(alias(), QString::fromLatin1(table))), QStringList{"by_name"});
        const QList<TIndexDef> defs = localdatabases::indexDefs(alias(), QString::fromLatin1(table));
        ASSERT_EQ(defs.size(), 2);
        EXPECT_TRUE(defs[0].primary);
        EXPECT_EQ(lowerCase(defs[0].fields), QStringList{"id"});
        EXPECT_EQ(lowerCase(defs[1].fields), QStringList{"name"});
    }
    EXPECT_TRUE(localdatabases::indexNames(alias(), QStringLiteral("GAPS")).isEmpty());
}

TEST_P(EngineAccess, IndexNameOrdersByThatIndex)
{
    TTable* table = makeTable(QStringLiteral("PEOPLE"));
    const QStringList indexes = localdatabases::indexNames(alias(), QStringLiteral("PEOPLE"));
    // The single named index is the one on NAME, so it orders as IndexFieldNames "NAME" does: 2,
    // 3, 1.
    ASSERT_EQ(indexes.size(), 1);
    table->setIndexName(indexes.first());
    table->open();
    EXPECT_EQ(remainingIds(*table), (std::vector<qint64>{2, 3, 1}));
}

TEST_P(EngineAccess, EngineFailuresCarryTheEngineMessage)
{
    TTable* table = makeTable(QStringLiteral("NOPE"));
    const QString tableError = openError(*table);
    // The prefix is matched character for character, and the engine's own message follows it,
    // naming the missing table.
    EXPECT_TRUE(tableError.startsWith(QStringLiteral("Can't open table  T1. exception "))) << tableError.toStdString();
    EXPECT_TRUE(tableError.contains(QStringLiteral("NOPE"), Qt::CaseInsensitive)) << tableError.toStdString();

    TQuery* query = makeQuery(QStringLiteral("SELECT NOSUCHCOLUMN FROM PEOPLE"));
    const QString queryError = openError(*query);
    EXPECT_TRUE(queryError.startsWith(QStringLiteral("Can't open query Q1. exception "))) << queryError.toStdString();
    EXPECT_TRUE(queryError.contains(QStringLiteral("NOSUCHCOLUMN"), Qt::CaseInsensitive)) << queryError.toStdString();

    // This table gets a second name so its message can be told apart from T1's above.
    TTable* badOrder = makeTable(QStringLiteral("PEOPLE"), QStringLiteral("T2"));
    badOrder->setIndexFieldNames(QStringLiteral("NOSUCHFIELD"));
    const QString orderError = openError(*badOrder);
    EXPECT_TRUE(orderError.startsWith(QStringLiteral("Can't open table  T2. exception "))) << orderError.toStdString();
    EXPECT_TRUE(orderError.contains(QStringLiteral("NOSUCHFIELD"), Qt::CaseInsensitive)) << orderError.toStdString();
}

INSTANTIATE_FOR_ENGINES(EngineAccess);

} // namespace
