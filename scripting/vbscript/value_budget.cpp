// The count of memory held by script values. Each thread adds what it makes and releases
// to a count of its own and hands it to the shared count in steps, so that making a text
// costs no locked instruction; a value released on another thread than the one that made
// it is taken off that thread's count, which keeps the sum right.
#include "scripting/vbscript/value_budget.h"

#include "scripting/vbscript/limits.h"

#include <atomic>

namespace vbs::valueBudget {

namespace {

constexpr qint64 handOverStep = 1 << 16; // bytes a thread holds back at most

std::atomic<qint64> handedOver{0};

struct ThreadCount {
    qint64 bytes = 0;
    ~ThreadCount() { handedOver.fetch_add(bytes, std::memory_order_relaxed); }
};

thread_local ThreadCount threadCount;

} // namespace

void charge(qint64 bytes) noexcept
{
    ThreadCount& count = threadCount;
    count.bytes += bytes;
    if (count.bytes > handOverStep || count.bytes < -handOverStep) {
        handedOver.fetch_add(count.bytes, std::memory_order_relaxed);
        count.bytes = 0;
    }
}

void refund(qint64 bytes) noexcept { charge(-bytes); }

// Other threads may each hold back up to handOverStep bytes, which the limit can spare.
qint64 used() noexcept { return handedOver.load(std::memory_order_relaxed) + threadCount.bytes; }

bool exceeded() noexcept { return used() > limits::maxValueBytes; }

} // namespace vbs::valueBudget
