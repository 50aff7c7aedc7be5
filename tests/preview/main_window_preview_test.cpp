// The main window's Preview and Print: Shift+F7 on the active report, "/PREVIEW" and
// "/PRINT" on the command line, and prepared report files opened into the preview.
#include "preview_fixture.h"

#include "app/command_line.h"
#include "app/main_window.h"
#include "core/settings/settings_store.h"
#include "design/design_window.h"
#include "design/question_window.h"
#include "preview/preview_window.h"
#include "preview/run_command.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "engine/sink/rp_printer.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for the main-window tests. It builds on the preview fixture and saves that fixture's
// report to rows.vtx, so a test can open the report through the main window or name it on the
// command line.
class MainWindowPreview : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        // The window's preferences are read from and written to a settings file in the test
        // folder.
        useSettingsFile(path(QStringLiteral("settings.conf")));
        reportFile = path(QStringLiteral("rows.vtx"));
        // The report file must exist before any window starts, because openFile and the
        // command-line switches both load it. lastError explains a failed save.
        ASSERT_TRUE(document->saveToFile(reportFile)) << document->lastError().toStdString();
    }
    void TearDown() override
    {
        // Destroying a window that holds a changed report asks a yes/no/cancel question. The
        // answerer is set to No only for the reset, so teardown never waits on a person, and the
        // test's own answerer is put back afterwards.
        if (window) {
            const TYesNoCancelAnswerer previous = setYesNoCancelAnswerer([](const QString&) { return TYesNoCancel::No; });
            window.reset();
            setYesNoCancelAnswerer(previous);
        }
        // Objects queued with deleteLater are deleted here, before the base teardown resets the
        // document and closes every application document.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PreviewTest::TearDown();
    }

    // The command line is set before show, because the /PREVIEW and /PRINT tests expect the shown
    // window to act on it. The default is an empty command line.
    TfrmVelmor& startWindow(const TVelCommandLine& commandLine = {})
    {
        window = std::make_unique<TfrmVelmor>();
        window->setCommandLine(commandLine);
        window->show();
        return *window;
    }

    // Watches for the preview; once its report has finished, notes its status line and
    // closes it with Esc.
    void closePreviewWhenFinished()
    {
        // The timer is parented to the window, so it dies with it. It is started before the
        // preview appears because the preview runs inside the call that opens it; the Shift+F7
        // test reads seenStatus right after keyClick returns. Only a timer firing during that call
        // can reach the preview.
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            TfrmPreview* preview = visiblePreview();
            // The enabled Print action is the sign that the report has finished. Until then the
            // poll keeps waiting.
            if (!preview || !preview->action(QStringLiteral("Print"))->isEnabled())
                return;
            poll->stop();
            // The status is read before Esc closes the preview, since it cannot be read
            // afterwards.
            seenStatus = preview->statusText();
            press(*preview, Qt::Key_Escape);
        });
        poll->start(5);
    }

    QString reportFile;
    // Stays empty until a finished preview has been seen, which is what the command-line test
    // waits on.
    QString seenStatus;
    std::unique_ptr<TfrmVelmor> window;
};

} // namespace

TEST_F(MainWindowPreview, ShiftF7PreviewsTheActiveReport)
{
    startWindow();
    // With no report open, both commands are disabled; opening one enables them.
    EXPECT_FALSE(window->commandAction(TVelCommand::Preview)->isEnabled());
    EXPECT_FALSE(window->commandAction(TVelCommand::Print)->isEnabled());
    TVelDesignWindow* design = window->openFile(reportFile);
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(window->commandAction(TVelCommand::Preview)->isEnabled());
    EXPECT_TRUE(window->commandAction(TVelCommand::Print)->isEnabled());

    closePreviewWhenFinished();
    activate(*design);
    // This returns only after the armed poll has closed the preview, so seenStatus is already set.
    QTest::keyClick(design, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(seenStatus.startsWith(QLatin1String("Page 1 of "))) << seenStatus.toStdString();
    // The last word of "Page 1 of N" is the total. More than 4 pages shows the whole row set was
    // laid out, not only the first page.
    EXPECT_GT(seenStatus.section(u' ', -1).toInt(), 4);
    // Previewing leaves the designed report in design mode and unmodified.
    EXPECT_TRUE(design->report()->isDesigning());
    EXPECT_FALSE(design->isModified());
}

TEST_F(MainWindowPreview, SlashPreviewOnTheCommandLinePreviewsTheOpenedReport)
{
    startWindow(interpretCommandLine({QStringLiteral("/preview"), reportFile}));
    closePreviewWhenFinished();
    // Here the preview starts on its own after the window is shown, so the test waits up to 20
    // seconds for the poll to report it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !seenStatus.isEmpty(); }, 20000));
    EXPECT_TRUE(seenStatus.startsWith(QLatin1String("Page 1 of "))) << seenStatus.toStdString();
    // The report named on the command line still gets exactly one design window.
    EXPECT_EQ(window->designWindows().size(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(MainWindowPreview, SlashPrintOnTheCommandLinePrintsTheOpenedReport)
{
    PreferencesGuard keep;
    // setupPrint makes printing show the print dialog first. The answer below turns the printer
    // into a PDF file in the test folder.
    preferences().setupPrint = true;
    const QString pdf = path(QStringLiteral("printed.pdf"));
    bool asked = false;
    answerDialogs([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print)
            return false;
        asked = true;
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return true;
    });
    // Unlike the preview test, the file comes before the switch and the switch is upper case.
    startWindow(interpretCommandLine({reportFile, QStringLiteral("/PRINT")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked && QFile::exists(pdf); }, 20000));
    // The PDF can exist before the run that writes it has ended, so the pages are counted only
    // once the run command has stopped.
    EXPECT_TRUE(QTest::qWaitFor([] { return !rpruncommand::isRunning(); }, 20000));
    EXPECT_GT(pdfPageCount(testsupport::readFile(pdf)), 4);
}

TEST_F(MainWindowPreview, APreparedReportOpensIntoThePreviewWithoutADesignWindow)
{
    const QString prepared = path(QStringLiteral("rows.rpp"));
    const int pages = savePreparedReport(prepared);
    startWindow();
    closePreviewWhenFinished();
    // A prepared report yields no design window. Its preview runs and is closed by the poll within
    // openFile.
    EXPECT_EQ(window->openFile(prepared), nullptr);
    EXPECT_EQ(seenStatus, QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_TRUE(window->designWindows().isEmpty());
}

// F7 with the printer set-up asked first: Cancel marks the report's Tag (bit 1, which its
// events read) as one edit; OK writes the copies, the page range and the orientation and
// clears that mark as one more. Undo takes each back, down to the very bytes the report
// had, and Redo gives them again.
TEST_F(MainWindowPreview, WhatThePrintDialogWritesIntoTheReportIsOneEditThatUndoTakesBack)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    startWindow();
    TVelDesignWindow* design = window->openFile(reportFile);
    ASSERT_NE(design, nullptr);
    TReport* designed = design->report();
    const QByteArray original = testsupport::readFile(reportFile);
    activate(*design);

    // Starts as Landscape so that the check below proves the dialog was shown and offered
    // Portrait.
    QPageLayout::Orientation offered = QPageLayout::Landscape;
    answerDialogs([&](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            offered = print->printer()->pageLayout().orientation();
        // Answering false cancels the dialog.
        return false;
    });
    QTest::keyClick(design, Qt::Key_F7);
    EXPECT_EQ(offered, QPageLayout::Portrait) << "the dialog starts from the report's orientation";
    EXPECT_EQ(designed->tag(), 1) << "a cancelled print dialog marks the report";
    EXPECT_EQ(design->undoStack()->count(), 1) << "the mark is an edit that Undo takes back";
    EXPECT_TRUE(design->isModified());
    EXPECT_EQ(designed->printerSettings()->copies(), 1);
    QTest::keyClick(design, Qt::Key_F7);
    // With the mark already set, a second cancel adds no undo entry.
    EXPECT_EQ(design->undoStack()->count(), 1) << "cancelling again changes nothing more";

    const QString pdf = path(QStringLiteral("range.pdf"));
    answerDialogs([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print)
            return false;
        QPrinter* printer = print->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPrintRange(QPrinter::PageRange);
        // Pages 2 to 3, printed in 2 copies in landscape.
        printer->setFromTo(2, 3);
        printer->setCopyCount(2);
        printer->setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    QTest::keyClick(design, Qt::Key_F7);
    EXPECT_TRUE(QTest::qWaitFor([] { return !rpruncommand::isRunning(); }, 20000));
    // 2 pages times 2 copies gives 4 pages in the PDF.
    EXPECT_EQ(pdfPageCount(testsupport::readFile(pdf)), 4) << "pages 2 and 3, once for each copy";
    ASSERT_EQ(design->undoStack()->count(), 2);
    const auto expectChosen = [&] {
        EXPECT_EQ(designed->printerSettings()->copies(), 2);
        EXPECT_EQ(designed->printerSettings()->firstPage(), 2);
        EXPECT_EQ(designed->printerSettings()->lastPage(), 3);
        EXPECT_EQ(designed->page()->orientation(), TPrinterOrientation::poLandscape);
        EXPECT_EQ(designed->tag(), 0);
    };
    expectChosen();
    EXPECT_TRUE(design->isModified());

    // The first Undo removes only the OK edit, leaving the cancel mark.
    window->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_EQ(designed->printerSettings()->copies(), 1);
    EXPECT_EQ(designed->page()->orientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(designed->tag(), 1) << "the mark of the cancelled dialog is back";
    window->commandAction(TVelCommand::Undo)->trigger();
    EXPECT_EQ(designed->tag(), 0);
    EXPECT_FALSE(design->isModified());
    // After both undos, saving must give the same bytes as the file first opened, so the two edits
    // leave no trace.
    const QString undone = path(QStringLiteral("undone.vtx"));
    ASSERT_TRUE(design->saveToFile(undone));
    EXPECT_EQ(testsupport::readFile(undone), original);

    // The first Redo gives the cancel mark back, and the second gives the dialog's choices.
    window->commandAction(TVelCommand::Redo)->trigger();
    EXPECT_EQ(designed->tag(), 1);
    window->commandAction(TVelCommand::Redo)->trigger();
    expectChosen();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
