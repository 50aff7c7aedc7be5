// TfrmShowData ("DataSet Visible"): a dataset and up to four of its masters in stacked,
// read-only grids, the outermost master at the top. Choosing a row of a master moves that
// master, and the grids of its details follow; this is how a person picks the master
// record a report is to run for.
#pragma once

#include <QDialog>

class QSplitter;
class QTableView;
class TDataSet;
class TDataSource;
class TDataSetTableModel;

class TfrmShowData : public QDialog {
    Q_OBJECT
public:
    // At most this many datasets are shown: the dataset and its four nearest masters.
    static constexpr int kMaxChain = 5;

    struct ChainEntry {
        QString name;
        TDataSet* dataSet = nullptr;
        // The first data source of the dataset's owner that shows the dataset, if any.
        TDataSource* dataSource = nullptr;
    };

    explicit TfrmShowData(TDataSet& dataSet, QWidget* parent = nullptr);

    // The dataset first, then its masters outwards.
    static QList<ChainEntry> chainOf(TDataSet& dataSet);

    // The grids from the top (the outermost master) to the bottom (the dataset).
    const QList<QTableView*>& grids() const { return m_grids; }

private:
    QTableView* makeGrid(const ChainEntry& entry);

    QSplitter* m_splitter = nullptr;
    QList<QTableView*> m_grids;
};

// The browser over `dataSet`, modal; answers whether it was closed with OK (false without
// a dataset). `openFirst` opens the dataset with its masters first; `closeAfter` closes
// every dataset of its owner afterwards.
bool showDataBrowser(QWidget* parent, TDataSet* dataSet, bool openFirst, bool closeAfter);
