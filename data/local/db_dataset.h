// TDBDataSet: a dataset of the local engine, reading from the database its DatabaseName
// stands for (an alias, an SQLite file or a directory of table files).
#pragma once

#include "data/sql/sql_dataset.h"

class TDBDataSet : public TSqlDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ databaseName WRITE setDatabaseName)
public:
    explicit TDBDataSet(TComponent* owner = nullptr);

    QString databaseName() const { return m_databaseName; }
    // Raises EVelError on an open dataset.
    void setDatabaseName(const QString& name);

protected:
    std::shared_ptr<TLocalDatabase> openDatabase() override;

private:
    QString m_databaseName;
};
