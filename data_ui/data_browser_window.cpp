/*
 * Shows a dataset and its chain of masters in a modal dialog of stacked, read-only grids. chainOf
 * walks outwards from the dataset through dsinfo::masterOf, and the constructor builds one grid
 * per entry in reverse order, so the outermost master is on top. makeGrid keeps each grid's
 * selected row and its dataset's current record in step, both ways. showDataBrowser can open the
 * chain first and close the owner's datasets afterwards.
 */
#include "data_ui/data_browser_window.h"

#include "core/component.h"
#include "data/data_notices.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/dataset_activation.h"
#include "data/plugins/dataset_info.h"
#include "data/statement_cancel.h"
#include "data_ui/dataset_table_model.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Looks only among the owner's direct components, in their order, and gives the first data source
// showing this dataset; null without an owner or a match.
TDataSource* firstSourceOf(TDataSet& dataSet)
{
    TComponent* owner = dataSet.owner();
    if (!owner)
        return nullptr;
    for (TComponent* component : owner->components()) {
        auto* source = qobject_cast<TDataSource*>(component);
        if (source && source->dataSet() == &dataSet)
            return source;
    }
    return nullptr;
}

} // namespace

QList<TfrmShowData::ChainEntry> TfrmShowData::chainOf(TDataSet& dataSet)
{
    QList<ChainEntry> chain;
    // Stops at a dataset without a master or at kMaxChain entries: a dataset D with masters M1 and
    // M2 gives [D, M1, M2].
    for (TDataSet* at = &dataSet; at && chain.size() < kMaxChain; at = dsinfo::masterOf(at)) {
        // If A's master is B and B's master is A, the chain is [A, B] and the walk ends instead of
        // repeating.
        if (std::any_of(chain.begin(), chain.end(), [at](const ChainEntry& entry) { return entry.dataSet == at; }))
            break; // a master chain that comes back on itself
        chain.append({at->name(), at, firstSourceOf(*at)});
    }
    return chain;
}

TfrmShowData::TfrmShowData(TDataSet& dataSet, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowData"));
    setWindowTitle(tr("DataSet Visible"));
    auto* layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(4);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);
    const QList<ChainEntry> chain = chainOf(dataSet);
    // Runs from the last entry to the first, so for [D, M1, M2] the grids are added as M2, M1, D,
    // from top to bottom.
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        QTableView* grid = makeGrid(chain[i]);
        m_splitter->addWidget(grid);
        m_grids.append(grid);
    }
    // The dataset's own grid takes what the masters leave.
    m_splitter->setStretchFactor(int(m_grids.size()) - 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 600);
}

QTableView* TfrmShowData::makeGrid(const ChainEntry& entry)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid") + entry.name);
    grid->setToolTip(entry.name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    // A grid here reads its dataset directly, so a dataset without a data source of its
    // own still shows its records.
    auto* model = new TDataSetTableModel(entry.dataSet, grid);
    grid->setModel(model);
    // Selects the grid row that matches the dataset's current record; a negative row means there
    // is no current record, so nothing is selected.
    const auto showCurrent = [grid, model](int row) {
        if (row < 0)
            return;
        // The model may hold fewer rows than the dataset; rows are fetched until the current one
        // is loaded or nothing more can be fetched.
        while (row >= model->rowCount() && model->canFetchMore())
            model->fetchMore();
        const QModelIndex index = model->index(row, 0);
        // The blocker keeps this selection from reaching the selection model's currentRowChanged
        // handler below, which would move the dataset again.
        if (index.isValid() && grid->currentIndex().row() != row) {
            const QSignalBlocker quiet(grid->selectionModel());
            grid->selectRow(row);
        }
    };
    // A reset clears the selection, so the dataset's current row is selected again.
    connect(model, &QAbstractItemModel::modelReset, grid, [showCurrent, model] { showCurrent(model->currentRow()); });
    connect(model, &TDataSetTableModel::currentRowChanged, grid, showCurrent);
    // Shown once the grid has finished painting, which may be what read the rows.
    connect(model, &TDataSetTableModel::readFailed, grid, &datanotices::showException, Qt::QueuedConnection);
    // A row the person picks moves the dataset to that record; the detail grids then follow
    // through the datasets' master links.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
            [model](const QModelIndex& current) { model->moveDataSetTo(current.row()); });
    showCurrent(model->currentRow());
    return grid;
}

bool showDataBrowser(QWidget* parent, TDataSet* dataSet, bool openFirst, bool closeAfter)
{
    if (!dataSet)
        return false;
    // The chain is opened only when openFirst is set. A failed opening ends here only if the
    // person stopped the work; otherwise the browser still shows.
    if (openFirst && !datasetactivation::OpenDataSetChain(dataSet) && statementcancel::workStopped()) {
        // The person stopped the opening: there is nothing to show.
        if (closeAfter && dataSet->owner())
            datasetactivation::CloseAllDataSets(dataSet->owner());
        return false;
    }
    bool accepted = false;
    {
        // The window lives in its own block, so its grids and models are gone before the datasets
        // are closed below.
        TfrmShowData window(*dataSet, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        accepted = window.exec() == QDialog::Accepted;
    }
    // Closes whether the window was accepted or cancelled.
    if (closeAfter && dataSet->owner())
        datasetactivation::CloseAllDataSets(dataSet->owner());
    return accepted;
}
