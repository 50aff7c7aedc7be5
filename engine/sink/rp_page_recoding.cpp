/*
 * Builds a new page list in the chosen coding from a span of an existing list, and writes any page
 * list to a file. The header's resolution and page size are copied before the pages are appended,
 * and the list is finished after the last one. Writing succeeds only when the output opens, the
 * copy completes and the commit succeeds.
 */
#include "engine/sink/rp_page_recoding.h"

#include "engine/sink/rp_errors.h"

#include "core/output_file.h"

std::unique_ptr<TRpPageList> rpRecodedPages(const TRpPageList& pages, bool compressed)
{
    return rpRecodedPages(pages, compressed, 1, pages.count());
}

std::unique_ptr<TRpPageList> rpRecodedPages(const TRpPageList& pages, bool compressed, int first, int last)
{
    auto recoded = std::make_unique<TRpPageList>(compressed);
    const TRpPreparedHeader header = pages.header();
    recoded->setPageGeometry(header.dpiX, header.dpiY, header.pageWidth, header.pageLength);
    // Each page(number) is dereferenced as it comes, so first..last must lie within the list.
    for (int number = first; number <= last; ++number)
        recoded->append(*pages.page(number));
    recoded->finish();
    return recoded;
}

void rpWritePageList(const TRpPageList& pages, const QString& fileName)
{
    TVelOutputFile file(fileName);
    if (file.openOutput() && pages.copyTo(file) && file.commit())
        return;
    // failed() tells an output fault apart from copyTo being unable to read the pages back.
    const QString reason = file.failed() ? file.errorString() : QStringLiteral("the pages could not be read back");
    throw ERpPrinterError(QStringLiteral("Cannot save the report to \"%1\": %2").arg(fileName, reason));
}
