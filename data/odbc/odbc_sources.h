// What unixODBC knows: the installed drivers and the data sources of odbcinst.ini and
// odbc.ini, and the connection strings built from them. A driver manager that answers
// with an error, or an ini file it cannot read, gives the entries read so far.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace odbcsources {

struct DataSource {
    QString name;
    QString driver;
    bool operator==(const DataSource&) const = default;
};

// The names of the installed drivers, as DRIVER={...} names them.
QStringList installedDrivers();
// The user and system data sources with the drivers they use.
QList<DataSource> dataSources();

using Attributes = QList<QPair<QString, QString>>;
// "DRIVER={name};KEY=value;..." (or "DSN=name;..." with `isDataSource`); attributes with
// an empty value are left out, values holding ";", "{", "}" or outer spaces are braced.
QString buildConnectionString(const QString& driverOrDataSource, bool isDataSource, const Attributes& attributes);
// The "key=value" pairs of a connection string in their order, braces taken off.
Attributes parseConnectionString(const QString& connectionString);

} // namespace odbcsources
