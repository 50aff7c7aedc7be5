/*
 * Turns an ADO connection string into an ODBC connection string, and turns a Firebird database
 * name with its parameter lines into a connection alias. When the ADO string is "FILE
 * NAME=<path>", the file's [ODBC] section is read and rebuilt into key=value pairs. openOdbc and
 * openFirebird wrap these results in a new TSqlDatabase using the QODBC or QIBASE driver.
 * openFirebird first checks that the Firebird client library loads, and it runs that check only
 * once per process. Failures raise EVelError, and a file DSN's parse error is raised again with
 * its path in front.
 */
#include "data/engine_connections.h"

#include "core/ending_signals.h"
#include "core/error.h"
#include "data/local/alias_file.h"
#include "data/login_prompt.h"
#include "data/sql/sql_database.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace engineconnections {

namespace {

// The prefix is matched case-sensitively at the start of the trimmed text, so "file name=x.dsn"
// passes through as a plain ODBC string.
const QLatin1String kFileNamePrefix("FILE NAME=");
// Far more than any file DSN holds; bounds what a wrong file can make us read.
constexpr qint64 kMaxFileDsnSize = 1 << 20;

// A value as a connection string carries it: in braces when it holds a separator or a
// brace (a closing brace doubled), or when it is a driver name.
QString bracedValue(const QString& value, bool driver)
{
    // A value already in braces, with no closing brace inside, is kept as it is: "{SQL Server}"
    // stays unchanged, while "{a}b}" is wrapped again as "{{a}}b}}}".
    const bool braced = value.startsWith(u'{') && value.endsWith(u'}') && !value.mid(1, value.size() - 2).contains(u'}');
    if (braced)
        return value;
    // A driver name is always braced, so "SQLite3" becomes "{SQLite3}". Any other value is braced
    // only when it holds ';', '{' or '}'.
    if (!driver && !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}'))
        return value;
    return u'{' + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + u'}';
}

// "host:path" and "host/port:path"; a single letter before the colon is a drive.
bool splitServerName(const QString& name, QString& host, int& port, QString& path)
{
    const qsizetype colon = name.indexOf(u':');
    // With no colon, or a colon at index 0 or 1, the name stays a plain path; for example
    // "C:\db.fdb" is read as a drive letter.
    if (colon < 2)
        return false;
    QString server = name.left(colon);
    // A backslash before the colon, or a slash that is not of the form "host/digits", means a
    // local path: "/var/db:1" is not split.
    if (server.contains(u'\\') || (server.contains(u'/') && !server.contains(QRegularExpression(QStringLiteral("^[^/]+/\\d+$")))))
        return false;
    port = -1;
    if (const qsizetype slash = server.indexOf(u'/'); slash > 0) {
        // "db/3050:/data/a.fdb" gives host "db", port 3050 and path "/data/a.fdb". The regex above
        // guarantees the port text is digits.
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
    // The driver manager leaves a file DSN's keys out of the connection it makes; the
    // file is read here instead.
    const QString path = text.mid(kFileNamePrefix.size()).trimmed();
    QFile file(path);
    // Checking with isFile rejects a missing path or a directory before any open is tried.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw EVelError(QStringLiteral("The ODBC file DSN \"%1\" does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EVelError(QStringLiteral("The ODBC file DSN \"%1\" cannot be read: %2").arg(path, file.errorString()));
    try {
        // At most kMaxFileDsnSize bytes are read; a longer file is parsed from its first megabyte
        // only.
        return fileDsnConnectionString(file.read(kMaxFileDsnSize));
    } catch (const EVelError& error) {
        throw EVelError(QStringLiteral("The ODBC file DSN \"%1\": %2").arg(path, error.message()));
    }
}

QString fileDsnConnectionString(const QByteArray& fileDsn)
{
    QStringList pairs;
    bool named = false;
    bool inOdbc = false;
    // Splitting on '\n' and then trimming also strips the '\r' of CRLF files.
    for (const QByteArray& rawLine : fileDsn.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Every section header switches the state, so only lines under an [ODBC] header (any
            // case) are kept. A second [ODBC] section appends its pairs too.
            inOdbc = line.compare(QLatin1String("[ODBC]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines with no '=', or with '=' first, are skipped. Duplicate keys are all kept, in file
        // order.
        if (!inOdbc || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const bool driver = key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0;
        // Either a DRIVER key or a DSN key satisfies the check. For example, "DRIVER=SQLite3" and
        // "Database=a;b" give "DRIVER={SQLite3};Database={a;b}".
        named = named || driver || key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0;
        pairs.append(key + u'=' + bracedValue(value, driver));
    }
    if (!named)
        throw EVelError(QStringLiteral("its [ODBC] section names no DRIVER"));
    return pairs.join(u';');
}

std::shared_ptr<TLocalDatabase> openOdbc(const QString& adoConnectionString)
{
    TDatabaseAlias alias;
    alias.driver = QStringLiteral("QODBC");
    // The whole ODBC connection string is carried in the alias's database field.
    alias.database = odbcConnectionString(adoConnectionString);
    return std::make_shared<TSqlDatabase>(alias);
}

QStringList odbcTableNames(const QString& adoConnectionString)
{
    // The connection exists only to read the names; this call keeps no reference to it.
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
    // A plain path such as "/data/a.fdb" stays the database, and the alias's host and port are
    // left untouched.
    if (splitServerName(alias.database, host, port, path)) {
        alias.host = host;
        alias.port = port;
        alias.database = path;
    }
    alias.user = loginprompt::paramValue(params, QLatin1String("user_name"));
    alias.password = loginprompt::paramValue(params, QLatin1String("password"));
    QStringList options;
    // Options are added only for non-empty values, joined with ';', for example
    // "ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=R".
    if (const QString charset = loginprompt::paramValue(params, QLatin1String("lc_ctype")); !charset.isEmpty())
        options.append(QStringLiteral("ISC_DPB_LC_CTYPE=") + charset);
    if (const QString role = loginprompt::paramValue(params, QLatin1String("sql_role_name")); !role.isEmpty())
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
    // The result is computed on the first call and reused afterwards, so a client library
    // installed later is not noticed until restart.
    static const bool loads = [] {
        const TEndingSignalsKept keptSignals;
        // On Unix, QLibrary with version 2 looks for libfbclient.so.2.
        QLibrary client(QStringLiteral("fbclient"), 2);
        return client.load();
    }();
    return loads;
}

} // namespace engineconnections
