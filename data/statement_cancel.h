// Stopping a statement the engine is still executing. The user-interface thread waits
// inside the engine's call while a statement runs (an endless recursive query never
// comes back), so a run's time limit or Cancel reaches it from another thread through
// the engine's own cancel: sqlite3_interrupt, PQcancel, SQLCancel, fb_cancel_operation.
#pragma once

#include <functional>

namespace statementcancel {

// While it lives, the statement it was made for is running: cancelRunning() from any
// thread calls `cancel`, which must be safe to call from another thread.
class TRunningStatement {
public:
    explicit TRunningStatement(std::function<void()> cancel);
    ~TRunningStatement();
    TRunningStatement(const TRunningStatement&) = delete;
    TRunningStatement& operator=(const TRunningStatement&) = delete;

private:
    std::function<void()> m_cancel;
};

// The turn the thread waiting for a statement takes now and then: the designer lets its
// windows answer there, so that a person can press Cancel while a query runs. None by
// default: the runner waits inside the engine and is cancelled by its watchdog thread.
void setWaitTurn(std::function<void()> turn);
bool hasWaitTurn();
void takeWaitTurn();

// Runs `call`, an engine call that may block for long. With a wait turn set it runs on
// another thread while this one takes turns until it returns; an exception it throws
// reaches the caller. Without one it simply runs.
void runWaiting(const std::function<void()>& call);

// Safe from any thread: cancels every statement running now. The engine answers the
// running call with an error, which the dataset raises as its open or read error.
void cancelRunning();

} // namespace statementcancel
