#include "preview/run_wait_window.h"

#include "data/statement_cancel.h"
#include "engine/generation/rp_report_run.h"

#include <QApplication>
#include <QTimer>

TfrmRunWait::TfrmRunWait(TRpReportRun& run, const QString& title, const QString& text, QWidget* parent)
    : TfrmCancelWait(title, text, parent), m_run(run)
{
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

void TfrmRunWait::stop()
{
    m_run.cancel();
    statementcancel::cancelRunning();
}
