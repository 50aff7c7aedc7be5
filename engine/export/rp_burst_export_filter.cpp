/*
 * Splits one export pass into several files by forwarding every call to the filter of the current
 * part. The constructor makes part 0's filter at once and takes its continuous-output setting for
 * the whole pass. partStarts records the page where the next part begins, and newPage counts pages
 * and switches parts when that page arrives. Switching finishes the current part and starts the
 * next one with the stored page size and font. Every forwarded call goes through onPart, which
 * drops a part that throws and reports its error.
 */
#include "engine/export/rp_burst_export_filter.h"

#include <exception>

TRpBurstExportFilter::TRpBurstExportFilter(PartFilter makeFilter, PartDone partDone)
    : m_makeFilter(std::move(makeFilter)), m_partDone(std::move(partDone))
{
    // Unlike later parts, a failure to make the first part is not caught here; it propagates out
    // of the constructor.
    m_part = m_makeFilter(0);
    m_continuous = m_part->continuousOutput();
}

TRpBurstExportFilter::~TRpBurstExportFilter() = default;

void TRpBurstExportFilter::partStarts(int firstPage)
{
    // The first announcement belongs to part 0, which already exists, so it is only counted.
    // Example: partStarts(1) then partStarts(5) sends pages 1–4 to part 0 and starts part 1 on
    // page 5.
    if (m_partsAnnounced++ > 0)
        m_nextPartPage = firstPage;
}

void TRpBurstExportFilter::start(int pageWidth, int pageLength, const TRpExportFont& reportFont)
{
    TRpExportFilter::start(pageWidth, pageLength, reportFont);
    // Kept so that nextPart can start each later part with the same arguments.
    m_pageWidth = pageWidth;
    m_pageLength = pageLength;
    m_reportFont = reportFont;
    m_page = 0;
    onPart([&](TRpExportFilter& part) { part.start(pageWidth, pageLength, reportFont); });
}

void TRpBurstExportFilter::newPage()
{
    ++m_page;
    // The switch happens before the new page is forwarded, so the new part receives that page as
    // its first.
    if (m_nextPartPage > 0 && m_page >= m_nextPartPage)
        nextPart();
    onPart([](TRpExportFilter& part) { part.newPage(); });
}

void TRpBurstExportFilter::endPage()
{
    onPart([](TRpExportFilter& part) { part.endPage(); });
}

void TRpBurstExportFilter::textOut(const TRpExportFont& font, const QColor& background, const QString& text,
                                   Qt::Alignment alignment, double y, double x)
{
    onPart([&](TRpExportFilter& part) { part.textOut(font, background, text, alignment, y, x); });
}

void TRpBurstExportFilter::cellOut(const TRpExportFont& font, const QColor& background, const QString& text,
                                   Qt::Alignment alignment, double y, double x, const TRpExportCell& cell)
{
    onPart([&](TRpExportFilter& part) { part.cellOut(font, background, text, alignment, y, x, cell); });
}

void TRpBurstExportFilter::finish()
{
    finishPart();
    TRpExportFilter::finish();
}

void TRpBurstExportFilter::onPart(const std::function<void(TRpExportFilter&)>& step)
{
    if (!m_part)
        return;
    try {
        step(*m_part);
    } catch (const std::exception& failure) {
        // The part is dropped before it is reported, so onPart skips every later step until
        // nextPart makes a new filter.
        m_part.reset();
        m_partDone(m_index, QString::fromUtf8(failure.what()));
    }
}

void TRpBurstExportFilter::nextPart()
{
    finishPart();
    // The index advances even when making the filter fails. That part is reported as failed and
    // m_part stays null, because finishPart already reset it, so its pages are skipped.
    ++m_index;
    m_nextPartPage = 0;
    try {
        m_part = m_makeFilter(m_index);
    } catch (const std::exception& failure) {
        m_partDone(m_index, QString::fromUtf8(failure.what()));
        return;
    }
    onPart([this](TRpExportFilter& part) { part.start(m_pageWidth, m_pageLength, m_reportFont); });
}

// A part already failed was told so; one still writing is completed here.
void TRpBurstExportFilter::finishPart()
{
    if (!m_part)
        return;
    onPart([](TRpExportFilter& part) { part.finish(); });
    // If the part's finish threw, onPart already reset it and reported the error; only a part that
    // finished is reported here, with an empty error.
    if (m_part) {
        m_part.reset();
        m_partDone(m_index, QString());
    }
}
