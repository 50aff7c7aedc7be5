#include "data/engine_connections.h"

#include "core/error.h"
#include "data/alias_file.h"
#include "data/sql_database.h"

#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace engineconnections {

namespace {

const QLatin1String kFileNamePrefix("FILE NAME=");

QString paramValue(const QStringList& params, QLatin1String key)
{
    for (const QString& line : params) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// "host:path" and "host/port:path"; a single letter before the colon is a drive.
bool splitServerName(const QString& name, QString& host, int& port, QString& path)
{
    const qsizetype colon = name.indexOf(u':');
    if (colon < 2)
        return false;
    QString server = name.left(colon);
    if (server.contains(u'\\') || (server.contains(u'/') && !server.contains(QRegularExpression(QStringLiteral("^[^/]+/\\d+$")))))
        return false;
    port = -1;
    if (const qsizetype slash = server.indexOf(u'/'); slash > 0) {
        port = server.mid(slash + 1).toInt();
        server = server.left(slash);
    }
    host = server;
    path = name.mid(colon + 1);
    return true;
}

} // namespace

QString odbcConnectionString(const QString& adoConnectionString)
{
    const QString text = adoConnectionString.trimmed();
    if (text.isEmpty())
        throw EVelError(QStringLiteral("No connection string given"));
    if (!text.startsWith(kFileNamePrefix))
        return text;
    const QString path = text.mid(kFileNamePrefix.size()).trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw EVelError(QStringLiteral("The ODBC file DSN \"%1\" does not exist").arg(path));
    if (path.contains(u';') || path.contains(u'{') || path.contains(u'}'))
        return QStringLiteral("FILEDSN={%1}").arg(path);
    return QStringLiteral("FILEDSN=") + path;
}

std::shared_ptr<TLocalDatabase> openOdbc(const QString& adoConnectionString)
{
    TDatabaseAlias alias;
    alias.driver = QStringLiteral("QODBC");
    alias.database = odbcConnectionString(adoConnectionString);
    return std::make_shared<TSqlDatabase>(alias);
}

QStringList odbcTableNames(const QString& adoConnectionString)
{
    return openOdbc(adoConnectionString)->tableNames();
}

TDatabaseAlias firebirdTarget(const QString& databaseName, const QStringList& params)
{
    TDatabaseAlias alias;
    alias.driver = QStringLiteral("QIBASE");
    alias.database = databaseName.trimmed();
    if (alias.database.isEmpty())
        throw EVelError(QStringLiteral("No database name given"));
    QString host;
    QString path;
    int port = -1;
    if (splitServerName(alias.database, host, port, path)) {
        alias.host = host;
        alias.port = port;
        alias.database = path;
    }
    alias.user = paramValue(params, QLatin1String("user_name"));
    alias.password = paramValue(params, QLatin1String("password"));
    QStringList options;
    if (const QString charset = paramValue(params, QLatin1String("lc_ctype")); !charset.isEmpty())
        options.append(QStringLiteral("ISC_DPB_LC_CTYPE=") + charset);
    if (const QString role = paramValue(params, QLatin1String("sql_role_name")); !role.isEmpty())
        options.append(QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role);
    alias.options = options.join(u';');
    return alias;
}

std::shared_ptr<TLocalDatabase> openFirebird(const QString& databaseName, const QStringList& params)
{
    if (!firebirdClientLoads())
        throw EVelError(QStringLiteral("The InterBase client library (libfbclient) cannot be loaded"));
    return std::make_shared<TSqlDatabase>(firebirdTarget(databaseName, params));
}

bool firebirdClientLoads()
{
    static const bool loads = [] {
        QLibrary client(QStringLiteral("fbclient"), 2);
        return client.load();
    }();
    return loads;
}

} // namespace engineconnections
