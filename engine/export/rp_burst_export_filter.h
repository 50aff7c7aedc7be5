// TRpBurstExportFilter: one export pass written as many files, one per part of a burst.
// The pages from a part's first page up to the next part's go to that part's own filter,
// which is started, given those pages and finished as a whole export of its own, so each
// file is written beside its name and takes it when complete, as any export does.
#pragma once

#include "engine/export/rp_export_filter.h"

#include <functional>
#include <memory>

class TRpBurstExportFilter : public TRpExportFilter {
public:
    // Makes the filter writing part `index` (from 0); may raise when it cannot.
    using PartFilter = std::function<std::unique_ptr<TRpExportFilter>(int index)>;
    // Told once per part: its file is complete (`error` empty) or was not written.
    using PartDone = std::function<void(int index, const QString& error)>;

    // The first part's filter is made at once: every part pages as it does.
    TRpBurstExportFilter(PartFilter makeFilter, PartDone partDone);
    ~TRpBurstExportFilter() override;

    // A part starts at `firstPage` of the pass (from 1); told before that page starts.
    // The first part takes every page before the second.
    void partStarts(int firstPage);

    bool continuousOutput() const override { return m_continuous; }

    void start(int pageWidth, int pageLength, const TRpExportFont& reportFont) override;
    void newPage() override;
    void endPage() override;
    void textOut(const TRpExportFont& font, const QColor& background, const QString& text, Qt::Alignment alignment,
                 double y, double x) override;
    void cellOut(const TRpExportFont& font, const QColor& background, const QString& text, Qt::Alignment alignment,
                 double y, double x, const TRpExportCell& cell) override;
    void finish() override;

private:
    // Runs a step of the current part; a failure ends the part (its file is dropped) and
    // the pages left of it are skipped.
    void onPart(const std::function<void(TRpExportFilter&)>& step);
    void nextPart();
    void finishPart();

    PartFilter m_makeFilter;
    PartDone m_partDone;
    std::unique_ptr<TRpExportFilter> m_part;
    bool m_continuous = false;
    int m_index = 0;
    int m_page = 0;
    int m_nextPartPage = 0; // 0: no further part announced
    int m_partsAnnounced = 0;
    int m_pageWidth = 0;
    int m_pageLength = 0;
    TRpExportFont m_reportFont;
};
