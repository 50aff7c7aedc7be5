// The dataset information plug-ins of the InterBase, ADO and client dataset engines, and
// the start-up step that creates every engine's plug-in and registers its storable
// classes in the order BDE, InterBase, ADO, client dataset (so the chain is searched the
// other way round). InterBase takes part only when its client library can be loaded.
#pragma once

#include "data/plugins/dataset_info.h"

class TCollectionItem;
class TParameters;

// The plug-ins of engines whose parameters are ADO's TParameters: a parameter is asked
// for when its data type is known.
class TVelParameterDataSetInfo : public TCustomVelDSInfo {
    Q_OBJECT
public:
    using TCustomVelDSInfo::TCustomVelDSInfo;
    void addParamInfos(TDataSet* dataSet, TComponent* owner, QList<TVelParamInfo*>& list) override;
    virtual TParameters* getParameters(TDataSet* dataSet) = 0;
};

// TIBQuery: master through its DataSource; its Params.
class TVelIBDataSetInfo : public TVelParamDataSetInfo {
    Q_OBJECT
public:
    TVelIBDataSetInfo();
    bool getMasterDataSet(TDataSet* dataSet, TDataSet*& master) override;
    TParams* getParams(TDataSet* dataSet) override;
};

// TADOTable (its MasterSource) and TADOQuery (its DataSource); the query's Parameters.
class TVelADODataSetInfo : public TVelParameterDataSetInfo {
    Q_OBJECT
public:
    TVelADODataSetInfo();
    bool getMasterDataSet(TDataSet* dataSet, TDataSet*& master) override;
    TParameters* getParameters(TDataSet* dataSet) override;
};

// TClientDataSet: master through its MasterSource; its Params.
class TVelCDSDataSetInfo : public TVelParamDataSetInfo {
    Q_OBJECT
public:
    TVelCDSDataSetInfo();
    bool getMasterDataSet(TDataSet* dataSet, TDataSet*& master) override;
    TParams* getParams(TDataSet* dataSet) override;
};

namespace dataengines {

// Creates the plug-ins of every engine once, in start-up order, and registers the
// storable classes of the InterBase (when its client library loads), ADO and client
// dataset engines.
void registerEngines();

} // namespace dataengines

namespace dsinfo {

// Every parameter of the dataset, TParam or TParameter, whether asked for or taken from a
// master; none when its engine has no parameters.
QList<TCollectionItem*> parameterItems(TDataSet* dataSet);

} // namespace dsinfo
