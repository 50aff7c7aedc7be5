// The connections of the ADO and InterBase datasets. ADO's ConnectionString is an ODBC
// connection string handed to unixODBC through the Qt ODBC driver; "FILE NAME=<path>"
// names an ODBC file DSN. InterBase databases are Firebird databases reached through its
// client library: a plain path opens the file embedded, "host:path" or "host/port:path"
// goes through a server.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TLocalDatabase;
struct TDatabaseAlias;

namespace engineconnections {

// The ODBC connection string an ADO connection string stands for; raises EVelError when
// it is empty or names a file DSN that does not exist or cannot be read.
QString odbcConnectionString(const QString& adoConnectionString);
// The connection string of an ODBC file DSN's text: the "key=value" lines of its [ODBC]
// section joined with ";", values with separators or braces in braces. Raises EVelError
// when the section names neither a DRIVER nor a DSN.
QString fileDsnConnectionString(const QByteArray& fileDsn);
// A new connection; raises EVelError with the driver's message.
std::shared_ptr<TLocalDatabase> openOdbc(const QString& adoConnectionString);

// What a Firebird database name and the database's parameter lines ("user_name=SYSDBA",
// "password=...", "lc_ctype=UTF8", "sql_role_name=...") say about reaching it.
TDatabaseAlias firebirdTarget(const QString& databaseName, const QStringList& params);
// A new connection; raises EVelError with the client library's message.
std::shared_ptr<TLocalDatabase> openFirebird(const QString& databaseName, const QStringList& params);

// Whether Firebird's client library (libfbclient) can be loaded: the InterBase engine is
// offered only then.
bool firebirdClientLoads();

// The table names of an ADO connection, read through a connection opened for that alone.
QStringList odbcTableNames(const QString& adoConnectionString);

} // namespace engineconnections
