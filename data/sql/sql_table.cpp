/*
 * Holds a table dataset's name, order and master-link settings and hands them to the dataset's
 * shared table code for opening, ordering and master moves. Changing the order or the link reads
 * an open dataset again, except while it is loading; the table name can change only while the
 * dataset is closed.
 */
#include "data/sql/sql_table.h"

#include "core/strings/program_texts.h"

TSqlTable::TSqlTable(TSqlDataSet* dataSet) : m_dataSet(dataSet) {}

void TSqlTable::setTableName(const QString& name)
{
    m_dataSet->checkInactive();
    m_tableName = name;
}

void TSqlTable::setIndexName(const QString& name)
{
    m_indexName = name;
    // An empty index name leaves the field names as they are; only a named index replaces them.
    if (!name.isEmpty())
        m_indexFieldNames.clear();
    relink();
}

void TSqlTable::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    if (!names.isEmpty())
        m_indexName.clear();
    relink();
}

void TSqlTable::setMasterSource(TDataSource* source)
{
    // Held through QPointer, so a master that is destroyed reads back as none.
    m_masterSource = source;
    m_dataSet->followMaster(source);
    relink();
}

void TSqlTable::setMasterFields(const QString& fields)
{
    m_masterFields = fields;
    relink();
}

void TSqlTable::relink()
{
    // Skipped while loading, so settings read one after another do not reopen the table halfway; a
    // closed dataset picks them up when it opens.
    if (m_dataSet->active() && !m_dataSet->isLoading())
        m_dataSet->refresh();
}

QStringList TSqlTable::orderFields()
{
    return m_dataSet->orderFields(m_tableName, m_indexFieldNames, m_indexName);
}

std::unique_ptr<TRecordCursor> TSqlTable::open()
{
    return m_dataSet->openTable(m_tableName, m_indexFieldNames, m_indexName, m_masterSource, m_masterFields);
}

void TSqlTable::masterChanged()
{
    m_dataSet->tableMasterChanged(m_masterSource, m_masterFields);
}

QString TSqlTable::openErrorMessage(const QString& engineMessage) const
{
    return m_dataSet->formatOpenError(programTexts().cantOpenTable, engineMessage);
}
