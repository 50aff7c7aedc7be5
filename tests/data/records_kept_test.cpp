// A dataset walked forward that keeps only its last records: memory stays bounded, and
// moving back to a record it let go still lands on the right record.
#include "data_fixture.h"

#include "data/field.h"
#include "data/local/query.h"

#include "core/strings.h"

#include <algorithm>

namespace {

constexpr int kRows = 5000;
// Records are let go a block (1,024 records) at a time: a walk that keeps two records
// holds at most two blocks.
constexpr int kHeldBound = 2 * 1024;

class RecordsKeptTest : public DataFixture {
protected:
    TQuery* openNumbers(int recordsKept)
    {
        auto* query = new TQuery(root.get());
        query->setName(QStringLiteral("Numbers"));
        query->setDatabaseName(makeDatabase(Engine::Sqlite));
        query->sql()->setText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                             "WHERE x < %1) SELECT x AS ID, 'name ' || x AS NAME FROM n")
                                  .arg(kRows));
        query->open();
        query->setRecordsKept(recordsKept);
        return query;
    }

    static qint64 id(TQuery* query) { return query->fieldByName(u"ID")->asInteger(); }

    static void walkTo(TQuery* query, qint64 wanted)
    {
        while (!query->eof() && id(query) < wanted)
            query->next();
    }
};

TEST_F(RecordsKeptTest, ForwardWalkHoldsABoundedNumberOfRecordsAndSeesEveryOne)
{
    struct Case {
        int recordsKept;
        int mostHeldAtLeast;
        int mostHeldAtMost;
    };
    for (const Case& c : {Case{2, 1, kHeldBound}, Case{0, kRows, kRows}}) {
        TQuery* query = openNumbers(c.recordsKept);
        qint64 expected = 1;
        int mostHeld = 0;
        bool inOrder = true;
        while (!query->eof()) {
            inOrder = inOrder && id(query) == expected;
            ++expected;
            mostHeld = std::max(mostHeld, query->recordsHeld());
            query->next();
        }
        EXPECT_TRUE(inOrder) << c.recordsKept;
        EXPECT_EQ(expected - 1, kRows) << c.recordsKept;
        EXPECT_EQ(query->recordCount(), kRows) << c.recordsKept;
        EXPECT_GE(mostHeld, c.mostHeldAtLeast) << c.recordsKept;
        EXPECT_LE(mostHeld, c.mostHeldAtMost) << c.recordsKept;
        delete query;
    }
}

TEST_F(RecordsKeptTest, MovingBackToRecordsLetGoLandsOnTheRightRecord)
{
    TQuery* query = openNumbers(2);
    walkTo(query, 3000);
    query->prior();
    EXPECT_EQ(id(query), 2999); // still held
    query->first();
    EXPECT_TRUE(query->bof());
    EXPECT_EQ(id(query), 1);
    EXPECT_EQ(query->fieldByName(u"NAME")->asString(), QStringLiteral("name 1"));
    // Going back to the first record starts a new walk that keeps as few records.
    EXPECT_EQ(query->recordsKept(), 2);
    walkTo(query, 4000);
    EXPECT_LE(query->recordsHeld(), kHeldBound);
    // Any other move back past what was kept makes the dataset keep every record.
    for (int i = 0; i < 3500; ++i)
        query->prior();
    EXPECT_EQ(id(query), 500);
    EXPECT_EQ(query->recordsKept(), 0);
    walkTo(query, 4000);
    EXPECT_EQ(query->recordsHeld(), 4000);
    query->last();
    EXPECT_EQ(id(query), kRows);
    EXPECT_TRUE(query->eof());
}

TEST_F(RecordsKeptTest, PriorAcrossALetGoBlockAndLastAndLookupStayRight)
{
    TQuery* query = openNumbers(1);
    walkTo(query, 2500); // rows before 2048 are let go
    ASSERT_LT(query->recordsHeld(), 2500);
    for (int i = 0; i < 1000; ++i)
        query->prior();
    EXPECT_EQ(id(query), 1500);
    query->setRecordsKept(1);
    query->last();
    EXPECT_EQ(id(query), kRows);
    EXPECT_LE(query->recordsHeld(), kHeldBound);
    EXPECT_EQ(query->lookup(QStringLiteral("ID"), {qint64(7)}, QStringLiteral("NAME")).toString(),
              QStringLiteral("name 7"));
    EXPECT_EQ(id(query), kRows); // the lookup leaves the current record where it was
}

} // namespace
