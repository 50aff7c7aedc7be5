// What a report's script cannot do, run by velmor-run: make or redirect a connection, or
// leave a change in the document for the next output of the same call.
#include "runner_support.h"

#include "core/strings.h"
#include "data/firebird/ib_database.h"
#include "document/vel_design.h"

using namespace runnertest;

TEST_F(RunnerTest, AScriptCannotMakeOrRedirectAConnection)
{
    const auto withDatabase = [](TfrmVelDesign& d) {
        auto* database = new TIBDatabase(&d);
        database->setNameUnchecked(QStringLiteral("Db"));
        database->setDatabaseName(QStringLiteral("/nowhere/reports.fdb"));
        database->setLoginPrompt(false);
        return oneRecord(d);
    };
    struct Case {
        const char* statement;
        const char* refusal;
    };
    const QList<Case> cases = {
        {"Set made = getinstance(\"TIBDatabase\")", "Class not created TIBDatabase"},
        {"Set made = getinstance(\"IBTransaction\")", "Class not created IBTransaction"},
        {"Set made = getinstance(\"TDCOMConnection\")", "Class not created TDCOMConnection"},
        {"Set made = getinstance(\"TDataSetProvider\")", "Class not created TDataSetProvider"},
        {"Db.DatabaseName = \"127.0.0.1/3050:/tmp/secret.fdb\"", "Scripts cannot change DatabaseName"},
        {"Db.Connected = True", "Scripts cannot change Connected"},
        {"Db.LoginPrompt = True", "Scripts cannot change LoginPrompt"},
        {"Db.Params.Add \"user_name=SYSDBA\"", "Scripts cannot change add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString report = path("script.vtx");
        saveReport(report, withDatabase,
                   QStringLiteral("Sub Detail_BeforePrint\n  %1\n  Note.Lines.Add \"went on\"\nEnd Sub\n")
                       .arg(QLatin1String(c.statement)));
        const RunResult result = run({QStringLiteral("--export"), QStringLiteral("txt"), path("out.txt"), report});
        EXPECT_TRUE(result.err.contains(QLatin1String(c.refusal))) << result.err.toStdString();
        EXPECT_FALSE(QString::fromUtf8(testsupport::readFile(path("out.txt"))).contains(QLatin1String("went on")));
    }
}

TEST_F(RunnerTest, EveryOutputOfOneCallRunsTheDocumentAsItWasRead)
{
    // Each pass adds a line to the printed memo and to the script's own lines, and makes a
    // component of a fixed name: a pass that saw the one before would print two lines, a
    // longer script, or fail to name its component.
    const QString report = path("changes.vtx");
    saveReport(report, oneRecord,
               QStringLiteral("Sub Detail_BeforePrint\n"
                              "  VELSCRIPTMEMO.Memo.Add \"' added by the run\"\n"
                              "  Note.Lines.Add \"script lines \" & VELSCRIPTMEMO.Memo.LineCount\n"
                              "  Set made = getinstance(\"TRpLabel\")\n"
                              "  made.Name = \"MadeByTheRun\"\n"
                              "End Sub\n"));
    const RunResult alone = run({QStringLiteral("--export"), QStringLiteral("txt"), path("alone.txt"), report});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    const RunResult result = run({QStringLiteral("--rpp"), path("first.rpp"), QStringLiteral("--export"),
                                  QStringLiteral("txt"), path("second.txt"), report});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    const auto printedLines = [](const QString& text) {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("script lines")))
                lines.append(line.trimmed());
        }
        return lines;
    };
    const QStringList expected = printedLines(QString::fromUtf8(testsupport::readFile(path("alone.txt"))));
    ASSERT_EQ(expected.size(), 1);
    EXPECT_EQ(printedLines(QString::fromUtf8(testsupport::readFile(path("second.txt")))), expected);
}
