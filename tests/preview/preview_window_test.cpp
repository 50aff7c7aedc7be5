// The preview window driven by keys and mouse while a report of several pages generates
// into it: pages arriving, paging keys, zoom modes, cancelling.
#include "preview_fixture.h"

#include "preview/page_view.h"
#include "preview/preview_window.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QAction>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

namespace {

// One paging case: the key and its modifiers, the page shown before the key is pressed, and the
// page the status line should name afterwards. A 0 in either page field stands for the last page,
// whose number is known only once the report has finished.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int from;
    int expected; // 0: the last page
};

} // namespace

TEST_F(PreviewTest, PagesShowWhileTheReportRunsAndThePageKeysMoveThroughThem)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    QStringList whileRunning;
    bool printOfferedWhileRunning = true;
    // The handler runs each time the sink announces a new page count. At exactly three pages the
    // test pages through while the report is still producing more, so the status reads "of 3" and
    // End lands on page 3 rather than on the final last page.
    QObject::connect(&sink, &TRpPrinter::pagesAvailableChanged, &window, [&](int pages) {
        if (pages == 3) {
            whileRunning << window.statusText();
            press(window, Qt::Key_PageDown);
            whileRunning << window.statusText();
            press(window, Qt::Key_End);
            whileRunning << window.statusText();
            // Print is sampled during the run; it should stay disabled until the report has
            // finished.
            printOfferedWhileRunning = window.action(QStringLiteral("Print"))->isEnabled();
        }
    });
    // generate returns only when the run has ended, so the page count read next is the final one.
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    const int pages = window.pageCount();
    // More than four pages means the three-page snapshot above was taken while pages were still
    // arriving.
    ASSERT_GT(pages, 4);
    EXPECT_EQ(whileRunning, (QStringList{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    EXPECT_FALSE(printOfferedWhileRunning);
    EXPECT_TRUE(window.action(QStringLiteral("Print"))->isEnabled());
    // The window is still on page 3, where End put it during the run, so the end of the run does
    // not move the view. The total in the status line is now the final count.
    EXPECT_EQ(window.statusText(), QStringLiteral("Page 3 of %1").arg(pages));

    // For example, Ctrl+PageDown from page 1 jumps to the last page and Ctrl+PageUp from the last
    // page jumps to page 1. PageDown on the last page stays there, and PageUp on page 1 stays on
    // page 1.
    const KeyCase cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 1, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 1, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 0, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 3, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 0, 1},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 1},
        {Qt::Key_Home, Qt::NoModifier, 0, 1},
        {Qt::Key_End, Qt::NoModifier, 2, 0},
    };
    for (const KeyCase& c : cases) {
        // The real last page number is substituted where the case says 0.
        window.showPage(c.from == 0 ? pages : c.from);
        press(window, c.key, c.modifiers);
        const int expected = c.expected == 0 ? pages : c.expected;
        // The streamed key, modifiers and start page identify which case failed.
        EXPECT_EQ(window.statusText(), QStringLiteral("Page %1 of %2").arg(expected).arg(pages))
            << "key " << c.key << " modifiers " << int(c.modifiers) << " from " << c.from;
    }

    // The toolbar actions, found by object name, page the same way the keys do: First, Next twice,
    // Last, then Previous.
    click(window, QStringLiteral("FirstPage"));
    EXPECT_EQ(window.currentPage(), 1);
    click(window, QStringLiteral("NextPage"));
    click(window, QStringLiteral("NextPage"));
    EXPECT_EQ(window.currentPage(), 3);
    click(window, QStringLiteral("LastPage"));
    EXPECT_EQ(window.currentPage(), pages);
    click(window, QStringLiteral("PreviousPage"));
    EXPECT_EQ(window.currentPage(), pages - 1);

    // Once the report has finished, Escape closes the window.
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewTest, TheProgressShowsInStepsOfFiveAndClearsAtTheEnd)
{
    // The CSV table is a dataset that knows its record count, so this run has a percentage to
    // show.
    useCsvTable();
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    QStringList shown;
    QObject::connect(&sink, &TRpPrinter::progressChanged, &window, [&](int) {
        // progressChanged can fire without changing the visible text, so only changes are
        // appended. The list then holds each distinct text the window showed, in order.
        if (shown.isEmpty() || shown.last() != window.progressText())
            shown << window.progressText();
    });
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    // More than five distinct texts ensures the step check below covers a real sequence.
    ASSERT_GT(shown.size(), 5);
    int last = 0;
    for (const QString& text : std::as_const(shown)) {
        // A cleared (empty) progress text is skipped and does not reset `last`.
        if (text.isEmpty())
            continue;
        ASSERT_TRUE(text.endsWith(u'%')) << text.toStdString();
        const int percent = text.chopped(1).toInt();
        // Each percentage must be at least five above the one before it. For example, 5%, 10%, 15%
        // passes but 5%, 7% fails. Because `last` starts at 0, the first shown value must itself
        // be at least 5%.
        EXPECT_GE(percent - last, 5) << text.toStdString();
        last = percent;
    }
    // The progress text is cleared when the run finishes.
    EXPECT_EQ(window.progressText(), QString());
}

TEST_F(PreviewTest, ZoomModesSizeThePageToTheViewAndFollowTheWindowSize)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    // The window is sized before generating so the first layout has known dimensions.
    window.resize(700, 600);
    ASSERT_EQ(generate(sink, window), TRpPassOutcome::Finished);
    // This is the page size in recorded pixels, which the width-zoom arithmetic below is checked
    // against.
    const QSize page = sink.devicePageSize();
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("PageScroll"));

    click(window, QStringLiteral("Zoom100"));
    QRect sheet = sheetOnScreen(window);
    // At 100% one recorded pixel is one pixel on the screen; the page is larger than the
    // view, which shows its top left corner.
    EXPECT_EQ(sheet.topLeft(), QPoint(TRpPageView::kBorder, TRpPageView::kBorder));
    EXPECT_EQ(window.zoom(), 100);

    // The window grows before Fit is chosen. processEvents lets the layout settle so the viewport
    // size read next is current.
    window.resize(900, 700);
    click(window, QStringLiteral("ZoomToFit"));
    QCoreApplication::processEvents();
    const QSize viewport = scroll->viewport()->size();
    sheet = sheetOnScreen(window);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_LE(sheet.height(), viewport.height());
    // Fit leaves a margin: the sheet fills about 95% of the viewport height, within 1.5 percentage
    // points.
    EXPECT_NEAR(double(sheet.height()) / viewport.height(), 0.95, 0.015) << "the whole page is in view";
    EXPECT_NEAR(sheet.center().x(), viewport.width() / 2.0, 2) << "a page smaller than the view is centred";
    const int fitZoom = window.zoom();

    // Growing the window while in Fit mode recomputes the zoom, and the mode stays Fit.
    window.resize(900, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(window.zoom(), fitZoom) << "zoom to fit is applied again when the window grows";
    EXPECT_EQ(window.zoomMode(), TfrmPreview::ZoomMode::Fit);

    click(window, QStringLiteral("ZoomToWidth"));
    QCoreApplication::processEvents();
    sheet = sheetOnScreen(window);
    // Width mode makes the sheet about 90% of maximumViewportSize, which is the viewport width
    // without scroll bars. A vertical scroll bar appearing at this zoom therefore does not shift
    // the reference.
    EXPECT_NEAR(double(sheet.width()) / scroll->maximumViewportSize().width(), 0.9, 0.015);
    // The zoom is a percentage of the recorded page width. For example, zoom 80 on a 1000-pixel
    // page gives an 800-pixel sheet, within 2 pixels for rounding.
    EXPECT_NEAR(window.zoom() * page.width() / 100.0, sheet.width(), 2);

    // 1 and 2001 lie just outside 2 to 2000. Neither call should change the zoom or leave Width
    // mode.
    window.setZoom(1);
    window.setZoom(2001);
    EXPECT_EQ(window.zoomMode(), TfrmPreview::ZoomMode::Width) << "zooms outside 2 to 2000 are ignored";

    // Ctrl+wheel zooms in; the zoom then stays when the window is resized.
    QWidget* viewportWidget = scroll->viewport();
    const int before = window.zoom();
    // An angleDelta of (0, 120) is one wheel notch forward with no pixel delta. With Ctrl held it
    // means zoom in.
    QWheelEvent wheel(QPointF(50, 50), viewportWidget->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the zoom can be read on the next line.
    QCoreApplication::sendEvent(viewportWidget, &wheel);
    const int zoomed = window.zoom();
    EXPECT_GT(zoomed, before);
    window.resize(800, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.zoom(), zoomed);
}

TEST_F(PreviewTest, CancelStopsTheReportAndKeepsThePagesMadeSoFar)
{
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    // Cancel is clicked from inside the page-count signal as soon as two pages exist, so
    // generation stops shortly after.
    QObject::connect(&sink, &TRpPrinter::pagesAvailableChanged, &window, [&](int pages) {
        if (pages == 2)
            click(window, QStringLiteral("CancelGeneration"));
    });
    EXPECT_EQ(generate(sink, window), TRpPassOutcome::Cancelled);
    const int pages = window.pageCount();
    // At least the two pages that existed at the click are kept, and fewer than five because the
    // cancel lands that early.
    EXPECT_GE(pages, 2);
    EXPECT_LT(pages, 5);
    // Cancelling generation, unlike Escape, leaves the window open on the partial report.
    EXPECT_TRUE(window.isVisible());
    press(window, Qt::Key_End);
    // End goes to the last kept page, so both numbers in the status line are the kept count.
    EXPECT_EQ(window.statusText(), QStringLiteral("Page %1 of %1").arg(pages));
    EXPECT_TRUE(window.action(QStringLiteral("SaveReport"))->isEnabled());

    // The answer is queued before the click because the file dialog is modal and would otherwise
    // block the test.
    answerFileDialog(path(QStringLiteral("partial.rpp")), QStringLiteral("Prepared report"));
    click(window, QStringLiteral("SaveReport"));
    TRpPrinter loaded;
    // Loading into a fresh printer checks that the saved file holds exactly the kept pages.
    loaded.loadFromFile(path(QStringLiteral("partial.rpp")));
    EXPECT_EQ(loaded.pagesAvailable(), pages);
}

TEST_F(PreviewTest, ClosingTheWindowWhileTheReportRunsCancelsItAndRaisesAfterPreviewOnce)
{
    int afterPreview = 0;
    report->handlers().afterPreview = [&](TReport&) { ++afterPreview; };
    TRpPrinter sink;
    TfrmPreview window(sink, report);
    QObject::connect(&sink, &TRpPrinter::pagesAvailableChanged, &window, [&](int pages) {
        // Escape on the first page closes the window while the report is still running, which
        // makes generate return Cancelled.
        if (pages == 1)
            press(window, Qt::Key_Escape);
    });
    EXPECT_EQ(generate(sink, window), TRpPassOutcome::Cancelled);
    EXPECT_FALSE(window.isVisible());
    // Closing and cancelling together raise afterPreview once, not twice.
    EXPECT_EQ(afterPreview, 1);
}
