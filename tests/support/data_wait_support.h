// Helpers for tests of the designer's "Waiting for data" window: Cancel pressed as soon as
// the window shows, a watchdog that stops a statement left running so that a test fails
// instead of hanging, and an event loop that lets the designer come to rest.
#pragma once

#include "data/statement_cancel.h"
#include "data_ui/data_wait_window.h"
#include "support/visible_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace datawaittest {

using testsupport::visibleWindow;

// Cancels the statements still running once its time is up, until it goes.
class StatementWatchdog {
public:
    explicit StatementWatchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (m_finished.wait_for(lock, limit, [this] { return m_done; }))
                  return;
              // The work may go on to further statements: each is cancelled in turn.
              do
                  statementcancel::cancelRunning();
              while (!m_finished.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_done; }));
          })
    {
    }
    ~StatementWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_one();
        m_thread.join();
    }
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};

struct Outcome {
    bool waitWindowShown = false;
    qint64 endedAfterCancel = -1; // milliseconds from Cancel to the end of the action
};

// Does what a person does in `action`, clicking Cancel in the waiting window a moment after
// it shows; `whileShown` runs once when it first shows, `alsoWatch` on every look for it.
// Without a window to cancel from, the watchdog stops the statement after 20 seconds.
inline Outcome cancelWhileWaiting(const std::function<void()>& action, const std::function<void()>& alsoWatch = {},
                                  const std::function<void()>& whileShown = {})
{
    constexpr qint64 kCancelAfter = 100; // milliseconds the window is seen before Cancel
    Outcome outcome;
    QElapsedTimer sinceShown;
    QElapsedTimer sinceCancel;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (alsoWatch)
            alsoWatch();
        auto* wait = visibleWindow<TfrmDataWait>();
        if (!wait || sinceCancel.isValid())
            return;
        if (!outcome.waitWindowShown) {
            outcome.waitWindowShown = true;
            sinceShown.start();
            if (whileShown)
                whileShown();
        } else if (sinceShown.elapsed() >= kCancelAfter) {
            sinceCancel.start();
            QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
        }
    });
    poll.start(20);
    {
        const StatementWatchdog watchdog(std::chrono::seconds(20));
        action();
    }
    poll.stop();
    if (sinceCancel.isValid())
        outcome.endedAfterCancel = sinceCancel.elapsed();
    return outcome;
}

// An event loop that waits for events, as the designer's does between a person's actions.
inline void comeToRest()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace datawaittest
