// The steps that prepare every run of a report, in the one order the designer's preview
// and print and velmor-run share: the report script starts (its InitializeReport sees the
// datasets still closed), the printer is chosen when that is asked for, the parameters
// are asked for, and then the datasets open with their master chains.
#pragma once

#include <functional>
#include <optional>

enum class TRpRunStep { Script, Printer, Parameters, DataSets };

// Every member is optional; a step that answers false refuses the run.
struct TRpRunSteps {
    std::function<bool()> startScript;
    std::function<bool()> choosePrinter;
    std::function<bool()> askParameters;
    // Raises EVelError with the first dataset that failed to open.
    std::function<void()> openDataSets;
};

namespace rprunsteps {

// Takes the steps in order; answers the step that refused, or none when the report is
// ready to generate.
std::optional<TRpRunStep> prepare(const TRpRunSteps& steps);

} // namespace rprunsteps
