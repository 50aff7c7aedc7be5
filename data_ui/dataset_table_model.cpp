#include "data_ui/dataset_table_model.h"

#include "data/dataset.h"
#include "data/field.h"

#include <QSignalBlocker>

TDataSetTableModel::TDataSetTableModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    if (dataSet) {
        connect(dataSet, &TDataSet::afterOpen, this, &TDataSetTableModel::reload);
        connect(dataSet, &TDataSet::afterClose, this, &TDataSetTableModel::reload);
        connect(dataSet, &TDataSet::afterScroll, this, &TDataSetTableModel::dataSetScrolled);
        connect(dataSet, &QObject::destroyed, this, &TDataSetTableModel::reload);
    }
    reload();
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

// The dataset opened, closed or ran its query again: the rows are read anew.
void TDataSetTableModel::reload()
{
    beginResetModel();
    m_fields = shownFields();
    m_rows.clear();
    m_complete = !m_dataSet || !m_dataSet->active() || m_dataSet->isEmpty();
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
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows[index.row()].value(index.column());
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

bool TDataSetTableModel::stepTo(int row)
{
    int at = m_dataSet->recNo();
    while (at < row && !m_dataSet->eof()) {
        m_dataSet->next();
        if (m_dataSet->eof())
            return false;
        ++at;
    }
    while (at > row && !m_dataSet->bof()) {
        m_dataSet->prior();
        --at;
    }
    return at == row;
}

// Reads the next block with the dataset's notifications held back, then puts the
// dataset back on its record.
void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int current = m_dataSet->recNo();
    const int from = int(m_rows.size());
    QList<QStringList> block;
    {
        const QSignalBlocker quiet(m_dataSet);
        for (int row = from; row < from + kBlockSize; ++row) {
            if (!stepTo(row)) {
                m_complete = true;
                break;
            }
            QStringList texts;
            for (const TField* field : std::as_const(m_fields))
                texts.append(field->displayText());
            block.append(texts);
        }
        stepTo(current);
    }
    if (block.isEmpty())
        return;
    beginInsertRows({}, from, from + int(block.size()) - 1);
    m_rows.append(block);
    endInsertRows();
}

void TDataSetTableModel::moveDataSetTo(int row)
{
    const int from = currentRow();
    if (!m_dataSet || !m_dataSet->active() || row < 0 || row >= m_rows.size() || row == from)
        return;
    // Every step but the last is held back; the last one is announced, so the details
    // follow once.
    {
        const QSignalBlocker quiet(m_dataSet);
        stepTo(row > from ? row - 1 : row + 1);
    }
    m_moving = true;
    stepTo(row);
    m_moving = false;
    emit currentRowChanged(currentRow());
}

int TDataSetTableModel::currentRow() const
{
    return m_dataSet && m_dataSet->active() ? m_dataSet->recNo() : -1;
}
