// TfrmDataWait ("Waiting for data"): the small window the designer shows while the
// database is still working on a statement it runs outside a report run (a dataset's
// fields listed, its records shown, an expression tried). Its Cancel stops the statement
// through the engine and stops the work that wanted the data, which then ends without a
// message. The wait turn (data_wait_turn.h) brings it up and takes it away.
#pragma once

#include <QDialog>

class QPushButton;

class TfrmDataWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDataWait(QWidget* parent = nullptr);

    void cancel();
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    QPushButton* m_cancelButton = nullptr;
    bool m_cancelled = false;
};
