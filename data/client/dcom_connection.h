// TDCOMConnection: the settings of a connection to a remote application server (the
// computer, the server's name and class id). It loads and saves them; this system does
// not reach remote application servers, so connecting raises an error that says so.
#pragma once

#include "core/component.h"

class TDCOMConnection : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString ComputerName READ computerName WRITE setComputerName)
    Q_PROPERTY(bool Connected READ connected WRITE setConnected)
    Q_PROPERTY(bool LoginPrompt READ loginPrompt WRITE setLoginPrompt)
    Q_PROPERTY(QString ServerGUID READ serverGuid WRITE setServerGuid)
    Q_PROPERTY(QString ServerName READ serverName WRITE setServerName)
    Q_CLASSINFO("default:Connected", "False")
    Q_CLASSINFO("default:LoginPrompt", "False")
public:
    explicit TDCOMConnection(TComponent* owner = nullptr);

    QString computerName() const { return m_computerName; }
    void setComputerName(const QString& name) { m_computerName = name; }
    QString serverGuid() const { return m_serverGuid; }
    void setServerGuid(const QString& guid) { m_serverGuid = guid; }
    QString serverName() const { return m_serverName; }
    void setServerName(const QString& name) { m_serverName = name; }
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }

    // Never connected.
    bool connected() const { return false; }
    // Connecting raises the error of unavailableMessage(); while the component is read
    // from a file a stored Connected is ignored, so the document still loads.
    void setConnected(bool connected);
    // "<name>: Remote application servers are not available (server <server> on <computer>)".
    QString unavailableMessage() const;

private:
    QString m_computerName;
    QString m_serverGuid;
    QString m_serverName;
    bool m_loginPrompt = false;
};
