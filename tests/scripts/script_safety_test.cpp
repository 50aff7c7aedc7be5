// What a faulty or hostile script can and cannot do to a run of velmor-run.
#include "script_report_fixture.h"

#include <QElapsedTimer>

namespace scripttest {
namespace {

using SafetyTest = ScriptReportTest;

TEST_F(SafetyTest, ScriptErrorsNameTheirLineAndTheRunGoesOnWithoutTheScript)
{
    struct Case {
        const char* script;
        const char* description;
        int line;
        const char* lineText;
    };
    const Case cases[] = {
        // A syntax error on the third line: nothing of the script runs.
        {"Sub Detail_BeforePrint\n  Mark.Caption = \"x\"\n  If Then\nEnd Sub", "Expected expression", 2, "  If Then"},
        // A run-time error at the second record: the first record kept its change, later
        // records print as designed.
        {"Sub Detail_BeforePrint\n  Mark.Caption = \"seen\"\n  If Orders.field(\"ID\") = 2 Then x = 1 / 0\nEnd Sub",
         "Division by zero", 2, "  If Orders.field(\"ID\") = 2 Then x = 1 / 0"},
        // A member the object does not have.
        {"Sub Detail_BeforePrint\n  Mark.NoSuchMember = 1\nEnd Sub", "Object doesn't support this property or method", 1,
         "  Mark.NoSuchMember = 1"},
    };
    for (const Case& c : cases) {
        const QString report = writeReport(QStringLiteral("error.vtx"), QLatin1String(c.script));
        QStringList rows;
        const auto result = runToCsv(report, rows);
        // Exit code 1 marks a run that ended with a script error even though the export was still
        // produced; a refused command-line value gives 2 instead.
        EXPECT_EQ(result.exitCode, 1) << c.script;
        EXPECT_TRUE(result.err.contains(QStringLiteral("Script Error\n"))) << result.err;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.description))) << result.err;
        EXPECT_TRUE(result.err.contains(QStringLiteral("At line %1\n%2").arg(c.line).arg(QLatin1String(c.lineText))))
            << result.err;
        // Exactly one report per run: once the script fails it is not run again, so a division by
        // zero at record 2 does not repeat for records 3 to 5.
        EXPECT_EQ(result.err.count(QStringLiteral("Script Error")), 1) << result.err;
        // The export is still written, with every record.
        EXPECT_EQ(rows.size(), 7) << c.script;
    }
}

// Three places a loop can hang: InitializeReport before generation, a band event during
// generation, and top-level script code. With --timeout 2, each run must end far inside the
// 60-second bound checked below.
TEST_F(SafetyTest, TimeoutStopsARunawayScriptAndWritesNothing)
{
    const char* scripts[] = {
        "Function InitializeReport\n  Do\n  Loop\nEnd Function",
        "Sub Detail_BeforePrint\n  While True\n  Wend\nEnd Sub",
        "Dim x\nDo While True\n  x = x + 1\nLoop",
    };
    for (const char* script : scripts) {
        const QString report = writeReport(QStringLiteral("runaway.vtx"), QLatin1String(script));
        const QString pdf = path(QStringLiteral("runaway.pdf"));
        QStringList rows;
        QElapsedTimer timer;
        timer.start();
        // Both a PDF and the CSV are asked for, so the test can show that a stopped run leaves
        // neither output behind, not even a partial file.
        const auto result = runToCsv(report, rows, {QStringLiteral("--timeout"), QStringLiteral("2"), QStringLiteral("--pdf"), pdf});
        // 60000 ms is a wide ceiling over the 2-second timeout; it only proves the runner did not
        // wait for the loop to finish.
        EXPECT_LT(timer.elapsed(), 60000) << script;
        EXPECT_EQ(result.exitCode, 1) << script;
        EXPECT_TRUE(result.err.contains(QLatin1String("the run took longer than 2 seconds and was stopped"))) << result.err;
        EXPECT_FALSE(QFile::exists(pdf)) << script;
        EXPECT_TRUE(rows.isEmpty()) << script;
    }
}

TEST_F(SafetyTest, TimeoutStopsAGenerationThatNeverEnds)
{
    // Each call returns at once, but the sub-detail always has another record.
    ReportShape shape;
    shape.subDetail = true;
    // The event returns True on every call, so the sub-detail band keeps asking for another
    // record. Generation never ends, although no single script call hangs.
    const QString report = writeReport(QStringLiteral("endless.vtx"),
                                       QStringLiteral("Function Lines_OnNeedData\n  Lines_OnNeedData = True\nEnd Function"), shape);
    const QString rpp = path(QStringLiteral("endless.rpp"));
    // Only --rpp output is asked for here, so the run goes straight through the runner rather than
    // through runToCsv.
    const auto result = runnertest::run({QStringLiteral("--quiet"), QStringLiteral("--timeout"), QStringLiteral("2"),
                                         QStringLiteral("--rpp"), rpp, report});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("the run took longer than 2 seconds and was stopped"))) << result.err;
    // The stop must be reported as a timeout and not as a script error, since the script itself
    // never fails.
    EXPECT_FALSE(result.err.contains(QLatin1String("Script Error"))) << result.err;
    EXPECT_FALSE(QFile::exists(rpp));
}

TEST_F(SafetyTest, TimeoutNeedsAWholeNumberOfSeconds)
{
    const QString report = writeReport(QStringLiteral("plain.vtx"), QString());
    // Zero, a negative number, a word and a value that is too large are each refused before the
    // report runs, with exit code 2 rather than the 1 of a failed run.
    for (const char* value : {"0", "-1", "soon", "86401"}) {
        const auto result = runnertest::run({QStringLiteral("--timeout"), QLatin1String(value), QStringLiteral("--pdf"),
                                             path(QStringLiteral("plain.pdf")), report});
        EXPECT_EQ(result.exitCode, 2) << value;
        EXPECT_TRUE(result.err.contains(QLatin1String("--timeout needs a number of seconds"))) << result.err;
    }
}

TEST_F(SafetyTest, DeepRecursionEndsInAScriptError)
{
    // Down calls itself with no end condition. The interpreter has to turn this into a script
    // error, and the export still gets all seven rows.
    const QString report = writeReport(QStringLiteral("recursion.vtx"), QStringLiteral(
        "Function Down(n)\n  Down = Down(n + 1)\nEnd Function\n"
        "Sub Detail_BeforePrint\n  Down 0\nEnd Sub"));
    QStringList rows;
    const auto result = runToCsv(report, rows);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("Out of stack space"))) << result.err;
    EXPECT_EQ(rows.size(), 7);
}

// getinstance creates objects by class name. A name without the "T" prefix is also tried with it,
// dataset and data-module classes are refused, and names outside the registry fail.
TEST_F(SafetyTest, GetInstanceCreatesRegisteredClassesOnlyAndNoDataAccess)
{
    struct Case {
        const char* className;
        bool created;
    };
    const Case cases[] = {
        {"RpLabel", true},   // found as "T" + name
        {"TRpLabel", true},
        {"Label", false},
        {"Query", false},    // a dataset would open files and connections
        {"Table", false},
        {"VelDataModuleLink", false},
        {"StringField", false},
        {"QProcess", false}, // not in the class registry
        {"NoSuchClass", false},
    };
    for (const Case& c : cases) {
        const QString report = writeReport(QStringLiteral("instance.vtx"), QStringLiteral(
            "Function InitializeReport\n"
            "  Set made = getinstance(\"%1\")\n"
            "  showmessage TypeName(made)\n"
            "End Function").arg(QLatin1String(c.className)));
        QStringList rows;
        const auto result = runToCsv(report, rows);
        // A created object reports its real class through TypeName, and showmessage puts it on the
        // runner's standard output.
        if (c.created) {
            EXPECT_EQ(result.exitCode, 0) << c.className << result.err;
            EXPECT_EQ(result.outText().trimmed(), QStringLiteral("TRpLabel")) << c.className;
        } else {
            // A refused name fails the run with "Class not created" followed by the name exactly
            // as the script gave it.
            EXPECT_EQ(result.exitCode, 1) << c.className;
            EXPECT_TRUE(result.err.contains(QStringLiteral("Class not created %1").arg(QLatin1String(c.className))))
                << result.err;
        }
    }
}

TEST_F(SafetyTest, DatasetsAreReadOnlyToScripts)
{
    // Each statement tries to change where or what the query reads, to close it, or to write a
    // field; every one must fail as a script error inside InitializeReport.
    const char* statements[] = {
        "Orders.DatabaseName = \"/etc/passwd\"",
        "Orders.SQL.text = \"ATTACH DATABASE 'x.db' AS x\"",
        "Orders.SQL.add \"UNION SELECT 1, 2, 3\"",
        "Orders.Active = False",
        "Orders.field(\"CITY\") = \"Paris\"",
    };
    for (const char* statement : statements) {
        const QString report = writeReport(QStringLiteral("readonly.vtx"),
            QStringLiteral("Function InitializeReport\n  %1\nEnd Function").arg(QLatin1String(statement)));
        QStringList rows;
        const auto result = runToCsv(report, rows);
        EXPECT_EQ(result.exitCode, 1) << statement;
        EXPECT_TRUE(result.err.contains(QLatin1String("Script Error"))) << result.err;
        // The report still reads its own data, unchanged.
        EXPECT_EQ(rows, (QStringList{"Orders", "1|plain", "2|plain", "3|plain", "4|plain", "5|plain", "none"})) << statement;
    }
}

} // namespace
} // namespace scripttest

namespace scripttest {
namespace {

// These statements run in Detail_BeforePrint, during generation. Each is refused with a message
// containing "while the report prints", and the export then matches an unscripted run.
TEST_F(SafetyTest, WhileTheReportPrintsItsBandsAndLinksStayAsTheyAre)
{
    // Each of these would free or move a band or control that the running generation holds.
    const char* statements[] = {
        "Report.Bands.HasSummary = False",
        "Report.Bands.HasDetail = False",
        "Detail.HasChild = True",
        "Set Mark.Parent = Summary",
        "Set Report.DataSet = Nothing",
    };
    for (const char* statement : statements) {
        const QString report = writeReport(QStringLiteral("structure.vtx"),
            QStringLiteral("Sub Detail_BeforePrint\n  %1\nEnd Sub").arg(QLatin1String(statement)));
        QStringList rows;
        const auto result = runToCsv(report, rows);
        EXPECT_EQ(result.exitCode, 1) << statement;
        EXPECT_TRUE(result.err.contains(QLatin1String("while the report prints"))) << result.err;
        EXPECT_EQ(rows, (QStringList{"Orders", "1|plain", "2|plain", "3|plain", "4|plain", "5|plain", "none"})) << statement;
    }
}

// The same kind of change is accepted in InitializeReport, before generation. Mark moves to
// Summary and the title band goes, so detail rows hold only the ID, no "Orders" row appears, and
// the summary row joins "none" with Mark's "plain".
TEST_F(SafetyTest, BeforeTheRunInitializeReportMayRearrangeTheReport)
{
    const QString report = writeReport(QStringLiteral("rearrange.vtx"), QStringLiteral(
        "Function InitializeReport\n  Set Mark.Parent = Summary\n  Report.Bands.HasTitle = False\nEnd Function"));
    QStringList rows;
    const auto result = runToCsv(report, rows);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(rows, (QStringList{"1", "2", "3", "4", "5", "none|plain"}));
}

} // namespace
} // namespace scripttest
