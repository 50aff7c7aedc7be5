/*
 * Implements the print preview window over a TRpPrinter sink that holds the generated pages. The
 * sink's pagesAvailableChanged and progressChanged signals drive the page shown, the status text
 * and the progress bar. generationStarting and generationEnded bracket a run, and together with
 * m_exporting they decide through updateCommands which toolbar commands are enabled. A page is
 * fetched from the sink by its number and handed to a TRpPageView inside a scroll area. The zoom
 * is either a set percentage or a Fit or Width mode, which is applied again on resize and when the
 * first page arrives. Printing, saving and loading open their dialogs through previewdialogs.
 */
#include "preview/preview_window.h"

#include "core/settings/preferences.h"
#include "data/statement_cancel.h"
#include "document/document_messages.h"
#include "engine/export/rp_export_filter.h"
#include "engine/export/rp_export_filter_library.h"
#include "preview/generation_progress.h"
#include "preview/page_view.h"
#include "preview/preview_dialogs.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_page_files.h"
#include "engine/sink/rp_page_target.h"
#include "engine/sink/rp_printer.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace {

// The progress text is rewritten only once the percentage has grown by at least this many points.
constexpr int kProgressStep = 5;
// Zoom to fit uses 95 percent of the ratio that would exactly fill the view, which leaves a margin
// around the page.
constexpr int kFitFactor = 95;
// Zoom to width uses 90 percent of the ratio that would exactly fill the view's width.
constexpr int kWidthFactor = 90;
// Each Ctrl+wheel step multiplies or divides the zoom by this factor.
constexpr double kWheelZoomStep = 1.25;
// Dots per inch of each written PNG page.
constexpr int kPngResolution = 150;

// One entry of the save dialog's list and what choosing it writes.
struct SaveKind {
    // The position of each entry in the saveKinds list is the filter index that saveAs looks up.
    enum Kind { Prepared, Export, Pdf, Png } kind;
    QString label;
    QString extension;
    // The entry's position in the export filter library; only entries of kind Export use it.
    int exportIndex = -1;
};

QString dialogLabel(const QString& name, const QString& extension)
{
    // Both cases, so that the dialog lists existing files whatever case they were saved in.
    const QString pattern = QStringLiteral("*.") + extension.toUpper() + QStringLiteral(" *.") + extension.toLower();
    QString shown = name;
    const int open = shown.indexOf(u'(');
    if (open > 0)
        shown = shown.left(open).trimmed();
    return shown + QStringLiteral(" (") + pattern + u')';
}

std::vector<SaveKind> saveKinds(bool withExports)
{
    std::vector<SaveKind> kinds;
    kinds.push_back({SaveKind::Prepared, dialogLabel(QStringLiteral("Prepared report file"), QStringLiteral("RPP")),
                     QStringLiteral("RPP")});
    // Export entries appear only when the sink has an export handler. saveAs rebuilds the list
    // with the same flag, so the indices match.
    if (withExports) {
        const auto& entries = rpExportFilters().entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            kinds.push_back({SaveKind::Export, dialogLabel(entries[i].name, entries[i].extension), entries[i].extension,
                             int(i)});
    }
    kinds.push_back({SaveKind::Pdf, dialogLabel(QStringLiteral("PDF document"), QStringLiteral("PDF")), QStringLiteral("PDF")});
    kinds.push_back({SaveKind::Png, dialogLabel(QStringLiteral("PNG pages, one file per page in a folder"),
                                                QStringLiteral("PNG")),
                     QStringLiteral("PNG")});
    return kinds;
}

QString withExtension(const QString& fileName, const QString& extension)
{
    // A name that already has any suffix is kept as typed, even when it differs from the chosen
    // filter's extension.
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + extension;
}

// The folder PNG pages go into: the chosen name without its extension.
QString pngFolder(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A name that does not end in png is used as the folder unchanged; "out/pages.png" becomes the
    // folder "out/pages".
    if (info.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        return fileName;
    return info.dir().filePath(info.completeBaseName());
}

void showError(const std::exception& error)
{
    docmessages::show(QString::fromUtf8(error.what()));
}

} // namespace

TfrmPreview::TfrmPreview(TRpPrinter& sink, TReport* report, QWidget* parent)
    : QMainWindow(parent), m_sink(sink), m_report(report)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // Application-modal, so the rest of the program waits while the preview is open. The window is
    // not deleted when closed, so its owner keeps it.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_view = new TRpPageView;
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("PageScroll"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The view keeps the fixed size set by TRpPageView, because the scroll area does not resize
    // it.
    m_scrollArea->setWidget(m_view);
    // The filter sees Ctrl+wheel events on the viewport before the scroll area scrolls.
    m_scrollArea->viewport()->installEventFilter(this);
    setCentralWidget(m_scrollArea);

    createActions();
    createStatusBar();

    // Pages and progress arrive from the sink while it generates.
    connect(&m_sink, &TRpPrinter::pagesAvailableChanged, this, &TfrmPreview::pagesArrived);
    connect(&m_sink, &TRpPrinter::progressChanged, this, &TfrmPreview::progressChanged);

    const QRect screen = this->screen()->availableGeometry();
    resize(qMin(screen.width(), 1000), qMin(screen.height(), 900));
    move(screen.center() - rect().center());
    // The empty sheet takes the sink's page size before any page exists, so the view already has
    // the page's shape.
    m_view->clearPage(m_sink.devicePageSize());
    if (m_sink.pagesAvailable() > 0)
        showPage(1);
    updateCommands();
    updateStatus();
}

TfrmPreview::~TfrmPreview()
{
    // The sink is held by reference and not owned, so its signals to this window are cut before
    // the window is destroyed.
    disconnect(&m_sink, nullptr, this, nullptr);
}

QAction* TfrmPreview::addCommand(const QString& name, const QString& text, const QString& icon)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // When the theme has no such icon, the action shows only its text.
    if (!icon.isEmpty() && QIcon::hasThemeIcon(icon))
        action->setIcon(QIcon::fromTheme(icon));
    // Tool tips drop the mnemonic ampersand, so "&Close" shows as "Close".
    action->setToolTip(QString(text).remove(u'&'));
    return action;
}

void TfrmPreview::createActions()
{
    auto* tools = addToolBar(QStringLiteral("Preview"));
    tools->setObjectName(QStringLiteral("PreviewTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each command is created, given its shortcuts, connected and added to the toolbar in call
    // order. Its object name is how action() finds it later.
    const auto command = [this, tools](const QString& name, const QString& text, const QString& icon, auto slot,
                                       QList<QKeySequence> keys = {}) {
        QAction* action = addCommand(name, text, icon);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        tools->addAction(action);
        return action;
    };
    command(QStringLiteral("ZoomToFit"), QStringLiteral("Zoom to fit"), QStringLiteral("zoom-fit-best"),
            [this] { zoomToFit(); });
    command(QStringLiteral("Zoom100"), QStringLiteral("100%"), QStringLiteral("zoom-original"), [this] { setZoom(100); });
    command(QStringLiteral("ZoomToWidth"), QStringLiteral("Zoom to width"), QStringLiteral("zoom-fit-width"),
            [this] { zoomToWidth(); });
    tools->addSeparator();
    command(QStringLiteral("FirstPage"), QStringLiteral("First page"), QStringLiteral("go-first"), [this] { firstPage(); },
            {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::Key_Home)});
    command(QStringLiteral("PreviousPage"), QStringLiteral("Previous page"), QStringLiteral("go-previous"),
            [this] { previousPage(); }, {QKeySequence(Qt::Key_PageUp)});
    command(QStringLiteral("NextPage"), QStringLiteral("Next page"), QStringLiteral("go-next"), [this] { nextPage(); },
            {QKeySequence(Qt::Key_PageDown)});
    command(QStringLiteral("LastPage"), QStringLiteral("Last page"), QStringLiteral("go-last"), [this] { lastPage(); },
            {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::Key_End)});
    tools->addSeparator();
    command(QStringLiteral("PrinterSetup"), QStringLiteral("Printer setup"), QString(), [this] { printerSetup(); });
    command(QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("document-print"), [this] { print(); });
    command(QStringLiteral("SaveReport"), QStringLiteral("Save Report"), QStringLiteral("document-save"),
            [this] { saveReport(); });
    command(QStringLiteral("LoadReport"), QStringLiteral("Load Report"), QStringLiteral("document-open"),
            [this] { loadReport(); });
    tools->addSeparator();
    command(QStringLiteral("Close"), QStringLiteral("&Close"), QStringLiteral("window-close"), [this] { close(); },
            {QKeySequence(Qt::Key_Escape)});
}

void TfrmPreview::createStatusBar()
{
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("ProgressText"));
    // Wide enough for "100%", so the label keeps its width as the number changes.
    m_progressLabel->setMinimumWidth(m_progressLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("Progress"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(160);
    m_cancelButton = new QToolButton(this);
    m_cancelButton->setObjectName(QStringLiteral("CancelGeneration"));
    m_cancelButton->setText(QStringLiteral("Cancel"));
    m_cancelButton->setToolTip(QStringLiteral("Stop generating pages; the pages made so far stay"));
    connect(m_cancelButton, &QToolButton::clicked, this, &TfrmPreview::cancelGeneration);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageText"));
    statusBar()->addWidget(m_progressLabel);
    statusBar()->addWidget(m_progressBar);
    statusBar()->addWidget(m_cancelButton);
    // A stretch of 1 lets the page text take the width that is left.
    statusBar()->addWidget(m_pageLabel, 1);
}

QAction* TfrmPreview::action(const QString& objectName) const
{
    // Looks the action up by object name. updateCommands expects each named command to have been
    // created by createActions.
    return findChild<QAction*>(objectName);
}

int TfrmPreview::pageCount() const
{
    return m_sink.pagesAvailable();
}

bool TfrmPreview::generating() const
{
    // True from generationStarting on, even before the sink reports Busy.
    return m_generationStarting || m_sink.state() == TRpPrinterState::Busy;
}

void TfrmPreview::showPage(int number)
{
    // Numbers out of range are ignored, and so is every number while there are no pages.
    if (number < 1 || number > pageCount())
        return;
    try {
        const std::optional<QPicture> page = m_sink.page(number);
        // A page the sink cannot give leaves the current page showing and m_page unchanged.
        if (!page)
            return;
        m_view->setPage(*page, m_sink.devicePageSize());
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    m_page = number;
    // A new page is shown from its top left corner.
    m_scrollArea->horizontalScrollBar()->setValue(0);
    m_scrollArea->verticalScrollBar()->setValue(0);
    updateStatus();
}

void TfrmPreview::pagesArrived(int)
{
    // The first page is shown as soon as one arrives, and a Fit or Width zoom is worked out again
    // for its size.
    if (m_page == 0 && pageCount() > 0) {
        showPage(1);
        applyZoomMode();
    }
    updateCommands();
    updateStatus();
}

void TfrmPreview::progressChanged(int percent)
{
    generationprogress::show(*m_progressBar, percent, generating());
    // With a step of 5: 3 shows nothing, 7 shows "7%", 10 keeps "7%" and 12 shows "12%". Both 0
    // and 100 clear the text.
    if (percent <= 0 || percent >= 100) {
        m_progressLabel->clear();
        m_shownProgress = 0;
    } else if (percent - m_shownProgress >= kProgressStep) {
        m_progressLabel->setText(QStringLiteral("%1%").arg(percent));
        m_shownProgress = percent;
    }
}

QString TfrmPreview::statusText() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page).arg(pageCount());
}

QString TfrmPreview::progressText() const
{
    return m_progressLabel->text();
}

void TfrmPreview::updateStatus()
{
    m_pageLabel->setText(statusText());
}

void TfrmPreview::updateCommands()
{
    // busy covers both generating and exporting; finished also needs the sink to be Finished with
    // no export running.
    const bool busy = generating() || m_exporting;
    const bool finished = m_sink.state() == TRpPrinterState::Finished && !m_exporting;
    // Printer setup stays off for pages loaded from a file.
    action(QStringLiteral("PrinterSetup"))->setEnabled(finished && !m_sink.loadedFromFile());
    action(QStringLiteral("Print"))->setEnabled(finished && pageCount() > 0);
    action(QStringLiteral("SaveReport"))->setEnabled(finished && pageCount() > 0);
    action(QStringLiteral("LoadReport"))->setEnabled(!busy);
    m_progressBar->setVisible(busy);
    m_cancelButton->setVisible(busy);
}

void TfrmPreview::generationStarting()
{
    m_generationStarting = true;
    updateCommands();
}

void TfrmPreview::generationEnded()
{
    m_generationStarting = false;
    if (m_page == 0 && pageCount() > 0) {
        showPage(1);
        applyZoomMode();
    }
    // Passing 100 clears the progress text. Unless the sink still reports Busy, the bar also gets
    // its 0 to 100 range back.
    progressChanged(100);
    updateCommands();
    updateStatus();
}

void TfrmPreview::cancelGeneration()
{
    // Cancelling the sink does not stop a query the database is already running, so the running
    // statement is cancelled as well.
    if (generating()) {
        m_sink.cancel();
        statementcancel::cancelRunning(); // a detail's query the database is still working on
    }
    // The export reads this flag through the callback handed over in exportThrough.
    if (m_exporting)
        m_exportCancelled = true;
}

// ---------------------------------------------------------------- zoom

QSize TfrmPreview::viewSize() const
{
    // The viewport size without scroll bars, so a fit does not depend on whether the bars are
    // showing at the moment.
    return m_scrollArea->maximumViewportSize();
}

int TfrmPreview::zoom() const
{
    return m_view->zoom();
}

void TfrmPreview::applyZoom(int percent, ZoomMode mode)
{
    // A percentage out of range leaves both the zoom and the mode unchanged.
    if (percent < TRpPageView::kMinZoom || percent > TRpPageView::kMaxZoom)
        return;
    m_zoomMode = mode;
    m_view->setZoom(percent);
    m_scrollArea->horizontalScrollBar()->setValue(0);
    m_scrollArea->verticalScrollBar()->setValue(0);
}

void TfrmPreview::setZoom(int percent)
{
    // Any explicit percentage drops the Fit and Width modes, so later resizes no longer change the
    // zoom.
    applyZoom(percent, ZoomMode::Other);
}

void TfrmPreview::zoomToFit()
{
    const QSize page = m_sink.devicePageSize();
    const QSize view = viewSize();
    // An empty page size would mean dividing by zero, so nothing changes.
    if (page.isEmpty())
        return;
    // A 900 by 700 view and a 794 by 1123 page give about 107.7 by width and 59.2 by height, so
    // the zoom becomes 59.
    const double byWidth = double(view.width()) / page.width() * kFitFactor;
    const double byHeight = double(view.height()) / page.height() * kFitFactor;
    applyZoom(int(std::lround(std::min(byWidth, byHeight))), ZoomMode::Fit);
}

void TfrmPreview::zoomToWidth()
{
    const QSize page = m_sink.devicePageSize();
    if (page.isEmpty())
        return;
    // A view 900 pixels wide and a page 794 pixels wide give 900 / 794 * 90, which rounds to 102
    // percent.
    applyZoom(int(std::lround(double(viewSize().width()) / page.width() * kWidthFactor)), ZoomMode::Width);
}

void TfrmPreview::applyZoomMode()
{
    // In mode Other the zoom keeps its percentage.
    if (m_zoomMode == ZoomMode::Fit)
        zoomToFit();
    else if (m_zoomMode == ZoomMode::Width)
        zoomToWidth();
}

void TfrmPreview::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyZoomMode();
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only Ctrl with a vertical wheel movement zooms; every other wheel event scrolls as
        // usual.
        if (wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            const double step = wheel->angleDelta().y() > 0 ? kWheelZoomStep : 1 / kWheelZoomStep;
            // From 100 percent, one step up gives 125 and one step down gives 80.
            const int next = int(std::lround(zoom() * step));
            // Clamped, so that a step past 2 or 2000 lands on the limit instead of being rejected
            // by applyZoom.
            setZoom(std::clamp(next, int(TRpPageView::kMinZoom), int(TRpPageView::kMaxZoom)));
            // The event is consumed, so the scroll area does not scroll as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- printing

void TfrmPreview::printerSetup()
{
    // A new printer each time; only its name carries over between dialogs.
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    if (!previewdialogs::choosePrinter(printer, m_report, pageCount(), this, m_reportEdit))
        return;
    // Only a native printer's name is remembered; choosing a PDF file keeps the earlier name.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_printerName = printer.printerName();
}

void TfrmPreview::print()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer->setPrinterName(m_printerName);
    // When there is a report, choosePrinter presets the orientation again from the report's page,
    // replacing this one.
    printer->setPageOrientation(m_sink.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // While pages are still being generated the count is not final, so the dialog offers pages 1
    // to 9999.
    if (!previewdialogs::choosePrinter(*printer, m_report, generating() ? 0 : pageCount(), this,
                                       m_reportEdit))
        return;
    if (!previewdialogs::printerAvailable(*printer))
        return;
    // Starts from the sink's settings and replaces only what the dialog decides; first and last
    // page 0 mean all pages.
    TRpPrinterSettings settings = m_sink.settings();
    settings.copies = qMax(1, printer->copyCount());
    settings.collate = printer->collateCopies();
    const bool range = printer->printRange() == QPrinter::PageRange;
    settings.firstPage = range ? printer->fromPage() : 0;
    settings.lastPage = range ? printer->toPage() : 0;
    settings.printerIndex = previewdialogs::printerIndex(*printer);
    // The target takes ownership of the printer.
    TRpPrinterTarget target(std::move(printer));
    try {
        m_sink.printPages(target, settings);
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    // The after-print hook runs only once printPages has returned without an exception.
    if (m_sink.onAfterPrint)
        m_sink.onAfterPrint();
}

// ---------------------------------------------------------------- saving and loading

void TfrmPreview::saveReport()
{
    // The export entries depend on whether the sink has an export handler; saveAs builds the list
    // with the same flag.
    const std::vector<SaveKind> kinds = saveKinds(bool(m_sink.onExport));
    QStringList labels;
    for (const SaveKind& kind : kinds)
        labels.append(kind.label);
    QFileDialog dialog(this, QStringLiteral("Save report"), preferences().saveDirectory);
    dialog.setObjectName(QStringLiteral("SaveReportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name without extension takes the chosen filter's (RPP for the first).
    dialog.setNameFilters(labels);
    if (previewdialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // indexOf answers -1 when the selected filter is not in the list, and qMax below turns that
    // into 0, the prepared report file.
    const int index = int(labels.indexOf(dialog.selectedNameFilter()));
    const QString chosen = dialog.selectedFiles().first();
    // The chosen folder becomes the starting folder of the next save dialog.
    preferences().saveDirectory = QFileInfo(chosen).absolutePath();
    saveAs(chosen, qMax(0, index));
}

void TfrmPreview::saveAs(const QString& chosen, int filterIndex)
{
    const std::vector<SaveKind> kinds = saveKinds(bool(m_sink.onExport));
    // filterIndex must lie inside the list, which saveReport ensures by building it from the same
    // flag.
    const SaveKind& kind = kinds[std::size_t(filterIndex)];
    const QString fileName = withExtension(chosen, kind.extension);
    try {
        switch (kind.kind) {
        case SaveKind::Prepared:
            m_sink.saveToFile(fileName);
            break;
        case SaveKind::Export: {
            std::unique_ptr<TRpExportFilter> filter = rpExportFilters().create(kind.exportIndex, fileName);
            exportThrough(*filter);
            break;
        }
        case SaveKind::Pdf:
            rppages::writePdfPages(m_sink, fileName);
            break;
        case SaveKind::Png: {
            const QString folder = pngFolder(fileName);
            const int pages = rppages::writePngPages(m_sink, folder, kPngResolution);
            // The message gives the count returned by writePngPages and the folder that was used.
            docmessages::show(QStringLiteral("%1 page(s) were written to the folder \"%2\".").arg(pages).arg(folder));
            break;
        }
        }
    } catch (const std::exception& error) {
        showError(error);
    }
}

// The export runs the report once more, with its script; while it runs, Cancel (or
// closing the window) stops it as it stops the preview's own run.
void TfrmPreview::exportThrough(TRpExportFilter& filter)
{
    m_exporting = true;
    m_exportCancelled = false;
    // The export reports no progress of its own; the bar only shows that it works.
    generationprogress::show(*m_progressBar, 100, true);
    updateCommands();
    // Ended's destructor clears m_exporting and updates the commands even when onExport throws.
    struct Ended {
        TfrmPreview& window;
        ~Ended()
        {
            window.m_exporting = false;
            window.updateCommands();
        }
    } ended{*this};
    // The callback lets the export check whether Cancel or closing the window has asked it to
    // stop.
    m_sink.onExport(filter, [this] { return m_exportCancelled; });
}

void TfrmPreview::loadReport()
{
    QFileDialog dialog(this, QStringLiteral("Load report"), preferences().openDirectory);
    dialog.setObjectName(QStringLiteral("LoadReportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a typed name; loadFile then checks that the file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(dialogLabel(QStringLiteral("Prepared report file"), QStringLiteral("RPP")));
    if (previewdialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    preferences().openDirectory = QFileInfo(chosen).absolutePath();
    loadFile(chosen);
}

void TfrmPreview::loadFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        docmessages::show(QStringLiteral("File does not exist"));
        return;
    }
    try {
        m_sink.loadFromFile(fileName);
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    // If showPage finds no page, m_page stays 0, so a later arrival of pages still shows page 1.
    m_page = 0;
    // The old page is cleared first, and the empty sheet takes the loaded file's page size.
    m_view->clearPage(m_sink.devicePageSize());
    showPage(1);
    applyZoomMode();
    updateCommands();
    updateStatus();
}

void TfrmPreview::closeEvent(QCloseEvent* event)
{
    // Set before anything else, so that a running export stops at its next check.
    m_exportCancelled = true;
    // A query the database is still running for the generation is cancelled too.
    if (generating())
        statementcancel::cancelRunning();
    m_sink.previewClosed();
    event->accept();
    QMainWindow::closeEvent(event);
    // closed is emitted only after the event has been accepted and handed to the base class.
    emit closed();
}
