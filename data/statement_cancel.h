// Stopping a statement the engine is still executing. The user-interface thread waits
// inside the engine's call while a statement runs (an endless recursive query never
// comes back), so a run's time limit or Cancel reaches it from another thread through
// the engine's own cancel: sqlite3_interrupt, PQcancel, SQLCancel, fb_cancel_operation.
#pragma once

#include <chrono>
#include <functional>

class QString;

namespace statementcancel {

// While it lives, the statement it was made for is running: cancelRunning() from any
// thread calls `cancel`, which must be safe to call from another thread. Made while
// statements are refused (see refuseStatements), it throws EVelError with the refusal.
class TRunningStatement {
public:
    explicit TRunningStatement(std::function<void()> cancel);
    ~TRunningStatement();
    TRunningStatement(const TRunningStatement&) = delete;
    TRunningStatement& operator=(const TRunningStatement&) = delete;

private:
    std::function<void()> m_cancel;
    std::chrono::steady_clock::time_point m_started;
};

// How long the statement running longest now has been running; zero when none runs.
std::chrono::milliseconds longestRunning();

// Called on the thread that ran them whenever the last running statement ends (the
// designer takes its waiting window away there). None by default.
void setWaitEnd(std::function<void()> end);

// The turn the thread waiting for a statement takes now and then: the designer lets its
// windows answer there, so that a person can press Cancel while a query runs. None by
// default: the runner waits inside the engine and is cancelled by its watchdog thread.
void setWaitTurn(std::function<void()> turn);
std::function<void()> waitTurnNow();
bool hasWaitTurn();
void takeWaitTurn();

// Runs `call`, an engine call that may block for long. With a wait turn set it runs on
// another thread while this one takes turns until it returns; an exception it throws
// reaches the caller. Without one it simply runs.
void runWaiting(const std::function<void()>& call);

// Safe from any thread: cancels every statement running now. The engine answers the
// running call with an error, which the dataset raises as its open or read error.
void cancelRunning();

// While refused, a statement that is about to run fails at once with `message` instead:
// the designer refuses a second statement while its windows turn inside a first one (the
// connection is busy), and the rest of a piece of work a person has stopped. An empty
// message lets statements run again; the previous refusal is returned.
QString refuseStatements(const QString& message);
bool refusingStatements();

// A person stopped the work in progress while the database was still running one of its
// statements: the statements that would follow are refused, and the failures they end in
// are not worth a message. Cleared by the designer once it is idle again.
void setWorkStopped(bool stopped);
bool workStopped();

// While statements are refused or the work is stopped, what fails is what the designer or
// the person asked for, and a message box would only open inside a statement's wait.
bool failuresExpected();

} // namespace statementcancel
