// Printing: from the preview through the print dialog, and the Print command with its
// "Printing progress" window, onto PDF files through QPrinter.
#include "preview_fixture.h"

#include "core/settings/preferences.h"
#include "data/local/query.h"
#include "preview/preview_window.h"
#include "preview/print_progress_window.h"
#include "preview/run_command.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// One print choice: the range, from and to (used only for PageRange), the copies, and the
// FirstPage and LastPage the report's printer settings should hold afterwards. AllPages expects 0
// and 0.
struct PrintCase {
    QPrinter::PrintRange range;
    int from;
    int to;
    int copies;
    int expectedFirst; // the report's FirstPage afterwards
    int expectedLast;
};

// Chooses printing into a PDF file in the print dialog.
bool printToPdf(QDialog& dialog, const QString& fileName, const PrintCase& choice)
{
    // Any dialog other than the print dialog is refused, so it is answered as not accepted.
    auto* print = qobject_cast<QPrintDialog*>(&dialog);
    if (!print)
        return false;
    QPrinter* printer = print->printer();
    // PdfFormat with an output file makes QPrinter write a PDF file, so no printer device is
    // needed.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPrintRange(choice.range);
    // setFromTo is called only for page ranges; for AllPages, from and to keep whatever the dialog
    // held.
    if (choice.range == QPrinter::PageRange)
        printer->setFromTo(choice.from, choice.to);
    printer->setCopyCount(choice.copies);
    return true;
}

// The first row each page of a PDF file shows, page by page, read back with pdftotext.
QList<int> firstRowOfEachPage(const QString& pdf)
{
    QProcess process;
    // With "-" as the output, pdftotext writes the text to standard output. Pages are separated by
    // form feed characters.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A 30-second timeout or a nonzero exit returns an empty list, which then fails the caller's
    // comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    static const QRegularExpression row(QStringLiteral("Row (\\d+)"));
    QList<int> rows;
    // Splitting on form feeds leaves an empty piece after the last page; it has no match and adds
    // nothing.
    const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (const QString& page : pages) {
        // Only the first "Row n" on a page counts. For example, a page whose rows start at "Row
        // 21" contributes 21.
        const QRegularExpressionMatch match = row.match(page);
        if (match.hasMatch())
            rows.append(match.captured(1).toInt());
    }
    return rows;
}

// Reads the page count a progress window shows when the window closes.
class PageCountReader : public QObject {
public:
    // The window is the parent, so the filter is deleted with it. The count refers to a caller's
    // string, which must outlive the window.
    PageCountReader(QWidget* window, QString& count) : QObject(window), m_count(count) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On Hide, the PagesPrinted label still holds the last count the window showed.
        if (event->type() == QEvent::Hide)
            if (auto* pages = watched->findChild<QLabel*>(QStringLiteral("PagesPrinted")))
                m_count = pages->text();
        // Returning false lets the event go on to the window unchanged.
        return false;
    }

private:
    QString& m_count;
};

} // namespace

// A PDF file makes no copies of its own, so printing two copies into one must put both
// into it, in the order the print dialog asked for: collated (1 2 1 2) or not (1 1 2 2).
// The Print command draws the pages as the report runs; the preview prints recorded pages.
TEST_F(PreviewTest, EveryCopyPrintedIntoAPdfFileIsInTheFileInTheChosenOrder)
{
    PreferencesGuard keep;
    // setupPrint is on so the Print command goes through the print dialog, which answerDialogs
    // fills in.
    preferences().setupPrint = true;
    report->setShowProgress(false);
    // Only the first 40 rows are selected, which the assertion below expects to fill two pages.
    query->sql()->setText(QStringLiteral("SELECT * FROM ROWS WHERE ID <= 40 ORDER BY ID"));
    // Each call queues the answer for the next print: the PDF file, the copy count and the
    // collation.
    const auto answerPdf = [this](const QString& pdf, int copies, bool collate) {
        answerDialogs([pdf, copies, collate](QDialog& dialog) {
            if (!printToPdf(dialog, pdf, {QPrinter::AllPages, 0, 0, copies, 0, 0}))
                return false;
            qobject_cast<QPrintDialog*>(&dialog)->printer()->setCollateCopies(collate);
            return true;
        });
    };
    const QString single = path(QStringLiteral("single.pdf"));
    answerPdf(single, 1, true);
    // One copy is printed first to learn which row starts each page. The copies are then compared
    // by those first rows.
    ASSERT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
    const QList<int> pages = firstRowOfEachPage(single);
    ASSERT_EQ(pages.size(), 2) << "the report prints two pages";

    struct CopiesCase {
        bool fromPreview;
        bool collate;
        QList<int> order; // indexes into the one-copy pages
    };
    const CopiesCase cases[] = {
        {false, true, {0, 1, 0, 1}},
        {false, false, {0, 0, 1, 1}},
        {true, true, {0, 1, 0, 1}},
        {true, false, {0, 0, 1, 1}},
    };
    for (const CopiesCase& c : cases) {
        // The name comes from the two flags: preview and not collated, for example, gives
        // copies-1-0.pdf.
        const QString pdf = path(QStringLiteral("copies-%1-%2.pdf").arg(c.fromPreview).arg(c.collate));
        answerPdf(pdf, 2, c.collate);
        if (c.fromPreview) {
            TRpPrinter sink;
            TfrmPreview window(sink, report);
            ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
            click(window, QStringLiteral("Print"));
            // The run kept by the fixture is dropped before this block's sink and window are
            // destroyed.
            run.reset();
        } else {
            ASSERT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
        }
        QList<int> expected;
        // If the one-copy pages start at rows 1 and 21, collated expects 1 21 1 21 and not
        // collated expects 1 1 21 21.
        for (int index : c.order)
            expected.append(pages[index]);
        EXPECT_EQ(firstRowOfEachPage(pdf), expected)
            << (c.fromPreview ? "preview" : "Print command") << (c.collate ? ", collated" : ", not collated");
        // The copy count chosen in the dialog stays in the report's printer settings.
        EXPECT_EQ(report->printerSettings()->copies(), 2);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(PreviewTest, PrintFromThePreviewPrintsTheChosenPagesAndCopiesIntoAPdfFile)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    const int pages = window.pageCount();
    report->setTag(8); // a label report's mark stays through the print dialog
    int afterPrint = 0;
    report->handlers().afterPrint = [&](TReport&) { ++afterPrint; };

    // The cases are pages 2 to 3 once, all pages once, and page 1 twice.
    const PrintCase cases[] = {
        {QPrinter::PageRange, 2, 3, 1, 2, 3},
        {QPrinter::AllPages, 0, 0, 1, 0, 0},
        {QPrinter::PageRange, 1, 1, 2, 1, 1},
    };
    for (const PrintCase& c : cases) {
        const QString pdf = path(QStringLiteral("printed-%1-%2-%3.pdf").arg(c.from).arg(c.to).arg(c.copies));
        int offeredFrom = -1, offeredTo = -1;
        answerDialogs([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print) {
                // minPage and maxPage record the range the dialog was offered, which should be 1
                // to the page count.
                offeredFrom = print->minPage();
                offeredTo = print->maxPage();
            }
            return printToPdf(dialog, pdf, c);
        });
        click(window, QStringLiteral("Print"));
        EXPECT_EQ(offeredFrom, 1);
        EXPECT_EQ(offeredTo, pages);
        // Pages in the file are the pages in the range times the copies. Range 2 to 3 once gives
        // 2, page 1 twice gives 2, and all pages once gives the page count.
        const int expected = (c.range == QPrinter::AllPages ? pages : c.to - c.from + 1) * c.copies;
        EXPECT_EQ(pdfPageCount(testsupport::readFile(pdf)), expected) << pdf.toStdString();
        // The dialog's choice is written back to the report: a range stores its bounds, and
        // AllPages stores 0 and 0.
        EXPECT_EQ(report->printerSettings()->firstPage(), c.expectedFirst);
        EXPECT_EQ(report->printerSettings()->lastPage(), c.expectedLast);
        EXPECT_EQ(report->printerSettings()->copies(), c.copies);
        EXPECT_EQ(report->tag(), 8);
    }

    EXPECT_EQ(afterPrint, int(std::size(cases)));

    // Refusing the dialog cancels this print.
    answerDialogs([](QDialog&) { return false; });
    click(window, QStringLiteral("Print"));
    EXPECT_EQ(report->tag(), 8 | 1) << "a cancelled print dialog sets the report's Tag bit 1";
    // A cancelled dialog does not raise afterPrint.
    EXPECT_EQ(afterPrint, int(std::size(cases)));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(PreviewTest, ThePrintCommandPrintsTheReportWithItsProgressWindow)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    report->setShowProgress(true);
    const QString pdf = path(QStringLiteral("command.pdf"));
    answerDialogs([&](QDialog& dialog) { return printToPdf(dialog, pdf, {QPrinter::AllPages, 0, 0, 1, 0, 0}); });
    QString progressCaption;
    // A zero-delay timer fires once the run enters an event loop, which the modal progress window
    // provides, so the title read is that window's.
    QTimer::singleShot(0, [&] {
        if (auto* progress = QApplication::activeModalWidget())
            progressCaption = progress->windowTitle();
    });
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
    EXPECT_EQ(progressCaption, QStringLiteral("Printing progress"));
    // The whole report is printed, more than four pages.
    EXPECT_GT(pdfPageCount(testsupport::readFile(pdf)), 4);
    // The datasets opened for the print are closed again after it.
    EXPECT_FALSE(query->active());
    // A completed print leaves bit 1 of the tag clear.
    EXPECT_EQ(report->tag() & 1, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The "Printing progress" window counts the pages that go to the printer: with a page
// range only those in it, whether the printer makes the copies or the pages are sent
// once per copy into a file.
TEST_F(PreviewTest, ThePrintingProgressCountsOnlyThePagesOfTheChosenRange)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    report->setShowProgress(true);
    for (const int copies : {1, 2}) {
        SCOPED_TRACE(copies);
        const QString pdf = path(QStringLiteral("range-%1.pdf").arg(copies));
        // Range 2 to 3 is expected to come back as FirstPage 2 and LastPage 3.
        answerDialogs([&](QDialog& dialog) { return printToPdf(dialog, pdf, {QPrinter::PageRange, 2, 3, copies, 2, 3}); });
        // The window's last words, read as it closes.
        QString lastCount;
        // The timer fires inside the run once the progress window exists, and attaches a reader to
        // each progress window it finds.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!qobject_cast<TfrmPrintProgress*>(widget))
                    continue;
                // The filter is created with the window as parent, so it is freed when the window
                // goes.
                widget->installEventFilter(new PageCountReader(widget, lastCount));
            }
        });
        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
        // Two pages per copy reach the file.
        EXPECT_EQ(pdfPageCount(testsupport::readFile(pdf)), 2 * copies);
        // The count is the two pages of the range, even with two copies, and not the page number
        // 3.
        EXPECT_EQ(lastCount, QStringLiteral("Page 2"));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(PreviewTest, CancelInThePrintingProgressWindowStopsThePrintAndMarksTheReport)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    report->setShowProgress(true);
    int afterPrint = 0;
    report->handlers().afterPrint = [&](TReport&) { ++afterPrint; };
    answerDialogs([&](QDialog& dialog) {
        return printToPdf(dialog, path(QStringLiteral("cancelled.pdf")), {QPrinter::AllPages, 0, 0, 1, 0, 0});
    });
    bool cancelled = false;
    // Inside the run, the first push button found in the visible progress window is clicked while
    // printing is under way.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<TfrmPrintProgress*>(widget); progress && progress->isVisible()) {
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                cancelled = true;
            }
        }
    });
    // The run still returns true when the print is cancelled.
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
    EXPECT_TRUE(cancelled);
    // A cancelled print sets bit 1 of the tag, as a cancelled print dialog does.
    EXPECT_EQ(report->tag() & 1, 1);
    EXPECT_EQ(afterPrint, 0) << "a cancelled print is not a finished one";
    // The datasets are closed even though the print stopped early.
    EXPECT_FALSE(query->active());
}

TEST_F(PreviewTest, WhileAReportPrintsWithoutItsProgressWindowTheOtherWindowsTakeNoInput)
{
    PreferencesGuard keep;
    preferences().setupPrint = true;
    report->setShowProgress(false);
    const QString pdf = path(QStringLiteral("quiet.pdf"));
    answerDialogs([&](QDialog& dialog) { return printToPdf(dialog, pdf, {QPrinter::AllPages, 0, 0, 1, 0, 0}); });
    // A second top-level window, used to see whether input is blocked during the print.
    QWidget other;
    other.show();
    bool enabledWhilePrinting = true;
    bool progressShown = true;
    // Inside the run, this records whether the other window is enabled and whether any modal
    // widget, such as a progress window, is up.
    QTimer::singleShot(0, [&] {
        enabledWhilePrinting = other.isEnabled();
        progressShown = QApplication::activeModalWidget() != nullptr;
    });
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
    EXPECT_FALSE(enabledWhilePrinting);
    EXPECT_FALSE(progressShown);
    // The other window is enabled again once the print ends.
    EXPECT_TRUE(other.isEnabled());
    EXPECT_GT(pdfPageCount(testsupport::readFile(pdf)), 4);
}

TEST_F(PreviewTest, WithNoPrinterInstalledPrintingSaysSo)
{
    // The message is expected only when no printer is installed, so machines with one skip this
    // test.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer installed";
    PreferencesGuard keep;
    preferences().setupPrint = false;
    // The run returns true even though nothing was printed; its only output is one message.
    EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Print, nullptr));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("No printer is installed"))) << messages[0].toStdString();
    EXPECT_FALSE(query->active());
}
