// One run of script text against a report document exposed as "Owner", the way a report
// run exposes it: members of labels, bands, string lists, a dataset that is not open, the
// global object's getinstance and showmessage. Every run is bounded: a script that loops
// is stopped after a fixed number of step checks. Shared by the fuzz target and the
// replay of its kept inputs; needs a QGuiApplication.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bridgefuzz {

struct Outcome {
    QStringList errors; // script errors and other failures shown, in order
    bool stopped = false;
};

Outcome run(const QByteArray& input);
// "finished", "stopped" or "error: " and the first failure's first line.
QString describe(const Outcome& outcome);

} // namespace bridgefuzz
