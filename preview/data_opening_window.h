// TfrmDataOpening: the small "Report data" window that comes up when the report's datasets
// take long to open for a preview or print (a query the database is still working on),
// with a Cancel button that stops the running statement and the run. Datasets that open
// at once never show it.
#pragma once

#include <QDialog>

class QPushButton;
class QTimer;
class TRpReportRun;

class TfrmDataOpening : public QDialog {
    Q_OBJECT
public:
    // How long opening may take before the window shows (milliseconds).
    static constexpr int kShowDelay = 400;

    explicit TfrmDataOpening(TRpReportRun& run, QWidget* parent = nullptr);

    // Cancels the run and stops the statements running now; the open fails and the run ends.
    void cancel();
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    TRpReportRun& m_run;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_showTimer = nullptr;
    bool m_cancelled = false;
};
