/*
 * Gets its records as a shared, read-only table and opens a TMemoryCursor on them. The table comes
 * from a named provider, from a remote server (which always raises), from the records loadFromFile
 * read, or from the data file. The cursor is limited to a range when a master source and master
 * fields are set. m_data keeps the table of the open dataset and is cleared after each close, so
 * every new open fetches again, while createCursor reuses it during a refresh. masterChanged
 * refreshes only when the master's values differ from m_rangeValues, which the last cursor
 * recorded.
 */
#include "data/client/client_dataset.h"

#include "core/error.h"
#include "core/strings/program_texts.h"
#include "data/client/cds_data_file.h"
#include "data/data_source.h"
#include "data/client/dataset_provider.h"
#include "data/client/dcom_connection.h"
#include "data/local/memory_cursor.h"
#include "data/params.h"
#include "data/sql/sql_dataset.h"

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner), m_params(new TParams(this))
{
    // A provider hands over fresh records at every open.
    connect(this, &TDataSet::afterClose, this, [this] { m_data.reset(); });
}

TClientDataSet::~TClientDataSet()
{
    disconnect(m_masterConnection);
}

void TClientDataSet::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    // Dropping the records loadFromFile read makes the next open read the newly named file.
    m_loaded.reset();
}

void TClientDataSet::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    // Only an open dataset that is not loading is refreshed; a closed one uses the new value at
    // its next open.
    if (active() && !isLoading())
        refresh();
}

void TClientDataSet::setMasterFields(const QString& fields)
{
    m_masterFields = fields;
    if (active() && !isLoading())
        refresh();
}

void TClientDataSet::setMasterSource(TDataSource* source)
{
    m_masterSource = source;
    followMaster();
    if (active() && !isLoading())
        refresh();
}

void TClientDataSet::setProviderName(const QString& name)
{
    m_providerName = name;
}

TDCOMConnection* TClientDataSet::remoteServer() const
{
    return m_remoteServer;
}

void TClientDataSet::setRemoteServer(TDCOMConnection* server)
{
    m_remoteServer = server;
}

void TClientDataSet::defineProperties(TPropertyDefiner& definer)
{
    TDataSet::defineProperties(definer);
    definer.defineProperty(
        QStringLiteral("Params"), [this](const TStreamValue& stored) { m_params->readStoredItems(stored); },
        [this] { return m_params->storedItems(); }, m_params->count() > 0);
}

TDataSetProvider* TClientDataSet::findProvider() const
{
    const TComponent* document = owner();
    if (!document || m_providerName.trimmed().isEmpty())
        return nullptr;
    return qobject_cast<TDataSetProvider*>(document->findComponent(m_providerName.trimmed()));
}

std::shared_ptr<const TFileTable> TClientDataSet::dataFromProvider()
{
    // A remote server comes before any provider and always raises its unavailable message.
    if (m_remoteServer)
        throw EVelError(m_remoteServer->unavailableMessage());
    TDataSetProvider* provider = findProvider();
    if (!provider)
        throw EVelError(QStringLiteral("Provider '%1' not found").arg(m_providerName.trimmed()));
    return provider->data(m_params, m_commandText);
}

// A provider gives fresh records at every open; a data file is read at every open too,
// unless the records came from loadFromFile.
std::shared_ptr<const TFileTable> TClientDataSet::fetchData()
{
    // A provider name or remote server takes precedence, so records from loadFromFile are ignored
    // while either is set.
    if (!m_providerName.trimmed().isEmpty() || m_remoteServer)
        return dataFromProvider();
    if (m_loaded)
        return m_loaded;
    if (m_fileName.trimmed().isEmpty())
        throw EVelError(QStringLiteral("Missing data provider or data file"));
    return cdsdatafile::load(m_fileName.trimmed());
}

QStringList TClientDataSet::rangeFields() const
{
    const QStringList masterNames = masterlink::fieldList(m_masterFields);
    const QStringList indexNames = masterlink::fieldList(m_indexFieldNames);
    // With index fields, the range uses the first as many index fields as there are master fields:
    // two master fields and three index fields give the first two index fields. With fewer index
    // fields than master fields, createCursor raises.
    return indexNames.isEmpty() ? masterNames : indexNames.mid(0, masterNames.size());
}

std::unique_ptr<TRecordCursor> TClientDataSet::createCursor()
{
    // Refreshing for a master's move keeps the fetched records.
    std::shared_ptr<const TFileTable> data = active() && m_data ? m_data : fetchData();
    TRecordRange range;
    m_rangeValues.clear();
    TDataSet* master = masterlink::openMaster(m_masterSource, this);
    if (master && !masterlink::fieldList(m_masterFields).isEmpty()) {
        range.values = masterlink::values(master, m_masterFields);
        range.fields = rangeFields();
        if (range.fields.size() < range.values.size())
            throw EVelError(QStringLiteral("%1: The master fields %2 do not match the index fields %3")
                                .arg(name(), m_masterFields, m_indexFieldNames));
        // Recorded only when linked. Otherwise the list stays empty, which matches the empty list
        // masterChanged computes when not linked.
        m_rangeValues = range.values;
    }
    auto cursor = std::make_unique<TMemoryCursor>(data, masterlink::fieldList(m_indexFieldNames), range);
    // m_data is set only after the cursor has been built, so a failed open leaves the previous
    // table in place.
    m_data = data;
    return cursor;
}

QString TClientDataSet::openErrorMessage(const QString& engineMessage) const
{
    return openErrorText(programTexts().cantOpenTable, name(), engineMessage);
}

void TClientDataSet::followMaster()
{
    disconnect(m_masterConnection);
    m_masterConnection = {};
    if (m_masterSource)
        m_masterConnection = connect(m_masterSource, &TDataSource::dataChanged, this, [this] { masterChanged(); });
}

void TClientDataSet::masterChanged()
{
    if (!active())
        return;
    TDataSet* master = masterlink::openMaster(m_masterSource, this);
    const bool linked = master && !masterlink::fieldList(m_masterFields).isEmpty();
    const QVariantList values = linked ? masterlink::values(master, m_masterFields) : QVariantList();
    // A dataChanged that leaves the linked values as they were does not cause a refresh.
    if (values == m_rangeValues)
        return;
    try {
        // An EVelError from the refresh is not passed on into the master's signal.
        refresh();
    } catch (const EVelError&) {
    }
}

void TClientDataSet::saveToFile(const QString& fileName)
{
    // Opening fills m_data, and every row of m_data is saved, including rows outside the master's
    // range.
    open();
    cdsdatafile::save(*m_data, fileName);
}

void TClientDataSet::loadFromFile(const QString& fileName)
{
    // The file is read before the dataset closes, so a file that fails to load leaves the dataset
    // as it was. m_loaded is set after close, whose handler resets only m_data.
    std::shared_ptr<const TFileTable> data = cdsdatafile::load(fileName);
    close();
    m_loaded = data;
    open();
}
