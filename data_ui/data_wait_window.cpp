#include "data_ui/data_wait_window.h"

#include "data/statement_cancel.h"

#include <QAbstractEventDispatcher>

TfrmDataWait::TfrmDataWait(QWidget* parent)
    : TfrmCancelWait(tr("Waiting for data"), tr("The database is still working on the data asked for."), parent)
{
    setObjectName(QStringLiteral("frmDataWait"));
}

void TfrmDataWait::stop()
{
    // The stop lasts until the designer waits for the person again: the work that wanted
    // the data has ended by then, however many statements it had still to run.
    statementcancel::setWorkStopped(true);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                [] { statementcancel::setWorkStopped(false); }, Qt::SingleShotConnection);
    }
    statementcancel::cancelRunning();
}
