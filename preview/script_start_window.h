// TfrmScriptStart: the "Report script" window that comes up when the report's script takes
// long to start a preview or print (its InitializeReport); its Cancel stops the script,
// which ends at its next step, and the run.
#pragma once

#include "preview/run_wait_window.h"

class TfrmScriptStart : public TfrmRunWait {
    Q_OBJECT
public:
    explicit TfrmScriptStart(TRpReportRun& run, QWidget* parent = nullptr);
};
