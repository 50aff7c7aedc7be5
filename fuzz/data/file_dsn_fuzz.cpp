// Feeds arbitrary bytes to the ODBC file DSN reader and the driver check every connection
// string passes: the reader gives a connection string that names a driver or a data
// source, or raises an error; a string the check accepts names no driver but a registered
// one, however its values are split; nothing crashes.
#include "data/engine_connections.h"
#include "data/odbc/odbc_driver_check.h"

#include "core/error.h"

#include <QCoreApplication>

namespace {

const QStringList kRegistered{QStringLiteral("SQLite3"), QStringLiteral("PostgreSQL Unicode")};

// Every "DRIVER=" value when the string is split at each ";", braces or not.
bool namesOnlyRegisteredDrivers(const QString& connection)
{
    for (const QString& part : connection.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals <= 0 || part.left(equals).trimmed().compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(equals + 1).trimmed();
        if (value.startsWith(u'{') && value.endsWith(u'}'))
            value = value.mid(1, value.size() - 2);
        if (!kRegistered.contains(value, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString connection;
    try {
        connection = engineconnections::fileDsnConnectionString(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EVelError&) {
        return 0;
    }
    if (!connection.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) && !connection.contains(QLatin1String("DSN="), Qt::CaseInsensitive))
        __builtin_trap();
    try {
        odbcdrivercheck::checkConnectionString(connection, kRegistered);
    } catch (const EVelError&) {
        return 0;
    }
    if (!namesOnlyRegisteredDrivers(connection))
        __builtin_trap();
    return 0;
}
