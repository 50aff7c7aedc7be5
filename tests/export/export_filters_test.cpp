// The export filters: what each writes for the text lines a report run hands over.
#include "engine/export/rp_ascii_export_filter.h"
#include "engine/export/rp_csv_export_filter.h"
#include "engine/export/rp_export_filter_library.h"
#include "engine/export/rp_html_export_filter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The report font of every test: 10 points, black. Its size is 35.28 native units.
TRpExportFont reportFont()
{
    return {QFont(QStringLiteral("Liberation Sans"), 10), QColor(Qt::black)};
}

// Same family as the report font, so only the size and colour given here can make a cell differ
// from it.
TRpExportFont fontOf(int points, QColor colour = Qt::black)
{
    return {QFont(QStringLiteral("Liberation Sans"), points), colour};
}

// Fixture holding a temporary folder, deleted with the fixture, where each export file is written.
class ExportFilter : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Runs one export: start, then for every page newPage, its lines and endPage, then finish.
    template <typename Page>
    QString run(TRpExportFilter& filter, const QString& name, int pages, Page drawPage)
    {
        // The page is 2100 by 2970 native units in the report font, whose 35.28-unit size sets the
        // line height.
        filter.setFileName(path(name));
        filter.start(2100, 2970, reportFont());
        for (int page = 1; page <= pages; ++page) {
            filter.newPage();
            // drawPage receives the filter and the page number, counting from 1.
            drawPage(filter, page);
            filter.endPage();
        }
        filter.finish();
        // The file is read back only after finish(), since a run without finish() leaves the old
        // file in place.
        return QString::fromUtf8(testsupport::readFile(path(name)));
    }

    // Takes x before y for readability, while textOut itself takes y before x; the background is
    // always white.
    static void text(TRpExportFilter& filter, const QString& text, double x, double y,
                     Qt::Alignment alignment = Qt::AlignLeft, const TRpExportFont& font = reportFont())
    {
        filter.textOut(font, Qt::white, text, alignment, y, x);
    }

    QTemporaryDir m_folder;
};

// The dialog filter lists the prepared report entry first and then one entry per filter. create(1)
// gives the HTML filter, and indices 4 and -1 give nullptr.
TEST_F(ExportFilter, LibraryListsTheFiltersInOrderForTheSaveDialog)
{
    const TRpExportFilterLibrary& library = rpExportFilters();
    ASSERT_EQ(library.entries().size(), 4u);
    EXPECT_EQ(library.saveDialogFilter(),
              QStringLiteral("Prepared report file(*.RPP)|*.RPP|Comma Separated (*.CSV)|*.CSV"
                             "|HTML document (*.HTM)|*.HTM|Text file (*.TXT)|*.TXT|Excel workbook (*.XLSX)|*.XLSX"));
    EXPECT_EQ(rpLoadDialogFilter(), QStringLiteral("Prepared report file (*.RPP)|*.RPP"));
    const std::unique_ptr<TRpExportFilter> html = library.create(1, QStringLiteral("out.htm"));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->description(), QStringLiteral("HTML document for web publishing"));
    EXPECT_TRUE(html->continuousOutput());
    EXPECT_EQ(html->fileName(), QStringLiteral("out.htm"));
    // A newly created filter is not active until start().
    EXPECT_FALSE(library.create(1, {})->active());
    EXPECT_EQ(library.create(4, {}), nullptr);
    EXPECT_EQ(library.create(-1, {}), nullptr);
}

TEST_F(ExportFilter, FiltersDescribeThemselves)
{
    const TRpExportFilter base;
    EXPECT_EQ(base.name(), QStringLiteral("Abstract filter"));
    EXPECT_EQ(base.description(), QStringLiteral("Abstract non-working export filter"));
    EXPECT_FALSE(base.continuousOutput());
    EXPECT_EQ(TRpAbstractExportFilter().name(), QStringLiteral("RpAbstract"));
    EXPECT_EQ(TRpCommaSeparatedFilter().description(), QStringLiteral("Comma separated text file"));
    EXPECT_FALSE(TRpCommaSeparatedFilter().continuousOutput());
    EXPECT_EQ(TRpAsciiExportFilter().description(), QStringLiteral("Text export (ASCII) filter"));
    EXPECT_FALSE(TRpAsciiExportFilter().continuousOutput());
}

TEST_F(ExportFilter, StartAndFinishSwitchTheActiveFlag)
{
    TRpCommaSeparatedFilter filter;
    filter.setFileName(path(QStringLiteral("flag.csv")));
    EXPECT_FALSE(filter.active());
    filter.start(2100, 2970, reportFont());
    EXPECT_TRUE(filter.active());
    // 2970 / 35.28 is about 84.2, which is truncated to 84 lines.
    EXPECT_EQ(filter.lineCount(), 84); // 2970 / 35.28
    filter.finish();
    EXPECT_FALSE(filter.active());
}

// Texts whose rounded x is equal share a column, so 100.4 joins 100, and an x of 0 belongs to no
// column and is dropped. A line missing a column still writes an empty quoted field.
TEST_F(ExportFilter, CsvPutsEqualXInOneColumnAndXZeroInNone)
{
    TRpCommaSeparatedFilter filter;
    const QString csv = run(filter, QStringLiteral("grid.csv"), 1, [](TRpExportFilter& f, int) {
        text(f, QStringLiteral("Name"), 100, 200);      // header band
        text(f, QStringLiteral("Total"), 900, 200);
        text(f, QStringLiteral("Ann"), 100.4, 400);     // detail band, same column after rounding
        text(f, QStringLiteral("12"), 900, 400);
        text(f, QStringLiteral("nowhere"), 0, 400);     // no column
        text(f, QStringLiteral("Bob"), 100, 600);
    });
    EXPECT_EQ(csv, QStringLiteral("\"Name\",\"Total\"\r\n"
                                  "\"Ann\",\"12\"\r\n"
                                  "\"Bob\",\"\"\r\n"));
    EXPECT_EQ(filter.columnCount(), 2);
    EXPECT_EQ(filter.lineCount(), 3);
}

// Of two texts on one cell only the first is kept. Every field is quoted with inner quotes
// doubled, and each page adds its own lines.
TEST_F(ExportFilter, CsvKeepsTheFirstTextOfACellAndDoublesQuotes)
{
    TRpCommaSeparatedFilter filter;
    const QString csv = run(filter, QStringLiteral("cells.csv"), 2, [](TRpExportFilter& f, int page) {
        text(f, QStringLiteral("say \"hi\", page %1").arg(page), 50, 50);
        text(f, QStringLiteral("second"), 50, 50);
    });
    EXPECT_EQ(csv, QStringLiteral("\"say \"\"hi\"\", page 1\"\r\n\"say \"\"hi\"\", page 2\"\r\n"));
}

// A FONT tag appears only where colour or size differs from the 10-point black report font. SIZE
// is the step difference: 14 points gives step 3 against 1, so +2, and 8 points gives 0, so -1.
TEST_F(ExportFilter, HtmlMarksOnlyCellsThatDifferFromTheReportFont)
{
    TRpHTMLDocumentFilter filter;
    const QString html = run(filter, QStringLiteral("page.htm"), 1, [](TRpExportFilter& f, int) {
        text(f, QStringLiteral("plain"), 100, 100);
        text(f, QStringLiteral("red"), 500, 100, Qt::AlignLeft, fontOf(10, QColor(255, 0, 0)));
        text(f, QStringLiteral("big"), 100, 300, Qt::AlignLeft, fontOf(14));
        text(f, QStringLiteral("small blue"), 500, 300, Qt::AlignLeft, fontOf(8, QColor(0x12, 0x34, 0xab)));
    });
    EXPECT_EQ(html, QStringLiteral("<TABLE WIDTH=100% CELLPADDING=2 BORDER=0>"
                                   "<TR><TD>plain</TD><TD><FONT COLOR=\"#FF0000\">red</FONT></TD></TR>\r\n"
                                   "<TR><TD><FONT  SIZE=+2>big</FONT></TD>"
                                   "<TD><FONT COLOR=\"#1234AB\" SIZE=-1>small blue</FONT></TD></TR>\r\n"
                                   "</TABLE>"));
}

// &, < and > in cell text are written as entities.
TEST_F(ExportFilter, HtmlEscapesMarkupInCellText)
{
    TRpHTMLDocumentFilter filter;
    const QString html = run(filter, QStringLiteral("escape.htm"), 1, [](TRpExportFilter& f, int) {
        text(f, QStringLiteral("<b>R&D</b> > 3"), 100, 100);
    });
    EXPECT_TRUE(html.contains(QStringLiteral("<TD>&lt;b&gt;R&amp;D&lt;/b&gt; &gt; 3</TD>"))) << html.toStdString();
}

// The page declares no encoding, so text beyond ASCII must survive a reader that guesses
// Latin-1 or Windows-1252: it goes out as numeric references, including characters outside
// the basic plane, and the file holds only ASCII bytes.
TEST_F(ExportFilter, HtmlWritesTextBeyondAsciiAsCharacterReferences)
{
    TRpHTMLDocumentFilter filter;
    const QString html = run(filter, QStringLiteral("accents.htm"), 1, [](TRpExportFilter& f, int) {
        text(f, QStringLiteral("Caf\u00e9 & \u20ac 5 \U0001F600"), 100, 100);
    });
    EXPECT_TRUE(html.contains(QStringLiteral("<TD>Caf&#233; &amp; &#8364; 5 &#128512;</TD>"))) << html.toStdString();
    // Every character of the file must be below 0x80.
    for (const QChar character : html)
        EXPECT_LT(character.unicode(), 0x80) << html.toStdString();
}

// With no file name the output collects in memoryOutput(), and each page becomes its own TABLE.
TEST_F(ExportFilter, HtmlWithoutAFileNameWritesIntoMemoryOnePageATable)
{
    TRpHTMLDocumentFilter filter;
    filter.start(2100, 2970, reportFont());
    for (int page = 1; page <= 2; ++page) {
        filter.newPage();
        text(filter, QStringLiteral("p%1").arg(page), 100, 100);
        filter.endPage();
    }
    filter.finish();
    EXPECT_EQ(QString::fromUtf8(filter.memoryOutput()),
              QStringLiteral("<TABLE WIDTH=100% CELLPADDING=2 BORDER=0><TR><TD>p1</TD></TR>\r\n</TABLE>"
                             "<TABLE WIDTH=100% CELLPADDING=2 BORDER=0><TR><TD>p2</TD></TR>\r\n</TABLE>"));
}

// At the sampled sizes, 8 points or less give 0, 9–10 give 1, 11–12 give 2, 13–14 give 3, 15–18
// give 4, 19–24 give 5, and 25 or more give 7.
TEST(HtmlSizeSteps, FollowThePointSizeBands)
{
    const std::pair<int, int> cases[] = {{1, 0},  {8, 0},  {9, 1},  {10, 1}, {11, 2}, {12, 2}, {13, 3},
                                         {14, 3}, {15, 4}, {18, 4}, {19, 5}, {24, 5}, {25, 7}, {72, 7}};
    for (const auto& [points, step] : cases)
        EXPECT_EQ(rpHtmlSizeStep(points), step) << points;
}

TEST_F(ExportFilter, TextPlacesLinesAtCharacterCellsAndSkipsBlankLines)
{
    // Cells are 35.28 native units; columns are x / 35.28 * 1.7.
    TRpAsciiExportFilter filter;
    const QString txt = run(filter, QStringLiteral("page.txt"), 1, [](TRpExportFilter& f, int) {
        text(f, QStringLiteral("Title"), 0, 35.28);
        text(f, QStringLiteral("Left"), 0, 35.28 * 4);
        text(f, QStringLiteral("Mid"), 207.5, 35.28 * 4);   // column 10
        // 622.6 / 35.28 × 1.7 is about 30.0, so the six right-aligned characters start at column
        // 24 after 24 spaces.
        text(f, QStringLiteral("123.45"), 622.6, 35.28 * 6, Qt::AlignRight); // ends at column 30
    });
    EXPECT_EQ(txt, QStringLiteral("Title\r\n"
                                  "Left      Mid\r\n"
                                  "                        123.45\r\n"));
    // linesPerPage matches the 84 lines the CSV filter counts for the same page.
    EXPECT_EQ(filter.linesPerPage(), 84);
}

// Later text overwrites earlier characters in place, so XY at column 2 replaces cd. A
// right-aligned text that would start left of column 0 starts at 0 and is kept whole. Text below
// the page buffer is dropped, and each page is written in turn.
TEST_F(ExportFilter, TextOverwritesAndKeepsTextInsideTheLine)
{
    TRpAsciiExportFilter filter;
    const QString txt = run(filter, QStringLiteral("over.txt"), 2, [](TRpExportFilter& f, int page) {
        text(f, QStringLiteral("abcdefgh"), 0, 0);
        text(f, QStringLiteral("XY"), 41.5, 0);                               // column 2
        text(f, QStringLiteral("far too long"), 20, 35.28, Qt::AlignRight);    // would start left of 0
        text(f, QStringLiteral("lost"), 0, 35.28 * 300);                      // below the page buffer
        text(f, QStringLiteral("page %1").arg(page), 0, 35.28 * 200);          // last buffer line
    });
    const QString page1 = QStringLiteral("abXYefgh\r\nfar too long\r\npage 1\r\n");
    EXPECT_EQ(txt, page1 + QString(page1).replace(QStringLiteral("page 1"), QStringLiteral("page 2")));
}

// start() throws ERpExportError when the folder is missing or no file name is set.
TEST_F(ExportFilter, UnwritableFileIsAClearErrorAndAnUnfinishedExportKeepsTheOldFile)
{
    TRpCommaSeparatedFilter filter;
    filter.setFileName(path(QStringLiteral("no/folder/out.csv")));
    EXPECT_THROW(filter.start(2100, 2970, reportFont()), ERpExportError);
    TRpCommaSeparatedFilter unnamed;
    EXPECT_THROW(unnamed.start(2100, 2970, reportFont()), ERpExportError);

    // A run dropped after endPage() without finish() must leave the earlier file as it was.
    const QString existing = path(QStringLiteral("old.txt"));
    ASSERT_TRUE(testsupport::writeFile(existing, "old export"));
    {
        TRpAsciiExportFilter cancelled;
        cancelled.setFileName(existing);
        cancelled.start(2100, 2970, reportFont());
        text(cancelled, QStringLiteral("new"), 0, 0);
        cancelled.endPage();
    } // the run was cancelled: no finish
    EXPECT_EQ(testsupport::readFile(existing), "old export");
}

} // namespace
