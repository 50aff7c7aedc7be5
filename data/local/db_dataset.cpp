/*
 * Gives a dataset the database that its DatabaseName stands for, through localdatabases::open; the
 * name can change only while the dataset is inactive.
 */
#include "data/local/db_dataset.h"

#include "data/local/local_database.h"

TDBDataSet::TDBDataSet(TComponent* owner) : TSqlDataSet(owner) {}

void TDBDataSet::setDatabaseName(const QString& name)
{
    checkInactive();
    m_databaseName = name;
    releaseDatabase();
}

std::shared_ptr<TLocalDatabase> TDBDataSet::openDatabase()
{
    return localdatabases::open(m_databaseName);
}
