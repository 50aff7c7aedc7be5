/*
 * TIBDatabase reaches a Firebird database through two references to an opened connection. m_held
 * is a strong one kept while Connected is set; m_shared is a weak one to whatever connection()
 * last opened. connected() is true while either reference still reaches a live connection.
 * setConnected during loading only records the wish, and loaded() acts on it afterwards. Changing
 * the database name disconnects the component and forgets the shared connection.
 */
#include "data/firebird/ib_database.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/engine_connections.h"
#include "data/local/local_database.h"
#include "data/login_prompt.h"

TIBDatabase::TIBDatabase(TComponent* owner) : TComponent(owner), m_params(new TStrings(this)) {}

TIBDatabase::~TIBDatabase()
{
    beginDestroy();
    setConnected(false);
}

void TIBDatabase::setDatabaseName(const QString& name)
{
    if (name == m_databaseName)
        return;
    if (!isLoading())
        setConnected(false);
    m_shared.reset();
    m_databaseName = name;
}

TIBTransaction* TIBDatabase::defaultTransaction() const
{
    return m_defaultTransaction;
}

void TIBDatabase::setDefaultTransaction(TIBTransaction* transaction)
{
    m_defaultTransaction = transaction;
}

bool TIBDatabase::connected() const
{
    // A connection handed out by connection() keeps this true for as long as some caller holds it,
    // even without Connected being set.
    return m_held != nullptr || !m_shared.expired();
}

void TIBDatabase::setConnected(bool connected)
{
    if (isLoading()) {
        m_connectWhenLoaded = connected;
        return;
    }
    if (connected) {
        m_held = connection();
        return;
    }
    if (!this->connected())
        return;
    emit disconnecting();
    // Dropping both references ends this object's hold on the connection; callers that still hold
    // it keep it, but connected() now returns false.
    m_held.reset();
    m_shared.reset();
}

std::shared_ptr<TLocalDatabase> TIBDatabase::connection()
{
    if (m_held)
        return m_held;
    if (auto shared = m_shared.lock())
        return shared;
    // The login prompt runs only when a new connection has to be opened.
    const QStringList params =
        m_loginPrompt ? loginprompt::askParams(m_databaseName, m_params->lines()) : m_params->lines();
    auto opened = engineconnections::openFirebird(m_databaseName, params);
    m_shared = opened;
    return opened;
}

void TIBDatabase::loaded()
{
    TComponent::loaded();
    // The exchange clears the flag, so a deferred connect is attempted only once.
    if (!std::exchange(m_connectWhenLoaded, false))
        return;
    try {
        setConnected(true);
    } catch (const EVelError&) {
    }
}

TIBTransaction::TIBTransaction(TComponent* owner) : TComponent(owner), m_params(new TStrings(this)) {}
