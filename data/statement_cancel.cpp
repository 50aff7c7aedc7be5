#include "data/statement_cancel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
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

std::function<void()>& waitTurn()
{
    static std::function<void()> turn;
    return turn;
}

// How often the waiting thread takes its turn while a call runs elsewhere.
constexpr std::chrono::milliseconds kTurnInterval{10};

} // namespace

TRunningStatement::TRunningStatement(std::function<void()> cancel) : m_cancel(std::move(cancel))
{
    if (!m_cancel)
        return;
    const std::lock_guard lock(guard());
    running().push_back(&m_cancel);
}

TRunningStatement::~TRunningStatement()
{
    if (!m_cancel)
        return;
    const std::lock_guard lock(guard());
    auto& statements = running();
    statements.erase(std::remove(statements.begin(), statements.end(), &m_cancel), statements.end());
}

void cancelRunning()
{
    const std::lock_guard lock(guard());
    for (const std::function<void()>* cancel : running())
        (*cancel)();
}

void setWaitTurn(std::function<void()> turn)
{
    waitTurn() = std::move(turn);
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
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    for (;;) {
        {
            std::unique_lock lock(mutex);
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
