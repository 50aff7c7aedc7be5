/*
 * Passes the report-data title and message to TfrmRunWait and names the window frmDataOpening.
 */
#include "preview/data_opening_window.h"

TfrmDataOpening::TfrmDataOpening(TRpReportRun& run, QWidget* parent)
    : TfrmRunWait(run, QStringLiteral("Report data"), QStringLiteral("The report's data is being opened."), parent)
{
    setObjectName(QStringLiteral("frmDataOpening"));
}
