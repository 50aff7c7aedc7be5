// Timing of the benchmarks: the processor and wall time of one run, and the medians of
// several runs printed beside the time they are allowed.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace benchtiming {

struct Sample {
    double cpuMs;
    double wallMs;
};

// The processor time of the whole process (every thread) in milliseconds.
inline double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline Sample measure(const std::function<void()>& run)
{
    QElapsedTimer wall;
    const double cpu = cpuNow();
    wall.start();
    run();
    return {cpuNow() - cpu, wall.nsecsElapsed() / 1e6};
}

inline double median(const std::vector<Sample>& samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& s : samples)
        values.push_back(s.*field);
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// One line: the median processor and wall time and the processor time's ratio to the target.
inline void report(const char* what, const std::vector<Sample>& samples, double targetMs)
{
    const double cpu = median(samples, &Sample::cpuMs);
    std::printf("%-52s cpu %8.3f ms  wall %8.3f ms  target %.0f ms  ratio %.2f  (median of %zu)\n", what, cpu,
                median(samples, &Sample::wallMs), targetMs, cpu / targetMs, samples.size());
}

} // namespace benchtiming
