// The designer's label reports: before a label report is previewed or printed, the label
// start window asks for the first label and the copies; the run then takes the report's
// records over as TLabelRun does, and gives the report back when it ends.
#pragma once

class QWidget;

namespace labelrunhook {

// Installs the hook once; `parent` is the window the start window shows over.
void install(QWidget* parent);

} // namespace labelrunhook
