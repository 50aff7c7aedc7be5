// The modal dialogs of the preview and of printing go through here: the file dialogs of
// Save Report and Load Report and the print dialog. A test answers them by installing a
// runner that fills in the dialog it is handed and answers Accepted or Rejected.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;
class TReport;

namespace previewdialogs {

using Runner = std::function<int(QDialog& dialog)>;

// Writes values into the report: `change` writes the published properties named by
// `paths` ("PrinterSettings.Copies"). The designer records it as one undoable edit of its
// document; without an edit the change runs as it is.
using ReportEdit =
    std::function<void(const QString& text, const QStringList& paths, const std::function<void()>& change)>;

// Installs the runner and answers the previous one; an empty runner runs dialogs modally.
Runner setRunner(Runner runner);
int exec(QDialog& dialog);

// The print dialog over `printer`, preset from the report's printer settings (copies)
// and page orientation, offering pages 1 to `lastPage` (1 to 9999 when 0). On OK the
// copies, the page range (all pages: first and last page 0) and the orientation are
// written back into the report and the report's Tag bit 1 is cleared, as one edit through
// `edit`; on Cancel that bit is set (an edit of its own) and nothing else changes.
// Answers whether OK was chosen.
bool choosePrinter(QPrinter& printer, TReport* report, int lastPage, QWidget* parent, const ReportEdit& edit = {});

// The report's Tag bit 1 tells its events whether the last print was cancelled. The Tag
// is stored with the report, so a change goes through `edit` like the dialog's values.
void notePrintCancelled(TReport& report, bool cancelled, const ReportEdit& edit = {});

// False, with a message, when the printer is not a PDF file and no printer is installed.
bool printerAvailable(const QPrinter& printer);

// The index of the printer's name among the installed printers; -1 for none.
int printerIndex(const QPrinter& printer);

} // namespace previewdialogs
