/*
 * TTable is a dataset over one named table. It can be ordered by an index name or by index field
 * names, and filtered by a master source through master fields. It hands these settings to
 * TDBDataSet helpers that open, order and link it, and every setting that changes the rows reopens
 * an active table through relink.
 */
#include "data/table.h"

#include "core/error.h"
#include "core/strings/program_texts.h"
#include "data/data_source.h"
#include "data/field.h"
#include "data/local_database.h"

TTable::TTable(TComponent* owner) : TDBDataSet(owner) {}

void TTable::setTableName(const QString& name)
{
    // Unlike the other settings, the name cannot change on an open table, so it needs no relink.
    checkInactive();
    m_tableName = name;
}

void TTable::setIndexName(const QString& name)
{
    m_indexName = name;
    // An index name and index field names exclude each other. Setting a non-empty one clears the
    // other, while setting an empty one leaves the other as it was.
    if (!name.isEmpty())
        m_indexFieldNames.clear();
    relink();
}

void TTable::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    if (!names.isEmpty())
        m_indexName.clear();
    relink();
}

void TTable::setMasterSource(TDataSource* source)
{
    m_masterSource = source;
    // The master is recorded before followMaster and relink, so a reopen already filters by it.
    followMaster(source);
    relink();
}

void TTable::setMasterFields(const QString& fields)
{
    m_masterFields = fields;
    relink();
}

void TTable::relink()
{
    // While a file is loading, the settings arrive one at a time and no refresh happens between
    // them.
    if (active() && !isLoading())
        refresh();
}

QList<TIndexDef> TTable::indexDefs()
{
    return database()->indexDefs(m_tableName);
}

QStringList TTable::currentIndexFields()
{
    // The ordering comes from whichever of index field names or index name is set, resolved
    // against this table.
    return orderFields(m_tableName, m_indexFieldNames, m_indexName);
}

std::unique_ptr<TRecordCursor> TTable::createCursor()
{
    return openTable(m_tableName, m_indexFieldNames, m_indexName, m_masterSource, m_masterFields);
}

QString TTable::openErrorMessage(const QString& engineMessage) const
{
    return formatOpenError(programTexts().cantOpenTable, engineMessage);
}

void TTable::masterChanged()
{
    tableMasterChanged(m_masterSource, m_masterFields);
}
