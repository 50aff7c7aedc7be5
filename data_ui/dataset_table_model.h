// TDataSetTableModel: the records of a dataset as rows of a read-only table, for the data
// browser's grids. Rows are read in blocks as the view scrolls; reading moves the dataset
// with its notifications held back and puts it back on its record, so its details do not
// follow every record read. Choosing a row moves the dataset there, and its details follow.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class TDataSet;
class TField;

class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How many records one fetch reads.
    static constexpr int kBlockSize = 256;

    explicit TDataSetTableModel(TDataSet* dataSet, QObject* parent = nullptr);

    TDataSet* dataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Moves the dataset to the record of `row` (read already); its details follow.
    void moveDataSetTo(int row);
    // The dataset's record as a row; -1 without one.
    int currentRow() const;

signals:
    // The dataset moved, by moveDataSetTo or from outside.
    void currentRowChanged(int row);

private:
    void reload();
    void dataSetScrolled();
    QList<TField*> shownFields() const;
    // Steps the dataset from its record to `row`; false when it ends first.
    bool stepTo(int row);

    QPointer<TDataSet> m_dataSet;
    QList<TField*> m_fields;
    QList<QStringList> m_rows;
    bool m_complete = true;
    bool m_moving = false;
};
