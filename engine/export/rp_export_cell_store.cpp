/*
 * Collects a page's printed texts as cells keyed by rounded position, keeps each distinct style
 * once, and writes the cells back as lines of columns. add rounds the position, records the
 * column, and appends the cell. Once estimated memory passes the limit, spillRun sorts the cells
 * in memory and appends them as one run to an auto-removed temporary file that is also registered
 * for cleanup at exit. writeLines sorts the cells still in memory, merges them with every run
 * through a heap, and groups cells with equal y into one line. clear drops cells, columns, runs
 * and the file but keeps the styles.
 */
#include "engine/export/rp_export_cell_store.h"

#include "core/exit_cleanup.h"
#include "engine/export/rp_export_output.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

using Cell = TRpExportCellStore::Cell;

bool comesBefore(const Cell& a, const Cell& b)
{
    // Cells sort top to bottom, then left to right, then by print order, so texts at the same
    // position keep the order they were added in; that is what makes the first printed text win.
    if (a.y != b.y)
        return a.y < b.y;
    if (a.x != b.x)
        return a.x < b.x;
    return a.sequence < b.sequence;
}

// What a kept cell costs in memory, near enough to decide when to spill.
qint64 cellFootprint(const Cell& cell)
{
    // Example: a 10-character text costs sizeof(Cell) + 32 + 20 bytes.
    return static_cast<qint64>(sizeof(Cell)) + 32 + cell.text.size() * 2;
}

QDataStream& operator<<(QDataStream& stream, const Cell& cell)
{
    // Positions are written as fixed-size integers, and operator>> below must read every field in
    // this same order and width.
    return stream << qint64(cell.y) << qint64(cell.x) << quint64(cell.sequence) << quint32(cell.style) << cell.text
                  << quint8(cell.kind) << cell.pageHeader << cell.number << cell.width;
}

QDataStream& operator>>(QDataStream& stream, Cell& cell)
{
    qint64 y = 0;
    qint64 x = 0;
    quint8 kind = 0;
    stream >> y >> x >> cell.sequence >> cell.style >> cell.text >> kind >> cell.pageHeader >> cell.number >> cell.width;
    cell.kind = static_cast<TRpExportCell::Kind>(kind);
    cell.y = y;
    cell.x = x;
    return stream;
}

[[noreturn]] void temporaryFileFailed(const QString& reason)
{
    throw ERpExportError(QStringLiteral("Cannot use the temporary file of the export: %1").arg(reason));
}

} // namespace

// Reads one sorted run back from the temporary file, a cell at a time.
class TRpExportCellStore::RunReader {
public:
    RunReader(const QString& path, const Run& run) : m_file(path), m_left(run.count)
    {
        // Each reader opens its own handle on the temporary file and seeks to the start of its
        // run, so the runs are read independently of one another.
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(run.offset))
            temporaryFileFailed(m_file.errorString());
        m_stream.setDevice(&m_file);
    }

    bool next(Cell& cell)
    {
        // Exactly count cells are read, so a reader never runs on into the next run.
        if (m_left == 0)
            return false;
        --m_left;
        m_stream >> cell;
        if (m_stream.status() != QDataStream::Ok)
            temporaryFileFailed(QStringLiteral("it could not be read back"));
        return true;
    }

private:
    QFile m_file;
    QDataStream m_stream;
    qint64 m_left;
};

TRpExportCellStore::TRpExportCellStore(qint64 memoryLimit) : m_memoryLimit(memoryLimit) {}

TRpExportCellStore::~TRpExportCellStore()
{
    clear();
}

void TRpExportCellStore::add(const TRpExportFont& font, const QColor& background, const QString& text,
                             Qt::Alignment alignment, double y, double x, const TRpExportCell& details)
{
    Cell cell;
    // llround rounds halves away from zero, so 12.5 becomes 13.
    cell.y = std::llround(y);
    cell.x = std::llround(x);
    // Text above the page's first line belongs to no line; text left of the first column
    // still makes its line.
    if (cell.y <= 0)
        return;
    if (cell.x > 0)
        m_columns.insert(cell.x);
    // The sequence restarts at 0 after clear, so it orders texts within one page.
    cell.sequence = m_nextSequence++;
    cell.style = styleIndex(font, background, alignment, details.mask);
    cell.text = text;
    cell.kind = details.kind;
    cell.pageHeader = details.pageHeader;
    cell.number = details.number;
    cell.width = details.width;
    m_memoryUsed += cellFootprint(cell);
    m_cells.push_back(std::move(cell));
    // The check follows the push, so a spill happens only once the limit is exceeded; with a limit
    // of 0, every add spills its own one-cell run.
    if (m_memoryUsed > m_memoryLimit)
        spillRun();
}

quint32 TRpExportCellStore::styleIndex(const TRpExportFont& font, const QColor& background, Qt::Alignment alignment,
                                       const QString& mask)
{
    // Reports use a handful of styles, and consecutive texts mostly share one: search from
    // the newest.
    for (size_t index = m_styles.size(); index-- > 0;) {
        const Style& style = m_styles[index];
        // The cheap fields are compared before the font.
        if (style.alignment == alignment && style.background == background && style.font.color == font.color
            && style.mask == mask && style.font.font == font.font)
            return static_cast<quint32>(index);
    }
    m_styles.push_back({font, background, alignment, mask});
    return static_cast<quint32>(m_styles.size() - 1);
}

void TRpExportCellStore::openTemporaryFile()
{
    m_temporary = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/RPEXXXXXX"));
    m_temporary->setAutoRemove(true);
    if (!m_temporary->open()) {
        const QString reason = m_temporary->errorString();
        // The pointer is reset before raising, so a later spill tries to open a fresh file.
        m_temporary.reset();
        temporaryFileFailed(reason);
    }
    m_cleanupHandle = exitcleanup::remember(m_temporary->fileName(), false);
}

void TRpExportCellStore::spillRun()
{
    if (m_cells.empty())
        return;
    if (!m_temporary)
        openTemporaryFile();
    std::sort(m_cells.begin(), m_cells.end(), comesBefore);
    Run run;
    // Each run is appended at the file's end, and its offset and count are all a RunReader needs
    // to find it.
    run.offset = m_temporary->size();
    run.count = static_cast<qint64>(m_cells.size());
    m_temporary->seek(run.offset);
    QDataStream stream(m_temporary.get());
    for (const Cell& cell : m_cells)
        stream << cell;
    if (stream.status() != QDataStream::Ok || !m_temporary->flush())
        temporaryFileFailed(m_temporary->errorString());
    m_runs.push_back(run);
    m_cells.clear();
    // shrink_to_fit releases the vector's capacity, so the memory actually drops after a spill.
    m_cells.shrink_to_fit();
    m_memoryUsed = 0;
}

int TRpExportCellStore::writeLines(const LineWriter& writer)
{
    // The columns are the sorted distinct x values above 0 of every cell on the page, spilled ones
    // included, because spilling does not clear m_columns.
    const std::vector<long long> columns(m_columns.begin(), m_columns.end());
    // Runs were sorted when they were spilled; only the cells still in memory need sorting here.
    std::sort(m_cells.begin(), m_cells.end(), comesBefore);

    // Every source (each spilled run and the cells still in memory) is in order; a heap
    // of their heads merges them.
    std::vector<std::unique_ptr<RunReader>> readers;
    for (const Run& run : m_runs)
        readers.push_back(std::make_unique<RunReader>(m_temporary->fileName(), run));
    struct Head {
        Cell cell;
        size_t source; // a reader's index, or readers.size() for the cells in memory
    };
    // A priority_queue keeps its greatest element on top, so the reversed comparison puts the
    // earliest cell on top.
    const auto later = [](const Head& a, const Head& b) { return comesBefore(b.cell, a.cell); };
    std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
    size_t memoryNext = 0;
    const auto pull = [&](size_t source) {
        Head head{Cell(), source};
        if (source < readers.size()) {
            if (readers[source]->next(head.cell))
                heads.push(std::move(head));
        } else if (memoryNext < m_cells.size()) {
            head.cell = std::move(m_cells[memoryNext++]);
            heads.push(std::move(head));
        }
    };
    // Each source starts with one head: readers take indexes 0 to n-1, and the cells in memory
    // take index n.
    for (size_t source = 0; source <= readers.size(); ++source)
        pull(source);

    // winners owns the cell chosen for each column of the current line, and line points into it.
    // Because winners is never resized, those pointers stay valid, and a slot is overwritten only
    // after flush has emptied line.
    std::vector<Cell> winners(columns.size());
    std::vector<const Cell*> line(columns.size(), nullptr);
    int lineNumber = 0;
    long long lineY = 0;
    bool pageHeader = false;
    const auto flush = [&] {
        // No line has been read before the first cell, so the first flush writes nothing.
        if (lineNumber > 0)
            writer(lineNumber, line, pageHeader);
        std::fill(line.begin(), line.end(), nullptr);
        pageHeader = false;
    };
    while (!heads.empty()) {
        Head head = heads.top();
        heads.pop();
        if (lineNumber == 0 || head.cell.y != lineY) {
            flush();
            ++lineNumber;
            lineY = head.cell.y;
        }
        // Any cell of the line can set the page-header flag, including cells left of every column.
        pageHeader = pageHeader || head.cell.pageHeader;
        if (head.cell.x > 0) {
            // Every x above 0 is in columns, so lower_bound lands on it exactly and the column is
            // that x's rank.
            const size_t column = std::lower_bound(columns.begin(), columns.end(), head.cell.x) - columns.begin();
            if (!line[column]) { // the first text printed there wins
                winners[column] = std::move(head.cell);
                line[column] = &winners[column];
            }
        }
        // Refilling from the same source keeps, for every source not yet exhausted, its next cell
        // in the heap.
        pull(head.source);
    }
    flush();
    // An empty page answers 0 and never calls the writer.
    return lineNumber;
}

void TRpExportCellStore::clear()
{
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_columns.clear();
    m_runs.clear();
    m_memoryUsed = 0;
    m_nextSequence = 0;
    // The exit-cleanup entry is forgotten before the file is released; autoRemove deletes the file
    // on reset.
    if (m_cleanupHandle >= 0)
        exitcleanup::forget(m_cleanupHandle);
    m_cleanupHandle = -1;
    m_temporary.reset();
}
