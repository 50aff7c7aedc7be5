/*
 * Installs and removes the record handling of a label run on a report, and works out how many
 * labels one sheet holds. The constructor swaps the report's dataset and need-data handler for the
 * run's own and moves the label height from the detail band to a new child band. needData then
 * walks the saved dataset itself, and the destructor puts the dataset, the handler and the band
 * heights back.
 */
#include "labels/label_run.h"

#include "data/dataset.h"
#include "engine/rp_bands.h"
#include "engine/rp_report.h"
#include "engine/rp_units.h"
#include "labels/etik_apply.h"

#include <algorithm>
#include <cmath>

TLabelRun::TLabelRun(TReport& report, int startLabel, int copies)
    : m_report(&report), m_dataSet(report.dataSet()), m_detail(etikapply::detailBand(report)),
      m_copies(std::max(1, copies)), m_skip(std::max(1, startLabel))
{
    // With no detail band, or start label 1 and one copy, nothing changes and m_child stays null,
    // so active() is false and the destructor does nothing.
    if (!m_detail || (m_skip <= 1 && m_copies <= 1))
        return;
    m_detailHeight = m_detail->size()->nativeValue(TRpBandSize::HeightValue);
    m_previousNeedData = report.handlers().onNeedData;
    report.handlers().onNeedData = [this](TReport&) { return needData(); };
    // The report gets no dataset; its records now come only through needData, which moves the
    // saved dataset itself.
    report.setDataSet(nullptr);
    m_child = new TRpChildBand(report.owner());
    m_child->setParentControl(&report);
    m_child->setParentBand(m_detail);
    m_child->size()->setNativeValue(TRpBandSize::HeightValue, m_detailHeight);
    // Until the start label is reached, each slot prints the zero-high detail band and then the
    // child band, which holds the label's height.
    m_detail->size()->setNativeValue(TRpBandSize::HeightValue, 0);
}

TLabelRun::~TLabelRun()
{
    // Only an active run changed the report. The QPointer members become null if the report or
    // detail band was deleted meanwhile, and then those restores are skipped.
    if (!m_child)
        return;
    delete m_child;
    if (m_detail)
        m_detail->size()->setNativeValue(TRpBandSize::HeightValue, m_detailHeight);
    if (m_report) {
        m_report->setDataSet(m_dataSet);
        m_report->handlers().onNeedData = m_previousNeedData;
    }
}

bool TLabelRun::needData()
{
    // Example with start label 3 and 2 copies: calls 1 and 2 leave m_skip at 2 and 1, which are
    // empty slots. Call 3 reaches 0, restores the heights and goes to the first record. Call 4
    // sees counter 1 and keeps that record for its second copy. Call 5 sees counter 2, and since 2
    // < 3 it moves to the next record and restarts the count.
    --m_skip;
    if (m_skip > 0)
        return true;   // another empty slot: the detail band has no height, the child fills it
    const int counter = m_copyCounter++;
    if (m_skip == 0) {
        m_detail->size()->setNativeValue(TRpBandSize::HeightValue, m_detailHeight);
        m_child->size()->setNativeValue(TRpBandSize::HeightValue, 0);
        if (m_dataSet)
            m_dataSet->first();
        m_copyCounter = 1;
    } else if (m_copies < counter + 1) {
        if (m_dataSet)
            m_dataSet->next();
        m_copyCounter = 1;
    }
    // The run ends when there is no dataset or it is past its last record.
    return m_dataSet && !m_dataSet->eof();
}

labelsheet::Layout labelsheet::layout(const TReport& report)
{
    Layout layout;
    const TRpPage* page = report.page();
    layout.columns = std::max(1, page->columns());
    const TRpBand* detail = etikapply::detailBand(report);
    // Without a usable detail band, rows stays 1 while columns still comes from the page.
    if (!detail)
        return layout;
    const double labelHeight = detail->size()->nativeValue(TRpBandSize::HeightValue);
    if (labelHeight <= 0)
        return layout;
    // Example: length 2970, margins of 100 each and a 200-high page header leave 2570; a 370-high
    // label gives floor(6.9) = 6 rows.
    double room = page->nativeValue(TRpPage::LengthValue) - page->nativeValue(TRpPage::TopMarginValue)
        - page->nativeValue(TRpPage::BottomMarginValue);
    for (TRpCustomBand* band : report.bandList()) {
        auto* plain = qobject_cast<TRpBand*>(band);
        if (plain && (plain->bandType() == TRpBandType::rbPageHeader || plain->bandType() == TRpBandType::rbPageFooter))
            room -= plain->size()->nativeValue(TRpBandSize::HeightValue);
    }
    layout.rows = std::max(1, int(std::floor(room / labelHeight)));
    return layout;
}
