/*
 * Lists the ODBC drivers and data sources the driver manager knows, and writes and reads
 * connection strings for them. installedDrivers and dataSources each open their own Environment
 * and walk SQLDrivers or SQLDataSources from the first entry, stopping at the end or after passing
 * 10000 entries. buildConnectionString and parseConnectionString convert between a driver or DSN
 * name plus key/value Attributes and the "key=value;..." form.
 */
#include "data/odbc/odbc_sources.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>

namespace odbcsources {

namespace {

// An ODBC environment handle for listing, freed on every path.
struct Environment {
    SQLHENV handle = SQL_NULL_HENV;
    Environment()
    {
        // A failed allocation leaves handle null, so callers test it and the destructor frees only
        // a real handle.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) {
            handle = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment()
    {
        if (handle != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, handle);
    }
    // Copying is deleted so the handle is freed exactly once.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
};

QString text(const SQLCHAR* buffer, SQLSMALLINT length, SQLSMALLINT capacity)
{
    // The reported length is clamped to the buffer less its terminator, so a length of 600 with
    // capacity 512 reads 511 bytes and a negative one reads none. The text is then cut at its
    // first NUL.
    const int size = qBound(0, int(length), int(capacity) - 1);
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer), size).section(QChar(0), 0, 0);
}

bool needsBraces(const QString& value)
{
    // A value with ";", "{" or "}" is braced, as is one with leading or trailing spaces, since
    // unbraced it would be split or trimmed.
    return value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}'))
        || value != value.trimmed();
}

} // namespace

QStringList installedDrivers()
{
    QStringList drivers;
    Environment environment;
    if (environment.handle == SQL_NULL_HENV)
        return drivers;
    SQLCHAR name[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(environment.handle, direction, name, sizeof name, &nameLength, attributes,
                                    sizeof attributes, &attributesLength))) {
        const QString driver = text(name, nameLength, sizeof name);
        // Empty and repeated names are skipped, and drivers keep the order of their first
        // appearance.
        if (!driver.isEmpty() && !drivers.contains(driver))
            drivers.append(driver);
        direction = SQL_FETCH_NEXT;
        if (drivers.size() > 10000)
            break;
    }
    return drivers;
}

QList<DataSource> dataSources()
{
    QList<DataSource> sources;
    Environment environment;
    if (environment.handle == SQL_NULL_HENV)
        return sources;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(environment.handle, direction, name, sizeof name, &nameLength,
                                        description, sizeof description, &descriptionLength))) {
        const DataSource source{text(name, nameLength, sizeof name),
                                text(description, descriptionLength, sizeof description)};
        // A source with an empty name is dropped, but its description is kept even when empty.
        if (!source.name.isEmpty())
            sources.append(source);
        direction = SQL_FETCH_NEXT;
        if (sources.size() > 10000)
            break;
    }
    return sources;
}

// For example, ("MyDriver", false, {{"Database","a;b"},{"User",""}}) gives
// "DRIVER={MyDriver};Database={a;b}". A DSN name is written unbraced, a driver name always braced,
// and attributes with empty values are left out.
QString buildConnectionString(const QString& driverOrDataSource, bool isDataSource, const Attributes& attributes)
{
    QStringList parts;
    if (isDataSource)
        parts.append(QStringLiteral("DSN=") + driverOrDataSource);
    else
        parts.append(QStringLiteral("DRIVER={%1}").arg(driverOrDataSource));
    for (const auto& [key, value] : attributes) {
        if (value.isEmpty())
            continue;
        const QString written = needsBraces(value) ? QLatin1Char('{') + value + QLatin1Char('}') : value;
        parts.append(key + QLatin1Char('=') + written);
    }
    return parts.join(QLatin1Char(';'));
}

Attributes parseConnectionString(const QString& connectionString)
{
    Attributes attributes;
    int position = 0;
    const int size = int(connectionString.size());
    while (position < size) {
        const int equals = int(connectionString.indexOf(QLatin1Char('='), position));
        // Parsing ends when no further "=" follows.
        if (equals < 0)
            break;
        const QString key = connectionString.mid(position, equals - position).trimmed();
        int end = equals + 1;
        QString value;
        // A value opening with "{" is taken up to the next "}", and whatever follows the brace up
        // to the ";" is skipped. For example, "A={x;y}z;B=1" gives A "x;y" and B "1". Only keys
        // are trimmed.
        if (end < size && connectionString[end] == QLatin1Char('{')) {
            const int close = int(connectionString.indexOf(QLatin1Char('}'), end + 1));
            value = connectionString.mid(end + 1, (close < 0 ? size : close) - end - 1);
            end = close < 0 ? size : close + 1;
            const int semicolon = int(connectionString.indexOf(QLatin1Char(';'), end));
            end = semicolon < 0 ? size : semicolon;
        } else {
            const int semicolon = int(connectionString.indexOf(QLatin1Char(';'), end));
            value = connectionString.mid(end, (semicolon < 0 ? size : semicolon) - end);
            end = semicolon < 0 ? size : semicolon;
        }
        // A pair with an empty key is dropped. Setting position to end + 1 steps over the ";".
        if (!key.isEmpty())
            attributes.append({key, value});
        position = end + 1;
    }
    return attributes;
}

} // namespace odbcsources
