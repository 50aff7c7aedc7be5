// TRpAbstractExportFilter: collects the text lines of a page and lays them on a grid of
// lines and columns for the comma-separated and HTML filters.
//
// At the end of a page every distinct positive x (rounded to whole native units) becomes
// a column, numbered from 1 left to right; y gives the lines the same way. Text at x or
// y 0 or less belongs to no cell. The page's texts are kept in a cell store that moves
// them to a temporary file when a page (a whole report, for continuous exports) is large.
#pragma once

#include "engine/export/rp_export_cell_store.h"
#include "engine/export/rp_export_filter.h"
#include "engine/export/rp_export_output.h"

#include <vector>

class TRpAbstractExportFilter : public TRpExportFilter {
public:
    // One cell of a written line.
    struct Entry {
        QString text;
        Qt::Alignment alignment;
        TRpExportFont font;
        QColor background;
        TRpExportCell cell; // what the control knew of the text
        quint32 style = 0;  // the same number for the same font, colours, alignment and mask
    };

    using TRpExportFilter::TRpExportFilter;

    QString description() const override { return {}; }
    QString fileExtension() const override { return {}; }
    QString name() const override { return QStringLiteral("RpAbstract"); }

    void start(int pageWidth, int pageLength, const TRpExportFont& reportFont) override;
    void endPage() override;
    void finish() override;
    void newPage() override;
    void textOut(const TRpExportFont& font, const QColor& background, const QString& text,
                 Qt::Alignment alignment, double y, double x) override;
    void cellOut(const TRpExportFont& font, const QColor& background, const QString& text, Qt::Alignment alignment,
                 double y, double x, const TRpExportCell& cell) override;

    // The columns and lines of the page written last.
    int columnCount() const { return m_columnCount; }
    int lineCount() const { return m_lineCount; }
    // The text written to memory by a filter that had no file name.
    const QByteArray& memoryOutput() const { return m_output.memory(); }

protected:
    // Whether a filter without a file name writes into memory.
    virtual bool writesToMemoryWhenUnnamed() const { return false; }
    // Writing a page: the start, then every line from the top with one slot per column
    // (null where the line has no text there), then the end. The grid itself writes nothing.
    virtual void writePageStart() {}
    virtual void writeLine(const std::vector<const Entry*>& cells) {}
    virtual void writePageEnd() {}

    const TRpExportFont& reportFont() const { return m_reportFont; }
    // Whether a page header printed on the line being written.
    bool lineInPageHeader() const { return m_lineInPageHeader; }
    double fontSizeInNativeUnits() const { return m_fontSize; }
    void write(const QString& text) { m_output.write(text); }
    void writeBytes(const QByteArray& bytes) { m_output.writeBytes(bytes); }

private:
    TRpExportOutput m_output;
    TRpExportCellStore m_store;
    TRpExportFont m_reportFont;
    double m_fontSize = 0;
    int m_pageWidth = 0;
    int m_pageLength = 0;
    int m_columnCount = 0;
    int m_lineCount = 0;
    bool m_lineInPageHeader = false;
};
