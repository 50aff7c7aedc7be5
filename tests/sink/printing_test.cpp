// Printing: straight to a PDF file or a printer, and replaying recorded pages, with
// copies and page ranges. The printer here writes PDF, so no real printer is needed.
#include "engine/sink/rp_errors.h"
#include "engine/sink/rp_page_target.h"
#include "engine/sink/rp_printer.h"
#include "sink_test_pages.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Returns the tool's standard output. If the tool does not finish within 30 seconds or exits with
// a non-zero code, it returns an empty string, so the helpers below give -1 or an empty size and
// the test fails instead of hanging.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line, or returns -1 when the tool gives nothing.
int pdfPageCount(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The page size as pdfinfo prints it, in points. A 210 mm side is about 595 points and a 297 mm
// side about 842.
QString pdfPageSize(const QString& pdf)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)"))
                                              .match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.captured(1);
}

// The page numbers the test pages print, in the order the PDF holds them.
QList<int> printedPageNumbers(const QString& pdf)
{
    // With "-" as output, pdftotext writes the text to standard output; the numbers come from the
    // "Page N of the report" text drawn on the test pages.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QList<int> numbers;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Page (\\d+) of the report")).globalMatch(text);
    while (it.hasNext())
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// The target takes ownership of the QPrinter it is given, so the printer lives as long as the
// returned target.
std::unique_ptr<TRpPrinterTarget> pdfPrinter(const QString& fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    return std::make_unique<TRpPrinterTarget>(std::move(printer));
}

class Printing : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(Printing, PdfDestinationDrawsEveryPageAtItsOwnResolution)
{
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Pdf);
    sink.setPdfFile(path(QStringLiteral("out.pdf")), 600);
    int afterPrint = 0;
    sink.onAfterPrint = [&] { ++afterPrint; };
    sinktest::generate(sink, 3);
    // The factor follows the resolution given to setPdfFile: 600 dots per 254 tenths of a
    // millimetre.
    EXPECT_DOUBLE_EQ(sink.factorX(), 600.0 / 254.0);
    EXPECT_EQ(afterPrint, 1);
    EXPECT_EQ(sink.state(), TRpPrinterState::Finished);
    EXPECT_EQ(pdfPageCount(path(QStringLiteral("out.pdf"))), 3);
    // A width starting with 595 points means the default 210 mm paper.
    EXPECT_TRUE(pdfPageSize(path(QStringLiteral("out.pdf"))).startsWith(QStringLiteral("595")));
    EXPECT_EQ(printedPageNumbers(path(QStringLiteral("out.pdf"))), QList<int>({1, 2, 3}));
    EXPECT_FALSE(sink.page(1).has_value()); // nothing is recorded when printing
}

TEST_F(Printing, DirectPrintingSkipsPagesOutsideTheRange)
{
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Printer);
    sink.setTarget(pdfPrinter(path(QStringLiteral("range.pdf"))));
    TRpPrinterSettings settings;
    settings.firstPage = 2;
    settings.lastPage = 3;
    sink.setSettings(settings);
    sinktest::generate(sink, 5);
    // All five pages are generated, but only pages 2 and 3 reach the printer and count as
    // available.
    EXPECT_EQ(sink.pagesGenerated(), 5);
    EXPECT_EQ(sink.pagesAvailable(), 2);
    EXPECT_EQ(printedPageNumbers(path(QStringLiteral("range.pdf"))), QList<int>({2, 3}));
}

TEST_F(Printing, LandscapePaperIsPrintedLandscape)
{
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Printer);
    sink.setTarget(pdfPrinter(path(QStringLiteral("wide.pdf"))));
    TRpPrinterSettings settings;
    settings.pageWidth = 2970;
    settings.pageLength = 2100;
    settings.landscape = true;
    sink.setSettings(settings);
    sinktest::generate(sink, 1);
    // With landscape set, the PDF page is 842 points wide, the 297 mm side of the paper.
    EXPECT_TRUE(pdfPageSize(path(QStringLiteral("wide.pdf"))).startsWith(QStringLiteral("842")))
        << pdfPageSize(path(QStringLiteral("wide.pdf"))).toStdString();
}

TEST_F(Printing, RecordedPagesPrintWithCopiesAndRange)
{
    TRpPrinter sink;
    sinktest::generate(sink, 3);
    const std::unique_ptr<TRpPrinterTarget> target = pdfPrinter(path(QStringLiteral("copies.pdf")));
    TRpPrinterSettings settings;
    settings.copies = 2;
    settings.firstPage = 2;
    // firstPage 2 with lastPage unset takes pages 2 to the end. makesCopies is false, so the sink
    // sends each copy itself, and the order 2, 3, 2, 3 shows collated copies.
    sink.printPages(*target, settings);
    EXPECT_FALSE(target->makesCopies()) << "a printer writing into a file makes no copies";
    EXPECT_EQ(printedPageNumbers(path(QStringLiteral("copies.pdf"))), QList<int>({2, 3, 2, 3}));
}

// Printing straight from generation into a file: every copy of the pages in the range
// reaches the file, in the order asked for, and the job ends once.
TEST_F(Printing, DirectPrintingIntoAFileWritesEveryCopyInTheChosenOrder)
{
    struct CopiesCase {
        int copies;
        bool collate;
        QList<int> expected;
    };
    // Collated copies repeat the whole range; uncollated copies repeat each page, so 3 copies of
    // pages 2 and 3 give 2, 2, 2, 3, 3, 3.
    const CopiesCase cases[] = {
        {1, true, {2, 3}},
        {2, true, {2, 3, 2, 3}},
        {2, false, {2, 2, 3, 3}},
        {3, false, {2, 2, 2, 3, 3, 3}},
    };
    for (const CopiesCase& c : cases) {
        const QString pdf = path(QStringLiteral("direct-%1-%2.pdf").arg(c.copies).arg(c.collate));
        TRpPrinter sink;
        sink.setDestination(TRpDestination::Printer);
        sink.setTarget(pdfPrinter(pdf));
        TRpPrinterSettings settings;
        settings.copies = c.copies;
        settings.collate = c.collate;
        settings.firstPage = 2;
        settings.lastPage = 3;
        sink.setSettings(settings);
        int afterPrint = 0;
        sink.onAfterPrint = [&] { ++afterPrint; };
        sinktest::generate(sink, 4);
        EXPECT_EQ(printedPageNumbers(pdf), c.expected) << c.copies << " copies, collate " << c.collate;
        // However many copies are made, onAfterPrint runs once for the job.
        EXPECT_EQ(afterPrint, 1);
        EXPECT_EQ(sink.state(), TRpPrinterState::Finished);
    }
}

TEST_F(Printing, RecordedPagesNeedAFinishedDocument)
{
    TRpPrinter sink;
    TRpPdfTarget target(path(QStringLiteral("never.pdf")));
    // printPages throws before a document has begun and while it is still busy.
    EXPECT_THROW(sink.printPages(target, {}), ERpPrinterError);
    sink.beginDocument();
    EXPECT_THROW(sink.printPages(target, {}), ERpPrinterError);
}

TEST_F(Printing, AnUnwritablePdfGivesAnErrorAndAnAbortKeepsTheOldFile)
{
    TRpPrinter failing;
    failing.setDestination(TRpDestination::Pdf);
    failing.setPdfFile(path(QStringLiteral("no/folder/out.pdf")));
    failing.beginDocument();
    // The PDF file is opened at the first page, so an unwritable path fails in newPage and not in
    // beginDocument.
    EXPECT_THROW(failing.newPage(), ERpPrinterError);

    const QString existing = path(QStringLiteral("existing.pdf"));
    ASSERT_TRUE(testsupport::writeFile(existing, "old contents"));
    TRpPrinter aborted;
    aborted.setDestination(TRpDestination::Pdf);
    aborted.setPdfFile(existing);
    aborted.beginDocument();
    aborted.newPage();
    sinktest::drawPage(aborted, 1);
    // Aborting after a drawn page must leave the existing file's contents untouched.
    aborted.abort();
    EXPECT_EQ(testsupport::readFile(existing), "old contents");
}

TEST_F(Printing, PageRangeSelection)
{
    struct Case {
        int first, last, page;
        bool included;
    };
    // A firstPage or lastPage of 0 leaves that end open. The range 2..0 includes page 9 but not
    // page 1, and 0..3 includes page 3 but not page 4.
    const Case cases[] = {{0, 0, 1, true}, {0, 0, 999, true}, {2, 0, 1, false}, {2, 0, 9, true},
                          {0, 3, 3, true}, {0, 3, 4, false}, {2, 3, 2, true}, {2, 3, 4, false}};
    for (const Case& c : cases) {
        TRpPrinterSettings settings;
        settings.firstPage = c.first;
        settings.lastPage = c.last;
        EXPECT_EQ(settings.includesPage(c.page), c.included) << c.first << ".." << c.last << " page " << c.page;
    }
}

} // namespace
