// TfrmDataOpening: the "Report data" window that comes up when the report's datasets take
// long to open for a preview or print (a query the database is still working on); its
// Cancel stops the running statement through the engine and ends the run.
#pragma once

#include "preview/run_wait_window.h"

class TfrmDataOpening : public TfrmRunWait {
    Q_OBJECT
public:
    explicit TfrmDataOpening(TRpReportRun& run, QWidget* parent = nullptr);
};
