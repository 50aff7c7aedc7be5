// velmor-run [--pdf OUT] [--png DIR] [--rpp OUT] [--export FORMAT OUT] [--print [PRINTER]]
// FILE: runs a report (VRP, VTX, RPE, DFM) with its datasets and parameters, or takes
// the pages of a prepared report (RPP), and writes every output asked for.
#include "cli/command.h"

#include "cli/loaded_report.h"
#include "cli/render_options.h"
#include "cli/render_pages.h"
#include "cli/render_report.h"
#include "cli/run_watchdog.h"
#include "core/error.h"
#include "data/data_notices.h"
#include "document/file_kind.h"
#include "engine/sink/rp_page_list.h"
#include "engine/sink/rp_page_recoding.h"
#include "engine/sink/rp_printer.h"

#include <optional>

namespace cli {

namespace {

// Saves the loaded pages; with --compress, plain pages are splay-coded on the way.
void savePrepared(const TRpPrinter& sink, const RenderOptions& options)
{
    const TRpPageList& pages = *sink.pageList();
    if (options.compress && !pages.compressed())
        rpWritePageList(*rpRecodedPages(pages, true), options.rpp);
    else
        sink.saveToFile(options.rpp);
}

int renderPrepared(const RenderOptions& options)
{
    if (!options.exportFile.isEmpty()) {
        printError(QStringLiteral("velmor-run: an export runs a report; \"%1\" is a prepared report").arg(options.input));
        return Failure;
    }
    if (!options.params.isEmpty()) {
        printError(QStringLiteral("velmor-run: a prepared report takes no parameters; \"%1\" is one").arg(options.input));
        return Failure;
    }
    TRpPrinter sink;
    sink.loadFromFile(options.input);
    if (!options.rpp.isEmpty())
        savePrepared(sink, options);
    if (!options.pngDir.isEmpty())
        writePngPages(sink, options.pngDir, options.dpi);
    if (!options.pdf.isEmpty())
        writePdfPages(sink, options.pdf);
    if (options.print)
        printPages(sink, options.printer);
    return Success;
}

int renderDocument(const RenderOptions& options, QDeadlineTimer deadline)
{
    LoadedReport loaded;
    if (!loaded.load(options.input))
        return Failure;
    const QString clash = loaded.outputOverDataFile(options.outputFiles());
    if (!clash.isEmpty()) {
        printError(QStringLiteral("velmor-run: the output \"%1\" is a file the report reads its data from").arg(clash));
        return Failure;
    }
    loaded.startRun(options.params);
    // A script's showmessage and MsgBox print their text on standard output, or on
    // standard error when an output goes there.
    const bool outputOnStdout = options.outputFiles().contains(QStringLiteral("-"));
    datanotices::setMessageDisplay([outputOnStdout](const QString& text) {
        if (outputOnStdout)
            printError(text);
        else
            printOut(text);
    });
    const int scriptErrors = renderReport(loaded.report(), loaded.session(), options, deadline);
    return loaded.failed() || scriptErrors > 0 ? Failure : Success;
}

} // namespace

int runRender(const RenderOptions& options)
{
    // The time limit counts from here: opening the datasets is part of the run.
    const QDeadlineTimer deadline = runDeadline(options);
    std::optional<TRunWatchdog> watchdog;
    if (options.timeoutSeconds > 0)
        watchdog.emplace(deadline);
    try {
        if (filekind::of(options.input) == TVelFileKind::Rpp)
            return renderPrepared(options);
        return renderDocument(options, deadline);
    } catch (const std::exception& failure) {
        // A statement cancelled for the time limit fails with the engine's own words.
        if (watchdog && watchdog->fired()) {
            printError(QStringLiteral("velmor-run: the run took longer than %1 seconds and was stopped")
                           .arg(options.timeoutSeconds));
            return Failure;
        }
        printError(QStringLiteral("velmor-run: %1").arg(QString::fromUtf8(failure.what())));
        return Failure;
    }
}

} // namespace cli
