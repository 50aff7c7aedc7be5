// TClientDataSet: an in-memory dataset. It is filled from the TDataSetProvider that its
// ProviderName names among the components of its own document (the provider hands over
// every record of its dataset, which gets the client dataset's Params first), or, without
// a provider, from its data file FileName (format in cds_data_file.h), which SaveToFile
// writes. A CommandText replaces the statement of the provider's dataset for this client
// (a query's SQL, a table's name); the provider's dataset itself is left as it is. With a
// MasterSource it shows the records whose IndexFieldNames (or, without them, the
// MasterFields themselves) hold the master's MasterFields values, and follows the master.
// A RemoteServer stands for a remote application server, which this system does not
// reach: opening through one fails with a message that says so.
#pragma once

#include "data/dataset.h"
#include "data/local/file_table.h"

#include <QPointer>

class TDataSetProvider;
class TDataSource;
class TDCOMConnection;
class TParams;
Q_MOC_INCLUDE("data/data_source.h")
Q_MOC_INCLUDE("data/client/dcom_connection.h")

class TClientDataSet : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString CommandText READ commandText WRITE setCommandText)
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString IndexFieldNames READ indexFieldNames WRITE setIndexFieldNames)
    Q_PROPERTY(QString MasterFields READ masterFields WRITE setMasterFields)
    Q_PROPERTY(TDataSource* MasterSource READ masterSource WRITE setMasterSource)
    Q_PROPERTY(QString ProviderName READ providerName WRITE setProviderName)
    Q_PROPERTY(TDCOMConnection* RemoteServer READ remoteServer WRITE setRemoteServer)
public:
    explicit TClientDataSet(TComponent* owner = nullptr);
    ~TClientDataSet() override;

    // What the provider runs in place of its dataset's statement; empty: the dataset's own.
    QString commandText() const { return m_commandText; }
    // Takes effect at the next open.
    void setCommandText(const QString& text) { m_commandText = text; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& names);
    QString masterFields() const { return m_masterFields; }
    void setMasterFields(const QString& fields);
    TDataSource* masterSource() const { return m_masterSource; }
    void setMasterSource(TDataSource* source);
    QString providerName() const { return m_providerName; }
    void setProviderName(const QString& name);
    TDCOMConnection* remoteServer() const;
    void setRemoteServer(TDCOMConnection* server);
    // Files keep them as the collection "Params".
    TParams* params() const { return m_params; }

    // The provider of that name among the components of the dataset's document; none
    // when there is no such provider.
    TDataSetProvider* findProvider() const;

    // Writes every record the dataset holds (all of them, whatever the master shows) to
    // the file; opens the dataset first when it is closed. Raises EVelError.
    void saveToFile(const QString& fileName);
    // Reads the records of a data file; the dataset opens on them.
    void loadFromFile(const QString& fileName);

    void defineProperties(TPropertyDefiner& definer) override;

protected:
    std::unique_ptr<TRecordCursor> createCursor() override;
    QString openErrorMessage(const QString& engineMessage) const override;

private:
    std::shared_ptr<const TFileTable> fetchData();
    std::shared_ptr<const TFileTable> dataFromProvider();
    void followMaster();
    void masterChanged();
    QStringList rangeFields() const;

    QString m_commandText;
    QString m_fileName;
    QString m_indexFieldNames;
    QString m_masterFields;
    QString m_providerName;
    QPointer<TDataSource> m_masterSource;
    TComponentRef<TDCOMConnection> m_remoteServer;
    TParams* m_params;
    std::shared_ptr<const TFileTable> m_data;   // the records of the open dataset
    std::shared_ptr<const TFileTable> m_loaded; // the records loadFromFile read
    QVariantList m_rangeValues;
    QMetaObject::Connection m_masterConnection;
};
