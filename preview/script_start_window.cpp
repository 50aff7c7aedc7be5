/*
 * Gives the run-wait window its name, title and text for the report script's start.
 */
#include "preview/script_start_window.h"

TfrmScriptStart::TfrmScriptStart(TRpReportRun& run, QWidget* parent)
    : TfrmRunWait(run, QStringLiteral("Report script"), QStringLiteral("The report's script is preparing the run."), parent)
{
    setObjectName(QStringLiteral("frmScriptStart"));
}
