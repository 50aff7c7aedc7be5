/*
 * Opens the record cursors of SQL datasets and keeps them in step with their masters. A dataset
 * gets its database connection lazily, holds it while open, and drops it on close or on a failed
 * open. Statement parameters take their values from the dataset's params or, when unbound, from
 * the open master's field of the same name. A table is ranged on the leading order fields by the
 * master's values. The values last bound are kept, so a master change refreshes the dataset only
 * when they differ.
 */
#include "data/sql/sql_dataset.h"

#include "core/error.h"
#include "data/data_source.h"
#include "data/field.h"
#include "data/local/local_database.h"
#include "data/params.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The open datasets. When the application ends they close, before the database
// connections do (routines added later run earlier), so that no cursor is left on a
// connection that has gone.
QList<QPointer<TSqlDataSet>>& openDataSets()
{
    // QPointer turns null when a dataset is destroyed, so the list never reaches a deleted object.
    static QList<QPointer<TSqlDataSet>> dataSets;
    return dataSets;
}

// Registers the post routine once; closeAtExit clears it so that a dataset opened afterwards
// registers again.
bool closesWithTheApplication = false;

void closeAtExit()
{
    closesWithTheApplication = false;
    QList<QPointer<TSqlDataSet>>& dataSets = openDataSets();
    while (!dataSets.isEmpty()) {
        // Taken from the end, so the most recently opened dataset closes first; its afterClose
        // handler then finds nothing left to remove.
        const QPointer<TSqlDataSet> dataSet = dataSets.takeLast();
        if (dataSet)
            dataSet->close();
    }
}

void closeWithTheApplication(TSqlDataSet* dataSet)
{
    openDataSets().append(dataSet);
    if (closesWithTheApplication)
        return;
    closesWithTheApplication = true;
    qAddPostRoutine(closeAtExit);
}

} // namespace

TSqlDataSet::TSqlDataSet(TComponent* owner) : TDataSet(owner)
{
    // Every open appends the dataset; afterClose's removeAll drops every copy at once.
    connect(this, &TDataSet::afterOpen, this, [this] { closeWithTheApplication(this); });
    connect(this, &TDataSet::afterClose, this, [this] {
        openDataSets().removeAll(this);
        // Dropping the shared database lets the connection go once no other holder remains.
        m_database.reset();
    });
}

TSqlDataSet::~TSqlDataSet()
{
    // Cut first so that no master change reaches a dataset that is being destroyed.
    disconnect(m_masterConnection);
    close();
}

std::shared_ptr<TLocalDatabase> TSqlDataSet::database()
{
    // The first caller opens the connection; later calls share it until a close or a failed open
    // resets it.
    if (!m_database)
        m_database = openDatabase();
    return m_database;
}

void TSqlDataSet::releaseDatabase()
{
    m_database.reset();
}

void TSqlDataSet::checkInactive() const
{
    if (active())
        throw EVelError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(name()));
}

void TSqlDataSet::followMaster(TDataSource* source)
{
    disconnect(m_masterConnection);
    m_masterConnection = {};
    if (source)
        m_masterConnection = connect(source, &TDataSource::dataChanged, this, [this] { masterChanged(); });
}

QString TSqlDataSet::formatOpenError(const QString& format, const QString& engineMessage) const
{
    return openErrorText(format, name(), engineMessage);
}

QString openErrorText(const QString& format, const QString& dataSetName, const QString& engineMessage)
{
    QString text = format;
    // Example: format "Cannot open %s:", dataset "Orders" and message "no such table" give "Cannot
    // open Orders: no such table".
    text.replace(QLatin1String("%s"), dataSetName);
    if (!text.isEmpty() && !text.back().isSpace())
        text += u' ';
    return text + engineMessage;
}

std::unique_ptr<TRecordCursor>
TSqlDataSet::keepingConnectionOnSuccess(const std::function<std::unique_ptr<TRecordCursor>()>& open)
{
    try {
        // On failure only an inactive dataset drops its connection; an already open one keeps the
        // connection its records still use.
        return open();
    } catch (...) {
        // A dataset that did not open keeps no connection; an open one keeps its own
        // until it closes.
        if (!active())
            m_database.reset();
        throw;
    }
}

QVariantList TSqlDataSet::statementValues(const QString& sql, TDataSource* master, const MarkerValue& value) const
{
    TDataSet* openMaster = masterlink::openMaster(master, this);
    QVariantList values;
    // One value per marker in the order they occur, so a marker written twice is bound twice.
    for (const QString& marker : sqlparams::parse(sql).markers)
        values.append(value(marker, openMaster));
    return values;
}

std::unique_ptr<TRecordCursor> TSqlDataSet::openStatement(const QString& sql, TDataSource* master,
                                                          const MarkerValue& value)
{
    return keepingConnectionOnSuccess([&] {
        const sqlparams::ParsedSql parsed = sqlparams::parse(sql);
        if (parsed.text.trimmed().isEmpty())
            throw EVelError(QStringLiteral("No SQL statement available"));
        // Kept so that a master change can be compared against what the statement actually ran
        // with.
        m_boundValues = statementValues(sql, master, value);
        return database()->runQuery(parsed.text, m_boundValues);
    });
}

void TSqlDataSet::statementMasterChanged(const QString& sql, TDataSource* master, const MarkerValue& value)
{
    if (!active())
        return;
    QVariantList values;
    try {
        values = statementValues(sql, master, value);
    } catch (const EVelError&) {
        // When the values cannot be gathered, the dataset keeps its current records.
        return;
    }
    // An unchanged set of values needs no new query.
    if (values == m_boundValues)
        return;
    // A detail that cannot follow its master is closed rather than showing wrong records.
    try {
        refresh();
    } catch (const EVelError&) {
    }
}

QStringList TSqlDataSet::orderFields(const QString& tableName, const QString& indexFieldNames, const QString& indexName)
{
    // Explicit field names take precedence over the named index.
    if (!indexFieldNames.trimmed().isEmpty())
        return masterlink::fieldList(indexFieldNames);
    return localdatabases::indexFields(database()->indexDefs(tableName), indexName);
}

std::unique_ptr<TRecordCursor> TSqlDataSet::openTable(const QString& tableName, const QString& indexFieldNames,
                                                      const QString& indexName, TDataSource* master,
                                                      const QString& masterFields)
{
    return keepingConnectionOnSuccess([&] {
        if (tableName.trimmed().isEmpty())
            throw EVelError(QStringLiteral("No table name given"));
        const QStringList order = orderFields(tableName, indexFieldNames, indexName);
        TRecordRange range;
        m_boundValues.clear();
        TDataSet* openMaster = masterlink::openMaster(master, this);
        if (openMaster && !masterlink::fieldList(masterFields).isEmpty()) {
            range.values = masterlink::values(openMaster, masterFields);
            // Example: master fields "A;B" against order fields [X] would range on a field the
            // order does not have, so this is refused.
            if (order.size() < range.values.size())
                throw EVelError(QStringLiteral("%1: The master fields %2 do not match the index fields %3")
                                    .arg(name(), masterFields, order.join(u';')));
            // The range compares the leading order fields: with order [X, Y, Z] and two master
            // values, X and Y.
            range.fields = order.mid(0, range.values.size());
            m_boundValues = range.values;
        }
        return database()->openTable(tableName, order, range);
    });
}

void TSqlDataSet::tableMasterChanged(TDataSource* master, const QString& masterFields)
{
    if (!active())
        return;
    TDataSet* openMaster = masterlink::openMaster(master, this);
    const bool linked = openMaster && !masterlink::fieldList(masterFields).isEmpty();
    // An unlinked dataset compares an empty list, which matches the empty m_boundValues it opened
    // with.
    const QVariantList values = linked ? masterlink::values(openMaster, masterFields) : QVariantList();
    if (values == m_boundValues)
        return;
    try {
        refresh();
    } catch (const EVelError&) {
    }
}

namespace masterlink {

QStringList fieldList(const QString& text)
{
    QStringList names;
    // Whitespace-only parts are dropped as well: " A; ;B" gives [A, B].
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            names.append(part.trimmed());
    }
    return names;
}

TDataSet* openMaster(TDataSource* source, const TDataSet* self)
{
    TDataSet* master = source ? source->dataSet() : nullptr;
    // A dataset is never its own master, and an inactive master counts as none.
    return master && master != self && master->active() ? master : nullptr;
}

QVariantList values(TDataSet* master, const QString& masterFields)
{
    QVariantList values;
    for (const QString& name : fieldList(masterFields))
        values.append(master->fieldByName(name)->value());
    return values;
}

QVariant paramValue(const TParams& params, const QString& marker, TDataSet* master)
{
    TParam* param = params.findParam(marker);
    if (!param)
        throw EVelError(QStringLiteral("Parameter '%1' not found").arg(marker));
    // An unbound parameter takes the master's field of the same name when there is one; otherwise
    // the parameter's own bound value is used.
    TField* masterField = !param->bound() && master ? master->findField(marker) : nullptr;
    return masterField ? masterField->value() : param->boundValue();
}

} // namespace masterlink
