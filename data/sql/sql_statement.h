// TSqlStatement: the part every engine's query dataset shares (the local engine's TQuery,
// TIBQuery, TADOQuery). It holds the statement's lines, whose every change closes the
// query and, while ParamCheck is on, makes the parameter collection hold exactly the
// ":NAME" parameters the statement uses; the master DataSource, whose moves run the
// statement again when a value it was bound with changed; and the parameters' place in
// files, where stored types and values win over those learnt and the statement still
// decides which parameters there are.
#pragma once

#include "data/data_source.h"
#include "data/sql/sql_dataset.h"

#include <QPointer>

class TPropertyDefiner;
class TStatementParams;
class TStrings;

class TSqlStatement {
public:
    // The query `dataSet` owns the lines; `params` is its parameter collection, kept in
    // files under `storedName`; `value` gives each marker's value when the statement runs.
    TSqlStatement(TSqlDataSet* dataSet, TStatementParams* params, QString storedName,
                  TSqlDataSet::MarkerValue value);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    TStrings* sql() const { return m_sql; }
    TDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TDataSource* source);
    bool paramCheck() const { return m_paramCheck; }
    void setParamCheck(bool check) { m_paramCheck = check; }

    void defineProperties(TPropertyDefiner& definer);
    // Runs the statement with every marker bound.
    std::unique_ptr<TRecordCursor> open();
    // Runs it again when the master moved to other values.
    void masterChanged();
    // "Cannot open query" with the query's name, then the engine's message.
    QString openErrorMessage(const QString& engineMessage) const;

private:
    void learnParams();

    TSqlDataSet* m_dataSet;
    TStrings* m_sql;
    TStatementParams* m_params;
    QString m_storedName;
    TSqlDataSet::MarkerValue m_value;
    QPointer<TDataSource> m_dataSource;
    bool m_paramCheck = true;
};
