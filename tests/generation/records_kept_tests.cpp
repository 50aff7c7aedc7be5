// A pass walks its datasets forward keeping only the current and previous records, and
// prints what it printed when every record was kept: groups close with their last record,
// and a report whose handlers move the dataset back keeps every record.
#include "generation_fixture.h"

#include "data/field.h"

#include <QSet>

namespace {

constexpr int kRows = 3000;
// Records are let go a block (1,024 records) at a time.
constexpr int kHeldBound = 2 * 1024;

class RecordsKeptPass : public GenerationTest {
protected:
    void SetUp() override
    {
        createOrders({});
        orders = ordersQuery(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                            "SELECT x AS ID, 'City ' || (x / 70) AS CITY FROM n")
                                 .arg(kRows));
        report->setDataSet(orders);
        auto* city = addBand<TRpGroup>(QStringLiteral("City"), TRpBandType::rbGroupHeader, 100);
        city->setExpression(QStringLiteral("Orders.CITY"));
        city->setFooterBand(addBand(QStringLiteral("CityFooter"), TRpBandType::rbGroupFooter, 100));
        addProbe(city, QStringLiteral("H"), QStringLiteral("Orders.CITY"));
        addProbe(city->footerBand(), QStringLiteral("F"), QStringLiteral("Orders.ID"));
        detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
        addProbe(detail, QStringLiteral("D"), QStringLiteral("Orders.ID"));
    }

    QStringList trace() const
    {
        QStringList result;
        for (const ProbeHit& hit : log)
            result.append(QStringLiteral("%1 %2 p%3 y%4").arg(hit.probe, hit.value).arg(hit.page).arg(hit.y));
        return result;
    }

    TQuery* orders = nullptr;
    TRpCustomBand* detail = nullptr;
};

TEST_F(RecordsKeptPass, ForwardOnlyPassPrintsWhatAPassKeepingEveryRecordPrints)
{
    ASSERT_EQ(runPass(), TRpPassOutcome::Finished);
    const QStringList forwardOnly = trace();
    EXPECT_LE(orders->recordsHeld(), kHeldBound);
    EXPECT_EQ(orders->recordsKept(), 0); // the dataset's own setting is given back

    // A second pass over the open dataset starts from its first record again and stays
    // as small.
    log.clear();
    ASSERT_EQ(runPass(), TRpPassOutcome::Finished);
    EXPECT_EQ(trace(), forwardOnly);
    EXPECT_LE(orders->recordsHeld(), kHeldBound);

    // A bound handler may move the dataset anywhere: that pass keeps every record.
    log.clear();
    orders->close();
    report->handlers().onStartPage = [](TReport&) {};
    ASSERT_EQ(runPass(), TRpPassOutcome::Finished);
    EXPECT_EQ(trace(), forwardOnly);
    EXPECT_EQ(orders->recordsHeld(), kRows);

    // Footers print with the last record of each group: 69, 139, ... and the last.
    const QStringList footers = valuesOf(QStringLiteral("F"));
    ASSERT_EQ(footers.size(), kRows / 70 + 1);
    EXPECT_EQ(footers.first(), QStringLiteral("69"));
    EXPECT_EQ(footers.at(1), QStringLiteral("139"));
    EXPECT_EQ(footers.last(), QString::number(kRows));
    EXPECT_EQ(valuesOf(QStringLiteral("D")).size(), kRows);
}

TEST_F(RecordsKeptPass, HandlerMovingBackAndToTheFirstRecordReadsTheRightRecords)
{
    QStringList seen;
    detail->handlers().beforePrint = [this, &seen](TRpCustomBand&) {
        const qint64 current = orders->fieldByName(u"ID")->asInteger();
        if (current % 1000 != 0)
            return true;
        orders->prior();
        const qint64 previous = orders->fieldByName(u"ID")->asInteger();
        orders->next();
        orders->first();
        const qint64 first = orders->fieldByName(u"ID")->asInteger();
        while (orders->fieldByName(u"ID")->asInteger() < current)
            orders->next();
        seen.append(QStringLiteral("%1 %2 %3").arg(current).arg(previous).arg(first));
        return true;
    };
    ASSERT_EQ(runPass(), TRpPassOutcome::Finished);
    EXPECT_EQ(seen, (QStringList{"1000 999 1", "2000 1999 1", "3000 2999 1"}));
    EXPECT_EQ(valuesOf(QStringLiteral("D")).size(), kRows);
}

} // namespace
