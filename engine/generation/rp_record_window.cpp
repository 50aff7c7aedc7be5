/*
 * Decides how many records each dataset of a pass keeps, from whether any of the report's own code
 * can run: recordsToKeep asks runsEventCode, which checks the report's handlers and text controls,
 * then each band's print handlers, a subdetail's need-data handler and the band's text controls.
 * Any bound handler gives kKeepAll; otherwise kForwardOnly.
 */
#include "engine/generation/rp_record_window.h"

#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

namespace rprecordwindow {

namespace {

bool anyReportHandler(const TReportHandlers& handlers)
{
    return handlers.beforePrint || handlers.onStartPage || handlers.onEndPage || handlers.onNeedData
        || handlers.afterPrint || handlers.afterPreview;
}

bool anyControlHandler(const TControl& parent)
{
    for (TControl* control : parent.controls()) {
        // Only labels count here, and a label counts only when its print handler is bound.
        if (auto* label = qobject_cast<TRpCustomLabel*>(control); label && label->printHandler())
            return true;
    }
    return false;
}

bool anyBandHandler(const TRpCustomBand& band)
{
    if (band.handlers().beforePrint || band.handlers().afterPrint)
        return true;
    if (auto* subDetail = qobject_cast<const TRpSubDetail*>(&band); subDetail && subDetail->needDataHandler)
        return true;
    return anyControlHandler(band);
}

} // namespace

bool runsEventCode(const TReport& report)
{
    if (anyReportHandler(report.handlers()) || anyControlHandler(report))
        return true;
    for (const TRpCustomBand* band : report.bandList()) {
        if (anyBandHandler(*band))
            return true;
    }
    return false;
}

int recordsToKeep(const TReport& report)
{
    return runsEventCode(report) ? kKeepAll : kForwardOnly;
}

} // namespace rprecordwindow
