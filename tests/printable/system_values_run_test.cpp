// System values in a real generation pass, read back from the recorded pages: the detail
// count of a table in a local SQLite file, and times taken when each value prints.
#include "print_fixture.h"

#include "data/local/table.h"
#include "engine/generation/rp_pass.h"
#include "engine/text/date_time_mask.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace printtest {
namespace {

// Builds one report with a single detail band of native height 100 on A4 paper. Every object is
// created with `document` as its owner argument, and each test adds the system values it reads
// back.
class SystemValuesRun : public ::testing::Test {
protected:
    SystemValuesRun()
    {
        report = new TReport(&document);
        report->setNameUnchecked(QStringLiteral("Report"));
        report->page()->setPaperSize(TRpPaperSize::A4);
        detail = new TRpBand(&document);
        detail->setNameUnchecked(QStringLiteral("Detail"));
        detail->setBandType(TRpBandType::rbDetail);
        detail->setParentControl(report);
        detail->size()->setNativeValue(TRpBandSize::HeightValue, 100);
    }

    // Each call adds another value to the detail band, always with the same place arguments. A
    // test that adds one per round has to delete it again before the next round.
    TRpSysData* addSystemValue(TRpSysDataType data)
    {
        auto* value = new TRpSysData(&document);
        value->setParentControl(detail);
        value->setData(data);
        place(value, 0, 10, 1500, 60);
        return value;
    }

    // Fills `path` with an ITEMS table holding IDs 1 to `rows`, so 0 rows gives an empty table.
    // The inner block ends the QSqlDatabase and QSqlQuery handles before removeDatabase, as Qt
    // asks before a connection is dropped. That frees the fixed connection name for the next call.
    void createTable(const QString& path, int rows)
    {
        const QString connection = QStringLiteral("system-values");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY)")));
            for (int id = 1; id <= rows; ++id)
                ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ITEMS VALUES (%1)").arg(id)))
                    << query.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // Runs one whole generation pass into a fresh TRpPrinter and joins the drawn texts of pages 1
    // to pagesAvailable(), in page order. A page that gives back no picture adds no texts.
    QStringList printedTexts()
    {
        TRpPrinter sink;
        TRpPassOptions options;
        options.sink = &sink;
        TRpPass pass(*report, std::move(options));
        EXPECT_EQ(pass.run(), TRpPassOutcome::Finished);
        QStringList texts;
        for (int page = 1; page <= sink.pagesAvailable(); ++page)
            texts += textsOf(drawnTexts(sink.page(page).value_or(QPicture())));
        return texts;
    }

    TComponent document;
    TReport* report;
    TRpBand* detail;
};

// With print-if-empty set, an empty table still prints the detail once, so `std::max(rows, 1)`
// entries are expected. For example, 5 rows give "of 5" five times, and 0 rows give "of 0" once.
TEST_F(SystemValuesRun, DetailCountOfALocalSqliteTableIsItsNumberOfRecords)
{
    QTemporaryDir dir;
    // Each round writes its own file (items5.db, items1.db, items0.db), so no round sees rows
    // written by an earlier one.
    for (const int rows : {5, 1, 0}) {
        const QString path = dir.filePath(QStringLiteral("items%1.db").arg(rows));
        createTable(path, rows);
        auto* table = new TTable(&document);
        table->setDatabaseName(path);
        table->setTableName(QStringLiteral("ITEMS"));
        report->setDataSet(table);
        report->setPrintIfEmpty(true);
        addSystemValue(TRpSysDataType::rpsDetailCount)->setText(QStringLiteral("of "));

        const QString count = QStringLiteral("of %1").arg(rows);
        EXPECT_EQ(printedTexts(), QStringList(std::max(rows, 1), count)) << rows;

        // The band's last control is the value added in this round, so removing it keeps a single
        // value per round. The table is closed before it is deleted.
        delete detail->controls().constLast();
        table->close();
        delete table;
    }
}

TEST_F(SystemValuesRun, TimeAndDateTimeAreTakenWhenTheyPrint)
{
    auto records = std::make_shared<int>(0);
    // The counter lives in a shared int, so copies of the handler share one count. The calls see
    // 0, 1 and 2, answering true, true and then false, so exactly two records print.
    report->handlers().onNeedData = [records](TReport&) { return (*records)++ < 2; };
    addSystemValue(TRpSysDataType::rpsDateTime);
    // Each print may fall in the second before the band prints or the one after it.
    std::vector<QStringList> possible;
    // Each print opens a new entry with the time taken just before the band prints.
    detail->handlers().beforePrint = [&](TRpCustomBand&) {
        // The second record waits for the clock to pass into the next second.
        const QDateTime now = QDateTime::currentDateTime();
        if (!possible.empty())
            while (QDateTime::currentDateTime().toSecsSinceEpoch() == now.toSecsSinceEpoch()) {
            }
        possible.push_back({rpFormatDateTime(QStringLiteral("c"), QDateTime::currentDateTime())});
        return true;
    };
    // Adds the time just after the print to the same entry. Each entry then holds the only texts
    // its printed value may equal.
    detail->handlers().afterPrint = [&](TRpCustomBand&, bool) {
        possible.back().append(rpFormatDateTime(QStringLiteral("c"), QDateTime::currentDateTime()));
    };

    const QStringList printed = printedTexts();

    // Two records must give two printed values and two entries; the indexing below depends on
    // that.
    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(possible.size(), 2u);
    EXPECT_NE(printed[0], printed[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(possible[i].contains(printed[i])) << printed[i].toStdString();
}

} // namespace
} // namespace printtest
