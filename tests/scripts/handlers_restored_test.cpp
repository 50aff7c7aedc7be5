// Runs in this process, as the designer's preview runs them: the script's binders call the
// report's own handlers first and put them back after the run.
#include "script_report_fixture.h"

#include "data/data_notices.h"
#include "document/vel_design.h"
#include "document/vel_memo.h"
#include "engine/generation/rp_pass.h"
#include "engine/generation/rp_run_session.h"
#include "core/color.h"
#include "core/font.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"
#include "scripting/report_script.h"
#include "scripting/rp_script.h"

namespace scripttest {
namespace {

// Builds a document with the Lines sub-detail band and installs the Detail band's own BeforePrint
// and AfterPrint handlers, which count calls and record the printed flag. run() then performs one
// pass in this process, with or without a script.
class HandlersTest : public ScriptReportTest {
protected:
    // Outcome collects what one run() call observed, and run() replaces it before each pass.
    struct Outcome {
        bool ran = false;
        // printed has one entry per detail record; there are five records.
        std::vector<bool> printed; // the Detail band's AfterPrint, as the report's own handler saw it
        QStringList messages;
        int ownBeforePrintCalls = 0;
    };

    void SetUp() override
    {
        ScriptReportTest::SetUp();
        ReportShape shape;
        shape.subDetail = true;
        buildDocument(m_document, QString(), shape);
        m_detail = qobject_cast<TRpCustomBand*>(m_document.findComponent(u"Detail"));
        m_lines = qobject_cast<TRpSubDetail*>(m_document.findComponent(u"Lines"));
        ASSERT_TRUE(m_detail && m_lines);
        // The report's own handlers, as the system might have set them.
        m_detail->handlers().beforePrint = [this](TRpCustomBand&) {
            ++m_outcome.ownBeforePrintCalls;
            return true;
        };
        m_detail->handlers().afterPrint = [this](TRpCustomBand&, bool printed) { m_outcome.printed.push_back(printed); };
        datanotices::setMessageDisplay([this](const QString& text) { m_outcome.messages.append(text); });
    }

    void TearDown() override { datanotices::setMessageDisplay({}); }

    Outcome run(const QString& script)
    {
        // An empty script leaves the memo with no lines, so no script host starts (checked below).
        m_document.scriptHolder()->memo()->setLines(script.isEmpty() ? QStringList() : script.split(QLatin1Char('\n')));
        // Reset so that the handlers installed in SetUp write into this run's outcome only.
        m_outcome = Outcome();
        TReport& report = *m_document.report();
        TRpRunSession session(report);
        session.openDataSets();
        TRpPrinter sink;
        // scriptRun is a local, so the report's handlers are put back when run() returns, even on
        // the early return. begin() fails when the script's InitializeReport cancels, and then ran
        // stays false.
        TReportScriptRun scriptRun(report);
        if (!scriptRun.begin())
            return m_outcome;
        // A script host is running exactly when there is script text.
        EXPECT_EQ(reportscript::runningScript(report) != nullptr, !script.isEmpty());
        TRpPassOptions options;
        options.sink = &sink;
        session.fillPassOptions(options);
        TRpPass pass(report, options);
        // ran is true only when the pass reports Finished.
        m_outcome.ran = pass.run() == TRpPassOutcome::Finished;
        return m_outcome;
    }

    TfrmVelDesign m_document;
    TRpCustomBand* m_detail = nullptr;
    TRpSubDetail* m_lines = nullptr;
    Outcome m_outcome;
};

TEST_F(HandlersTest, ARunWithoutTheScriptAfterOneWithItBehavesAsBefore)
{
    // With no script, all five records print and the band's own handler runs five times.
    const Outcome before = run(QString());
    ASSERT_TRUE(before.ran);
    EXPECT_EQ(before.printed, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(before.ownBeforePrintCalls, 5);

    // The script's BeforePrint allows odd IDs only, giving true, false, true, false, true.
    // OnNeedData returning False gives the Lines band no records.
    const Outcome scripted = run(QStringLiteral(
        "Function Detail_BeforePrint\n"
        "  showmessage \"script \" & Orders.field(\"ID\")\n"
        "  Detail_BeforePrint = (Orders.field(\"ID\") Mod 2 = 1)\n"
        "End Function\n"
        "Function Lines_OnNeedData\n"
        "  Lines_OnNeedData = False\n"
        "End Function"));
    ASSERT_TRUE(scripted.ran);
    // The report's own handlers kept working under the script's.
    EXPECT_EQ(scripted.ownBeforePrintCalls, 5);
    EXPECT_EQ(scripted.printed, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(scripted.messages.size(), 5);
    // After the run, no script host may remain and the sub-detail's OnNeedData handler must be
    // gone.
    EXPECT_FALSE(reportscript::runningScript(*m_document.report())) << "the script host outlived its run";
    EXPECT_FALSE(m_lines->needDataHandler) << "the sub-detail kept the script's OnNeedData";

    // A run after the scripted one must match the first run.
    const Outcome after = run(QString());
    ASSERT_TRUE(after.ran);
    EXPECT_EQ(after.printed, before.printed);
    EXPECT_EQ(after.ownBeforePrintCalls, before.ownBeforePrintCalls);
    EXPECT_TRUE(after.messages.isEmpty());
}

TEST_F(HandlersTest, CancellingInitializeReportRestoresEverythingAtOnce)
{
    // Both procedures would stop printing. InitializeReport cancels before any record, and the
    // next run still prints all five, so the script's BeforePrint did not stay installed.
    const Outcome cancelled = run(QStringLiteral(
        "Function Detail_BeforePrint\n  Detail_BeforePrint = False\nEnd Function\n"
        "Function InitializeReport\n  InitializeReport = False\nEnd Function"));
    EXPECT_FALSE(cancelled.ran);
    EXPECT_FALSE(reportscript::runningScript(*m_document.report()));
    const Outcome after = run(QString());
    EXPECT_EQ(after.printed, (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(HandlersTest, ModuleVariablesStartAfreshEachRun)
{
    // runs starts as Empty, and Empty + 1 is 1. Getting "run 1" twice shows that the module is
    // loaded again for each run.
    const QString script = QStringLiteral(
        "Dim runs\n"
        "Function InitializeReport\n  runs = runs + 1\n  showmessage \"run \" & runs\nEnd Function");
    EXPECT_EQ(run(script).messages, QStringList{QStringLiteral("run 1")});
    EXPECT_EQ(run(script).messages, QStringList{QStringLiteral("run 1")});
}

} // namespace
} // namespace scripttest

namespace scripttest {
namespace {

TEST_F(HandlersTest, ValuesTheScriptSetsHoldForTheRunAndGoWithIt)
{
    auto* mark = qobject_cast<TRpLabel*>(m_document.findComponent(u"Mark"));
    auto* total = qobject_cast<TRpLabel*>(m_document.findComponent(u"TotalLabel"));
    ASSERT_TRUE(mark && total);
    const QString caption = mark->caption();
    const TColor colour = mark->font()->color();
    QStringList seen;
    // This replaces the handler from SetUp and samples Mark each time the band has printed.
    m_detail->handlers().afterPrint = [&](TRpCustomBand&, bool) {
        seen.append(mark->caption() + QLatin1Char('/') + mark->font()->color().toText());
    };
    // Color is set twice per record; the last value, clBlue, is the one printed.
    const Outcome outcome = run(QStringLiteral("Dim n\n"
                                               "Sub Detail_BeforePrint\n"
                                               "  n = n + 1\n"
                                               "  Mark.Caption = \"row \" & n\n"
                                               "  Mark.Font.Color = \"clRed\"\n"
                                               "  Mark.Font.Color = \"clBlue\"\n"
                                               "  TotalLabel.Caption = \"seen \" & n\n"
                                               "End Sub"));
    ASSERT_TRUE(outcome.ran) << outcome.messages.join(QLatin1Char('\n'));
    const QString blue = QStringLiteral("clBlue");
    EXPECT_EQ(seen, (QStringList{"row 1/" + blue, "row 2/" + blue, "row 3/" + blue, "row 4/" + blue, "row 5/" + blue}));
    // Once the run is over, Mark's caption and colour and TotalLabel's "none" are as they were
    // before it.
    EXPECT_EQ(mark->caption(), caption);
    EXPECT_EQ(mark->font()->color(), colour);
    EXPECT_EQ(total->caption(), QStringLiteral("none"));
}

} // namespace
} // namespace scripttest
