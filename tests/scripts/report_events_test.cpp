// Report and band events reaching script procedures in runs of velmor-run.
#include "script_report_fixture.h"

namespace scripttest {
namespace {

using EventsTest = ScriptReportTest;

// velmor-run exports the saved report to CSV. Each row is the title "Orders", then "ID|Mark's
// caption" for each record, then the summary label "none".
TEST_F(EventsTest, DetailBeforePrintSetsTheCaptionOfEachRecord)
{
    const QString report = writeReport(QStringLiteral("caption.vtx"), QStringLiteral(
        "Sub Detail_BeforePrint\n"
        "  If Orders.field(\"AMOUNT\") > 500 Then\n"
        "    Mark.Caption = \"big \" & Orders.field(\"CITY\")\n"
        "  Else\n"
        "    Mark.Caption = \"small\"\n"
        "  End If\n"
        "End Sub"));
    QStringList rows;
    const auto result = runToCsv(report, rows);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only orders 2 and 4 have an amount above 500, so only they get the city in the caption.
    EXPECT_EQ(rows, (QStringList{"Orders", "1|small", "2|big Berlin", "3|small", "4|big Turin", "5|small", "none"}));
}

TEST_F(EventsTest, BandBeforePrintResultDecidesWhetherTheBandPrints)
{
    // Each case gives the text of the function's result and the rows expected. Only a real boolean
    // hides the band; other text or Empty leaves all five records printing.
    struct Case {
        const char* result;
        QStringList rows;
    };
    const Case cases[] = {
        {"Orders.field(\"AMOUNT\") >= 250", {"Orders", "2|plain", "3|plain", "4|plain", "none"}},
        {"False", {"Orders", "none"}},
        {"\"not a boolean\"", {"Orders", "1|plain", "2|plain", "3|plain", "4|plain", "5|plain", "none"}},
        {"Empty", {"Orders", "1|plain", "2|plain", "3|plain", "4|plain", "5|plain", "none"}},
    };
    for (const Case& c : cases) {
        // Every case reuses the same file name. writeReport overwrites it, and runToCsv deletes
        // the old CSV first.
        const QString report = writeReport(QStringLiteral("hide.vtx"),
            QStringLiteral("Function Detail_BeforePrint\n  Detail_BeforePrint = %1\nEnd Function").arg(QLatin1String(c.result)));
        QStringList rows;
        const auto result = runToCsv(report, rows);
        ASSERT_EQ(result.exitCode, 0) << c.result << result.err;
        EXPECT_EQ(rows, c.rows) << c.result;
    }
}

TEST_F(EventsTest, AfterPrintIsToldWhetherTheBandPrinted)
{
    const QString report = writeReport(QStringLiteral("after.vtx"), QStringLiteral(
        "Function Detail_BeforePrint\n"
        "  Detail_BeforePrint = (Orders.field(\"ID\") Mod 2 = 1)\n"
        "End Function\n"
        "Sub Detail_AfterPrint(printed)\n"
        "  showmessage Orders.field(\"ID\") & \" \" & printed\n"
        "End Sub"));
    QStringList rows;
    const auto result = runToCsv(report, rows);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // velmor-run writes showmessage text to standard output. Each record's AfterPrint receives the
    // flag its BeforePrint produced.
    EXPECT_EQ(result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"1 True", "2 False", "3 True", "4 False", "5 True"}));
    EXPECT_EQ(rows, (QStringList{"Orders", "1|plain", "3|plain", "5|plain", "none"}));
}

TEST_F(EventsTest, RunningTotalInAScriptVariableReachesTheSummary)
{
    // total starts as Empty and grows by each order's amount. The Summary band reads it after all
    // five records.
    const QString report = writeReport(QStringLiteral("total.vtx"), QStringLiteral(
        "Dim total\n"
        "Sub Detail_AfterPrint(printed)\n"
        "  total = total + Orders.field(\"AMOUNT\")\n"
        "End Sub\n"
        "Sub Summary_BeforePrint\n"
        "  TotalLabel.Caption = \"total \" & total\n"
        "End Sub"));
    QStringList rows;
    // Two outputs are two runs; each starts the script afresh, so neither total doubles.
    const auto result = runToCsv(report, rows, {QStringLiteral("--rpp"), path(QStringLiteral("total.rpp"))});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(rows.last(), QStringLiteral("total 2000"));
}

TEST_F(EventsTest, SubDetailOnNeedDataDrivesExtraRecords)
{
    // The Lines band asks OnNeedData again until it returns False. The Detail band's AfterPrint
    // sets n back to 0 for each order, and the call that returns False adds no line. With ID 1, 1
    // Mod 3 is 1, so n = 1 gives a line and n = 2 stops.
    ReportShape shape;
    shape.subDetail = true;
    const QString report = writeReport(QStringLiteral("needdata.vtx"), QStringLiteral(
        "Dim n\n"
        "Sub Detail_AfterPrint(printed)\n"
        "  n = 0\n"
        "End Sub\n"
        "Function Lines_OnNeedData\n"
        "  n = n + 1\n"
        "  LineLabel.Caption = \"line \" & Orders.field(\"ID\") & \".\" & n\n"
        "  Lines_OnNeedData = (n <= Orders.field(\"ID\") Mod 3)\n"
        "End Function"), shape);
    QStringList rows;
    const auto result = runToCsv(report, rows);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Order 1 has one line, order 2 two, order 3 none, order 4 one, order 5 two.
    EXPECT_EQ(rows, (QStringList{"Orders", "1|plain", "line 1.1", "2|plain", "line 2.1", "line 2.2", "3|plain",
                                 "4|plain", "line 4.1", "5|plain", "line 5.1", "line 5.2", "none"}));
}

TEST_F(EventsTest, InitializeReportFalseCancelsTheRunAndWritesNothing)
{
    struct Case {
        const char* body;
        bool runs;
    };
    // Only False cancels. Both 0 and the Empty result of an empty body let the run go on.
    const Case cases[] = {
        {"InitializeReport = False", false},
        {"InitializeReport = True", true},
        {"", true},
        {"InitializeReport = 0", true},
    };
    for (const Case& c : cases) {
        const QString report = writeReport(QStringLiteral("init.vtx"),
            QStringLiteral("Function InitializeReport\n  %1\nEnd Function").arg(QLatin1String(c.body)));
        const QString pdf = path(QStringLiteral("init.pdf"));
        // The old PDF is removed so that its existence reflects only this case.
        QFile::remove(pdf);
        QStringList rows;
        const auto result = runToCsv(report, rows, {QStringLiteral("--pdf"), pdf});
        if (c.runs) {
            EXPECT_EQ(result.exitCode, 0) << c.body << result.err;
            // The 7 rows are the title, five records and the summary.
            EXPECT_EQ(rows.size(), 7) << c.body;
            EXPECT_TRUE(QFile::exists(pdf)) << c.body;
        } else {
            // A cancelled run exits with 1, names the cause, and writes neither the CSV nor the
            // PDF.
            EXPECT_EQ(result.exitCode, 1) << c.body;
            EXPECT_TRUE(result.err.contains(QLatin1String("the report's script cancelled the run"))) << result.err;
            EXPECT_TRUE(rows.isEmpty()) << c.body;
            EXPECT_FALSE(QFile::exists(pdf)) << c.body;
            EXPECT_FALSE(QFile::exists(report + QStringLiteral(".csv"))) << c.body;
        }
    }
}

TEST_F(EventsTest, ReportBeforePrintAndAfterPrintAreCalledOncePerRun)
{
    // OnStartPage is defined but is expected to produce no output.
    const QString report = writeReport(QStringLiteral("report_events.vtx"), QStringLiteral(
        "Function BeforePrint\n"
        "  showmessage \"before \" & Title.Name\n"
        "  BeforePrint = True\n"
        "End Function\n"
        "Sub AfterPrint\n"
        "  showmessage \"after\"\n"
        "End Sub\n"
        "Sub OnStartPage\n"
        "  showmessage \"page\"\n"
        "End Sub"));
    // This run writes only a PDF, so there is no CSV to read.
    const auto result = runnertest::run({QStringLiteral("--quiet"), QStringLiteral("--pdf"), path(QStringLiteral("events.pdf")), report});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The PDF sink finishing its document raises the report's AfterPrint; page starts call nothing.
    EXPECT_EQ(result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{"before Title", "after"}));
}

} // namespace
} // namespace scripttest
