/*
 * Keeps a list of export filter factories with each filter's name and extension, makes filters by
 * index, and builds the file dialog filter strings. The standard library is built once, on the
 * first call to rpExportFilters. It registers the CSV, HTML, ASCII and XLSX filters in that order,
 * which fixes their indexes.
 */
#include "engine/export/rp_export_filter_library.h"

#include "engine/export/rp_ascii_export_filter.h"
#include "engine/export/rp_csv_export_filter.h"
#include "engine/export/rp_export_filter.h"
#include "engine/export/rp_html_export_filter.h"
#include "engine/export/rp_xlsx_export_filter.h"

namespace {

const QString kPreparedReport = QStringLiteral("Prepared report file");
const QString kPreparedExtension = QStringLiteral("RPP");

} // namespace

void TRpExportFilterLibrary::registerFilter(Factory factory)
{
    // A throwaway filter with no owner is made only to read its name and extension; the factory
    // itself is kept for create.
    const std::unique_ptr<TRpExportFilter> probe = factory(nullptr);
    m_entries.push_back({std::move(factory), probe->name(), probe->fileExtension()});
}

std::unique_ptr<TRpExportFilter> TRpExportFilterLibrary::create(int index, const QString& fileName,
                                                                QObject* owner) const
{
    // An index out of range makes no filter and answers null.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return nullptr;
    std::unique_ptr<TRpExportFilter> filter = m_entries[static_cast<size_t>(index)].create(owner);
    // Every filter made here gets its file name straight after construction.
    filter->setFileName(fileName);
    return filter;
}

QString TRpExportFilterLibrary::saveDialogFilter() const
{
    // The result is "label|pattern" pairs joined by '|', with the prepared report first, so the
    // filter at index i is the dialog's entry i + 1; for example "Comma Separated (*.CSV)|*.CSV".
    QString filter = kPreparedReport + QStringLiteral("(*.") + kPreparedExtension + QStringLiteral(")|*.")
                     + kPreparedExtension;
    for (const Entry& entry : m_entries)
        filter += u'|' + entry.name + QStringLiteral(" (*.") + entry.extension + QStringLiteral(")|*.") + entry.extension;
    return filter;
}

QString rpLoadDialogFilter()
{
    // Loading offers only prepared report files.
    return kPreparedReport + QStringLiteral(" (*.") + kPreparedExtension + QStringLiteral(")|*.") + kPreparedExtension;
}

TRpExportFilterLibrary& rpExportFilters()
{
    // A function-local static is initialised once, on first use, and that initialisation is
    // thread-safe in C++11 and later.
    static TRpExportFilterLibrary library = [] {
        TRpExportFilterLibrary standard;
        standard.registerFilter<TRpCommaSeparatedFilter>();
        standard.registerFilter<TRpHTMLDocumentFilter>();
        standard.registerFilter<TRpAsciiExportFilter>();
        standard.registerFilter<TRpXlsxExportFilter>();
        return standard;
    }();
    return library;
}
