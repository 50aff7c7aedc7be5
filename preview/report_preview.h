// The preview and print runs of a report, and the preview of a prepared report file.
// Each returns only when its window has closed; failures are shown as messages.
#pragma once

#include "preview/preview_dialogs.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;
class TRpReportRun;

namespace rppreview {

// A preview window over a fresh screen sink, shown while the report generates into it.
// Closing the window during the generation cancels it; the after-preview event runs
// when the window closes. Export and save from the window use the same run; what its
// print dialog writes into the report goes through `edit`.
void previewReport(TRpReportRun& run, QWidget* parent, const previewdialogs::ReportEdit& edit = {});

// The printer a run prints on: with `ask`, the one chosen in the print dialog (null when
// it was cancelled; what the dialog writes into the report goes through `edit`);
// otherwise the system's default printer.
std::unique_ptr<QPrinter> choosePrinter(TRpReportRun& run, bool ask, QWidget* parent,
                                        const previewdialogs::ReportEdit& edit = {});

// Prints through a fresh sink aimed at the printer. With no printer installed a message
// says so and nothing prints. The "Printing progress" window shows while it runs when
// the report's ShowProgress is on; Cancel there marks the report through `edit` as a
// cancelled print dialog does. Answers whether every page was printed.
bool printReport(TRpReportRun& run, std::unique_ptr<QPrinter> printer, QWidget* parent,
                 const previewdialogs::ReportEdit& edit = {});

// Loads a prepared report file into a sink and shows it in a modal preview. A file that
// cannot be read shows the reason and opens nothing; answers whether it was shown.
bool previewFile(const QString& fileName, QWidget* parent);

} // namespace rppreview
