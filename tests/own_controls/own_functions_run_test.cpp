// VELSUM and VELSET in real runs: group totals that start again in every group, a total
// over no records that prints nothing, and list values picked by a number or a Boolean.
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include "support/test_support.h"

namespace {

using reportbuilder::Report;

// Each test gets a fresh SQLite orders table, and SetUp must pass before any report is built,
// since every report reads its records from that table.
class OwnFunctionRuns : public runnertest::RunnerTest {
protected:
    void SetUp() override
    {
        // A failed assertion here ends the test before the database is made, since every case
        // exports through this runner binary.
        ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
        database = path("orders.db");
        // North holds amounts 5 and 7 (total 12), South holds 1, 2 and 3 (total 6), and all five
        // add to 18. PAID runs 1, 0, 2, 1, 7, so the list test meets each index of a three-item
        // list and one number past it.
        reportbuilder::createDatabase(
            database, {QStringLiteral("CREATE TABLE ORDERS (ID INTEGER, REGION TEXT, AMOUNT INTEGER, PAID INTEGER)"),
                       QStringLiteral("INSERT INTO ORDERS VALUES (1, 'North', 5, 1)"),
                       QStringLiteral("INSERT INTO ORDERS VALUES (2, 'North', 7, 0)"),
                       QStringLiteral("INSERT INTO ORDERS VALUES (3, 'South', 1, 2)"),
                       QStringLiteral("INSERT INTO ORDERS VALUES (4, 'South', 2, 1)"),
                       QStringLiteral("INSERT INTO ORDERS VALUES (5, 'South', 3, 7)")});
    }

    TRpExpr* addExpression(Report& built, TRpCustomBand* band, const QString& name, const QString& expression)
    {
        auto* control = built.add<TRpExpr>(band, name, 0, 0, 3000, 45);
        control->setExpression(expression);
        return control;
    }

    // The rows of the CSV export of `report`.
    QStringList exportedRows(const QString& report)
    {
        const QString csv = report + QStringLiteral(".csv");
        const runnertest::RunResult result = runnertest::run({QStringLiteral("--export"), QStringLiteral("csv"), csv, report});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // csvRows trims cells and drops empty cells at a row's end, so a summary row whose total
        // printed nothing reads just "Grand".
        return reportbuilder::csvRows(testsupport::readFile(csv));
    }

    QString database;
};

TEST_F(OwnFunctionRuns, GroupFooterTotalsStartAgainInEveryGroupAndAnEmptyReportTotalsNothing)
{
    struct Case {
        const char* where;
        QStringList rows;
    };
    // With no filter, each region prints its header, its IDs and its own total. An ID above 99
    // matches no record, so only the summary label is left.
    const Case cases[] = {
        {"", {"North", "1", "2", "Total 12", "South", "3", "4", "5", "Total 6", "Grand|18"}},
        {"WHERE ID > 99", {"Grand"}},
    };
    for (const Case& c : cases) {
        Report built;
        TQuery* query = nullptr;
        TRpBand* detail = built.listing(
            database, QStringLiteral("SELECT * FROM ORDERS %1 ORDER BY ID").arg(QLatin1String(c.where)), 50, query);
        auto* id = built.add<TRpDBText>(detail, QStringLiteral("Id"), 0, 0, 500, 45);
        id->setDataSet(query);
        id->setDataField(QStringLiteral("ID"));
        auto* group = rpNewBand<TRpGroup>(&built.document, built.report, QStringLiteral("Region"),
                                          TRpBandType::rbGroupHeader, 50);
        // ORDER BY ID keeps IDs 1 and 2 (North) ahead of 3 to 5 (South), so each region forms one
        // unbroken group.
        group->setExpression(QStringLiteral("Listed.REGION"));
        group->setFooterBand(built.addBand(QStringLiteral("RegionFooter"), TRpBandType::rbGroupFooter, 50));
        addExpression(built, group, QStringLiteral("Name"), QStringLiteral("Listed.REGION"));
        // Resetting after print makes South show 1+2+3 = 6 rather than a running 18 across both
        // groups.
        addExpression(built, group->footerBand(), QStringLiteral("RegionTotal"),
                      QStringLiteral("'Total ' + STR(VELSUM(Listed.AMOUNT))"))
            ->setResetAfterPrint(true);
        TRpBand* summary = built.addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 50);
        built.add<TRpLabel>(summary, QStringLiteral("GrandLabel"), 0, 0, 500, 45)->setCaption(QStringLiteral("Grand"));
        // Nothing resets this total, so it adds every record: 12 + 6 = 18.
        built.add<TRpExpr>(summary, QStringLiteral("Grand"), 600, 0, 500, 45)
            ->setExpression(QStringLiteral("VELSUM(Listed.AMOUNT)"));
        const QString report = path("totals.vtx");
        built.save(report);
        // Whole listings are compared as one string, so a failure shows every row, labelled with
        // the filter of the failing case.
        EXPECT_EQ(exportedRows(report).join(QLatin1Char('\n')).toStdString(), c.rows.join(QLatin1Char('\n')).toStdString())
            << c.where;
    }
}

TEST_F(OwnFunctionRuns, ListValuesArePickedByNumberOrBoolean)
{
    Report built;
    TQuery* query = nullptr;
    TRpBand* detail = built.listing(database, QStringLiteral("SELECT * FROM ORDERS ORDER BY ID"), 50, query);
    // VELSET picks by zero-based position: PAID 1 gives paid, 0 gives open, 2 gives late, and 7
    // lies past the list and gives an empty part, hence "/Yes" for ID 5. The Boolean picks No for
    // false and Yes for true.
    addExpression(built, detail, QStringLiteral("Kind"),
                  QStringLiteral("VELSET(Listed.PAID, 'open|paid|late') + '/' + VELSET(Listed.PAID > 0, 'No|Yes')"));
    const QString report = path("lists.vtx");
    built.save(report);
    const QStringList expected{"paid/Yes", "open/No", "late/Yes", "paid/Yes", "/Yes"};
    EXPECT_EQ(exportedRows(report).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
