/*
 * Stands for a remote application server that cannot be reached. Connecting outside of loading
 * raises, and unavailableMessage names the server by m_serverName, else by m_serverGuid, else as
 * not named.
 */
#include "data/client/dcom_connection.h"

#include "core/error.h"

TDCOMConnection::TDCOMConnection(TComponent* owner) : TComponent(owner) {}

void TDCOMConnection::setConnected(bool connected)
{
    // A true value while loading, and false at any time, is accepted without effect.
    if (connected && !isLoading())
        throw EVelError(unavailableMessage());
}

QString TDCOMConnection::unavailableMessage() const
{
    QString server = m_serverName.isEmpty() ? m_serverGuid : m_serverName;
    if (server.isEmpty())
        server = QStringLiteral("not named");
    const QString computer = m_computerName.isEmpty() ? QStringLiteral("this computer") : m_computerName;
    return QStringLiteral("%1: Remote application servers are not available (server %2 on %3)")
        .arg(name(), server, computer);
}
