// Statements: parameters learnt from the text, always bound; SQL over a directory.
#include "data_fixture.h"

#include "data/field.h"
#include "data/params.h"
#include "data/local/query.h"

#include "core/strings.h"

#include <QFile>
#include <QThread>

namespace {

// One parse case: the statement, the text expected once every parameter is replaced by "?", and
// the parameter names expected in order of first appearance.
struct ParseCase {
    const char* sql;
    const char* text;
    QStringList names;
};

// Quoted strings, quoted identifiers, line comments and block comments are copied through
// untouched, so a colon inside any of them is not a parameter.
TEST(SqlParams, FindsParametersOutsideQuotesAndComments)
{
    // The "a::int" case keeps the cast as text and takes ":Z" and ":z" as one name, "Z", while
    // both places still become "?". A double-quoted name such as :"my name" loses its quotes. A
    // doubled quote inside a literal does not end it.
    const ParseCase cases[] = {
        {"select * from t where a = :A and b = :b2", "select * from t where a = ? and b = ?", {"A", "b2"}},
        {"select ':NOT' from t where x = :X", "select ':NOT' from t where x = ?", {"X"}},
        {"select \"a:b\" -- :C\nfrom t /* :D */ where y=:Y", "select \"a:b\" -- :C\nfrom t /* :D */ where y=?", {"Y"}},
        {"select a::int from t where z = :Z or z = :z", "select a::int from t where z = ? or z = ?", {"Z"}},
        {"select * from t where n = :\"my name\"", "select * from t where n = ?", {"my name"}},
        {"select 'it''s :Q' from t", "select 'it''s :Q' from t", {}},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = sqlparams::parse(QString::fromLatin1(c.sql));
        // Streaming c.sql into each expectation names the failing statement.
        EXPECT_EQ(parsed.text, QString::fromLatin1(c.text)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

// Replacing the statement rebuilds the list from the new text. A is dropped, B keeps its value and
// its bound state, and C arrives unbound.
TEST(SqlParams, NewStatementKeepsValuesOfParametersItStillHas)
{
    TQuery query;
    query.sql()->setText(QStringLiteral("select * from t where a = :A and b = :B"));
    query.params()->paramByName(u"B")->setValue(QStringLiteral("kept"));
    query.sql()->setText(QStringLiteral("select * from t where b = :B and c = :C"));
    // Two, not three, because A no longer appears in the new statement.
    ASSERT_EQ(query.params()->count(), 2);
    EXPECT_EQ(query.params()->param(0)->name(), QStringLiteral("B"));
    EXPECT_EQ(query.params()->param(0)->value().toString(), QStringLiteral("kept"));
    // Only B was given a value, so only B is bound; C has never been set.
    EXPECT_TRUE(query.params()->param(0)->bound());
    EXPECT_FALSE(query.params()->param(1)->bound());
}

// Every TEST_P below runs once for each engine in INSTANTIATE_TEST_SUITE_P, and
// makeDatabase(GetParam()) builds that engine's database.
class QueryTest : public DataFixture, public ::testing::WithParamInterface<Engine> {};

// If the value of N were pasted into the statement, its quotes would make the condition match
// every record. Bound as a value, it matches nothing, so only the record with ID 3 ("Cy") comes
// back.
TEST_P(QueryTest, BoundValuesAreValuesNeverStatementText)
{
    // Owned by root, so the fixture frees the query.
    auto* query = new TQuery(root.get());
    query->setName(QStringLiteral("Q"));
    query->setDatabaseName(makeDatabase(GetParam()));
    query->sql()->setText(QStringLiteral("SELECT NAME FROM CUSTOMER WHERE NAME = :N OR ID = :ID"));
    query->params()->paramByName(u"N")->setValue(QStringLiteral("x' OR '1'='1"));
    query->params()->paramByName(u"ID")->setValue(3);
    query->open();
    ASSERT_FALSE(query->isEmpty());
    EXPECT_EQ(query->fieldByName(u"NAME")->asString(), QStringLiteral("Cy"));
    // One step past the single record reaches eof.
    query->next();
    EXPECT_TRUE(query->eof());
    // The query is closed before a parameter changes, and reopening runs the statement again with
    // the new value.
    query->close();
    query->params()->paramByName(u"N")->setValue(QStringLiteral("Ann"));
    query->open();
    EXPECT_EQ(query->fieldByName(u"NAME")->asString(), QStringLiteral("Ann"));
}

// The first record's JOINED must come back as a date (2020-01-02) and not as text, and the second
// record's BALANCE as null.
TEST_P(QueryTest, DateColumnsKeepTheirTypeThroughStatements)
{
    auto* query = new TQuery(root.get());
    query->setName(QStringLiteral("Q"));
    query->setDatabaseName(makeDatabase(GetParam()));
    query->sql()->setText(QStringLiteral("SELECT JOINED, BALANCE FROM CUSTOMER ORDER BY ID"));
    query->open();
    EXPECT_EQ(query->fieldByName(u"JOINED")->dataType(), TFieldType::ftDate);
    EXPECT_EQ(query->fieldByName(u"JOINED")->value().toDate(), QDate(2020, 1, 2));
    query->next();
    EXPECT_TRUE(query->fieldByName(u"BALANCE")->isNull());
}

// The lambda names each instantiation after its engine, so failures read as
// AllEngines/QueryTest.<test>/<engine>.
INSTANTIATE_TEST_SUITE_P(AllEngines, QueryTest,
                         ::testing::Values(Engine::Sqlite, Engine::Paradox, Engine::Dbase, Engine::Csv),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// The CSV table is named "customer" with no extension. A line added to the file while the query is
// closed must be counted at the next open, so the count goes from 3 to 4.
TEST_F(DataFixture, DirectoryQuerySeesAFileThatChanged)
{
    const QString dir = makeDatabase(Engine::Csv);
    TQuery query;
    query.setName(QStringLiteral("Q"));
    query.setDatabaseName(dir);
    query.sql()->setText(QStringLiteral("SELECT COUNT(*) AS N FROM customer"));
    query.open();
    EXPECT_EQ(query.fieldByName(u"N")->asInteger(), 3);
    query.close();
    QFile file(dir + QStringLiteral("/customer.csv"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The trailing newline ends the line so it is read as one complete record.
    file.write("4,Dee,1,2022-02-02\n");
    file.close();
    query.open();
    EXPECT_EQ(query.fieldByName(u"N")->asInteger(), 4);
}

// Paradox tables are named once quoted with their extension ("customer.db") and once bare
// (orders), and both resolve to files in the directory.
TEST_F(DataFixture, DirectoryQueryNamesTablesWithOrWithoutExtension)
{
    TQuery query;
    query.setName(QStringLiteral("Q"));
    query.setDatabaseName(makeDatabase(Engine::Paradox));
    query.sql()->setText(QStringLiteral("SELECT c.NAME, o.AMOUNT FROM \"customer.db\" c JOIN orders o ON o.CUSTID = c.ID ORDER BY o.ORDERNO"));
    query.open();
    EXPECT_EQ(query.fieldByName(u"NAME")->asString(), QStringLiteral("Ann"));
    // Ordered by ORDERNO, the last joined record belongs to Cy, with AMOUNT 9.
    query.last();
    EXPECT_EQ(query.fieldByName(u"NAME")->asString(), QStringLiteral("Cy"));
    EXPECT_DOUBLE_EQ(query.fieldByName(u"AMOUNT")->asFloat(), 9);
}

} // namespace
