// The designer's Preview and Print runs of a report document: the hooks around them, the
// events, the datasets opened for the run and closed after it, and a run that cannot
// open its datasets leaving the document as it was.
#include "preview_fixture.h"

#include "core/settings/preferences.h"
#include "core/stream/component_stream.h"
#include "core/strings.h"
#include "data/data_source.h"
#include "data/local/query.h"
#include "data/plugins/dataset_info.h"
#include "document/vel_memo.h"
#include "preview/preview_window.h"
#include "preview/run_command.h"
#include "engine/rp_report.h"
#include "scripting/report_script.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

// Installs a hook for the time of a test.
class InstalledHook {
public:
    // add returns a handle that the destructor removes, so the hook affects only its own test even
    // when an assertion returns early.
    explicit InstalledHook(TRpRunHook hook) : m_handle(rprunhooks::add(std::move(hook))) {}
    ~InstalledHook() { rprunhooks::remove(m_handle); }

private:
    int m_handle;
};

} // namespace

TEST_F(PreviewTest, APreviewRunsTheHooksAndEventsInOrderWithTheDatasetsOpenOnlyForTheRun)
{
    QStringList events;
    // The five callables are beforeRun, afterRun, askParameters, onPreview, and a label run, which
    // is left empty here.
    InstalledHook hook({
        [&](TReport&, TRpRunMode mode) {
            events << (mode == TRpRunMode::Preview ? "beforeRun(preview)" : "beforeRun(print)");
            // Returning true lets the run go on; the next test returns false to stop it.
            return true;
        },
        [&](TReport&, TRpRunMode) { events << "afterRun"; },
        [&](TReport&, const QList<TDataSet*>& dataSets) {
            events << QStringLiteral("askParameters(%1)").arg(dataSets.size());
            return true;
        },
        [&](TReport&) { events << "onPreview"; },
        {},
    });
    report->handlers().afterPreview = [&](TReport&) { events << "afterPreview"; };
    document->setDesigning(true);
    // The tag is stored so the test can check that the run gives it back unchanged.
    const int tagBefore = document->tag();

    QString status;
    bool openWhilePreviewed = false;
    bool secondRunIgnored = false;
    QTimer poll;
    // The poll waits until Print is enabled, meaning generation has finished. It then reads the
    // status and the query state, tries a second run from inside the first, and closes the preview
    // with Escape.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visiblePreview();
        if (!preview || !preview->action(QStringLiteral("Print"))->isEnabled())
            return; // still generating
        poll.stop();
        status = preview->statusText();
        openWhilePreviewed = query->active();
        secondRunIgnored = !rpruncommand::run(*document, TRpRunMode::Preview, nullptr);
        press(*preview, Qt::Key_Escape);
    });
    // The run blocks in the preview's event loop, so this 5 ms poll runs inside it.
    poll.start(5);
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));

    EXPECT_TRUE(status.startsWith(QLatin1String("Page 1 of "))) << status.toStdString();
    EXPECT_TRUE(openWhilePreviewed);
    EXPECT_TRUE(secondRunIgnored) << "a preview or print is ignored while another one runs";
    // askParameters sees the one dataset, the query. afterPreview comes before afterRun, which is
    // last.
    EXPECT_EQ(events, (QStringList{"beforeRun(preview)", "askParameters(1)", "onPreview", "afterPreview", "afterRun"}));
    EXPECT_FALSE(query->active());
    EXPECT_TRUE(report->isDesigning());
    EXPECT_TRUE(query->isDesigning());
    EXPECT_EQ(document->tag(), tagBefore);
    EXPECT_FALSE(rpruncommand::isRunning());
}

TEST_F(PreviewTest, AHookThatRefusesStopsTheRunBeforeTheDatasetsOpen)
{
    // Each case names the hook that refuses and the events expected. afterRun follows a refusal
    // too.
    const struct {
        const char* refusing;
        QStringList expected;
    } cases[] = {
        {"beforeRun", {"beforeRun", "afterRun"}},
        {"askParameters", {"beforeRun", "askParameters", "afterRun"}},
    };
    for (const auto& c : cases) {
        QStringList events;
        bool openedAtTheEnd = true;
        const QString refusing = QLatin1String(c.refusing);
        InstalledHook hook({
            [&](TReport&, TRpRunMode) {
                events << "beforeRun";
                return refusing != QLatin1String("beforeRun");
            },
            [&](TReport&, TRpRunMode) {
                events << "afterRun";
                // Whether the query is open when afterRun fires; a refusal stops the run before
                // the datasets open.
                openedAtTheEnd = query->active();
            },
            [&](TReport&, const QList<TDataSet*>&) {
                events << "askParameters";
                return refusing != QLatin1String("askParameters");
            },
            {},
            {},
        });
        bool previewShown = false;
        // This notes whether a preview is up once events are processed.
        QTimer::singleShot(0, [&] { previewShown = visiblePreview() != nullptr; });
        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
        // processEvents lets the zero-delay timer fire even when the run never entered an event
        // loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(events, c.expected) << c.refusing;
        EXPECT_FALSE(openedAtTheEnd) << c.refusing;
        EXPECT_FALSE(previewShown) << c.refusing;
    }
}

TEST_F(PreviewTest, ADatasetThatCannotOpenShowsItsMessageAndLeavesTheDocumentAsItWas)
{
    // A table that does not exist makes the dataset fail to open.
    query->sql()->setText(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    document->setDesigning(true);
    const QString before = path(QStringLiteral("before.vtx"));
    const QString after = path(QStringLiteral("after.vtx"));
    ASSERT_TRUE(document->saveToFile(before));
    const int tagBefore = document->tag();
    int afterRuns = 0;
    // Only afterRun is set. It counts the failing runs as well: two by the end.
    InstalledHook hook({{}, [&](TReport&, TRpRunMode) { ++afterRuns; }, {}, {}, {}});

    for (TRpRunMode mode : {TRpRunMode::Preview, TRpRunMode::Print}) {
        messages.clear();
        PreferencesGuard keep;
        // The guard restores the preferences after each mode.
        preferences().setupPrint = false;
        EXPECT_TRUE(rpruncommand::run(*document, mode, nullptr));
        ASSERT_EQ(messages.size(), 1);
        // The one message names the missing table.
        EXPECT_TRUE(messages[0].contains(QLatin1String("NO_SUCH_TABLE"))) << messages[0].toStdString();
        EXPECT_EQ(visiblePreview(), nullptr);
        EXPECT_FALSE(query->active());
        EXPECT_TRUE(report->isDesigning());
        EXPECT_TRUE(query->isDesigning());
        EXPECT_EQ(document->tag(), tagBefore);
        EXPECT_FALSE(document->isModified());
    }
    EXPECT_EQ(afterRuns, 2);
    ASSERT_TRUE(document->saveToFile(after));
    EXPECT_EQ(testsupport::readFile(after), testsupport::readFile(before));
}

TEST_F(PreviewTest, ALabelReportRunsThroughTheInstalledLabelRunInsteadOfThePreview)
{
    report->setTag(TRpReportRun::kLabelReportTag);
    QStringList labelRuns;
    // The fifth callable, the label run, records the mode and whether the query is open when it is
    // called.
    InstalledHook hook({{}, {}, {}, {}, [&](TReport&, TRpRunMode mode) {
                            labelRuns << QStringLiteral("%1, datasets %2")
                                             .arg(mode == TRpRunMode::Preview ? "preview" : "print")
                                             .arg(query->active() ? "open" : "closed");
                            return true;
                        }});
    bool previewShown = false;
    QTimer::singleShot(0, [&] { previewShown = visiblePreview() != nullptr; });
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
    QCoreApplication::processEvents();
    // A single label run, in preview mode, with the datasets open.
    EXPECT_EQ(labelRuns, QStringList{"preview, datasets open"});
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(query->active());
}

TEST_F(PreviewTest, TheReportScriptRunsAroundEveryDesignerRunAndCanCancelIt)
{
    // The report script's hook runs around every designer run from here on.
    reportscript::installRunHook();
    document->setDesigning(true);
    TVelMemo* script = document->scriptHolder();
    ASSERT_NE(script, nullptr);
    bool opened = false;
    // This flag shows whether the query was opened by the run.
    QObject::connect(query, &TDataSet::afterOpen, [&] { opened = true; });
    // Whatever preview appears is read and closed, so that a run never waits on it.
    QString status;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visiblePreview();
        if (!preview || !preview->action(QStringLiteral("Print"))->isEnabled())
            return;
        status = preview->statusText();
        press(*preview, Qt::Key_Escape);
    });
    poll.start(5);

    // A script whose InitializeReport answers False: no preview, the datasets never open.
    script->memo()->setText(QStringLiteral("Function InitializeReport\n  InitializeReport = False\nEnd Function"));
    // The run returns true even when the script refuses it.
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
    EXPECT_TRUE(status.isEmpty()) << "previewed: " << status.toStdString();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(report->isDesigning());

    // A script with its own report event runs during the preview and leaves the report
    // with its own handlers afterwards.
    script->memo()->setText(QStringLiteral("Dim n\nSub BeforePrint\n  n = 1\nEnd Sub\n"
                                           "Function InitializeReport\n  InitializeReport = True\nEnd Function"));
    // The second script defines its own BeforePrint and lets the run go on.
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
    EXPECT_TRUE(status.startsWith(QLatin1String("Page 1 of "))) << status.toStdString();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(report->isDesigning());
    EXPECT_EQ(reportscript::runningScript(*report), nullptr) << "the script host goes with the run";
    EXPECT_FALSE(report->handlers().beforePrint) << "the report gets its own handlers back";
}

// A primary dataset with a master is shown in the data viewer once the datasets are open,
// so the master record can be chosen; Cancel there ends the run without a preview.
TEST_F(PreviewTest, APrimaryDatasetWithAMasterIsShownFirstAndCancelThereEndsTheRun)
{
    dsinfo::registerLocalEngine();
    // The master is a one-row query owned by the document. The data source links it to the
    // fixture's query as its master.
    auto* master = new TQuery(document.get());
    master->setNameUnchecked(QStringLiteral("Masters"));
    master->setDatabaseName(databasePath);
    master->sql()->setText(QStringLiteral("SELECT 1 AS ONE"));
    auto* source = new TDataSource(document.get());
    source->setNameUnchecked(QStringLiteral("MastersSource"));
    source->setDataSet(master);
    query->setDataSource(source);

    QStringList shown;
    bool confirm = false;
    rpruncommand::setDataViewer([&](TDataSet& primary, QWidget*) {
        shown << primary.name() + (primary.active() && master->active() ? QStringLiteral(" open") : QStringLiteral(" closed"));
        return confirm;
    });
    // The default viewer is restored at the end of the test, even when an assertion returns early.
    struct ViewerReset {
        ~ViewerReset() { rpruncommand::setDataViewer({}); }
    } reset;
    bool previewShown = false;
    QTimer::singleShot(0, [&] { previewShown = visiblePreview() != nullptr; });
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
    QCoreApplication::processEvents();
    // The viewer is shown once, for the query, with both datasets open.
    EXPECT_EQ(shown, QStringList{query->name() + QStringLiteral(" open")});
    EXPECT_FALSE(previewShown) << "Cancel in the data viewer ends the run";
    EXPECT_FALSE(query->active());

    confirm = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visiblePreview();
        if (!preview || !preview->action(QStringLiteral("Print"))->isEnabled())
            return;
        poll.stop();
        previewShown = true;
        press(*preview, Qt::Key_Escape);
    });
    poll.start(5);
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
    EXPECT_TRUE(previewShown) << "OK in the data viewer goes on to the preview";
    // The second run shows the viewer again, making two in all.
    EXPECT_EQ(shown.size(), 2);
}

// A script that changes the document while the designer previews it (its own lines, a
// component it makes and names) leaves nothing behind: after each run the document is
// stored exactly as before, and a second run sees the document as the first one did.
TEST_F(PreviewTest, AScriptsChangesToTheDocumentDoNotOutliveTheDesignersRun)
{
    reportscript::installRunHook();
    document->setDesigning(true);
    TVelMemo* script = document->scriptHolder();
    ASSERT_NE(script, nullptr);
    // Before each detail band prints, the script adds a line to its own memo and makes and names a
    // label component.
    script->memo()->setText(QStringLiteral("Sub Detail_BeforePrint\n"
                                           "  VELSCRIPTMEMO.Memo.Add \"' added by the run\"\n"
                                           "  Set made = getinstance(\"TRpLabel\")\n"
                                           "  made.Name = \"MadeByTheRun\"\n"
                                           "End Sub\n"
                                           "Function InitializeReport\n  InitializeReport = True\nEnd Function"));
    // The document's serialised form before any run, to be compared byte for byte after each run.
    const QByteArray before = componentstream::writeRoot(document.get());
    const QString scriptText = script->memo()->text();
    int previews = 0;
    int madeDuringTheRun = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visiblePreview();
        if (!preview || !preview->action(QStringLiteral("Print"))->isEnabled())
            return;
        ++previews;
        // A memo that differs from the stored text while the preview is open shows that the script
        // ran.
        if (script->memo()->text() != scriptText)
            ++madeDuringTheRun;
        press(*preview, Qt::Key_Escape);
    });
    poll.start(5);
    // The second run checks that the first left nothing the script would see again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
        EXPECT_EQ(previews, run);
        EXPECT_EQ(madeDuringTheRun, run) << "the script ran and had added its line while the preview was open";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(document->findComponent(QStringLiteral("MadeByTheRun")), nullptr);
        EXPECT_EQ(componentstream::writeRoot(document.get()), before);
    }
}

namespace {

// What the run shows while the test lasts: script errors go to the exception display,
// which without a window of its own writes them to the warning log.
QStringList& shownWarnings()
{
    // A function-local static, because the message handler must be a captureless lambda:
    // QtMessageHandler is a plain function pointer.
    static QStringList shown;
    return shown;
}

class WarningsCollected {
public:
    // Installs a handler that collects every message of any type, and keeps the previous handler
    // to put back.
    WarningsCollected()
        : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
              shownWarnings().append(text);
          }))
    {
        shownWarnings().clear();
    }
    ~WarningsCollected() { qInstallMessageHandler(m_previous); }
    // Copies are refused, since each copy's destructor would reinstall the previous handler again.
    WarningsCollected(const WarningsCollected&) = delete;
    WarningsCollected& operator=(const WarningsCollected&) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace

// A script cannot make or redirect a connection in the designer's preview either: each
// attempt is a script error with the reason, and the document gains or changes nothing.
TEST_F(PreviewTest, AScriptCannotMakeOrRedirectAConnectionInTheDesignersRun)
{
    reportscript::installRunHook();
    document->setDesigning(true);
    TVelMemo* script = document->scriptHolder();
    ASSERT_NE(script, nullptr);
    QTimer poll;
    // The poll closes each finished preview without stopping, so every case's run can end.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmPreview* preview = visiblePreview();
        if (preview && preview->action(QStringLiteral("Print"))->isEnabled())
            press(*preview, Qt::Key_Escape);
    });
    poll.start(5);
    struct Case {
        const char* statement;
        const char* refusal;
    };
    // The cases are two attempts to create connection classes and one assignment to the query's
    // DatabaseName.
    const Case cases[] = {
        {"Set made = getinstance(\"TIBDatabase\")", "Class not created TIBDatabase"},
        {"Set made = getinstance(\"TDCOMConnection\")", "Class not created TDCOMConnection"},
        {"Rows.DatabaseName = \"/tmp/elsewhere.db\"", "Scripts cannot change DatabaseName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // The statement sits in Detail_BeforePrint, so it runs while the preview generates.
        script->memo()->setText(QStringLiteral("Sub Detail_BeforePrint\n  %1\nEnd Sub\n").arg(QLatin1String(c.statement)));
        // The snapshot is taken after the script is set, so only changes made by the run show.
        const QByteArray withScript = componentstream::writeRoot(document.get());
        // The collector is created and destroyed per case, which clears the warnings and restores
        // the handler each time.
        const WarningsCollected collected;
        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
        // A refusal may arrive as a message or as a logged warning, so both are searched.
        const QString shown = (messages + shownWarnings()).join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QLatin1String(c.refusal))) << shown.toStdString();
        EXPECT_EQ(componentstream::writeRoot(document.get()), withScript) << "the document gained or changed nothing";
        // The query's database is unchanged after the run.
        EXPECT_EQ(query->databaseName(), databasePath);
    }
}
