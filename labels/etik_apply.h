// Applying a label sheet definition to a report: the detail band becomes one label (its
// height), page columns become the label columns (their spacing the pitch less the
// label width), and the sheet's paper size, top and left space become the page's.
#pragma once

struct TVelEtikInfo;
class TReport;
class TRpBand;

namespace etikapply {

// The report's detail band; null when it has none.
TRpBand* detailBand(const TReport& report);

// Applies the definition to the report and its detail band. The report keeps its
// measuring unit.
void apply(TReport& report, TRpBand& detail, const TVelEtikInfo& info);

} // namespace etikapply
