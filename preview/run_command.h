// The designer's Preview and Print of a report document, from the command to the end of
// the run: the datasets of the document and of its linked datamodules are gathered and
// every object leaves the designing state; the before-run hooks may refuse; the printer
// dialog comes when the settings ask for it; parameters are asked for; the datasets open
// (a failure shows its message and ends the run); a primary dataset with a master is shown
// in the data viewer first; a label report goes to the label run;
// otherwise the report is previewed or printed. At the end, also after a failure, the
// after-run hooks run, the document's datasets close and every object returns to the
// designing state.
#pragma once

#include "engine/generation/rp_report_run.h"
#include "preview/preview_dialogs.h"

#include <functional>

class QWidget;
class TDataSet;
class TfrmVelDesign;

namespace rpruncommand {

// Answers false when the command was ignored because another run is in progress.
// `suspendUpdates(true/false)` brackets a print, so the design window stays still; the
// values the print dialogs write into the report go through `edit` (the designer's undo).
bool run(TfrmVelDesign& document, TRpRunMode mode, QWidget* parent,
         const std::function<void(bool suspend)>& suspendUpdates = {}, const previewdialogs::ReportEdit& edit = {});
bool isRunning();

// Shown once the datasets are open when the report's primary dataset has a master, so a
// person can choose the master record the report runs for; answering false (Cancel)
// ends the run without output. The data windows install it; without one the run goes on.
using DataViewer = std::function<bool(TDataSet& primary, QWidget* parent)>;
void setDataViewer(DataViewer viewer);

} // namespace rpruncommand
