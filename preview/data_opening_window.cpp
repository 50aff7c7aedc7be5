#include "preview/data_opening_window.h"

#include "data/statement_cancel.h"
#include "engine/generation/rp_report_run.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmDataOpening::TfrmDataOpening(TRpReportRun& run, QWidget* parent) : QDialog(parent), m_run(run)
{
    setObjectName(QStringLiteral("frmDataOpening"));
    setWindowTitle(QStringLiteral("Report data"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The report's data is being opened."), this);
    text->setObjectName(QStringLiteral("DataText"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmDataOpening::cancel);
    layout->addWidget(buttons);

    // The window appears from the turns taken while a statement runs. While the opening
    // waits on a window of its own (a login or a parameter prompt), that one goes first.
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

void TfrmDataOpening::cancel()
{
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    m_run.cancel();
    statementcancel::cancelRunning();
}

void TfrmDataOpening::reject()
{
    cancel();
}
