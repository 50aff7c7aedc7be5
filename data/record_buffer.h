// TRecordBuffer: the records a dataset has fetched from its cursor, kept so that it can
// move back. Records are stored in blocks of a fixed number of records: a growing buffer
// never moves the values it already holds, so a long walk costs one store per value.
// Records a cursor already holds in memory are not copied: the buffer keeps where each
// one stands, and keeps their owner alive.
//
// A dataset walked forward can let go of the records behind it (releaseBefore): rows keep
// their numbers, only the oldest whole blocks are dropped, so at most a block and the
// rows still wanted stay in memory however long the walk. A walk that jumps far ahead
// lets go of everything (releaseAll) and passes over the records it does not want
// (skip) without making their values.
#pragma once

#include <QVariant>

#include <deque>
#include <memory>
#include <vector>

class TRecordCursor;

class TRecordBuffer {
public:
    // Forgets every record; the records to come have that many values.
    void reset(int columns);
    // Fetches the cursor's next record into the buffer; false at the end. A cursor that
    // hands over a short or long record is padded or cut, never trusted.
    bool fetch(TRecordCursor& cursor);
    // Lets go of the records before that row (as far as whole blocks allow).
    void releaseBefore(int row);
    // Lets go of every record held.
    void releaseAll();
    // Passes over the cursor's next record without keeping it; false at the end. Only
    // while no record is held (after releaseAll).
    bool skip(TRecordCursor& cursor);

    // Records fetched so far, those let go included.
    int rowCount() const { return m_rowCount; }
    // The first row still held; rows before it were let go.
    int firstHeld() const { return m_firstHeld; }
    // Records held in memory now.
    int heldCount() const { return m_rowCount - m_firstHeld; }
    int columnCount() const { return m_columns; }
    // The value of a held row.
    const QVariant& at(int row, int column) const
    {
        if (m_inPlaceOwner)
            return m_inPlace[size_t(row - m_firstHeld)][column];
        const size_t block = size_t(row) / kBlockRows - m_droppedBlocks;
        return m_blocks[block][(size_t(row) % kBlockRows) * size_t(m_columns) + size_t(column)];
    }

private:
    static constexpr size_t kBlockRows = 1024;

    bool fetchInPlace(TRecordCursor& cursor);
    void takeRecordsInPlace(TRecordCursor& cursor);
    std::vector<QVariant>& blockWithRoom();

    std::deque<std::vector<QVariant>> m_blocks;
    size_t m_droppedBlocks = 0;
    std::vector<QVariant> m_spareBlock; // a dropped block's storage, reused by the next one
    std::shared_ptr<const void> m_inPlaceOwner; // set while records are kept where they stand
    std::deque<const QVariant*> m_inPlace;
    int m_columns = 0;
    int m_rowCount = 0;
    int m_firstHeld = 0;
};
