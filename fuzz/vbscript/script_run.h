// Runs one fuzz input as a script, the way the fuzz target does, and describes how each step
// ended, so that inputs kept beside the target can be replayed against their expected outcome.
#pragma once

#include <QByteArray>
#include <QString>

namespace vbsfuzz {

// Parses the input within a step bound beside a small host object, then calls Main and F as
// a host would. The answer has one part per step: "ok", or the error's number, position and
// description ("parse: error 1025 at 2:0 Expected end of statement").
QString runScript(const QByteArray& data);

} // namespace vbsfuzz
