/*
 * Routes data-layer error and message text to display callbacks installed by the application, and
 * falls back to qWarning when none is installed. A beep callback does nothing while unset. Both
 * display paths stay silent while statementcancel reports that failures are expected. Each
 * callback lives in a function-local static, so it exists on first use whatever the order of
 * static initialization.
 */
#include "data/data_notices.h"

#include "data/statement_cancel.h"

#include <QDebug>

namespace datanotices {

namespace {

std::function<void(const QString&)>& exceptionDisplay()
{
    static std::function<void(const QString&)> display;
    return display;
}

std::function<void(const QString&)>& messageDisplay()
{
    static std::function<void(const QString&)> display;
    return display;
}

std::function<void()>& beeper()
{
    static std::function<void()> beep;
    return beep;
}

} // namespace

void setExceptionDisplay(std::function<void(const QString&)> display)
{
    // Installing an empty function brings back the qWarning fallback, since an empty std::function
    // tests false.
    exceptionDisplay() = std::move(display);
}

void setMessageDisplay(std::function<void(const QString&)> display)
{
    messageDisplay() = std::move(display);
}

void setBeep(std::function<void()> beep)
{
    beeper() = std::move(beep);
}

// What fails after a person stopped the work is what they asked for, not news.
void showException(const QString& message)
{
    if (statementcancel::failuresExpected())
        return;
    if (exceptionDisplay())
        exceptionDisplay()(message);
    else
        qWarning().noquote() << message;
}

void showMessage(const QString& message)
{
    if (statementcancel::failuresExpected())
        return;
    if (messageDisplay())
        messageDisplay()(message);
    else
        qWarning().noquote() << message;
}

void beep()
{
    if (beeper())
        beeper()();
}

} // namespace datanotices
