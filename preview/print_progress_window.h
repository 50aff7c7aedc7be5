// TfrmPrintProgress: the small "Printing progress" window shown while a report prints,
// with the progress of the generation and a Cancel button that stops it at the next record.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class TRpPrinter;

class TfrmPrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintProgress(TRpPrinter& sink, QWidget* parent = nullptr);

    bool cancelled() const { return m_cancelled; }
    int progress() const;
    QString pageText() const;

    void cancel();

protected:
    void reject() override;

private:
    TRpPrinter& m_sink;
    QProgressBar* m_progress = nullptr;
    QLabel* m_pages = nullptr;
    bool m_cancelled = false;
};
