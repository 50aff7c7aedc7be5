// The ADO datasets: TADOQuery (the records of a statement) and TADOTable (the records of
// one table), both reading through ConnectionString, an ODBC connection string. A query's
// ":NAME" parameters are its Parameters: with a DataSource, a parameter named like a field
// of the master takes that field's value in the master's current record, and the query
// runs again when the master moves. A table with a MasterSource shows the records whose
// IndexFieldNames hold the master's MasterFields.
#pragma once

#include "data/sql/sql_dataset.h"
#include "data/sql/sql_statement.h"
#include "data/sql/sql_table.h"

#include <QPointer>

class TDataSource;
class TParameters;
class TStrings;
Q_MOC_INCLUDE("core/strings.h")
Q_MOC_INCLUDE("data/data_source.h")

class TCustomADODataSet : public TSqlDataSet {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ connectionString WRITE setConnectionString)
public:
    explicit TCustomADODataSet(TComponent* owner = nullptr);

    QString connectionString() const { return m_connectionString; }
    // Raises EVelError on an open dataset.
    void setConnectionString(const QString& text);

    // The tables of the connection, read through a connection made for that alone.
    QStringList tableNames() const;

protected:
    std::shared_ptr<TLocalDatabase> openDatabase() override;

private:
    QString m_connectionString;
};

class TADOQuery : public TCustomADODataSet {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ dataSource WRITE setDataSource)
    Q_PROPERTY(bool ParamCheck READ paramCheck WRITE setParamCheck)
    Q_PROPERTY(TStrings* SQL READ sql)
    Q_CLASSINFO("default:ParamCheck", "True")
public:
    explicit TADOQuery(TComponent* owner = nullptr);
    ~TADOQuery() override;

    TStrings* sql() const { return m_statement.sql(); }
    // Files keep them as the collection "Parameters".
    TParameters* parameters() const { return m_parameters; }
    TDataSource* dataSource() const { return m_statement.dataSource(); }
    void setDataSource(TDataSource* source) { m_statement.setDataSource(source); }
    bool paramCheck() const { return m_statement.paramCheck(); }
    void setParamCheck(bool check) { m_statement.setParamCheck(check); }

    void defineProperties(TPropertyDefiner& definer) override;

protected:
    std::unique_ptr<TRecordCursor> createCursor() override;
    QString openErrorMessage(const QString& engineMessage) const override;
    void masterChanged() override;

private:
    QVariant markerValue(const QString& marker, TDataSet* master) const;

    TParameters* m_parameters;
    TSqlStatement m_statement;
};

class TADOTable : public TCustomADODataSet {
    Q_OBJECT
    Q_PROPERTY(QString IndexFieldNames READ indexFieldNames WRITE setIndexFieldNames)
    Q_PROPERTY(QString IndexName READ indexName WRITE setIndexName)
    Q_PROPERTY(QString MasterFields READ masterFields WRITE setMasterFields)
    Q_PROPERTY(TDataSource* MasterSource READ masterSource WRITE setMasterSource)
    Q_PROPERTY(QString TableName READ tableName WRITE setTableName)
public:
    explicit TADOTable(TComponent* owner = nullptr);

    QString tableName() const { return m_table.tableName(); }
    void setTableName(const QString& name) { m_table.setTableName(name); }
    QString indexFieldNames() const { return m_table.indexFieldNames(); }
    void setIndexFieldNames(const QString& names) { m_table.setIndexFieldNames(names); }
    QString indexName() const { return m_table.indexName(); }
    void setIndexName(const QString& name) { m_table.setIndexName(name); }
    TDataSource* masterSource() const { return m_table.masterSource(); }
    void setMasterSource(TDataSource* source) { m_table.setMasterSource(source); }
    QString masterFields() const { return m_table.masterFields(); }
    void setMasterFields(const QString& fields) { m_table.setMasterFields(fields); }

protected:
    std::unique_ptr<TRecordCursor> createCursor() override;
    QString openErrorMessage(const QString& engineMessage) const override;
    void masterChanged() override;

private:
    TSqlTable m_table;
};
