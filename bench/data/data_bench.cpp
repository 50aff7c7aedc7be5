// Walks a large table through TTable, reading every field's value as the report engine
// does, and the same records directly through SQLite's C API; prints rows per second and
// the ratio, the medians of five paired runs. Tables: 1,000,000 rows in an SQLite file, 100,000 rows in a CSV file.
#include "bench_rows.h"

#include "data/local/table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSqliteRows = 1000000;
constexpr int kCsvRows = 100000;
constexpr int kRuns = 5;

bool writeCsv(const QString& path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("ID,NAME,AMOUNT,QTY,CREATED\n");
    for (int i = 0; i < rows; ++i) {
        const benchrows::Row row = benchrows::rowAt(i);
        file.write(QByteArray::number(row.id) + ',' + row.name + ',' + QByteArray::number(row.amount) + ','
                   + QByteArray::number(row.quantity) + ',' + row.created + '\n');
    }
    return true;
}

// The reference: every column of every record read with the C API, text as UTF-8 bytes.
double walkDirect(const QString& path, qint64& checksum)
{
    QElapsedTimer timer;
    timer.start();
    long long sum = 0;
    const long long rows = benchrows::walkSqlite(path, sum);
    checksum += sum;
    return double(rows) / (double(timer.nsecsElapsed()) / 1e9);
}

// What a report does: open, then for every record read every field's value.
double walkTable(const QString& database, const QString& tableName, qint64& checksum, qint64& rows)
{
    QElapsedTimer timer;
    timer.start();
    TTable table;
    table.setName(QStringLiteral("Big"));
    table.setDatabaseName(database);
    table.setTableName(tableName);
    long long sum = 0;
    rows = benchrows::walkFields(table, sum);
    checksum += sum;
    return double(rows) / (double(timer.nsecsElapsed()) / 1e9);
}


// Runs the reference and the table walk one after the other, several times, and reports
// the medians of their rates and of the ratio of each pair: a machine that speeds up or
// slows down between runs then moves both sides of a ratio alike.
void compare(const char* what, const std::function<double()>& direct, const std::function<double()>& table,
             const qint64& rows)
{
    std::vector<double> directRates, tableRates, ratios;
    for (int run = 0; run < kRuns; ++run) {
        directRates.push_back(direct());
        tableRates.push_back(table());
        ratios.push_back(directRates.back() / tableRates.back());
    }
    std::printf("%-36s %9lld rows  TTable %12.0f rows/s  C API %12.0f rows/s  ratio %.2f\n", what, (long long)rows,
                benchrows::median(tableRates), benchrows::median(directRates), benchrows::median(ratios));
}

// A new modification time makes the next open read the file again instead of taking the
// table kept from the last read.
void markChanged(const QString& path, int run)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(run + 1), QFileDevice::FileModificationTime);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString sqlitePath = folder.filePath(QStringLiteral("big.sqlite"));
    const QString csvDir = folder.filePath(QStringLiteral("csv"));
    const QString csvReference = folder.filePath(QStringLiteral("csvref.sqlite"));
    QDir().mkpath(csvDir);
    if (!benchrows::writeSqlite(sqlitePath, kSqliteRows) || !writeCsv(csvDir + QStringLiteral("/big.csv"), kCsvRows)
        || !benchrows::writeSqlite(csvReference, kCsvRows)) {
        std::fprintf(stderr, "could not write the benchmark tables\n");
        return 1;
    }
    qint64 directSum = 0, tableSum = 0, rows = 0;
    try {
        compare(
            "SQLite table, 1,000,000 rows", [&] { return walkDirect(sqlitePath, directSum); },
            [&] { return walkTable(sqlitePath, QStringLiteral("BIG"), tableSum, rows); }, rows);
        const QString csvPath = csvDir + QStringLiteral("/big.csv");
        int run = 0;
        const auto csvDirect = [&] { return walkDirect(csvReference, directSum); };
        compare(
            "CSV table, 100,000 rows (first read)", csvDirect,
            [&] {
                markChanged(csvPath, run++);
                return walkTable(csvDir, QStringLiteral("big.csv"), tableSum, rows);
            },
            rows);
        compare(
            "CSV table, 100,000 rows (cached)", csvDirect,
            [&] { return walkTable(csvDir, QStringLiteral("big.csv"), tableSum, rows); }, rows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("checksums %lld %lld\n", (long long)directSum, (long long)tableSum);
    return 0;
}
