// TDataSetTableModel: the records of a dataset as rows of a read-only table, for the data
// browser's grids. The rows are all there at once when the dataset or its engine can count
// the records; otherwise they are added a block at a time as the view scrolls. A row is
// read as text when the view first shows it, a few blocks at a time, and only the blocks
// shown most recently are kept, while the dataset keeps a fixed window of records: memory
// stays the same however far the view scrolls. Reading moves the dataset with its
// notifications held back and puts it back on its record, so its details do not follow
// every record read. Choosing a row moves the dataset there, and its details follow.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

class TDataSet;
class TField;

class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How many records a block holds.
    static constexpr int kBlockSize = 256;
    // Blocks read in one walk through the dataset, towards where the view is scrolling.
    static constexpr int kBlocksPerRead = 4;
    // Blocks kept as text; those shown least recently are let go first.
    static constexpr int kBlocksKept = 16;
    // The most rows held as text at any time.
    static constexpr int kRowsHeldAtMost = kBlockSize * kBlocksKept;
    // Records the dataset keeps while a model shows it.
    static constexpr int kRecordWindow = kBlockSize * kBlocksPerRead;

    explicit TDataSetTableModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TDataSet* dataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Moves the dataset to the record of `row`; its details follow.
    void moveDataSetTo(int row);
    // The dataset's record as a row; -1 without one.
    int currentRow() const;
    // Rows held as text now.
    int rowsHeld() const;

signals:
    // The dataset moved, by moveDataSetTo or from outside.
    void currentRowChanged(int row);
    // Reading or moving the dataset failed with the engine's message.
    void readFailed(const QString& message);

private:
    struct Block {
        QList<QString> texts; // row by row, a text per shown field
        int rows = 0;
        quint64 lastUse = 0;
    };

    void reload();
    void dataSetScrolled();
    QList<TField*> shownFields() const;
    const Block* blockOf(int row);
    void readAround(int number);
    void readBlocks(int first, int last);
    Block readBlock(bool& more);
    void keep(int number, Block block);
    void restoreRecordWindow();

    QPointer<TDataSet> m_dataSet;
    QList<TField*> m_fields;
    int m_rowCount = 0;
    bool m_complete = true;
    bool m_moving = false;
    // The blocks read, by number; the cache of texts behind data().
    QHash<int, Block> m_blocks;
    quint64 m_uses = 0;
    int m_lastRead = 0;
    // The dataset's own setting, given back when the model goes.
    int m_recordsKeptBefore = 0;
    bool m_windowFixedBefore = false;
};
