/*
 * Takes the present steps in order and stops at the first that answers false; an error raised
 * while opening datasets reaches the caller.
 */
#include "engine/generation/rp_run_steps.h"

namespace rprunsteps {

std::optional<TRpRunStep> prepare(const TRpRunSteps& steps)
{
    if (steps.startScript && !steps.startScript())
        return TRpRunStep::Script;
    if (steps.choosePrinter && !steps.choosePrinter())
        return TRpRunStep::Printer;
    if (steps.askParameters && !steps.askParameters())
        return TRpRunStep::Parameters;
    if (steps.openDataSets)
        steps.openDataSets();
    return std::nullopt;
}

} // namespace rprunsteps
