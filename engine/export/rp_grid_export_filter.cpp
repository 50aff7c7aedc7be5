/*
 * Gathers everything a page prints into a cell store and, at the end of the page, hands it to the
 * subclass as a grid, line by line. start opens the output and resets the store; textOut and
 * cellOut only store; endPage writes the page through writePageStart, writeLine and writePageEnd
 * and then empties the store; finish commits the output.
 */
#include "engine/export/rp_grid_export_filter.h"

void TRpAbstractExportFilter::start(int pageWidth, int pageLength, const TRpExportFont& reportFont)
{
    m_output.open(fileName(), writesToMemoryWhenUnnamed());
    m_reportFont = reportFont;
    m_fontSize = rpFontSizeInNativeUnits(reportFont.font);
    m_pageWidth = pageWidth;
    m_pageLength = pageLength;
    m_columnCount = 0;
    // A first line count before any page is written: how many report-font lines fit the page
    // length, e.g. 1000 units with a 10-unit font gives 100.
    m_lineCount = static_cast<int>(pageLength / m_fontSize);
    m_store.clear();
    TRpExportFilter::start(pageWidth, pageLength, reportFont);
}

void TRpAbstractExportFilter::textOut(const TRpExportFont& font, const QColor& background, const QString& text,
                                      Qt::Alignment alignment, double y, double x)
{
    m_store.add(font, background, text, alignment, y, x);
}

void TRpAbstractExportFilter::cellOut(const TRpExportFont& font, const QColor& background, const QString& text,
                                      Qt::Alignment alignment, double y, double x, const TRpExportCell& cell)
{
    m_store.add(font, background, text, alignment, y, x, cell);
}

void TRpAbstractExportFilter::endPage()
{
    m_columnCount = m_store.columnCount();
    writePageStart();
    // The entries hold the unpacked copies that cells points to, so they live for the whole page
    // and are overwritten line by line.
    std::vector<Entry> entries(m_columnCount);
    std::vector<const Entry*> cells(m_columnCount);
    // writeLines calls the lambda for each line, and its result becomes lineCount.
    m_lineCount = m_store.writeLines([&](int, const std::vector<const TRpExportCellStore::Cell*>& stored, bool pageHeader) {
        m_lineInPageHeader = pageHeader;
        for (size_t column = 0; column < stored.size(); ++column) {
            // Each slot is reset first, so a column that is empty on this line does not keep the
            // previous line's cell.
            cells[column] = nullptr;
            if (const TRpExportCellStore::Cell* cell = stored[column]) {
                const TRpExportCellStore::Style& style = m_store.style(cell->style);
                entries[column] = {cell->text, style.alignment, style.font, style.background,
                                   {cell->kind, cell->number, style.mask, cell->width, cell->pageHeader},
                                   cell->style};
                cells[column] = &entries[column];
            }
        }
        writeLine(cells);
    });
    writePageEnd();
    m_store.clear();
}

void TRpAbstractExportFilter::newPage()
{
    // Texts of a page that never reached endPage are dropped here.
    m_store.clear();
}

void TRpAbstractExportFilter::finish()
{
    // The base finish runs before commit, and commit can then throw ERpExportError if any write
    // failed.
    TRpExportFilter::finish();
    m_output.commit();
}
