/*
 * Supplies the plug-ins for the InterBase, ADO and client dataset engines, and the start-up step
 * that creates them. InterBase and client datasets reuse the TParams path of TVelParamDataSetInfo,
 * while ADO uses TVelParameterDataSetInfo for its TParameters. Every getMasterDataSet here goes
 * through masterThrough, so a link back to the dataset itself or to a source without a dataset
 * counts as no master. registerEngines creates the local engine's plug-in first and then the
 * others, each at most once; because the chain is newest first, on a first call the client dataset
 * plug-in is searched first. parameterItems exposes the raw parameter collections of either kind.
 */
#include "data/plugins/engine_dataset_infos.h"

#include "core/class_registry.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/client_dataset.h"
#include "data/data_source.h"
#include "data/client/dataset_provider.h"
#include "data/client/dcom_connection.h"
#include "data/engine_connections.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/plugins/param_info.h"
#include "data/odbc/parameters.h"
#include "data/params.h"

namespace {

// A link to a data source without a dataset, or back to the dataset itself, is no master.
bool masterThrough(TDataSource* source, TDataSet* dataSet, TDataSet*& master)
{
    // master is written on every path, so a false return also leaves it null.
    master = source ? source->dataSet() : nullptr;
    if (master == dataSet)
        master = nullptr;
    return master != nullptr;
}

// Tests by plug-in class, so a plug-in created outside registerEngines also prevents a second one.
template <class Info>
bool hasPlugin()
{
    for (TCustomVelDSInfo* info = dsinfo::first(); info; info = info->next()) {
        if (qobject_cast<Info*>(info))
            return true;
    }
    return false;
}

} // namespace

void TVelParameterDataSetInfo::addParamInfos(TDataSet* dataSet, TComponent* owner, QList<TVelParamInfo*>& list)
{
    TParameters* parameters = getParameters(dataSet);
    if (!parameters)
        return;
    QList<dsinfo::ParamLine> lines;
    for (int i = 0; i < parameters->count(); ++i) {
        TParameter* parameter = parameters->parameter(i);
        // For TParameters the test for being asked is a known data type instead of the bound flag
        // used for TParams, so ftUnknown parameters are left out.
        if (parameter->dataType() != TFieldType::ftUnknown)
            lines.append({parameter, parameter->name(), parameter->dataType()});
    }
    dsinfo::appendParamLines(dataSet, owner, lines, list);
}

TVelIBDataSetInfo::TVelIBDataSetInfo() : TVelParamDataSetInfo(&TIBCustomDataSet::staticMetaObject) {}

bool TVelIBDataSetInfo::getMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    master = nullptr;
    auto* query = qobject_cast<TIBQuery*>(dataSet);
    // Only a TIBQuery can have a master; every other InterBase dataset reports none.
    return query && masterThrough(query->dataSource(), dataSet, master);
}

TParams* TVelIBDataSetInfo::getParams(TDataSet* dataSet)
{
    auto* query = qobject_cast<TIBQuery*>(dataSet);
    return query ? query->params() : nullptr;
}

TVelADODataSetInfo::TVelADODataSetInfo() : TVelParameterDataSetInfo(&TCustomADODataSet::staticMetaObject) {}

bool TVelADODataSetInfo::getMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    master = nullptr;
    // A table's master comes through its MasterSource and a query's through its DataSource; any
    // other dataset under the ADO class has none.
    if (auto* table = qobject_cast<TADOTable*>(dataSet))
        return masterThrough(table->masterSource(), dataSet, master);
    if (auto* query = qobject_cast<TADOQuery*>(dataSet))
        return masterThrough(query->dataSource(), dataSet, master);
    return false;
}

TParameters* TVelADODataSetInfo::getParameters(TDataSet* dataSet)
{
    auto* query = qobject_cast<TADOQuery*>(dataSet);
    return query ? query->parameters() : nullptr;
}

TVelCDSDataSetInfo::TVelCDSDataSetInfo() : TVelParamDataSetInfo(&TClientDataSet::staticMetaObject) {}

bool TVelCDSDataSetInfo::getMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    master = nullptr;
    auto* clientDataSet = qobject_cast<TClientDataSet*>(dataSet);
    return clientDataSet && masterThrough(clientDataSet->masterSource(), dataSet, master);
}

TParams* TVelCDSDataSetInfo::getParams(TDataSet* dataSet)
{
    auto* clientDataSet = qobject_cast<TClientDataSet*>(dataSet);
    return clientDataSet ? clientDataSet->params() : nullptr;
}

namespace dataengines {

void registerEngines()
{
    TClassRegistry& registry = TClassRegistry::instance();
    dsinfo::registerLocalEngine();
    // The InterBase plug-in and classes are added only when the client library loads; otherwise
    // InterBase datasets get no master, no lines and no file name.
    if (engineconnections::firebirdClientLoads()) {
        if (!hasPlugin<TVelIBDataSetInfo>())
            new TVelIBDataSetInfo();
        registry.registerClasses<TIBDatabase, TIBTransaction, TIBQuery>(QString());
    }
    if (!hasPlugin<TVelADODataSetInfo>())
        new TVelADODataSetInfo();
    registry.registerClasses<TADOQuery, TADOTable>(QString());
    if (!hasPlugin<TVelCDSDataSetInfo>())
        new TVelCDSDataSetInfo();
    registry.registerClasses<TClientDataSet, TDCOMConnection, TDataSetProvider>(QString());
}

} // namespace dataengines

namespace dsinfo {

QList<TCollectionItem*> parameterItems(TDataSet* dataSet)
{
    QList<TCollectionItem*> items;
    TCustomVelDSInfo* info = find(dataSet);
    // The two base classes are checked in turn because their collections differ in type; a plug-in
    // of neither kind, or no plug-in, gives an empty list. Unlike addParamInfos, this keeps
    // unbound and untyped parameters.
    if (auto* paramInfo = qobject_cast<TVelParamDataSetInfo*>(info)) {
        if (TParams* params = paramInfo->getParams(dataSet))
            items = params->items();
    } else if (auto* parameterInfo = qobject_cast<TVelParameterDataSetInfo*>(info)) {
        if (TParameters* parameters = parameterInfo->getParameters(dataSet))
            items = parameters->items();
    }
    return items;
}

} // namespace dataengines
