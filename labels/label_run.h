// TLabelRun: a label report printed from a chosen label onwards, each record a chosen
// number of times. While it lives, the report takes its records through the need-data
// event: the detail band prints with no height, followed by a child band as high as a
// label, so each slot before the start label stays empty; then the detail band gets its
// height back and every record is printed `copies` times in a row. Destroying it gives
// the report back its dataset, event and band heights.
#pragma once

#include <QPointer>

#include <functional>

class TDataSet;
class TReport;
class TRpBand;
class TRpChildBand;

class TLabelRun {
public:
    TLabelRun(TReport& report, int startLabel, int copies);
    ~TLabelRun();
    TLabelRun(const TLabelRun&) = delete;
    TLabelRun& operator=(const TLabelRun&) = delete;

    // Whether the run takes the records over (a start label above 1 or several copies of
    // a report with a detail band); otherwise the report runs as it is.
    bool active() const { return m_child != nullptr; }
    // The need-data event: whether another label follows.
    bool needData();

private:
    QPointer<TReport> m_report;
    QPointer<TDataSet> m_dataSet;
    QPointer<TRpBand> m_detail;
    TRpChildBand* m_child = nullptr;
    double m_detailHeight = 0;
    std::function<bool(TReport&)> m_previousNeedData;
    int m_copies = 1;
    int m_skip = 0;
    int m_copyCounter = 0;
};

namespace labelsheet {

// Labels on one sheet of the report: its page columns across and as many detail bands
// down as fit between the margins and the page header and footer.
struct Layout {
    int columns = 1;
    int rows = 1;
};
Layout layout(const TReport& report);

} // namespace labelsheet
