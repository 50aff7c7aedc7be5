#include "data_ui/data_wait_turn.h"

#include "data/statement_cancel.h"
#include "data_ui/data_wait_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

// Events are let through at most this often (milliseconds).
constexpr int kTurnInterval = 10;

struct WaitState {
    QPointer<TfrmDataWait> window;
    bool turning = false;
    QElapsedTimer sinceTurn;
};

WaitState& state()
{
    static WaitState waitState;
    return waitState;
}

bool onWindowThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

bool paintingNow()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const QWidget* widget) { return widget->testAttribute(Qt::WA_WState_InPaintEvent); });
}

// Holds back a window's close (the window manager's close button) while it is on.
class CloseHolder : public QObject {
public:
    CloseHolder() { qApp->installEventFilter(this); }
    ~CloseHolder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        Q_UNUSED(watched);
        return true;
    }
};

// A second statement is refused while the first one's turn lets events through.
class StatementsRefused {
public:
    StatementsRefused()
        : m_previous(statementcancel::refuseStatements(
              QStringLiteral("The database is still working on another statement; try again when it is done")))
    {
    }
    ~StatementsRefused() { statementcancel::refuseStatements(m_previous); }
    StatementsRefused(const StatementsRefused&) = delete;
    StatementsRefused& operator=(const StatementsRefused&) = delete;

private:
    QString m_previous;
};

// The window the person works in; with none active (a window just closed), the program's
// main window, so that the waiting window comes up over it rather than anywhere.
QWidget* windowToShowOver()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

void showWindow(WaitState& s)
{
    s.window = new TfrmDataWait(windowToShowOver());
    s.window->show();
    s.window->raise();
    s.window->activateWindow();
}

void takeTurn()
{
    WaitState& s = state();
    if (s.turning || !onWindowThread())
        return;
    if (s.sinceTurn.isValid() && s.sinceTurn.elapsed() < kTurnInterval)
        return;
    s.sinceTurn.start();
    if (paintingNow())
        return;
    const QScopedValueRollback turning(s.turning, true);
    const StatementsRefused refused;
    if (!s.window && statementcancel::longestRunning().count() >= datawait::kShowDelay)
        showWindow(s);
    if (s.window) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    const CloseHolder holder;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The statements have ended, answered, failed or stopped: the window goes.
void endWait()
{
    if (!onWindowThread())
        return;
    WaitState& s = state();
    s.sinceTurn.invalidate();
    if (TfrmDataWait* window = s.window) {
        s.window = nullptr;
        window->hide();
        window->deleteLater();
    }
}

} // namespace

namespace datawait {

void installInDesigner()
{
    statementcancel::setWaitTurn(takeTurn);
    statementcancel::setWaitEnd(endWait);
}

void uninstall()
{
    endWait();
    statementcancel::setWaitTurn({});
    statementcancel::setWaitEnd({});
}

} // namespace datawait
