// The runner's --timeout from the moment a run starts. The run checks its deadline at
// every record, but a statement the engine is still executing (an endless recursive
// query) never comes back to check: past the deadline this thread cancels whatever
// statement runs, through the engine's own cancel, until the run has ended.
#pragma once

#include <QDeadlineTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cli {

class TRunWatchdog {
public:
    explicit TRunWatchdog(QDeadlineTimer deadline);
    ~TRunWatchdog();
    TRunWatchdog(const TRunWatchdog&) = delete;
    TRunWatchdog& operator=(const TRunWatchdog&) = delete;

    // Whether the deadline passed and statements were cancelled.
    bool fired() const { return m_fired; }

private:
    void watch(QDeadlineTimer deadline);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ended = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace cli
