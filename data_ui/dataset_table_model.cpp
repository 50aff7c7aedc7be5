#include "data_ui/dataset_table_model.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/field.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

TDataSetTableModel::TDataSetTableModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    if (dataSet) {
        m_recordsKeptBefore = dataSet->recordsKept();
        m_windowFixedBefore = dataSet->recordWindowFixed();
        dataSet->setRecordWindow(kRecordWindow);
        connect(dataSet, &TDataSet::afterOpen, this, &TDataSetTableModel::reload);
        connect(dataSet, &TDataSet::afterClose, this, &TDataSetTableModel::reload);
        connect(dataSet, &TDataSet::afterScroll, this, &TDataSetTableModel::dataSetScrolled);
        connect(dataSet, &QObject::destroyed, this, &TDataSetTableModel::reload);
    }
    reload();
}

TDataSetTableModel::~TDataSetTableModel()
{
    restoreRecordWindow();
}

void TDataSetTableModel::restoreRecordWindow()
{
    if (!m_dataSet)
        return;
    if (m_windowFixedBefore)
        m_dataSet->setRecordWindow(m_recordsKeptBefore);
    else
        m_dataSet->setRecordsKept(m_recordsKeptBefore);
}

QList<TField*> TDataSetTableModel::shownFields() const
{
    QList<TField*> shown;
    if (!m_dataSet || !m_dataSet->active())
        return shown;
    for (TField* field : m_dataSet->fields()) {
        if (field->visible())
            shown.append(field);
    }
    return shown;
}

// The dataset opened, closed or ran its query again: the rows are counted and read anew.
void TDataSetTableModel::reload()
{
    beginResetModel();
    m_fields = shownFields();
    m_blocks.clear();
    m_lastRead = 0;
    const bool hasRecords = m_dataSet && m_dataSet->active() && !m_dataSet->isEmpty();
    const int count = hasRecords ? m_dataSet->countRecords() : 0;
    m_complete = count >= 0;
    m_rowCount = std::max(count, 0);
    endResetModel();
}

// A move the model did not make: a first record after a refresh may be a new result.
void TDataSetTableModel::dataSetScrolled()
{
    if (m_moving)
        return;
    if (m_dataSet && m_dataSet->recNo() <= 0)
        reload();
    emit currentRowChanged(currentRow());
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rowCount || index.column() >= m_fields.size())
        return {};
    // Reading changes which rows are held as text, never what the model shows.
    const Block* block = const_cast<TDataSetTableModel*>(this)->blockOf(index.row());
    const int inBlock = index.row() % kBlockSize;
    if (!block || inBlock >= block->rows)
        return {};
    return block->texts[inBlock * m_fields.size() + index.column()];
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_fields.size() ? m_fields[section]->displayLabel() : QVariant();
}

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_complete && m_dataSet && m_dataSet->active();
}

// Without a count, the rows known grow a block at a time; a short block is the last.
void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const Block* block = blockOf(m_rowCount);
    const int rows = block ? block->rows : 0;
    if (rows < kBlockSize)
        m_complete = true;
    if (rows == 0)
        return;
    beginInsertRows({}, m_rowCount, m_rowCount + rows - 1);
    m_rowCount += rows;
    endInsertRows();
}

int TDataSetTableModel::rowsHeld() const
{
    int rows = 0;
    for (const Block& block : m_blocks)
        rows += block.rows;
    return rows;
}

const TDataSetTableModel::Block* TDataSetTableModel::blockOf(int row)
{
    const int number = row / kBlockSize;
    auto found = m_blocks.find(number);
    if (found == m_blocks.end()) {
        readAround(number);
        found = m_blocks.find(number);
        if (found == m_blocks.end())
            return nullptr;
    }
    found->lastUse = ++m_uses;
    return &*found;
}

// Reads the block with the blocks not held next to it, towards where the view scrolls,
// so that scrolling on reads in one walk what the next pages show.
void TDataSetTableModel::readAround(int number)
{
    if (!m_dataSet || !m_dataSet->active())
        return;
    const bool upwards = number < m_lastRead;
    const int lastBlock = m_complete ? (m_rowCount - 1) / kBlockSize : std::numeric_limits<int>::max();
    const auto missing = [&](int block) { return block >= 0 && block <= lastBlock && !m_blocks.contains(block); };
    int first = number;
    int last = number;
    while (last - first + 1 < kBlocksPerRead) {
        const int next = upwards ? first - 1 : last + 1;
        if (!missing(next))
            break;
        (upwards ? first : last) = next;
    }
    m_lastRead = number;
    readBlocks(first, last);
}

// Walks the dataset through the blocks with its notifications held back, then puts it
// back on its record (and its Bof or Eof).
void TDataSetTableModel::readBlocks(int first, int last)
{
    TDataSet* dataSet = m_dataSet;
    const int current = dataSet->recNo();
    const bool bof = dataSet->bof();
    const bool eof = dataSet->eof();
    try {
        const QSignalBlocker quiet(dataSet);
        dataSet->moveToRecord(first * kBlockSize);
        bool more = dataSet->recNo() == first * kBlockSize;
        for (int number = first; number <= last; ++number)
            keep(number, readBlock(more));
        dataSet->moveToRecord(bof ? -1 : eof ? current + 1 : current);
    } catch (const EVelError& error) {
        emit readFailed(error.message());
        // A dataset that could not run its cursor again has closed, with its notices held
        // back; the rows go once the view has finished asking for them.
        if (!dataSet->active())
            QMetaObject::invokeMethod(this, &TDataSetTableModel::reload, Qt::QueuedConnection);
    }
}

// The texts of the records from the dataset's own on; `more` turns false when they end.
TDataSetTableModel::Block TDataSetTableModel::readBlock(bool& more)
{
    Block block;
    block.texts.reserve(kBlockSize * m_fields.size());
    while (more && block.rows < kBlockSize) {
        for (const TField* field : std::as_const(m_fields))
            block.texts.append(field->displayText());
        ++block.rows;
        m_dataSet->next();
        more = !m_dataSet->eof();
    }
    return block;
}

// Holds the block, letting go of the one shown least recently when as many are held as
// are kept.
void TDataSetTableModel::keep(int number, Block block)
{
    if (m_blocks.size() >= kBlocksKept && !m_blocks.contains(number)) {
        const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(), [](const Block& a, const Block& b) {
            return a.lastUse < b.lastUse;
        });
        m_blocks.erase(oldest);
    }
    block.lastUse = ++m_uses;
    m_blocks.insert(number, std::move(block));
}

void TDataSetTableModel::moveDataSetTo(int row)
{
    const int from = currentRow();
    if (!m_dataSet || !m_dataSet->active() || row < 0 || row >= m_rowCount || row == from)
        return;
    // The move announces itself once, so the details follow once.
    try {
        const QScopedValueRollback moving(m_moving, true);
        m_dataSet->moveToRecord(row);
    } catch (const EVelError& error) {
        emit readFailed(error.message());
    }
    emit currentRowChanged(currentRow());
}

int TDataSetTableModel::currentRow() const
{
    return m_dataSet && m_dataSet->active() ? m_dataSet->recNo() : -1;
}
