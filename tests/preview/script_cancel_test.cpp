// A report script that never returns, stopped by the Cancel of the window in front of the
// person: the preview's, the printing progress window's, or the one that comes up while
// the script starts the run. The run ends, no script error is shown, the pages made so
// far stay in the preview and the document is back in its designing state.
#include "preview_fixture.h"

#include "core/settings/preferences.h"
#include "data/data_notices.h"
#include "data/local/query.h"
#include "document/vel_memo.h"
#include "engine/rp_bands.h"
#include "engine/generation/rp_report_run.h"
#include "engine/rp_report.h"
#include "preview/preview_window.h"
#include "preview/print_progress_window.h"
#include "preview/run_command.h"
#include "preview/script_start_window.h"
#include "scripting/report_script.h"
#include "support/visible_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// From record `from` on, the detail band's script never returns; it marks the band's Tag
// when it starts looping.
QString loopingDetail(int from)
{
    return QStringLiteral("Dim n\n"
                          "Sub Detail_BeforePrint\n"
                          "  n = n + 1\n"
                          "  If n >= %1 Then\n"
                          "    Detail.Tag = 7\n"
                          "    Do\n"
                          "    Loop\n"
                          "  End If\n"
                          "End Sub\n")
        .arg(from);
}
constexpr int kLoopingMark = 7;

using testsupport::visibleWindow;

class ScriptCancelTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        reportscript::installRunHook();
        datanotices::setExceptionDisplay([this](const QString& text) { scriptErrors.append(text); });
        document->setDesigning(true);
        QObject::connect(query, &TDataSet::afterOpen, [this] { ++datasetOpenings; });
    }
    void TearDown() override
    {
        datanotices::setExceptionDisplay({});
        PreviewTest::TearDown();
    }

    void setScript(const QString& text) { document->scriptHolder()->memo()->setText(text); }

    // What every stopped run leaves behind.
    void expectDocumentBackInDesign()
    {
        EXPECT_TRUE(scriptErrors.isEmpty()) << scriptErrors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(rpruncommand::isRunning());
        EXPECT_EQ(reportscript::runningScript(*report), nullptr);
        EXPECT_FALSE(query->active());
        EXPECT_TRUE(report->isDesigning());
        EXPECT_TRUE(query->isDesigning());
        EXPECT_FALSE(detailBand()->handlers().beforePrint) << "the band gets its own handlers back";
    }

    bool detailScriptLooping() const { return detailBand()->tag() == kLoopingMark; }
    TRpCustomBand* detailBand() const
    {
        return qobject_cast<TRpCustomBand*>(document->findComponent(QStringLiteral("Detail")));
    }

    QStringList scriptErrors;
    int datasetOpenings = 0;
};

} // namespace

TEST_F(ScriptCancelTest, CancelInThePreviewStopsABandScriptThatNeverReturnsAndKeepsThePagesMade)
{
    struct Case {
        int loopFrom;     // the record the script starts looping at
        int pagesBefore;  // pages made at least before it loops
    };
    for (const Case c : {Case{60, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.loopFrom);
        setScript(loopingDetail(c.loopFrom));
        detailBand()->setTag(0);
        datasetOpenings = 0;
        bool cancelled = false;
        bool cancelOffered = false;
        int pagesWhenCancelled = -1;
        int pagesAfterwards = -1;
        QString statusAfterwards;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmPreview* preview = visibleWindow<TfrmPreview>();
            if (!preview)
                return;
            if (!cancelled) {
                if (!detailScriptLooping())
                    return;
                cancelled = true;
                cancelOffered = preview->findChild<QAbstractButton*>(QStringLiteral("CancelGeneration"))->isVisible();
                pagesWhenCancelled = preview->pageCount();
                click(*preview, QStringLiteral("CancelGeneration"));
                return;
            }
            if (preview->findChild<QAbstractButton*>(QStringLiteral("CancelGeneration"))->isVisible())
                return; // the generation has not ended yet
            poll.stop();
            pagesAfterwards = preview->pageCount();
            press(*preview, Qt::Key_End);
            statusAfterwards = preview->statusText();
            press(*preview, Qt::Key_Escape);
        });
        poll.start(20);

        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));

        EXPECT_TRUE(cancelOffered) << "the preview offered Cancel while the script looped";
        EXPECT_GE(pagesWhenCancelled, c.pagesBefore);
        // The pages made so far stay and can be paged through; the page in progress is
        // closed, and no more are made.
        EXPECT_GE(pagesAfterwards, pagesWhenCancelled);
        EXPECT_LE(pagesAfterwards, pagesWhenCancelled + 1);
        if (pagesAfterwards > 0)
            EXPECT_EQ(statusAfterwards, QStringLiteral("Page %1 of %1").arg(pagesAfterwards));
        EXPECT_EQ(datasetOpenings, 1);
        expectDocumentBackInDesign();
    }
}

TEST_F(ScriptCancelTest, CancelWhileTheScriptStartsTheRunStopsItBeforeAnythingOpens)
{
    struct Case {
        const char* script;
        TRpRunMode mode;
    };
    const Case cases[] = {
        {"Function InitializeReport\n  Do\n  Loop\nEnd Function", TRpRunMode::Preview},
        {"Function InitializeReport\n  Dim i\n  While True\n    i = i + 1\n  Wend\nEnd Function", TRpRunMode::Print},
        {"Dim x\nDo While True\n  x = x + 1\nLoop\nFunction InitializeReport\nEnd Function", TRpRunMode::Preview},
    };
    PreferencesGuard keep;
    preferences().setupPrint = true;
    preferences().setUpPreview = false;
    for (const Case& c : cases) {
        setScript(QLatin1String(c.script));
        bool previewShown = false;
        bool dialogShown = false;
        answerDialogs([&](QDialog&) {
            dialogShown = true;
            return false;
        });
        bool cancelled = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            previewShown = previewShown || visibleWindow<TfrmPreview>();
            if (auto* window = visibleWindow<TfrmScriptStart>(); window && !cancelled) {
                cancelled = true;
                click(*window, QStringLiteral("Cancel"));
            }
        });
        poll.start(20);

        EXPECT_TRUE(rpruncommand::run(*document, c.mode, nullptr));

        EXPECT_TRUE(cancelled) << c.script;
        EXPECT_FALSE(previewShown) << c.script;
        EXPECT_FALSE(dialogShown) << "the run ends before the print dialog: " << c.script;
        EXPECT_EQ(datasetOpenings, 0) << c.script;
        EXPECT_EQ(visibleWindow<TfrmScriptStart>(), nullptr);
        expectDocumentBackInDesign();
    }
}

TEST_F(ScriptCancelTest, CancelInThePrintingProgressWindowStopsABandScriptThatNeverReturns)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    report->setShowProgress(true);
    setScript(loopingDetail(60));
    answerDialogs([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print)
            return false;
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path(QStringLiteral("looping.pdf")));
        return true;
    });
    QString pagesWhenCancelled;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPrintProgress* progress = visibleWindow<TfrmPrintProgress>();
        if (!progress || !pagesWhenCancelled.isEmpty() || !detailScriptLooping())
            return;
        pagesWhenCancelled = progress->pageText();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    poll.start(20);

    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));

    EXPECT_FALSE(pagesWhenCancelled.isEmpty()) << "the progress window answered while the script looped";
    EXPECT_NE(pagesWhenCancelled, QStringLiteral("Page 0"));
    EXPECT_EQ(report->tag() & 1, 1) << "the report is marked as a cancelled print";
    expectDocumentBackInDesign();
}

// Exporting from the preview runs the report (and its script) once more. A script that
// never returns there is stopped by the same Cancel as the preview's own run; the export
// writes nothing and the preview stays as it was.
TEST_F(ScriptCancelTest, CancelInThePreviewStopsABandScriptThatNeverReturnsWhileThePreviewExports)
{
    // The preview prints every row once; the export pass loops at its tenth record.
    setScript(loopingDetail(kRows + 10));
    const QString exported = path(QStringLiteral("rows.csv"));
    bool exportStarted = false;
    bool cancelOffered = false;
    bool cancelled = false;
    int pagesBefore = -1;
    int pagesAfter = -1;
    bool printOfferedAfter = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visibleWindow<TfrmPreview>();
        if (!preview)
            return;
        auto* cancel = preview->findChild<QAbstractButton*>(QStringLiteral("CancelGeneration"));
        if (!exportStarted) {
            if (!preview->action(QStringLiteral("SaveReport"))->isEnabled())
                return; // the preview's own run has not finished
            exportStarted = true;
            pagesBefore = preview->pageCount();
            answerFileDialog(exported, QStringLiteral("Comma Separated"));
            // Its own event: the export runs inside it while this timer goes on.
            QTimer::singleShot(0, preview, [this, preview] { click(*preview, QStringLiteral("SaveReport")); });
            return;
        }
        if (!cancelled) {
            if (!detailScriptLooping())
                return;
            cancelled = true;
            cancelOffered = cancel->isVisible();
            if (cancelOffered)
                click(*preview, QStringLiteral("CancelGeneration"));
            else if (TRpReportRun* run = TRpReportRun::active(*report))
                run->cancel(); // nothing to click: end the loop so the test can report it
            return;
        }
        if (cancel->isVisible())
            return; // the export has not ended yet
        poll.stop();
        pagesAfter = preview->pageCount();
        printOfferedAfter = preview->action(QStringLiteral("Print"))->isEnabled();
        press(*preview, Qt::Key_Escape);
    });
    poll.start(20);

    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));

    EXPECT_TRUE(cancelled) << "the export reached the looping script";
    EXPECT_TRUE(cancelOffered) << "the preview offered Cancel while the export's script looped";
    EXPECT_FALSE(QFile::exists(exported)) << "a cancelled export writes nothing";
    EXPECT_GT(pagesBefore, 0);
    EXPECT_EQ(pagesAfter, pagesBefore);
    EXPECT_TRUE(printOfferedAfter);
    expectDocumentBackInDesign();
}
