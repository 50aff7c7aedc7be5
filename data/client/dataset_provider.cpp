#include "data/client/dataset_provider.h"

#include "core/class_registry.h"
#include "core/error.h"
#include "core/property_access.h"
#include "data/dataset.h"
#include "data/plugins/engine_dataset_infos.h"
#include "data/plugins/param_info.h"
#include "data/params.h"

namespace {

// Hands the client's parameter values to the dataset's parameters of the same names;
// true when any changed.
bool passParams(TDataSet& dataSet, const TParams* clientParams)
{
    bool changed = false;
    for (int i = 0; clientParams && i < clientParams->count(); ++i) {
        const TParam* client = clientParams->param(i);
        for (TCollectionItem* item : dsinfo::parameterItems(&dataSet)) {
            if (paramvalues::nameOf(item).compare(client->name(), Qt::CaseInsensitive) != 0)
                continue;
            paramvalues::assign(item, client->value());
            changed = true;
        }
    }
    return changed;
}

std::shared_ptr<TFileTable> copyRecords(TDataSet& dataSet)
{
    auto table = std::make_shared<TFileTable>();
    table->defs = dataSet.fieldDefs();
    const int columns = int(table->defs.size());
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        std::vector<QVariant> record;
        record.reserve(size_t(columns));
        for (int column = 0; column < columns; ++column)
            record.push_back(dataSet.columnValue(column));
        table->appendRow(std::move(record));
    }
    dataSet.first();
    return table;
}

// Where a dataset keeps the statement a command text replaces: a query's SQL text, else
// a table's name; empty when the dataset has neither.
QString statementPath(const TDataSet& dataSet)
{
    const QMetaObject* meta = dataSet.metaObject();
    if (const auto sql = props::find(meta, u"SQL"); sql && props::kindOf(*sql) == props::Kind::Strings)
        return QStringLiteral("SQL.Text");
    if (const auto table = props::find(meta, u"TableName"); table && table->isWritable())
        return QStringLiteral("TableName");
    return {};
}

// A closed copy of the dataset (same class, connection, master and settings, without
// an owner) whose statement is the command text.
std::unique_ptr<TDataSet> commandDataSet(const TDataSet& source, const QString& commandText)
{
    const QString path = statementPath(source);
    const QString className = QString::fromLatin1(source.metaObject()->className());
    if (path.isEmpty())
        throw EVelError(QStringLiteral("%1: A %2 takes no command text").arg(source.name(), className));
    std::unique_ptr<TComponent> made(TClassRegistry::instance().create(className, nullptr));
    std::unique_ptr<TDataSet> copy(qobject_cast<TDataSet*>(made.get()));
    if (!copy)
        throw EVelError(QStringLiteral("%1: The class %2 is not registered").arg(source.name(), className));
    made.release();
    // Loading keeps a copied Active setting from opening the copy on the old statement.
    copy->setLoading(true);
    props::copyPublishedProperties(source, *copy);
    copy->setName(source.name());
    QString error;
    const bool applied = props::setText(copy.get(), path, commandText, &error);
    copy->setLoading(false);
    if (!applied)
        throw EVelError(QStringLiteral("%1: %2").arg(source.name(), error));
    return copy;
}

} // namespace

TDataSetProvider::TDataSetProvider(TComponent* owner) : TComponent(owner) {}

TDataSet* TDataSetProvider::dataSet() const
{
    return m_dataSet;
}

void TDataSetProvider::setDataSet(TDataSet* dataSet)
{
    m_dataSet = dataSet;
}

std::shared_ptr<TFileTable> TDataSetProvider::data(const TParams* clientParams, const QString& commandText)
{
    TDataSet* source = m_dataSet;
    if (!source)
        throw EVelError(QStringLiteral("%1: No dataset given").arg(name()));
    if (!commandText.trimmed().isEmpty()) {
        std::unique_ptr<TDataSet> command = commandDataSet(*source, commandText.trimmed());
        passParams(*command, clientParams);
        command->open();
        return copyRecords(*command);
    }
    const bool wasActive = source->active();
    if (passParams(*source, clientParams) && wasActive)
        source->refresh();
    source->open();
    std::shared_ptr<TFileTable> table = copyRecords(*source);
    if (!wasActive)
        source->close();
    return table;
}
