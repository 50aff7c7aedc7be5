// TRpExportCellStore: the text lines of one export page, kept for laying them on a grid.
//
// A page may be a whole report (continuous exports), so the store keeps little in memory:
// the texts of a page go to a temporary file in sorted runs once they pass a size limit,
// and are merged back line by line when the page is written. Styles (font, colour,
// background, alignment) are kept once each and referred to by number.
#pragma once

#include "engine/export/rp_export_filter.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QTemporaryFile;

class TRpExportCellStore {
public:
    struct Style {
        TRpExportFont font;
        QColor background;
        Qt::Alignment alignment;
        QString mask;
    };
    // One text of the page at its rounded position; sequence is the order it was printed in.
    struct Cell {
        long long y = 0;
        long long x = 0;
        quint64 sequence = 0;
        quint32 style = 0;
        QString text;
        // What the control knew of the text beyond it (the mask is kept with the style).
        TRpExportCell::Kind kind = TRpExportCell::Kind::Text;
        bool pageHeader = false;
        double number = 0;
        double width = 0;
    };
    // Receives the lines from the top, numbered from 1, with one slot per column (null where
    // the line has no text in that column), and whether a page header printed on the line
    // (texts outside every column included).
    using LineWriter = std::function<void(int line, const std::vector<const Cell*>& columns, bool pageHeader)>;

    explicit TRpExportCellStore(qint64 memoryLimit = kDefaultMemoryLimit);
    ~TRpExportCellStore();
    TRpExportCellStore(const TRpExportCellStore&) = delete;
    TRpExportCellStore& operator=(const TRpExportCellStore&) = delete;

    void add(const TRpExportFont& font, const QColor& background, const QString& text, Qt::Alignment alignment,
             double y, double x, const TRpExportCell& details = {});
    // Hands every line to the writer in order and answers the number of lines; the first
    // text printed at a line and column wins. Raises ERpExportError when the temporary file
    // fails.
    int writeLines(const LineWriter& writer);
    // Forgets the page (styles are kept for the next one).
    void clear();

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const Style& style(quint32 index) const { return m_styles[index]; }
    // Whether any texts of the page went to the temporary file.
    bool spilled() const { return !m_runs.empty(); }

    static constexpr qint64 kDefaultMemoryLimit = 16 * 1024 * 1024;

private:
    struct Run {
        qint64 offset = 0;
        qint64 count = 0;
    };
    class RunReader;

    quint32 styleIndex(const TRpExportFont& font, const QColor& background, Qt::Alignment alignment,
                       const QString& mask);
    void spillRun();
    void openTemporaryFile();

    qint64 m_memoryLimit;
    qint64 m_memoryUsed = 0;
    quint64 m_nextSequence = 0;
    std::vector<Cell> m_cells;
    std::vector<Style> m_styles;
    std::set<long long> m_columns;
    std::vector<Run> m_runs;
    std::unique_ptr<QTemporaryFile> m_temporary;
    int m_cleanupHandle = -1;
};
