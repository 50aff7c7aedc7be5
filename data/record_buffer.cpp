#include "data/record_buffer.h"

#include "data/record_cursor.h"

#include <algorithm>

void TRecordBuffer::reset(int columns)
{
    m_blocks.clear();
    m_droppedBlocks = 0;
    m_spareBlock = {};
    m_inPlace.clear();
    m_inPlaceOwner.reset();
    m_columns = columns;
    m_rowCount = 0;
    m_firstHeld = 0;
}

std::vector<QVariant>& TRecordBuffer::blockWithRoom()
{
    const size_t blockSize = kBlockRows * size_t(m_columns);
    if (m_blocks.empty() || (blockSize > 0 && m_blocks.back().size() >= blockSize)) {
        m_blocks.emplace_back(std::move(m_spareBlock));
        m_spareBlock = {};
        m_blocks.back().clear();
        m_blocks.back().reserve(blockSize);
        // After records were passed over, the first block starts part way: the rows
        // before the next record are left null, so rows keep their place in their block.
        if (m_blocks.size() == 1)
            m_blocks.back().resize((size_t(m_rowCount) - m_droppedBlocks * kBlockRows) * size_t(m_columns));
    }
    return m_blocks.back();
}

bool TRecordBuffer::fetch(TRecordCursor& cursor)
{
    if (fetchInPlace(cursor))
        return true;
    if (m_inPlaceOwner)
        return false;
    std::vector<QVariant>& block = blockWithRoom();
    const size_t before = block.size();
    bool fetched = false;
    try {
        fetched = cursor.fetch(block);
    } catch (...) {
        block.resize(before);
        throw;
    }
    block.resize(fetched ? before + size_t(m_columns) : before);
    if (fetched)
        ++m_rowCount;
    return fetched;
}

// Records in place are taken only from a cursor whose records have as many values as the
// buffer's; any other is copied.
void TRecordBuffer::takeRecordsInPlace(TRecordCursor& cursor)
{
    if (m_rowCount == 0 && !m_inPlaceOwner && cursor.fieldDefs().size() == m_columns)
        m_inPlaceOwner = cursor.recordsOwner();
}

bool TRecordBuffer::fetchInPlace(TRecordCursor& cursor)
{
    takeRecordsInPlace(cursor);
    if (!m_inPlaceOwner)
        return false;
    const QVariant* record = cursor.fetchInPlace();
    if (!record)
        return false;
    m_inPlace.push_back(record);
    ++m_rowCount;
    return true;
}

void TRecordBuffer::releaseBefore(int row)
{
    row = std::min(row, m_rowCount);
    if (row <= m_firstHeld)
        return;
    if (m_inPlaceOwner) {
        m_inPlace.erase(m_inPlace.begin(), m_inPlace.begin() + (row - m_firstHeld));
        m_firstHeld = row;
        return;
    }
    // The block holding `row` stays, and so does the last block (it takes the next records).
    const size_t wantedBlock = size_t(row) / kBlockRows;
    while (m_droppedBlocks < wantedBlock && m_blocks.size() > 1) {
        m_spareBlock = std::move(m_blocks.front());
        m_spareBlock.clear();
        m_blocks.pop_front();
        ++m_droppedBlocks;
    }
    m_firstHeld = std::max(m_firstHeld, int(m_droppedBlocks * kBlockRows));
}

void TRecordBuffer::releaseAll()
{
    m_inPlace.clear();
    if (!m_blocks.empty()) {
        m_spareBlock = std::move(m_blocks.back());
        m_spareBlock.clear();
        m_blocks.clear();
    }
    m_droppedBlocks = size_t(m_rowCount) / kBlockRows;
    m_firstHeld = m_rowCount;
}

bool TRecordBuffer::skip(TRecordCursor& cursor)
{
    if (!m_blocks.empty() || !m_inPlace.empty())
        releaseAll();
    takeRecordsInPlace(cursor);
    const bool passed = m_inPlaceOwner ? cursor.fetchInPlace() != nullptr : cursor.skip();
    if (passed) {
        ++m_rowCount;
        m_droppedBlocks = size_t(m_rowCount) / kBlockRows;
        m_firstHeld = m_rowCount;
    }
    return passed;
}
