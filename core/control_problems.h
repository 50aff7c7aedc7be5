// Where controls say why they printed nothing (a barcode value its symbology cannot
// carry, ...). The runner and the designer leave the default, standard error.
#pragma once

#include <QString>

#include <functional>

class TComponent;

namespace rpcontrols {

using ProblemSink = std::function<void(const QString& line)>;

// Replaces where problem lines go; an empty sink restores standard error.
void setProblemSink(ProblemSink sink);

// Sends "<control name>: <why>" to the sink.
void reportProblem(const TComponent& control, const QString& why);

} // namespace rpcontrols
