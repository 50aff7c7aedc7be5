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

// Safe from any thread: cancels every statement running now. The engine answers the
// running call with an error, which the dataset raises as its open or read error.
void cancelRunning();

} // namespace statementcancel
