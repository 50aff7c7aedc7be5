// TfrmRunWait: a small window that comes up when a step of a designer run takes long (the
// report's script starting it, its datasets opening), with a Cancel button that cancels
// the run and any statement the database is still running. A step that ends at once never
// shows it. The windows of each step set its name, title and text.
#pragma once

#include "controls_ui/cancel_wait_window.h"

class QTimer;
class TRpReportRun;

class TfrmRunWait : public TfrmCancelWait {
    Q_OBJECT
public:
    // How long a step may take before the window shows (milliseconds).
    static constexpr int kShowDelay = 400;

    TfrmRunWait(TRpReportRun& run, const QString& title, const QString& text, QWidget* parent = nullptr);

protected:
    void stop() override;

private:
    TRpReportRun& m_run;
    QTimer* m_showTimer = nullptr;
};
