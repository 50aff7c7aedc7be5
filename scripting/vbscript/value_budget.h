// The memory script values hold in this process, counted as they are made and released:
// the texts Variants hold (each Variant its own, as if texts were copied, which is how the
// language treats them), array elements, script objects and the script texts kept parsed.
// Over limits::maxValueBytes, the statement that makes a new value fails with "Out of
// memory"; copies are counted but never refused, so values are only refused where a
// script runs.
#pragma once

#include <QtGlobal>

namespace vbs::valueBudget {

void charge(qint64 bytes) noexcept;
void refund(qint64 bytes) noexcept;
qint64 used() noexcept;
bool exceeded() noexcept;

// What a text of that many characters is counted as: its characters and the block's header.
inline qint64 textBytes(qsizetype characters) { return 2 * static_cast<qint64>(characters) + 24; }

} // namespace vbs::valueBudget
