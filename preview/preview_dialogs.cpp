/*
 * Runs the print dialog for the preview and moves its choices into and out of the report.
 * choosePrinter presets the QPrinter from the report and shows the dialog through exec, so that an
 * installed runner can answer it. On OK it writes back the copies, the page range and the
 * orientation and clears the cancel bit; on Cancel it sets that bit through notePrintCancelled.
 * Changes to the report go through the ReportEdit callback when one is given and otherwise run
 * directly. printerAvailable and printerIndex compare the chosen printer with the installed ones.
 */
#include "preview/preview_dialogs.h"

#include "document/document_messages.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The report's Tag bit telling its events that the last print dialog was cancelled.
constexpr int kPrintCancelledTag = 1;

previewdialogs::Runner& runnerSlot()
{
    // The static lives as long as the program does; setRunner swaps its contents.
    static previewdialogs::Runner runner;
    return runner;
}

TPrinterOrientation orientationOf(const QPrinter& printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                         : TPrinterOrientation::poPortrait;
}

void presetFrom(const TReport& report, QPrinter& printer)
{
    // A copy count below 1 in the report is raised to 1 before the dialog sees it.
    printer.setCopyCount(qMax(1, report.printerSettings()->copies()));
    printer.setPageOrientation(report.page()->orientation() == TPrinterOrientation::poLandscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
}

// What writeBack writes, as published paths of the report. The page's width and length
// follow its orientation for every paper but a custom one, whose sizes it keeps.
QStringList writtenPaths()
{
    // These must name every property that writeBack touches, so that an edit recorded under these
    // paths covers the whole change.
    return {QStringLiteral("PrinterSettings.Copies"), QStringLiteral("PrinterSettings.FirstPage"),
            QStringLiteral("PrinterSettings.LastPage"), QStringLiteral("Page.Orientation"), QStringLiteral("Tag")};
}

int tagAfterPrintDialog(const TReport& report, bool cancelled)
{
    // With a Tag of 6, a cancel gives 6 | 1 = 7; with a Tag of 7, an OK gives 7 & ~1 = 6. The
    // other bits are kept.
    return cancelled ? report.tag() | kPrintCancelledTag : report.tag() & ~kPrintCancelledTag;
}

void writeBack(const QPrinter& printer, TReport& report)
{
    TReportPrinterSettings& settings = *report.printerSettings();
    settings.setCopies(qMax(1, printer.copyCount()));
    // Any range other than a page range is stored as first and last page 0, meaning all pages.
    if (printer.printRange() == QPrinter::PageRange) {
        settings.setFirstPage(printer.fromPage());
        settings.setLastPage(printer.toPage());
    } else {
        settings.setFirstPage(0);
        settings.setLastPage(0);
    }
    // Setting the orientation of a standard paper turns the page's width and length.
    if (report.page()->orientation() != orientationOf(printer))
        report.page()->setOrientation(orientationOf(printer));
    report.setTag(tagAfterPrintDialog(report, false));
}

} // namespace

namespace previewdialogs {

Runner setRunner(Runner runner)
{
    // The previous runner is moved out before the new one goes in, so that a caller can put it
    // back later.
    Runner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

int exec(QDialog& dialog)
{
    // With a runner installed the dialog is never shown; the runner's answer takes the place of
    // the result of exec().
    if (runnerSlot())
        return runnerSlot()(dialog);
    return dialog.exec();
}

bool choosePrinter(QPrinter& printer, TReport* report, int lastPage, QWidget* parent, const ReportEdit& edit)
{
    if (report)
        presetFrom(*report, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // A lastPage of 12 offers pages 1 to 12; a lastPage of 0 offers 0 to 9999.
    dialog.setMinMax(lastPage > 0 ? 1 : 0, lastPage > 0 ? lastPage : 9999);
    const bool accepted = exec(dialog) == QDialog::Accepted;
    // Without a report, only the dialog's answer comes back and nothing is written.
    if (!report)
        return accepted;
    if (!accepted) {
        notePrintCancelled(*report, true, edit);
        return false;
    }
    // The writing is wrapped in a function so that the edit callback can run it inside its own
    // undoable step.
    const auto change = [&printer, report] { writeBack(printer, *report); };
    if (edit)
        edit(QStringLiteral("Print settings"), writtenPaths(), change);
    else
        change();
    return true;
}

void notePrintCancelled(TReport& report, bool cancelled, const ReportEdit& edit)
{
    const int tag = tagAfterPrintDialog(report, cancelled);
    // No edit is made when the bit already has the wanted value, so repeated cancels add no steps
    // to the undo history.
    if (tag == report.tag())
        return;
    const auto change = [&report, tag] { report.setTag(tag); };
    if (edit)
        edit(cancelled ? QStringLiteral("Print cancelled") : QStringLiteral("Print settings"), {QStringLiteral("Tag")},
             change);
    else
        change();
}

bool printerAvailable(const QPrinter& printer)
{
    // Without a printing system Qt hands out a PDF printer with no file to write to.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // Printing to a named PDF file counts as available even when no printer is installed.
    if (toFile || !QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    docmessages::show(QStringLiteral("No printer is installed.\n\rChoose printing to a PDF file in the print dialog, "
                                     "or install a printer."));
    return false;
}

int printerIndex(const QPrinter& printer)
{
    // A PDF printer has no place among the installed printers.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return -1;
    return QPrinterInfo::availablePrinterNames().indexOf(printer.printerName());
}

} // namespace previewdialogs
