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
    TQuery* openNumbers(int recordsKept, const QString& tail = {})
    {
        auto* query = new TQuery(root.get());
        query->setName(QStringLiteral("Numbers"));
        query->setDatabaseName(makeDatabase(Engine::Sqlite));
        query->sql()->setText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                             "WHERE x < %1) SELECT x AS ID, 'name ' || x AS NAME FROM n")
                                  .arg(kRows)
                              + tail);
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

TEST_F(RecordsKeptTest, AFixedWindowJumpsBothWaysLandingOnTheRightRecordAndHoldingFew)
{
    TQuery* query = openNumbers(0);
    query->setRecordWindow(300);
    int scrolls = 0;
    QObject::connect(query, &TDataSet::afterScroll, [&] { ++scrolls; });
    struct Case {
        int row;
        qint64 id;
        bool bof;
        bool eof;
    };
    // Far ahead, back past what is held, to the last record, past it, before the first.
    for (const Case& c : {Case{4000, 4001, false, false}, Case{10, 11, false, false}, Case{3999, 4000, false, false},
                          Case{kRows - 1, kRows, false, false}, Case{kRows + 700, kRows, false, true},
                          Case{2500, 2501, false, false}, Case{-1, 1, true, false}}) {
        const int before = scrolls;
        query->moveToRecord(c.row);
        EXPECT_EQ(id(query), c.id) << c.row;
        EXPECT_EQ(query->fieldByName(u"NAME")->asString(), QStringLiteral("name %1").arg(c.id)) << c.row;
        EXPECT_EQ(query->recNo(), c.id - 1) << c.row;
        EXPECT_EQ(query->bof(), c.bof) << c.row;
        EXPECT_EQ(query->eof(), c.eof) << c.row;
        EXPECT_EQ(scrolls - before, 1) << c.row;
        EXPECT_LE(query->recordsHeld(), 300 + 1024) << c.row;
        EXPECT_TRUE(query->recordWindowFixed()) << c.row;
    }
    // Plain steps still work from where a jump left the dataset.
    query->moveToRecord(4000);
    query->prior();
    EXPECT_EQ(id(query), 4000);
    query->next();
    query->next();
    EXPECT_EQ(id(query), 4002);
    query->setRecordsKept(0);
    EXPECT_FALSE(query->recordWindowFixed());
}

TEST_F(RecordsKeptTest, AJumpPastTheEndOfAnUncountedResultStillHoldsTheLastRecords)
{
    // The walk does not know where the records end: it passes over all of them, then runs
    // again to hold the last ones.
    TQuery* query = openNumbers(0);
    query->setRecordWindow(2);
    EXPECT_EQ(query->recordCount(), -1);
    query->moveToRecord(1'000'000);
    EXPECT_EQ(id(query), kRows);
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(query->recordCount(), kRows);
    EXPECT_LE(query->recordsHeld(), 2 + 1024);
    query->prior();
    EXPECT_EQ(id(query), kRows - 1);
}

TEST_F(RecordsKeptTest, TheEngineCountsAQueryWithoutChangingTheRecordCountReportsSee)
{
    struct Case {
        const char* tail;
        int count;
    };
    for (const Case& c : {Case{"", kRows}, Case{" WHERE x % 2 = 0 -- even ones only", kRows / 2},
                          Case{" LIMIT 7;", 7}}) {
        TQuery* query = openNumbers(0, QString::fromLatin1(c.tail));
        EXPECT_EQ(query->countRecords(), c.count) << c.tail;
        EXPECT_EQ(query->recordCount(), -1) << c.tail;
        EXPECT_EQ(query->recNo(), 0) << c.tail;
        delete query;
    }
    // A statement SQLite cannot count from outside is left uncounted.
    auto* pragma = new TQuery(root.get());
    pragma->setName(QStringLiteral("Pragma"));
    pragma->setDatabaseName(makeDatabase(Engine::Sqlite));
    pragma->sql()->setText(QStringLiteral("PRAGMA database_list"));
    pragma->open();
    EXPECT_EQ(pragma->countRecords(), -1);
    EXPECT_FALSE(pragma->eof());
}

} // namespace
