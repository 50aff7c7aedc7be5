// TfrmScriptStart: the small "Report script" window that comes up when the report's
// script takes long to start a preview or print (its InitializeReport), with a Cancel
// button that stops the script and the run. A script that starts at once never shows it.
#pragma once

#include <QDialog>

class QPushButton;
class QTimer;
class TRpReportRun;

class TfrmScriptStart : public QDialog {
    Q_OBJECT
public:
    // How long a start may take before the window shows (milliseconds).
    static constexpr int kShowDelay = 400;

    explicit TfrmScriptStart(TRpReportRun& run, QWidget* parent = nullptr);

    // Stops the run; the script ends at its next step.
    void cancel();

protected:
    void reject() override;

private:
    TRpReportRun& m_run;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_showTimer = nullptr;
};
