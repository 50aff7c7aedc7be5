/*
 * Keeps the dataset information plug-ins in an intrusive singly linked chain: each constructor
 * pushes itself at the head and each destructor unlinks itself. find returns the first plug-in
 * whose dataset class the dataset inherits, so a plug-in registered later wins over an earlier one
 * for the same class. The dsinfo functions dispatch to that plug-in. The TParams-based plug-ins
 * turn a dataset's bound parameters into prompt lines through appendParamLines.
 */
#include "data/plugins/dataset_info.h"

#include "core/settings/file_locations.h"
#include "data/data_source.h"
#include "data/local/db_dataset.h"
#include "data/plugins/param_info.h"
#include "data/params.h"
#include "data/local/query.h"
#include "data/local/table.h"

#include <QDir>

namespace {

// Returns a reference to the head pointer, so the constructor, destructor and release can relink
// it in place.
TCustomVelDSInfo*& chainHead()
{
    static TCustomVelDSInfo* head = nullptr;
    return head;
}

TDataSet* dataSetOf(TDataSource* source)
{
    return source ? source->dataSet() : nullptr;
}

} // namespace

TCustomVelDSInfo::TCustomVelDSInfo(const QMetaObject* dataSetClass) : TComponent(nullptr), m_dataSetClass(dataSetClass)
{
    m_next = chainHead();
    chainHead() = this;
}

TCustomVelDSInfo::~TCustomVelDSInfo()
{
    // Walks the chain through the address of each link, so the head and an inner node are unlinked
    // the same way, with no special case.
    for (TCustomVelDSInfo** link = &chainHead(); *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

bool TCustomVelDSInfo::serves(const TDataSet* dataSet) const
{
    // Uses meta-object inheritance, so a plug-in for a base class also serves every subclass; a
    // null dataset or a null class serves nothing.
    return dataSet && m_dataSetClass && dataSet->metaObject()->inherits(m_dataSetClass);
}

void TCustomVelDSInfo::getFieldDescFileName(TDataSet*, QString& fileName)
{
    fileName = QDir(programfiles::programDirectory()).filePath(QStringLiteral("Velmor.FDX"));
}

void TVelParamDataSetInfo::addParamInfos(TDataSet* dataSet, TComponent* owner, QList<TVelParamInfo*>& list)
{
    TParams* params = getParams(dataSet);
    if (!params)
        return;
    QList<dsinfo::ParamLine> lines;
    for (int i = 0; i < params->count(); ++i) {
        TParam* param = params->param(i);
        // Only bound parameters become lines; a dataset with no bound parameter adds nothing, not
        // even a heading, because appendParamLines returns on an empty list.
        if (param->bound())
            lines.append({param, param->name(), param->dataType()});
    }
    dsinfo::appendParamLines(dataSet, owner, lines, list);
}

TVelBDEDataSetInfo::TVelBDEDataSetInfo() : TVelParamDataSetInfo(&TDBDataSet::staticMetaObject) {}

bool TVelBDEDataSetInfo::getMasterDataSet(TDataSet* dataSet, TDataSet*& master)
{
    master = nullptr;
    // A table's master comes from its MasterSource and a query's from its DataSource; any other
    // dataset has none.
    if (auto* table = qobject_cast<TTable*>(dataSet))
        master = dataSetOf(table->masterSource());
    else if (auto* query = qobject_cast<TQuery*>(dataSet))
        master = dataSetOf(query->dataSource());
    // A dataset that names itself as its master has none.
    if (master == dataSet)
        master = nullptr;
    return master != nullptr;
}

TParams* TVelBDEDataSetInfo::getParams(TDataSet* dataSet)
{
    auto* query = qobject_cast<TQuery*>(dataSet);
    return query ? query->params() : nullptr;
}

namespace dsinfo {

TCustomVelDSInfo* first()
{
    return chainHead();
}

TCustomVelDSInfo* find(const TDataSet* dataSet)
{
    for (TCustomVelDSInfo* info = chainHead(); info; info = info->next()) {
        if (info->serves(dataSet))
            return info;
    }
    return nullptr;
}

void release()
{
    // Each delete runs the destructor, which moves the head on to the next plug-in, so the loop
    // ends when the chain is empty.
    while (chainHead())
        delete chainHead();
}

// Checks by plug-in class, so a second call creates no second local-engine plug-in.
void registerLocalEngine()
{
    for (TCustomVelDSInfo* info = chainHead(); info; info = info->next()) {
        if (qobject_cast<TVelBDEDataSetInfo*>(info))
            return;
    }
    new TVelBDEDataSetInfo();
}

TDataSet* masterOf(TDataSet* dataSet)
{
    TDataSet* master = nullptr;
    // A missing plug-in and a plug-in that reports no master both give null.
    if (TCustomVelDSInfo* info = find(dataSet); info && info->getMasterDataSet(dataSet, master))
        return master;
    return nullptr;
}

void addParamInfos(TDataSet* dataSet, TComponent* owner, QList<TVelParamInfo*>& list)
{
    if (TCustomVelDSInfo* info = find(dataSet))
        info->addParamInfos(dataSet, owner, list);
}

QString fieldDescFileName(TDataSet* dataSet)
{
    QString fileName;
    if (TCustomVelDSInfo* info = find(dataSet))
        info->getFieldDescFileName(dataSet, fileName);
    return fileName;
}

void appendParamLines(TDataSet* dataSet, TComponent* owner, const QList<ParamLine>& params,
                      QList<TVelParamInfo*>& list)
{
    if (params.isEmpty())
        return;
    // The heading gets only the dataset's name as its caption, with no parameter and no control.
    auto* heading = new TVelParamInfo(owner);
    heading->setCaption(dataSet->name());
    list.append(heading);
    for (const ParamLine& param : params) {
        auto* line = new TVelParamInfo(owner);
        line->setCaption(param.name);
        line->setParam(param.param);
        // The control kind follows the parameter's data type through kindFor: boolean gives a
        // check box, date and time types give a picker, and anything else gives an edit box.
        line->setControl(TVelParamInfo::createControl(IVelParamControl::kindFor(param.dataType), owner));
        // These are the handlers that loadValue and storeValue call to move the value between the
        // parameter and the control.
        line->setOnLoadValue(paramvalues::load);
        line->setOnStoreValue(paramvalues::store);
        list.append(line);
    }
}

} // namespace dsinfo
