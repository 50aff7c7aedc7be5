// TfrmCancelWait: a small application-modal window that says what is being waited for,
// with a Cancel button; Cancel (or Escape, or closing the window) stops the wait once,
// through stop(), which each kind of wait gives.
#pragma once

#include <QDialog>

class QPushButton;

class TfrmCancelWait : public QDialog {
    Q_OBJECT
public:
    TfrmCancelWait(const QString& title, const QString& text, QWidget* parent = nullptr);

    void cancel();
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;
    virtual void stop() = 0;

private:
    QPushButton* m_cancelButton = nullptr;
    bool m_cancelled = false;
};
