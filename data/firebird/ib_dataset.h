// The InterBase datasets: TIBCustomDataSet reads through its Database (or, without one,
// its Transaction's default database); TIBQuery holds the statement, its Params (kept in
// files as "ParamData", like a local query's) and the master DataSource whose current
// record gives the parameters that are not bound.
#pragma once

#include "data/firebird/ib_database.h"
#include "data/sql/sql_dataset.h"
#include "data/sql/sql_statement.h"

#include <QPointer>

class TDataSource;
class TParams;
class TStrings;
Q_MOC_INCLUDE("core/strings.h")
Q_MOC_INCLUDE("data/data_source.h")
Q_MOC_INCLUDE("data/params.h")

class TIBCustomDataSet : public TSqlDataSet {
    Q_OBJECT
    Q_PROPERTY(TIBDatabase* Database READ database WRITE setDatabase)
    Q_PROPERTY(TIBTransaction* Transaction READ transaction WRITE setTransaction)
public:
    explicit TIBCustomDataSet(TComponent* owner = nullptr);

    TIBDatabase* database() const { return m_database; }
    // Raises EVelError on an open dataset.
    void setDatabase(TIBDatabase* database);
    TIBTransaction* transaction() const { return m_transaction; }
    void setTransaction(TIBTransaction* transaction);

    // The database the dataset reads through: its own, else its transaction's.
    TIBDatabase* effectiveDatabase() const;

protected:
    std::shared_ptr<TLocalDatabase> openDatabase() override;

private:
    void followDatabase();

    TComponentRef<TIBDatabase> m_database;
    TComponentRef<TIBTransaction> m_transaction;
    QMetaObject::Connection m_databaseConnection;
};

class TIBQuery : public TIBCustomDataSet {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ dataSource WRITE setDataSource)
    Q_PROPERTY(bool ParamCheck READ paramCheck WRITE setParamCheck)
    Q_PROPERTY(TParams* Params READ params)
    Q_PROPERTY(TStrings* SQL READ sql)
    Q_CLASSINFO("default:ParamCheck", "True")
public:
    explicit TIBQuery(TComponent* owner = nullptr);
    ~TIBQuery() override;

    TStrings* sql() const { return m_statement.sql(); }
    TParams* params() const { return m_params; }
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
    TParams* m_params;
    TSqlStatement m_statement;
};
