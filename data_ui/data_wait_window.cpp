#include "data_ui/data_wait_window.h"

#include "data/statement_cancel.h"

#include <QAbstractEventDispatcher>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDataWait::TfrmDataWait(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataWait"));
    setWindowTitle(tr("Waiting for data"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("The database is still working on the data asked for."), this);
    label->setObjectName(QStringLiteral("WaitText"));
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmDataWait::cancel);
    layout->addWidget(buttons);
}

void TfrmDataWait::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    // The stop lasts until the designer waits for the person again: the work that wanted
    // the data has ended by then, however many statements it had still to run.
    statementcancel::setWorkStopped(true);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                [] { statementcancel::setWorkStopped(false); }, Qt::SingleShotConnection);
    }
    statementcancel::cancelRunning();
}

void TfrmDataWait::reject()
{
    cancel();
}
