// What an ODBC connection string from a report may ask of the driver manager. unixODBC
// loads whatever library a DRIVER names by path and reads or writes the files FILEDSN and
// SAVEFILE name, so a report could run code or touch files through them: only drivers
// registered with the driver manager by name are accepted.
#pragma once

#include <QString>
#include <QStringList>

namespace odbcdrivercheck {

// The driver names registered with unixODBC (odbcinst.ini).
QStringList registeredDrivers();

// Raises EVelError when the connection string names a driver that is not among
// `registered` (a library path above all), a setup library by path, or a file for the
// driver manager to read or write.
void checkConnectionString(const QString& connectionString, const QStringList& registered);
// The same against the drivers registered on this machine.
void checkConnectionString(const QString& connectionString);

} // namespace odbcdrivercheck
