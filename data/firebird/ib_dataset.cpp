/*
 * The InterBase datasets find the database they read through, close when it disconnects, and pass
 * all statement work to a TSqlStatement. A dataset uses its own Database or, when that is unset,
 * its Transaction's default database. Changing either is allowed only while closed. It releases
 * the dataset's database and re-attaches the close-on-disconnect handler to whichever database is
 * now effective. TIBQuery forwards opening, error text, master changes and the stored ParamData
 * property to the statement.
 */
#include "data/firebird/ib_dataset.h"

#include "core/error.h"
#include "data/firebird/ib_database.h"
#include "data/local/local_database.h"
#include "data/params.h"

TIBCustomDataSet::TIBCustomDataSet(TComponent* owner) : TSqlDataSet(owner) {}

void TIBCustomDataSet::setDatabase(TIBDatabase* database)
{
    checkInactive();
    m_database = database;
    releaseDatabase();
    // Re-attached even when only the transaction changed, because the effective database can
    // follow from it.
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
    // The old handler goes first, so the dataset never closes because of a database it no longer
    // reads through.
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
    // Catches the case where no database was effective when Database or Transaction was last set,
    // for example a transaction whose DefaultDatabase was assigned afterwards.
    if (!m_databaseConnection)
        followDatabase();
    return database->connection();
}

// A bound parameter gives its own value; an unbound one takes the master's field of its name.
TIBQuery::TIBQuery(TComponent* owner)
    : TIBCustomDataSet(owner), m_params(new TParams(this)),
      m_statement(this, m_params, QStringLiteral("ParamData"), [this](const QString& marker, TDataSet* master) {
          return masterlink::paramValue(*m_params, marker, master);
      })
{
}

TIBQuery::~TIBQuery() = default;

void TIBQuery::defineProperties(TPropertyDefiner& definer)
{
    TIBCustomDataSet::defineProperties(definer);
    m_statement.defineProperties(definer);
}

std::unique_ptr<TRecordCursor> TIBQuery::createCursor()
{
    return m_statement.open();
}

QString TIBQuery::openErrorMessage(const QString& engineMessage) const
{
    return m_statement.openErrorMessage(engineMessage);
}

void TIBQuery::masterChanged()
{
    m_statement.masterChanged();
}
