// TRpXlsxExportFilter: the report as an XLSX workbook, its cells placed on the grid of
// lines and columns the comma-separated export uses.
//
// Cells keep what the control printed: numbers as numbers with the display mask as their
// number format, dates and times as dates, booleans as booleans, everything else as text,
// in the control's font (name, size, bold, italic, colour). A column is as wide as the
// widest control printed in it on lines of more than one cell (a lone title would
// otherwise widen its column). Rows of the page header at the top of a sheet are repeated
// at the top of every printed page.
//
// One worksheet holds the whole report, printed as one continuous page; with sheet per
// page the report keeps its pages and each page is a worksheet of its own.
#pragma once

#include "engine/export/rp_grid_export_filter.h"

#include <QHash>

#include <memory>
#include <vector>

class TRpXlsxWorkbook;

class TRpXlsxExportFilter : public TRpAbstractExportFilter {
public:
    explicit TRpXlsxExportFilter(QObject* owner = nullptr);
    ~TRpXlsxExportFilter() override;

    QString description() const override { return QStringLiteral("Excel workbook (Office Open XML spreadsheet)"); }
    QString fileExtension() const override { return QStringLiteral("XLSX"); }
    QString name() const override { return QStringLiteral("Excel workbook"); }
    bool continuousOutput() const override { return !m_sheetPerPage; }

    bool sheetPerPage() const { return m_sheetPerPage; }
    void setSheetPerPage(bool sheetPerPage) { m_sheetPerPage = sheetPerPage; }

    void start(int pageWidth, int pageLength, const TRpExportFont& reportFont) override;
    void finish() override;

protected:
    void writePageStart() override;
    void writeLine(const std::vector<const Entry*>& cells) override;
    void writePageEnd() override;

private:
    void writeCell(int column, const Entry& entry);
    void endSheet();

    bool m_sheetPerPage = false;
    std::unique_ptr<TRpXlsxWorkbook> m_workbook;
    int m_pages = 0;
    int m_row = 0; // the next row of the current sheet
    QHash<quint64, int> m_looks; // the workbook's look for a style and a kind of value
    std::vector<double> m_columnWidths; // widest on lines of more than one cell
    std::vector<double> m_loneWidths;   // widest on lines of one cell
    int m_titleFirst = -1;
    int m_titleLast = -1;
    bool m_titleEnded = false;
};
