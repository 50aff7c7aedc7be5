/*
 * Sends each control's problem line to one replaceable process-wide sink, or standard error
 * without one.
 */
#include "core/control_problems.h"

#include "core/component.h"

#include <QTextStream>

namespace rpcontrols {

namespace {

ProblemSink& currentSink()
{
    static ProblemSink sink;
    return sink;
}

} // namespace

void setProblemSink(ProblemSink sink)
{
    currentSink() = std::move(sink);
}

void reportProblem(const TComponent& control, const QString& why)
{
    const QString line = QStringLiteral("%1: %2").arg(control.name(), why);
    // An empty sink counts as none, so the line goes to standard error, flushed.
    if (currentSink())
        currentSink()(line);
    else
        QTextStream(stderr) << line << Qt::endl;
}

} // namespace rpcontrols
