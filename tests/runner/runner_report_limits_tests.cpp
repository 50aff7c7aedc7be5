// What velmor-run keeps bounded over a report from outside: a graphic table header asking
// for absurdly many columns, and the progress over records that cannot be counted.
#include "runner_support.h"

#include "controls/rp_graphic_table.h"
#include "core/strings.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QProcess>

using namespace runnertest;

// Built here rather than with saveReport because it needs a header control instead of a memo; the
// document lives only in the inner block.
TEST_F(RunnerTest, AHeaderOfAbsurdlyManyColumnsIsRefusedWithoutLayingThemOut)
{
    classregistration::registerStorableClasses();
    const QString report = path("columns.vtx");
    {
        TfrmVelDesign document;
        document.report()->setDataSet(oneRecord(document));
        auto* detail = new TRpBand(&document);
        detail->setNameUnchecked(QStringLiteral("Detail"));
        detail->setParentControl(document.report());
        detail->size()->setNativeValue(TRpBandSize::HeightValue, 300);
        auto* header = new TRpHeader(&document);
        header->setNameUnchecked(QStringLiteral("Table"));
        header->setParentControl(detail);
        header->size()->setNativeValue(TRpPrintableSize::WidthValue, 1500);
        header->size()->setNativeValue(TRpPrintableSize::HeightValue, 100);
        // A million columns of width 0.5 followed by one of 50; the runner is expected to report
        // 1000002 columns against a limit of 1024 rather than lay them out.
        header->setColumns(QStringLiteral("0.5;").repeated(1000000) + QStringLiteral("50"));
        ASSERT_TRUE(document.saveToFile(report)) << document.lastError().toStdString();
    }
    QProcess process;
    // Started directly rather than through run(), whose wait is 120 seconds, so the test can give
    // up after 20.
    process.start(kRunner, {QStringLiteral("--pdf"), path("columns.pdf"), report});
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended) << "the runner was still laying out columns after 20 seconds";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Status 0: the refused header is reported on standard error, but the run itself still
    // succeeds.
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("Table: its Columns ask for 1000002 columns; at most 1024"))) << err.toStdString();
}

TEST_F(RunnerTest, ProgressOverRecordsThatCannotBeCountedShowsNoPercentage)
{
    const QString report = path("uncounted.vtx");
    saveReport(report, [](TfrmVelDesign& d) {
        auto* query = new TQuery(&d);
        query->setNameUnchecked(QStringLiteral("Orders"));
        query->setDatabaseName(kExamples + QStringLiteral("/velmor_examples.db"));
        query->sql()->setText(
            QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 300) SELECT n FROM r"));
        return query;
    });
    const RunResult result = run({QStringLiteral("--export"), QStringLiteral("txt"), path("out.txt"), report},
                                 {{QStringLiteral("VELMOR_TEST_PROGRESS_DELAY_MS"), QStringLiteral("0")}});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("records"))) << result.err.toStdString();
    // Progress must mention records, yet no '%' may appear anywhere on standard error.
    EXPECT_FALSE(result.err.contains(QLatin1Char('%'))) << result.err.toStdString();
}
