#include "engine/generation/rp_event_turn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

// Pending events are let through at most this often (milliseconds).
constexpr int kInterval = 10;

bool modalWindowShown()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

} // namespace

namespace rpevents {

void letEventsRun()
{
    static QElapsedTimer timer;
    if (!QCoreApplication::instance() || (timer.isValid() && timer.elapsed() < kInterval))
        return;
    timer.start();
    QCoreApplication::processEvents(modalWindowShown() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace rpevents
