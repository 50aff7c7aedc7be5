/*
 * TIBQuery keeps its SQL text and parameters itself and opens through the shared SQL dataset
 * helpers. Any SQL edit closes the query, unless it is being loaded from a file. When ParamCheck
 * is set, the edit also relearns the parameter names from the text. Stored parameter values travel
 * as the "ParamData" property, which is written only when at least one parameter exists. Unbound
 * parameters take their values from the master DataSource's current record, both when opening and
 * when the master moves.
 */
#include "data/ib_dataset.h"

#include "core/error.h"
#include "core/strings.h"
#include "core/strings/program_texts.h"
#include "data/data_source.h"
#include "data/ib_database.h"
#include "data/local_database.h"
#include "data/params.h"

TIBCustomDataSet::TIBCustomDataSet(TComponent* owner) : TSqlDataSet(owner) {}

void TIBCustomDataSet::setDatabase(TIBDatabase* database)
{
    checkInactive();
    m_database = database;
    releaseDatabase();
    followDatabase();
}

void TIBCustomDataSet::setTransaction(TIBTransaction* transaction)
{
    checkInactive();
    m_transaction = transaction;
    releaseDatabase();
    followDatabase();
}

TIBDatabase* TIBCustomDataSet::effectiveDatabase() const
{
    if (m_database)
        return m_database;
    return m_transaction ? m_transaction->defaultDatabase() : nullptr;
}

// A database that disconnects closes its datasets first.
void TIBCustomDataSet::followDatabase()
{
    disconnect(m_databaseConnection);
    m_databaseConnection = {};
    if (TIBDatabase* database = effectiveDatabase())
        m_databaseConnection = connect(database, &TIBDatabase::disconnecting, this, [this] { close(); });
}

std::shared_ptr<TLocalDatabase> TIBCustomDataSet::openDatabase()
{
    TIBDatabase* database = effectiveDatabase();
    if (!database)
        throw EVelError(QStringLiteral("Database not assigned"));
    if (!m_databaseConnection)
        followDatabase();
    return database->connection();
}

TIBQuery::TIBQuery(TComponent* owner) : TIBCustomDataSet(owner), m_sql(new TStrings(this)), m_params(new TParams(this))
{
    m_sql->setOnChange([this] {
        // While loading, the dataset is left as it is; otherwise an edit closes it, so its rows
        // never belong to an older statement.
        if (!isLoading())
            close();
        if (m_paramCheck)
            learnParams();
    });
}

TIBQuery::~TIBQuery()
{
    // m_sql is a child of the query and outlives this destructor body, so its handler, which calls
    // back into the query, is cleared first.
    m_sql->setOnChange({});
}

void TIBQuery::learnParams()
{
    m_params->setNames(sqlparams::parse(m_sql->text()).names);
}

void TIBQuery::defineProperties(TPropertyDefiner& definer)
{
    TIBCustomDataSet::defineProperties(definer);
    definer.defineProperty(
        QStringLiteral("ParamData"),
        [this](const TStreamValue& stored) {
            m_params->readStoredItems(stored);
            // If the SQL was read before ParamData, the names are relearned over the stored items;
            // with empty SQL the stored list stands as read.
            if (m_paramCheck && !m_sql->text().trimmed().isEmpty())
                learnParams();
        },
        [this] { return m_params->storedItems(); }, m_params->count() > 0);
}

void TIBQuery::setDataSource(TDataSource* source)
{
    m_dataSource = source;
    // The master is followed first, so masterChanged binds the parameters against the new source's
    // current record.
    followMaster(source);
    masterChanged();
}

std::unique_ptr<TRecordCursor> TIBQuery::createCursor()
{
    // A parameter with no value of its own takes the master's field whose name matches its marker.
    return openStatement(m_sql->text(), m_dataSource, [this](const QString& marker, TDataSet* master) {
        return masterlink::paramValue(*m_params, marker, master);
    });
}

QString TIBQuery::openErrorMessage(const QString& engineMessage) const
{
    return formatOpenError(programTexts().cantOpenQuery, engineMessage);
}

void TIBQuery::masterChanged()
{
    statementMasterChanged(m_sql->text(), m_dataSource, [this](const QString& marker, TDataSet* master) {
        return masterlink::paramValue(*m_params, marker, master);
    });
}
