#include "preview/script_start_window.h"

#include "engine/generation/rp_report_run.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmScriptStart::TfrmScriptStart(TRpReportRun& run, QWidget* parent) : QDialog(parent), m_run(run)
{
    setObjectName(QStringLiteral("frmScriptStart"));
    setWindowTitle(QStringLiteral("Report script"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The report's script is preparing the run."), this);
    text->setObjectName(QStringLiteral("ScriptText"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmScriptStart::cancel);
    layout->addWidget(buttons);

    // The window appears from the event turns of the running script. While the script
    // waits on a window of its own (a dialog it shows), the person answers that first.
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

void TfrmScriptStart::cancel()
{
    m_run.cancel();
    m_cancelButton->setEnabled(false);
}

void TfrmScriptStart::reject()
{
    cancel();
}
