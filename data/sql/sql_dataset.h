// TSqlDataSet: the base of the datasets that read through an SQL database connection (the
// local engine's, ADO's and InterBase's tables and queries). It holds the connection while
// the dataset is open and lets it go when the dataset closes or fails to open, closes open
// datasets before the application's connections go, follows a master data source, and
// runs the two kinds of reading every engine shares: a statement whose ":NAME" parameters
// are bound (never pasted into its text) and a table limited to a master's current record.
#pragma once

#include "data/dataset.h"
#include "data/local/memory_cursor.h"

#include <QVariantList>

#include <functional>
#include <memory>

class TDataSource;
class TLocalDatabase;
class TParams;

class TSqlDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TSqlDataSet(TComponent* owner = nullptr);
    ~TSqlDataSet() override;

protected:
    // The connection, opened when first needed and kept while the dataset is open.
    std::shared_ptr<TLocalDatabase> database();
    // Opens the connection the dataset's settings name; raises EVelError with the cause.
    virtual std::shared_ptr<TLocalDatabase> openDatabase() = 0;
    // Forgets the connection (after a setting that names another one changed).
    void releaseDatabase();
    // Raises EVelError when the dataset is open.
    void checkInactive() const;

    // Follows the master data source: calls masterChanged whenever it reports a change.
    void followMaster(TDataSource* source);
    virtual void masterChanged() {}

    // The message format with "%s" replaced by the dataset's name, then the engine's message.
    QString formatOpenError(const QString& format, const QString& engineMessage) const;

    // The value of one ":NAME" marker of a statement, given the open master (or none).
    using MarkerValue = std::function<QVariant(const QString& marker, TDataSet* master)>;
    // Runs the statement with every marker bound; remembers the values for masterChanged.
    std::unique_ptr<TRecordCursor> openStatement(const QString& sql, TDataSource* master, const MarkerValue& value);
    // Runs the statement again when the master's move changed a value it was bound with.
    void statementMasterChanged(const QString& sql, TDataSource* master, const MarkerValue& value);

    // The fields a table's records are ordered by: the named fields, else those of the
    // named index (the primary index when none is named).
    QStringList orderFields(const QString& tableName, const QString& indexFieldNames, const QString& indexName);
    // The table's records in the order of the fields, limited to the master fields'
    // values in the master's current record when the master is open.
    // The order is that of orderFields().
    std::unique_ptr<TRecordCursor> openTable(const QString& tableName, const QString& indexFieldNames,
                                             const QString& indexName, TDataSource* master,
                                             const QString& masterFields);
    // Reads the table again when the master moved to other values.
    void tableMasterChanged(TDataSource* master, const QString& masterFields);

private:
    friend class TSqlStatement; // the statement part of every engine's query
    friend class TSqlTable;     // the table part of every engine's table
    QVariantList statementValues(const QString& sql, TDataSource* master, const MarkerValue& value) const;
    std::unique_ptr<TRecordCursor> keepingConnectionOnSuccess(const std::function<std::unique_ptr<TRecordCursor>()>& open);

    std::shared_ptr<TLocalDatabase> m_database;
    QMetaObject::Connection m_masterConnection;
    QVariantList m_boundValues; // what the open records were selected with
};

// The message format with "%s" replaced by the dataset's name, then the engine's message.
QString openErrorText(const QString& format, const QString& dataSetName, const QString& engineMessage);

namespace masterlink {

// "A;B" → {"A", "B"}, blanks dropped.
QStringList fieldList(const QString& text);
// The master's dataset when it is open and is not `self`; none otherwise.
TDataSet* openMaster(TDataSource* source, const TDataSet* self);
// The values of the named fields in the master's current record.
QVariantList values(TDataSet* master, const QString& masterFields);

// The value of a ":NAME" marker from a TParams collection: a bound parameter's own value;
// an unbound one takes the open master's field of its name. Raises EVelError for a
// marker the collection lacks.
QVariant paramValue(const TParams& params, const QString& marker, TDataSet* master);

} // namespace masterlink
