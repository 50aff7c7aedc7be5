/*
 * The constructor's thread waits for the deadline unless the destructor ends the run first. Past
 * the deadline it sets m_fired and cancels the running statement every kCancelRepeat until the
 * destructor wakes and joins it.
 */
#include "cli/run_watchdog.h"

#include "data/statement_cancel.h"

#include <chrono>

namespace cli {

namespace {

// How often a statement started after the deadline is cancelled again.
constexpr std::chrono::milliseconds kCancelRepeat(100);

} // namespace

// m_thread is declared last, so the members that watch uses exist before it starts.
TRunWatchdog::TRunWatchdog(QDeadlineTimer deadline) : m_thread([this, deadline] { watch(deadline); }) {}

TRunWatchdog::~TRunWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TRunWatchdog::watch(QDeadlineTimer deadline)
{
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), [this] { return m_ended; }))
        return;
    m_fired = true;
    while (!m_ended) {
        statementcancel::cancelRunning();
        m_wake.wait_for(lock, kCancelRepeat, [this] { return m_ended; });
    }
}

} // namespace cli
