/*
 * Turns the grid's lines into the cells of a TRpXlsxWorkbook, which is created in start and
 * streamed to the output in finish. writePageStart opens a sheet on the first page, or on every
 * page with sheet per page. writeLine writes each cell and records column widths and the
 * page-header rows at the top of the sheet. endSheet then applies those widths and repeated rows.
 * Cell looks are cached by style and kind of value, so the workbook is asked for each pair once.
 */
#include "engine/export/rp_xlsx_export_filter.h"

#include "core/creation_time.h"
#include "engine/export/rp_xlsx_formats.h"
#include "engine/export/rp_xlsx_workbook.h"

#include <cmath>

namespace {

using Kind = TRpExportCell::Kind;

// Day 61 is 1 March 1900: spreadsheets count a 29 February 1900 that never was, so only
// later days have the same number as here.
constexpr double kFirstTrueDay = 61;

QString numberFormatOf(const TRpExportCell& cell)
{
    switch (cell.kind) {
    case Kind::Number:
        return rpXlsxNumberFormat(cell.mask);
    case Kind::Date:
        // An empty mask gives the locale's short date for a date, but for a date-time
        // rpXlsxDateFormat turns it into the short date followed by the long time.
        return cell.mask.isEmpty() ? rpXlsxShortDateFormat() : rpXlsxDateFormat(cell.mask);
    case Kind::DateTime:
        return rpXlsxDateFormat(cell.mask);
    case Kind::Time:
        return cell.mask.isEmpty() ? rpXlsxTimeFormat() : rpXlsxDateFormat(cell.mask);
    default:
        return {};
    }
}

// Whether the value can stand in the cell; otherwise its printed text does.
bool valueFits(const TRpExportCell& cell)
{
    switch (cell.kind) {
    case Kind::Number:
        // NaN and infinities are written as their printed text.
        return std::isfinite(cell.number);
    case Kind::Boolean:
        return true;
    case Kind::Date:
    case Kind::DateTime:
        return cell.number >= kFirstTrueDay && cell.number < 2958466; // up to the year 9999
    case Kind::Time:
        // A time is a fraction of a day, so a value of one day or more falls back to text.
        return cell.number >= 0 && cell.number < 1;
    default:
        return false;
    }
}

} // namespace

TRpXlsxExportFilter::TRpXlsxExportFilter(QObject* owner) : TRpAbstractExportFilter(owner) {}

TRpXlsxExportFilter::~TRpXlsxExportFilter() = default;

void TRpXlsxExportFilter::start(int pageWidth, int pageLength, const TRpExportFont& reportFont)
{
    // The old workbook is dropped before the base start, which can throw from opening the output,
    // and the new one is made only after it succeeds.
    m_workbook.reset();
    m_looks.clear();
    m_pages = 0;
    TRpAbstractExportFilter::start(pageWidth, pageLength, reportFont);
    m_workbook = std::make_unique<TRpXlsxWorkbook>();
}

void TRpXlsxExportFilter::writePageStart()
{
    TRpXlsxWorkbook::checkColumn(columnCount() - 1);
    // In a continuous export only the first page opens a sheet, and later pages carry on its rows.
    if (m_pages == 0 || m_sheetPerPage) {
        ++m_pages;
        m_workbook->addSheet(m_sheetPerPage ? QStringLiteral("Page %1").arg(m_pages) : QStringLiteral("Report"));
        m_row = 0;
        m_columnWidths.clear();
        m_loneWidths.clear();
        m_titleFirst = m_titleLast = -1;
        m_titleEnded = false;
    }
}

void TRpXlsxExportFilter::writeLine(const std::vector<const Entry*>& cells)
{
    TRpXlsxWorkbook::checkRow(m_row);
    int filled = 0;
    for (size_t column = 0; column < cells.size(); ++column) {
        if (const Entry* entry = cells[column]) {
            ++filled;
            writeCell(int(column), *entry);
        }
    }
    const bool header = lineInPageHeader();
    if (m_columnWidths.size() < cells.size()) {
        m_columnWidths.resize(cells.size(), 0);
        m_loneWidths.resize(cells.size(), 0);
    }
    // Widths from lines with a single filled cell go to the lone list, which endSheet uses only
    // for columns that no line of several cells reached.
    std::vector<double>& widths = filled > 1 ? m_columnWidths : m_loneWidths;
    for (size_t column = 0; column < cells.size(); ++column) {
        if (cells[column])
            widths[column] = std::max(widths[column], cells[column]->cell.width);
    }
    // The page header's rows count as titles while they run from the top of the sheet.
    if (header && !m_titleEnded) {
        if (m_titleFirst < 0)
            m_titleFirst = m_row;
        m_titleLast = m_row;
    }
    // The title ends at the first line that is not a page header, or at once if the first header
    // line was not row 0. E.g. header rows 0 to 2, then a body row: title rows 0 to 2, and headers
    // of later pages in the same sheet are not added.
    m_titleEnded = m_titleEnded || !header || m_titleFirst != 0;
    ++m_row;
}

void TRpXlsxExportFilter::writeCell(int column, const Entry& entry)
{
    const TRpExportCell& cell = entry.cell;
    const Kind kind = valueFits(cell) ? cell.kind : Kind::Text;
    // The style goes in the upper bits and the kind in the low three, so one style gets separate
    // looks, e.g. for a number and for a number that fell back to text.
    const quint64 key = (quint64(entry.style) << 3) | quint64(kind);
    auto known = m_looks.constFind(key);
    if (known == m_looks.cend()) {
        // The look is built from the kind actually shown, so a cell that fell back to text gets no
        // number format.
        TRpExportCell shown = cell;
        shown.kind = kind;
        known = m_looks.insert(key, m_workbook->look({entry.font.font, entry.font.color, entry.background,
                                                       entry.alignment, numberFormatOf(shown)}));
    }
    switch (kind) {
    case Kind::Text:
        m_workbook->writeText(m_row, column, entry.text, *known);
        break;
    case Kind::Boolean:
        // Any non-zero number is written as true.
        m_workbook->writeBoolean(m_row, column, cell.number != 0, *known);
        break;
    default:
        m_workbook->writeNumber(m_row, column, cell.number, *known);
        break;
    }
}

void TRpXlsxExportFilter::writePageEnd()
{
    if (m_sheetPerPage)
        endSheet();
}

void TRpXlsxExportFilter::endSheet()
{
    for (size_t column = 0; column < m_columnWidths.size(); ++column) {
        // A column takes its width from lines of several cells, otherwise from lone cells; a
        // column with neither keeps the workbook's default.
        const double width = m_columnWidths[column] > 0 ? m_columnWidths[column] : m_loneWidths[column];
        if (width > 0)
            m_workbook->setColumnWidth(int(column), width);
    }
    // Rows are repeated only when the title starts at the sheet's first row.
    if (m_titleFirst == 0)
        m_workbook->repeatRows(m_titleFirst, m_titleLast);
}

void TRpXlsxExportFilter::finish()
{
    // The single continuous sheet is ended here, because writePageEnd ends sheets only with sheet
    // per page.
    if (m_pages == 0) // a workbook needs a sheet, even an empty one
        m_workbook->addSheet(QStringLiteral("Report"));
    else if (!m_sheetPerPage)
        endSheet();
    // close streams the workbook's bytes through writeBytes, so they reach the output before the
    // base finish commits it.
    m_workbook->close(velCreationTime(), [this](const QByteArray& bytes) { writeBytes(bytes); });
    m_workbook.reset();
    TRpAbstractExportFilter::finish();
}
