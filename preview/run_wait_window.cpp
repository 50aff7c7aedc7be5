#include "preview/run_wait_window.h"

#include "data/statement_cancel.h"
#include "engine/generation/rp_report_run.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmRunWait::TfrmRunWait(TRpReportRun& run, const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), m_run(run)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("WaitText"));
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmRunWait::cancel);
    layout->addWidget(buttons);

    // The window appears from the event turns the running step takes (a script's steps, a
    // statement's waits). While the step waits on a window of its own (a dialog the script
    // shows, a login), the person answers that first.
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, [this] {
        if (QApplication::activeModalWidget()) {
            m_showTimer->start(kShowDelay);
            return;
        }
        show();
        raise();
        activateWindow();
    });
    m_showTimer->start(kShowDelay);
}

void TfrmRunWait::cancel()
{
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    m_run.cancel();
    statementcancel::cancelRunning();
}

void TfrmRunWait::reject()
{
    cancel();
}
