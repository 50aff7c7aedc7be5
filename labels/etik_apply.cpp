#include "labels/etik_apply.h"

#include "engine/rp_bands.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "labels/etik_info.h"

TRpBand* etikapply::detailBand(const TReport& report)
{
    for (TRpCustomBand* band : report.bandList())
        if (auto* detail = qobject_cast<TRpBand*>(band); detail && detail->bandType() == TRpBandType::rbDetail)
            return detail;
    return nullptr;
}

// Lengths are given in tenths of a millimetre, the native unit, so the report's own
// measuring unit never takes part.
void etikapply::apply(TReport& report, TRpBand& detail, const TVelEtikInfo& info)
{
    detail.size()->setNativeValue(TRpBandSize::HeightValue, info.height);
    TRpPage* page = report.page();
    page->setPaperSize(TRpPaperSize(info.paperSize));
    page->setNativeValue(TRpPage::TopMarginValue, info.top);
    page->setNativeValue(TRpPage::LeftMarginValue, info.left);
    page->setColumns(info.columns);
    page->setNativeValue(TRpPage::ColumnSpaceValue, info.pitch - info.width);
}
