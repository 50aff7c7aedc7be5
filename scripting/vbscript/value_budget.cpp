// The count of memory held by script values.
#include "scripting/vbscript/value_budget.h"

#include "scripting/vbscript/limits.h"

namespace vbs::valueBudget {

std::atomic<qint64> usedBytes{0};

bool exceeded() noexcept { return used() > limits::maxValueBytes; }

} // namespace vbs::valueBudget
