// TSqlTable: the part every engine's table dataset shares (the local engine's TTable,
// TADOTable): the table's name, the order of an index or of named fields (setting one
// clears the other), and the master link, which limits the records to those whose order
// fields hold the master's MasterFields values and reads them again when the master moves.
#pragma once

#include "data/data_source.h"
#include "data/sql/sql_dataset.h"

#include <QPointer>

class TSqlTable {
public:
    explicit TSqlTable(TSqlDataSet* dataSet);

    QString tableName() const { return m_tableName; }
    // Raises EVelError on an open dataset.
    void setTableName(const QString& name);
    QString indexName() const { return m_indexName; }
    void setIndexName(const QString& name);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& names);
    TDataSource* masterSource() const { return m_masterSource; }
    void setMasterSource(TDataSource* source);
    QString masterFields() const { return m_masterFields; }
    void setMasterFields(const QString& fields);

    // The fields the records are ordered by (and a master link compares).
    QStringList orderFields();
    std::unique_ptr<TRecordCursor> open();
    void masterChanged();
    // "Cannot open table" with the dataset's name, then the engine's message.
    QString openErrorMessage(const QString& engineMessage) const;

private:
    // An open table reads its records again in the new order or for the new link.
    void relink();

    TSqlDataSet* m_dataSet;
    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    QPointer<TDataSource> m_masterSource;
};
