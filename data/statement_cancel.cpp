/*
 * Keeps one process-wide list of running statements under a single mutex, along with the hooks
 * that stop or wait on them. A TRunningStatement puts the address of its cancel function and its
 * start time into two vectors at the same index, and its destructor removes both together. That
 * lets longestRunning read ages while cancelRunning calls every cancel. The refusal text and the
 * stopped flag are checked only when a statement starts, and runWaiting moves a blocking call onto
 * a worker thread, taking the wait turn every interval until the call returns.
 */
#include "data/statement_cancel.h"

#include "core/error.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace statementcancel {

namespace {

std::mutex& guard()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<const std::function<void()>*>& running()
{
    static std::vector<const std::function<void()>*> statements;
    return statements;
}

std::vector<std::chrono::steady_clock::time_point>& startTimes()
{
    static std::vector<std::chrono::steady_clock::time_point> times;
    return times;
}

std::function<void()>& waitTurn()
{
    static std::function<void()> turn;
    return turn;
}

std::function<void()>& waitEnd()
{
    static std::function<void()> end;
    return end;
}

QString& refusal()
{
    static QString message;
    return message;
}

std::atomic<bool> g_workStopped = false;

constexpr auto kStoppedMessage = "Cancelled";

// How often the waiting thread takes its turn while a call runs elsewhere.
constexpr std::chrono::milliseconds kTurnInterval{10};

} // namespace

TRunningStatement::TRunningStatement(std::function<void()> cancel)
    : m_cancel(std::move(cancel)), m_started(std::chrono::steady_clock::now())
{
    // Both checks come before registration, so a refused statement throws without entering the
    // list, and its destructor never runs.
    if (g_workStopped)
        throw EVelError(QString::fromLatin1(kStoppedMessage));
    if (!refusal().isEmpty())
        throw EVelError(refusal());
    // A statement without a cancel function is still refused like any other, but it is not
    // registered, so cancelRunning cannot reach it, longestRunning ignores it and its end never
    // fires the wait-end hook.
    if (!m_cancel)
        return;
    const std::lock_guard lock(guard());
    running().push_back(&m_cancel);
    startTimes().push_back(m_started);
}

TRunningStatement::~TRunningStatement()
{
    if (!m_cancel)
        return;
    bool last = false;
    {
        const std::lock_guard lock(guard());
        auto& statements = running();
        const auto at = std::find(statements.begin(), statements.end(), &m_cancel);
        if (at != statements.end()) {
            // The start time sits at the same index as the cancel pointer, so it is erased by that
            // offset before the pointer itself; erasing the pointer first would invalidate `at`.
            startTimes().erase(startTimes().begin() + (at - statements.begin()));
            statements.erase(at);
        }
        last = statements.empty();
    }
    // The hook runs after the lock is released, so it may start or end statements itself without
    // locking the non-recursive mutex twice.
    if (last && waitEnd())
        waitEnd()();
}

std::chrono::milliseconds longestRunning()
{
    const std::lock_guard lock(guard());
    const auto& times = startTimes();
    if (times.empty())
        return {};
    const auto oldest = *std::min_element(times.begin(), times.end());
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - oldest);
}

void setWaitEnd(std::function<void()> end)
{
    waitEnd() = std::move(end);
}

QString refuseStatements(const QString& message)
{
    return std::exchange(refusal(), message);
}

bool refusingStatements()
{
    return !refusal().isEmpty();
}

bool failuresExpected()
{
    return g_workStopped || refusingStatements();
}

void setWorkStopped(bool stopped)
{
    g_workStopped = stopped;
}

bool workStopped()
{
    return g_workStopped;
}

void cancelRunning()
{
    const std::lock_guard lock(guard());
    // The lock stays held while each cancel runs, so no statement can end and free the function
    // being called.
    for (const std::function<void()>* cancel : running())
        (*cancel)();
}

void setWaitTurn(std::function<void()> turn)
{
    waitTurn() = std::move(turn);
}

std::function<void()> waitTurnNow()
{
    return waitTurn();
}

bool hasWaitTurn()
{
    return bool(waitTurn());
}

void takeWaitTurn()
{
    if (waitTurn())
        waitTurn()();
}

void runWaiting(const std::function<void()>& call)
{
    if (!hasWaitTurn()) {
        call();
        return;
    }
    // The worker captures these locals by reference; the join below keeps them alive until it has
    // finished.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            call();
        } catch (...) {
            // The exception is stored here and rethrown on the calling thread after the join,
            // since it cannot cross threads by itself.
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // This waits at most one interval and returns true once done is set. The lock is
            // released before the turn, so the worker can set done meanwhile.
            if (finished.wait_for(lock, kTurnInterval, [&] { return done; }))
                break;
        }
        takeWaitTurn();
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace statementcancel
