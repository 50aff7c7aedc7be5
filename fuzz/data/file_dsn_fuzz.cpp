// Feeds arbitrary bytes to the ODBC file DSN reader: it gives a connection string that
// names a driver or a data source, or raises an error; it never crashes.
#include "data/engine_connections.h"

#include "core/error.h"

#include <QCoreApplication>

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
    return 0;
}
