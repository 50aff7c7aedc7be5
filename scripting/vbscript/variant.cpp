// Runtime values: construction and raw access of Variants and arrays.
#include "scripting/vbscript/variant.h"

#include "scripting/vbscript/dispatch.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace vbs {

Variant Variant::fromDate(double serial)
{
    Variant v;
    v.type_ = VarType::Date;
    v.v_.f64 = serial;
    return v;
}

Variant Variant::fromString(const QString& value)
{
    Variant v;
    // The text is built in place in the union before type_ says String, so the destructor treats
    // str_ as live only once it exists; the budget counts this copy's characters plus the header,
    // e.g. 10 characters as 2 * 10 + 24 = 44 bytes.
    new (&v.str_) QString(value);
    v.type_ = VarType::String;
    valueBudget::charge(valueBudget::textBytes(value.size()));
    return v;
}

Variant Variant::fromString(QString&& value)
{
    Variant v;
    // The size is read before the move, which leaves value empty; charged afterwards, the text
    // would count as the bare 24-byte header.
    valueBudget::charge(valueBudget::textBytes(value.size()));
    new (&v.str_) QString(std::move(value));
    v.type_ = VarType::String;
    return v;
}

const QString& Variant::emptyString()
{
    // stringValue returns this for every non-String value, so its callers always get a reference
    // that outlives the call.
    static const QString empty;
    return empty;
}

Variant Variant::fromObject(DispatchPtr object)
{
    Variant v;
    // Objects and arrays share the untyped ref_ slot; type_ alone records whether it points to a
    // Dispatch or an ArrayData, and object() and mutableArray() cast back by that tag.
    new (&v.ref_) std::shared_ptr<void>(std::move(object));
    v.type_ = VarType::Object;
    return v;
}

Variant Variant::fromArray(std::shared_ptr<ArrayData> array)
{
    Variant v;
    new (&v.ref_) std::shared_ptr<void>(std::move(array));
    v.type_ = VarType::Array;
    return v;
}

Variant Variant::fromWholeNumber(double value)
{
    // Bounds are inclusive: 32767 becomes Integer, 32768 Long, 2147483648 Double; NaN fails every
    // comparison and also ends as Double, and the casts drop any fraction.
    if (value >= -32768 && value <= 32767)
        return fromInteger(static_cast<qint16>(value));
    if (value >= -2147483648.0 && value <= 2147483647.0)
        return fromLong(static_cast<qint32>(value));
    return fromDouble(value);
}

bool Variant::isNumericType() const
{
    switch (type_) {
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
    case VarType::Date:
        return true;
    default:
        return false;
    }
}

DispatchPtr Variant::object() const
{
    if (type_ != VarType::Object)
        return nullptr;
    // Nothing gives back a null pointer because ref_ is empty; otherwise the result shares
    // ownership with this value.
    return std::static_pointer_cast<Dispatch>(ref_);
}

ArrayData* Variant::mutableArray()
{
    if (type_ != VarType::Array)
        return nullptr;
    // Copy on write: while another Variant shares the array, a write would show through it, so
    // this value takes its own copy, each element copied and charged to the budget; no For Each
    // runs over the fresh copy, hence locks goes back to 0.
    if (ref_.use_count() > 1) {
        auto copy = std::make_shared<ArrayData>(*static_cast<ArrayData*>(ref_.get()));
        copy->locks = 0;
        ref_ = std::move(copy);
    }
    return static_cast<ArrayData*>(ref_.get());
}

namespace {
// Set only while the outermost releaseValues drains its queue, so releases started inside that
// loop append here instead of nesting.
thread_local std::vector<Variant>* pendingReleases = nullptr;

// Moves the arrays and objects among the values into the queue; with destroy, destroys each
// value too (the others' payloads, texts, are freed on the spot).
void queueReferences(Variant* first, Variant* last, std::vector<Variant>& queue, bool destroy)
{
    for (Variant* value = first; value != last; ++value) {
        if (!value->hasPayload())
            continue; // nothing to release or destroy
        if (value->holdsReference())
            queue.push_back(std::move(*value));
        // Values that held references were moved out and are Empty now, so destroying them frees
        // nothing; a text is freed by its destructor right here.
        if (destroy)
            std::destroy_at(value);
    }
}

} // namespace

void releaseValues(Variant* first, Variant* last, bool destroy)
{
    if (pendingReleases) { // inside a release already: the outermost loop frees these
        queueReferences(first, last, *pendingReleases, destroy);
        return;
    }
    std::vector<Variant> queue;
    queueReferences(first, last, queue, destroy);
    pendingReleases = &queue;
    while (!queue.empty()) {
        // Taken out of the vector before it is cleared, because clearing may push onto queue and
        // move its storage under a reference into it.
        Variant last = std::move(queue.back());
        queue.pop_back();
        last = Variant(); // its arrays and objects queue their own values
    }
    pendingReleases = nullptr;
}

ElementBuffer::ElementBuffer(const ElementBuffer& other)
{
    if (other.size_ == 0)
        return;
    // The block comes from malloc because resize later grows it with realloc.
    data_ = static_cast<Variant*>(std::malloc(other.size_ * sizeof(Variant)));
    if (!data_)
        throw std::bad_alloc();
    std::uninitialized_copy(other.begin(), other.end(), data_);
    size_ = other.size_;
    // Charged only once the copy has succeeded: one Variant per element, on top of what each
    // copied text charged for itself.
    valueBudget::charge(bytesOf(size_));
}

ElementBuffer::~ElementBuffer()
{
    valueBudget::refund(bytesOf(size_));
    std::destroy(begin(), end());
    std::free(data_);
}

void ElementBuffer::release() noexcept
{
    // The buffer is emptied before any element is released, so script code run by an object's
    // release sees an empty buffer, not half-destroyed elements.
    Variant* data = std::exchange(data_, nullptr);
    const size_t size = std::exchange(size_, 0);
    valueBudget::refund(bytesOf(size));
    releaseValues(data, data + size, true);
    std::free(data);
}

void ElementBuffer::resize(size_t count)
{
    if (count < size_) {
        // The tail is moved out so its values are released only when dropped goes out of scope,
        // after size_ no longer covers them; shrinking 5 to 3 moves out elements 3 and 4.
        std::vector<Variant> dropped(std::make_move_iterator(data_ + count), std::make_move_iterator(end()));
        std::destroy(data_ + count, end());
        valueBudget::refund(bytesOf(size_ - count));
        size_ = count;
        return; // the memory stays with the buffer; the dropped values go last
    }
    if (count == size_)
        return;
    // Growing moves the elements bit for bit; realloc frees the old block itself.
    void* grown = std::realloc(static_cast<void*>(data_), count * sizeof(Variant));
    // A failed realloc keeps the old block, so data_ and size_ still describe the unchanged
    // buffer.
    if (!grown)
        throw std::bad_alloc();
    data_ = static_cast<Variant*>(grown);
    // Only the new slots are made Empty and charged: growing 3 to 5 charges two Variants.
    std::uninitialized_value_construct(data_ + size_, data_ + count);
    valueBudget::charge(bytesOf(count - size_));
    size_ = count;
}

std::shared_ptr<ArrayData> ArrayData::create(const std::vector<qint32>& bounds)
{
    auto array = std::make_shared<ArrayData>();
    array->upperBounds = bounds;
    // Every element starts Empty; bounds {2, 3} give 12 of them.
    array->elements.resize(static_cast<size_t>(array->elementCount()));
    return array;
}

qint64 ArrayData::elementCount() const
{
    qint64 count = 1;
    for (qint32 upper : upperBounds)
        count *= static_cast<qint64>(upper) + 1;
    // Each dimension holds upper + 1 elements since lower bounds are 0; no dimensions gives 0
    // instead of the empty product 1, and an upper bound of -1 also gives 0.
    return upperBounds.empty() ? 0 : count;
}

qint64 ArrayData::offsetOf(const qint32* indexes, size_t count) const
{
    if (count != upperBounds.size())
        return -1;
    qint64 offset = 0;
    qint64 stride = 1;
    // First index fastest: with bounds {2, 3}, indexes (1, 2) give 1 * 1 + 2 * 3 = 7; a wrong
    // number of indexes, or any index outside 0..upper, gives -1.
    for (size_t i = 0; i < count; ++i) {
        if (indexes[i] < 0 || indexes[i] > upperBounds[i])
            return -1;
        offset += indexes[i] * stride;
        stride *= static_cast<qint64>(upperBounds[i]) + 1;
    }
    return offset;
}

} // namespace vbs
