/*
 * Runs a report into a live preview or onto a printer, or previews a loaded prepared file. Each
 * function owns its TRpPrinter sink on the stack, so the windows and targets over it must be gone
 * before it returns. The preview paths block in a nested event loop until the window emits closed.
 */
#include "preview/report_preview.h"

#include "document/document_messages.h"
#include "engine/export/rp_export_filter.h"
#include "engine/generation/rp_report_run.h"
#include "preview/preview_dialogs.h"
#include "preview/preview_window.h"
#include "preview/print_progress_window.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_page_target.h"
#include "engine/sink/rp_printer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>

namespace {

void showError(const std::exception& error)
{
    docmessages::show(QString::fromUtf8(error.what()));
}

// Lets the event loop run until the window closes.
void waitUntilClosed(TfrmPreview& window)
{
    // A window that is no longer visible returns at once instead of entering a loop that waits for
    // its closed signal.
    if (!window.isVisible())
        return;
    QEventLoop loop;
    QObject::connect(&window, &TfrmPreview::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

void showWindow(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

namespace rppreview {

void previewReport(TRpReportRun& run, QWidget* parent, const previewdialogs::ReportEdit& edit)
{
    TRpPrinter sink;
    sink.setTitle(run.report().reportTitle());
    // An export started from the window reruns this same run into the chosen filter and passes
    // stop through.
    sink.onExport = [&run](TRpExportFilter& filter, const std::function<bool()>& stop) { run.exportTo(filter, stop); };
    TfrmPreview window(sink, &run.report(), parent);
    window.setReportEdit(edit);
    showWindow(window);
    run.raisePreviewShown();
    window.generationStarting();
    try {
        run.generate(sink);
    } catch (const std::exception& error) {
        if (!sink.cancelled()) // a statement stopped by Cancel fails with the engine's word for it
            showError(error);
    }
    // Reached whether generation finished, failed or was cancelled, so the window then offers
    // printing and saving and stays open.
    window.generationEnded();
    waitUntilClosed(window);
}

std::unique_ptr<QPrinter> choosePrinter(TRpReportRun& run, bool ask, QWidget* parent,
                                        const previewdialogs::ReportEdit& edit)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (ask && !previewdialogs::choosePrinter(*printer, &run.report(), 0, parent, edit))
        return nullptr;
    return printer;
}

bool printReport(TRpReportRun& run, std::unique_ptr<QPrinter> printer, QWidget* parent,
                 const previewdialogs::ReportEdit& edit)
{
    TReport& report = run.report();
    // A null printer, as from a cancelled dialog in choosePrinter, returns false before any sink
    // is built.
    if (!printer || !previewdialogs::printerAvailable(*printer))
        return false;
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Printer);
    TRpPrinterSettings settings = sink.settings();
    settings.printerIndex = previewdialogs::printerIndex(*printer);
    settings.collate = printer->collateCopies();
    sink.setSettings(settings);
    // The QPrinter moves into the target here, so its index and collate setting are read before
    // the move.
    sink.setTarget(std::make_unique<TRpPrinterTarget>(std::move(printer)));
    std::unique_ptr<TfrmPrintProgress> progress;
    if (report.showProgress()) {
        progress = std::make_unique<TfrmPrintProgress>(sink, parent);
        showWindow(*progress);
    }
    // Starting at Cancelled means an exception leaves the answer false.
    TRpPassOutcome outcome = TRpPassOutcome::Cancelled;
    try {
        outcome = run.generate(sink);
    } catch (const std::exception& error) {
        if (!sink.cancelled())
            showError(error);
    }
    // Only the progress window's own Cancel marks the report; without ShowProgress nothing is
    // noted.
    if (progress && progress->cancelled())
        previewdialogs::notePrintCancelled(report, true, edit);
    return outcome == TRpPassOutcome::Finished;
}

bool previewFile(const QString& fileName, QWidget* parent)
{
    if (!QFileInfo(fileName).isFile()) {
        docmessages::show(QStringLiteral("File does not exist"));
        return false;
    }
    TRpPrinter sink;
    try {
        sink.loadFromFile(fileName);
    } catch (const std::exception& error) {
        showError(error);
        return false;
    }
    // No report is passed, and generationEnded follows at once, because the loaded pages are
    // already complete.
    TfrmPreview window(sink, nullptr, parent);
    window.generationEnded();
    showWindow(window);
    waitUntilClosed(window);
    return true;
}

} // namespace rppreview
