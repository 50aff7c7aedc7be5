// TIBDatabase and TIBTransaction: an InterBase (Firebird) database connection and the
// transaction its datasets read in. DatabaseName is a file path (opened embedded) or
// "host:path" / "host/port:path" (through a server); Params holds "user_name=...",
// "password=...", "lc_ctype=..." and "sql_role_name=..." lines. A dataset of the
// database connects it when it opens; the connection stays while Connected is set or a
// dataset uses it. With LoginPrompt set, every new connection first asks for the user
// name and password through the installed login hook (login_prompt.h).
#pragma once

#include "core/component.h"

#include <memory>

class TIBTransaction;
class TLocalDatabase;
class TStrings;
Q_MOC_INCLUDE("core/strings.h")

class TIBDatabase : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Connected READ connected WRITE setConnected)
    Q_PROPERTY(QString DatabaseName READ databaseName WRITE setDatabaseName)
    Q_PROPERTY(TStrings* Params READ params)
    Q_PROPERTY(bool LoginPrompt READ loginPrompt WRITE setLoginPrompt)
    Q_PROPERTY(TIBTransaction* DefaultTransaction READ defaultTransaction WRITE setDefaultTransaction)
    Q_PROPERTY(int SQLDialect READ sqlDialect WRITE setSqlDialect)
    Q_CLASSINFO("default:Connected", "False")
    Q_CLASSINFO("default:LoginPrompt", "True")
    Q_CLASSINFO("default:SQLDialect", "3")
public:
    explicit TIBDatabase(TComponent* owner = nullptr);
    ~TIBDatabase() override;

    QString databaseName() const { return m_databaseName; }
    // Disconnects first: the name now stands for another database.
    void setDatabaseName(const QString& name);
    TStrings* params() const { return m_params; }
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
    TIBTransaction* defaultTransaction() const;
    void setDefaultTransaction(TIBTransaction* transaction);
    int sqlDialect() const { return m_sqlDialect; }
    void setSqlDialect(int dialect) { m_sqlDialect = dialect; }

    bool connected() const;
    // Connecting raises EVelError with the client library's message. While the component
    // is read from a file the setting waits until it is loaded; a database that cannot be
    // reached then stays disconnected.
    void setConnected(bool connected);
    void open() { setConnected(true); }
    // Closes the datasets reading through the database, then the connection.
    void close() { setConnected(false); }

    // The connection, made when none is open (asking for the login first when
    // LoginPrompt is set); raises EVelError, also when the user cancels the login.
    std::shared_ptr<TLocalDatabase> connection();

    void loaded() override;

signals:
    // Before the connection is given up: its datasets close.
    void disconnecting();

private:
    QString m_databaseName;
    TStrings* m_params;
    bool m_loginPrompt = true;
    int m_sqlDialect = 3;
    TComponentRef<TIBTransaction> m_defaultTransaction;
    std::shared_ptr<TLocalDatabase> m_held;   // while Connected is set
    std::weak_ptr<TLocalDatabase> m_shared;   // while a dataset uses it
    bool m_connectWhenLoaded = false;
};

class TIBTransaction : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(TIBDatabase* DefaultDatabase READ defaultDatabase WRITE setDefaultDatabase)
    Q_PROPERTY(TStrings* Params READ params)
    Q_CLASSINFO("default:Active", "False")
public:
    explicit TIBTransaction(TComponent* owner = nullptr);

    TIBDatabase* defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(TIBDatabase* database) { m_defaultDatabase = database; }
    TStrings* params() const { return m_params; }
    // Reports only read: the transaction is the connection's own, and Active is kept as
    // a setting.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    TComponentRef<TIBDatabase> m_defaultDatabase;
    TStrings* m_params;
    bool m_active = false;
};
