// The scripted example report, rendered as scripts/run renders it.
#include "script_report_fixture.h"

namespace scripttest {
namespace {

double amountOf(const QString& cell)
{
    return QString(cell).remove(QLatin1Char(',')).toDouble();
}

TEST(ScriptedExampleTest, LargeOrdersGetTheirNoteAndTheTotalRunsAlong)
{
    const QString report = runnertest::example("scripted_orders.vtx");
    ASSERT_TRUE(QFile::exists(report)) << "the example reports are not built";
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("scripted.csv"));
    const auto result = runnertest::run({QStringLiteral("--quiet"), QStringLiteral("--export"), QStringLiteral("csv"), csv, report});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QStringList rows = csvRows(csv);

    // Detail rows: ID, date, name, amount, running total. A note row follows exactly the
    // orders above 500, and the running total adds each amount.
    double total = 0;
    int details = 0, notes = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows.at(i).split(QLatin1Char('|'));
        if (cells.size() != 5)
            continue;
        ++details;
        const double amount = amountOf(cells.at(3));
        total += amount;
        EXPECT_NEAR(amountOf(cells.at(4)), total, 0.005) << rows.at(i);
        const bool noted = i + 1 < rows.size() && rows.at(i + 1).startsWith(QLatin1String("Large order"));
        EXPECT_EQ(noted, amount > 500) << rows.at(i);
        notes += noted;
    }
    EXPECT_EQ(details, 120);
    EXPECT_GT(notes, 0);
    EXPECT_TRUE(rows.contains(QStringLiteral("Total of all orders: %1").arg(QLocale(QLocale::English).toString(total, 'f', 2))))
        << rows.join(QLatin1Char('\n'));
}

} // namespace
} // namespace scripttest
