/*
 * TTable passes every call on to its TSqlTable member, which opens the cursor, words open errors
 * and follows the master; the index definitions come from the database.
 */
#include "data/local/table.h"

TTable::TTable(TComponent* owner) : TDBDataSet(owner), m_table(this) {}

QList<TIndexDef> TTable::indexDefs()
{
    return database()->indexDefs(m_table.tableName());
}

QStringList TTable::currentIndexFields()
{
    return m_table.orderFields();
}

std::unique_ptr<TRecordCursor> TTable::createCursor()
{
    return m_table.open();
}

QString TTable::openErrorMessage(const QString& engineMessage) const
{
    return m_table.openErrorMessage(engineMessage);
}

void TTable::masterChanged()
{
    m_table.masterChanged();
}
