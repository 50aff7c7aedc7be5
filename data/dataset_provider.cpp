/*
 * Hands a dataset's records to a client as a TFileTable. Client parameter values are first copied
 * by name into the dataset's parameters. The dataset is refreshed if it was already open and a
 * parameter changed, then opened and copied record by record from its first. A dataset that was
 * closed before the call is closed again afterwards.
 */
#include "data/dataset_provider.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/engine_dataset_infos.h"
#include "data/param_info.h"
#include "data/params.h"

namespace {

// Hands the client's parameter values to the dataset's parameters of the same names;
// true when any changed.
bool passParams(TDataSet& dataSet, const TParams* clientParams)
{
    bool changed = false;
    // clientParams may be null, in which case the loop never runs. A client name that matches
    // several dataset parameters, compared case-insensitively, sets each of them.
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
    // Columns follow the fieldDefs order, not the fields list, and each current value comes
    // through columnValue. The dataset is left on its first record afterwards.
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

std::shared_ptr<TFileTable> TDataSetProvider::data(const TParams* clientParams)
{
    TDataSet* source = m_dataSet;
    if (!source)
        throw EVelError(QStringLiteral("%1: No dataset given").arg(name()));
    const bool wasActive = source->active();
    // Only an open dataset needs the refresh: a closed one picks up the new values when the next
    // line opens it.
    if (passParams(*source, clientParams) && wasActive)
        source->refresh();
    source->open();
    std::shared_ptr<TFileTable> table = copyRecords(*source);
    if (!wasActive)
        source->close();
    return table;
}
