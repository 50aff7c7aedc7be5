// The memory script values hold in this process, counted as they are made and released:
// the texts Variants hold (each Variant its own, as if texts were copied, which is how the
// language treats them), array elements, script objects and the script texts kept parsed.
// Over limits::maxValueBytes, the statement that makes a new value fails with "Out of
// memory"; copies are counted but never refused, so values are only made where a script
// runs.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace vbs::valueBudget {

extern std::atomic<qint64> usedBytes;

inline void charge(qint64 bytes) noexcept { usedBytes.fetch_add(bytes, std::memory_order_relaxed); }
inline void refund(qint64 bytes) noexcept { usedBytes.fetch_sub(bytes, std::memory_order_relaxed); }
inline qint64 used() noexcept { return usedBytes.load(std::memory_order_relaxed); }
bool exceeded() noexcept;

// What a text of that many characters is counted as: its characters and the block's header.
inline qint64 textBytes(qsizetype characters) { return 2 * static_cast<qint64>(characters) + 24; }

} // namespace vbs::valueBudget
