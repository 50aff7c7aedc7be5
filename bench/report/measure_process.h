// Measurements that each run in a process of their own (so that peak memory and processor
// time are theirs alone): this program started again with "--one KIND DATABASE OUTPUT",
// printing its numbers on one line, "pages seconds ...".
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace benchorders {

// The numbers one run printed; false when it failed or printed another count of numbers.
inline bool runOne(const QString& kind, const QString& database, const QString& output, int count, QList<double>& numbers)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), kind, database, output});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s run failed: %s\n", qPrintable(kind), process.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> parts = process.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != count)
        return false;
    numbers.clear();
    for (const QByteArray& part : parts)
        numbers.append(part.toDouble());
    return true;
}

// The run of median time (the second number) among three, so that one disturbed run does
// not decide a ratio.
inline bool runMedian(const QString& kind, const QString& database, const QString& output, int count, QList<double>& numbers)
{
    std::vector<QList<double>> runs(3);
    for (QList<double>& run : runs) {
        if (!runOne(kind, database, output, count, run))
            return false;
    }
    std::sort(runs.begin(), runs.end(), [](const QList<double>& a, const QList<double>& b) { return a[1] < b[1]; });
    numbers = runs[1];
    return true;
}

} // namespace benchorders
