// What the data benchmarks share: the rows of their test tables, an SQLite file of them
// written through the C API, the walk a report makes over a dataset (every field's value
// of every record) and the median of several runs.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TDataSet;

namespace benchrows {

struct Row {
    long long id;
    QByteArray name;
    double amount;
    long long quantity;
    QByteArray created; // ISO date
};

// The i-th row (from 0) of every benchmark table: ID, NAME, AMOUNT, QTY, CREATED.
Row rowAt(int i);

// A new SQLite file with the table BIG (ID INTEGER PRIMARY KEY, NAME VARCHAR(30), AMOUNT
// FLOAT, QTY INTEGER, CREATED DATE) holding `rows` rows; false with a message on stderr.
bool writeSqlite(const QString& path, int rows);

// The reference walk: every column of every record of BIG in ID order, read with SQLite's
// C API (text as UTF-8 bytes); the number of records read.
long long walkSqlite(const QString& path, long long& checksum);

// Opens the dataset and reads every field's value of every record, as a report does;
// the number of records read. Adds what it read to `checksum`.
long long walkFields(TDataSet& dataSet, long long& checksum);

// Processor time of this process so far, in seconds.
double processorSeconds();

double median(std::vector<double> values);

} // namespace benchrows
