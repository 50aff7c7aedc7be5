// Measurements that each run in a process of their own (so that peak memory and processor
// time are theirs alone): this program started again with "--one KIND DATABASE OUTPUT"
// (or other arguments), printing its numbers on one line, "pages seconds ...".
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace benchorders {

// Peak resident memory of the process so far, in kilobytes.
inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time (user plus system, every thread) the process has used so far, seconds.
inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs this program again with the arguments; answers the words it printed, or nothing
// when it failed.
inline QList<QByteArray> runMeasurement(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s run failed: %s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput().trimmed().split(' ');
}

// The run of median `key` among three, so that one disturbed run does not decide a ratio.
// `runOne(sample)` answers false when a run failed.
template <class Sample, class Run, class Key>
bool medianOfThree(Run runOne, Key key, Sample& median)
{
    std::vector<Sample> runs(3);
    for (Sample& run : runs) {
        if (!runOne(run))
            return false;
    }
    std::sort(runs.begin(), runs.end(), [&key](const Sample& a, const Sample& b) { return key(a) < key(b); });
    median = runs[1];
    return true;
}

// The numbers one "--one" run printed; false when it failed or printed another count.
inline bool runOne(const QString& kind, const QString& database, const QString& output, int count, QList<double>& numbers)
{
    const QList<QByteArray> parts = runMeasurement({QStringLiteral("--one"), kind, database, output});
    if (parts.size() != count)
        return false;
    numbers.clear();
    for (const QByteArray& part : parts)
        numbers.append(part.toDouble());
    return true;
}

// The run of median time (the second number) among three.
inline bool runMedian(const QString& kind, const QString& database, const QString& output, int count, QList<double>& numbers)
{
    return medianOfThree([&](QList<double>& run) { return runOne(kind, database, output, count, run); },
                         [](const QList<double>& run) { return run[1]; }, numbers);
}

} // namespace benchorders
