// Runtime values: the Variant of the language and its arrays.
#pragma once

#include "scripting/vbscript/value_budget.h"

#include <QString>
#include <QtGlobal>

#include <bit>

#include <memory>
#include <new>
#include <vector>

namespace vbs {

class Dispatch;
struct ArrayData;
using DispatchPtr = std::shared_ptr<Dispatch>;

// Type codes as VarType reports them.
enum class VarType : quint16 {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Byte = 17,
    Array = 0x2000,
};

// A value without a payload (a number, Boolean, Date, Empty or Null) as its type and the
// eight bytes of its number: small enough to be returned in two registers, with nothing to
// copy or free. The interpreter computes arithmetic in these.
struct Scalar {
    quint64 bits = 0;
    VarType type = VarType::Empty;

    qint32 wholeValue() const { return type == VarType::Integer ? static_cast<qint16>(bits) : static_cast<qint32>(bits); } // Integer, Long
    double doubleValue() const { return std::bit_cast<double>(bits); }
};

class Variant {
public:
    Variant() noexcept {}
    // Numbers live in place; only texts, arrays and objects have a payload to copy or free.
    Q_ALWAYS_INLINE Variant(const Variant& other) : type_(other.type_)
    {
        if (ownsPayload())
            copyOwnedPayload(other);
        else
            v_ = other.v_;
    }
    Variant& operator=(const Variant& other)
    {
        if (this != &other) {
            Variant copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    // A moved-from Variant is Empty.
    Q_ALWAYS_INLINE Variant(Variant&& other) noexcept : type_(other.type_) { takePayload(other); }
    Q_ALWAYS_INLINE Variant& operator=(Variant&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (!ownsPayload()) { // nothing to release
            type_ = other.type_;
            takePayload(other);
            return *this;
        }
        // The old value dies last, when this one is already whole: releasing an object
        // may run script code that reads this variable.
        Variant old(std::move(*this));
        type_ = other.type_;
        takePayload(other);
        return *this;
    }
    Q_ALWAYS_INLINE ~Variant()
    {
        if (ownsPayload())
            releasePayload();
    }

    // Numbers are built in place, without a call: arithmetic makes one per operator.
    static Variant null() { return withType(VarType::Null); }
    // Each writes all eight bytes of the number at once (see withBits).
    static Variant fromBool(bool value) { return withBits(VarType::Boolean, value ? 1 : 0); }
    static Variant fromByte(quint8 value) { return withBits(VarType::Byte, value); }
    static Variant fromInteger(qint16 value) { return withBits(VarType::Integer, static_cast<quint64>(static_cast<qint64>(value))); }
    static Variant fromLong(qint32 value) { return withBits(VarType::Long, static_cast<quint64>(static_cast<qint64>(value))); }
    static Variant fromSingle(float value) { return withBits(VarType::Single, std::bit_cast<quint32>(value)); }
    static Variant fromDouble(double value) { return withBits(VarType::Double, std::bit_cast<quint64>(value)); }
    static Variant fromCurrency(qint64 tenThousandths) { return withBits(VarType::Currency, static_cast<quint64>(tenThousandths)); }
    static Variant fromDate(double serial);
    static Variant fromString(const QString& value);
    static Variant fromString(QString&& value);
    static Variant fromObject(DispatchPtr object); // a null pointer is Nothing
    static Variant nothing() { return fromObject(nullptr); }
    static Variant fromArray(std::shared_ptr<ArrayData> array);
    // The smallest of Integer, Long or Double that holds the value.
    static Variant fromWholeNumber(double value);

    VarType type() const { return type_; }
    // Texts, arrays and objects have a payload; every other value is a Scalar.
    bool hasPayload() const { return ownsPayload(); }
    Scalar scalar() const { return {v_.bits, type_}; } // only for a value without a payload
    static Variant fromScalar(Scalar value) { return withBits(value.type, value.bits); }
    // Makes the value Empty; the old value, if it had a payload, is released last.
    Q_ALWAYS_INLINE void clear()
    {
        if (ownsPayload()) {
            Variant old(std::move(*this));
            return;
        }
        type_ = VarType::Empty;
        v_.bits = 0;
    }
    // Sets a value without a payload; the old value, if it had one, is released last.
    Q_ALWAYS_INLINE void setScalar(Scalar value)
    {
        if (ownsPayload()) {
            *this = fromScalar(value);
            return;
        }
        type_ = value.type;
        v_.bits = value.bits;
    }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isString() const { return type_ == VarType::String; }
    bool isObject() const { return type_ == VarType::Object; }
    bool isNothing() const { return type_ == VarType::Object && !ref_; }
    bool isArray() const { return type_ == VarType::Array; }
    bool holdsReference() const { return holdsRef() && ref_; }
    bool holdsOnlyReference() const { return holdsRef() && ref_.use_count() == 1; } // nothing else shares it
    bool isNumericType() const;  // Byte, Integer, Long, Single, Double, Currency, Boolean, Date
    bool isIntegralType() const // Byte, Integer, Long, Boolean
    {
        return type_ == VarType::Byte || type_ == VarType::Integer || type_ == VarType::Long
            || type_ == VarType::Boolean;
    }

    bool boolValue() const { return v_.b; }
    quint8 byteValue() const { return v_.byte; }
    qint16 integerValue() const { return v_.i16; }
    qint32 longValue() const { return v_.i32; }
    float singleValue() const { return v_.f32; }
    double doubleValue() const { return v_.f64; } // Double and Date
    qint64 currencyValue() const { return v_.cy; }
    const QString& stringValue() const { return type_ == VarType::String ? str_ : emptyString(); }
    DispatchPtr object() const;
    Dispatch* objectPointer() const { return type_ == VarType::Object ? static_cast<Dispatch*>(ref_.get()) : nullptr; }
    const ArrayData* array() const { return type_ == VarType::Array ? static_cast<const ArrayData*>(ref_.get()) : nullptr; }
    // A reference to the object that does not keep it alive, and whether this value holds
    // that same object: a remembered object never matches another one made at its address.
    std::weak_ptr<void> weakObject() const { return type_ == VarType::Object ? std::weak_ptr<void>(ref_) : std::weak_ptr<void>(); }
    bool holdsObject(const std::weak_ptr<void>& weak, const void* address) const
    {
        return type_ == VarType::Object && ref_ && ref_.get() == address && !ref_.owner_before(weak) && !weak.owner_before(ref_);
    }
    // The array for writing; copies it first when another variable shares it.
    ArrayData* mutableArray();
    // Appends to the text of a String value, where it is when no other value shares it.
    void appendText(const QString& tail)
    {
        str_.append(tail);
        valueBudget::charge(2 * static_cast<qint64>(tail.size()));
    }
    // The value of an integral type as a 32-bit integer (Byte, Integer, Long, Boolean).
    qint32 integralValue() const
    {
        switch (type_) {
        case VarType::Byte: return v_.byte;
        case VarType::Integer: return v_.i16;
        case VarType::Long: return v_.i32;
        case VarType::Boolean: return v_.b ? -1 : 0;
        default: return 0;
        }
    }

private:
    static Variant withType(VarType type)
    {
        Variant v;
        v.type_ = type;
        return v;
    }
    // A number stored with one eight-byte write, its value in the low bytes (the narrower
    // members of the union are read from there). Copies read all eight bytes; a value
    // written in two parts (zero, then four bytes) cannot be handed on by the processor's
    // store buffer to that read, which then waits for both writes to reach the cache.
    Q_ALWAYS_INLINE static Variant withBits(VarType type, quint64 bits)
    {
        Variant v;
        v.type_ = type;
        v.v_.bits = bits;
        return v;
    }
    bool holdsRef() const { return type_ == VarType::Object || type_ == VarType::Array; }
    bool ownsPayload() const { return type_ == VarType::String || holdsRef(); }
    static const QString& emptyString();
    void copyOwnedPayload(const Variant& other)
    {
        if (type_ == VarType::String) {
            new (&str_) QString(other.str_);
            valueBudget::charge(valueBudget::textBytes(str_.size()));
        } else
            new (&ref_) std::shared_ptr<void>(other.ref_);
    }
    // Takes the other's payload (type_ already copied) and leaves it Empty.
    Q_ALWAYS_INLINE void takePayload(Variant& other) noexcept
    {
        if (ownsPayload())
            takeOwnedPayload(other);
        else
            v_ = other.v_;
        other.type_ = VarType::Empty;
    }
    void takeOwnedPayload(Variant& other) noexcept
    {
        if (type_ == VarType::String) {
            new (&str_) QString(std::move(other.str_));
            other.str_.~QString();
        } else {
            new (&ref_) std::shared_ptr<void>(std::move(other.ref_));
            other.ref_.~shared_ptr();
        }
    }
    void releasePayload() noexcept
    {
        if (type_ == VarType::String) {
            valueBudget::refund(valueBudget::textBytes(str_.size()));
            str_.~QString();
        } else
            ref_.~shared_ptr();
    }

    VarType type_ = VarType::Empty;
    union Numbers {
        quint64 bits; // all eight bytes, as numbers are written
        bool b;
        quint8 byte;
        qint16 i16;
        qint32 i32;
        float f32;
        double f64;
        qint64 cy;
    };
    union {
        Numbers v_{};
        QString str_;               // String
        std::shared_ptr<void> ref_; // ArrayData for arrays, Dispatch for objects
    };
};

// Releases values that may hold arrays or objects without nesting destructors: a chain of
// a million linked objects is freed in a loop, not a million frames deep.
// With destroy, the values are destroyed in the same pass (for a buffer about to be freed).
void releaseValues(Variant* first, Variant* last, bool destroy = false);
inline void releaseValues(std::vector<Variant>& values) { releaseValues(values.data(), values.data() + values.size()); }

// The elements of an array. A Variant holds no pointer into itself, so it may move in
// memory bit for bit: the buffer grows with realloc, which moves a large array's pages
// instead of copying its elements one by one into freshly mapped memory.
class ElementBuffer {
public:
    ElementBuffer() = default;
    ElementBuffer(const ElementBuffer& other);
    ElementBuffer& operator=(const ElementBuffer&) = delete;
    ~ElementBuffer();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Variant& operator[](size_t index) { return data_[index]; }
    const Variant& operator[](size_t index) const { return data_[index]; }
    Variant* begin() { return data_; }
    Variant* end() { return data_ + size_; }
    const Variant* begin() const { return data_; }
    const Variant* end() const { return data_ + size_; }
    // New elements are Empty; elements dropped from the end are released after the buffer
    // has shrunk. Throws std::bad_alloc and leaves the buffer as it was when memory runs out.
    void resize(size_t count);
    // Releases every element (see releaseValues) and frees the memory, in one pass over the
    // elements; the buffer is empty afterwards.
    void release() noexcept;

private:
    static qint64 bytesOf(size_t count) { return static_cast<qint64>(count * sizeof(Variant)); }

    Variant* data_ = nullptr;
    size_t size_ = 0;
};

// A rectangular array; elements are stored with the first index varying fastest, so that
// ReDim Preserve of the last dimension keeps every element in place.
struct ArrayData {
    ArrayData() = default;
    ArrayData(const ArrayData&) = default;
    ~ArrayData() { elements.release(); }

    std::vector<qint32> upperBounds; // lower bounds are always 0
    ElementBuffer elements;
    bool fixedSize = false;  // declared with Dim a(n): ReDim is refused
    int locks = 0;           // For Each in progress: Erase and ReDim are refused

    static std::shared_ptr<ArrayData> create(const std::vector<qint32>& upperBounds);
    // Offset of an element, or -1 when an index is out of range.
    qint64 offsetOf(const qint32* indexes, size_t count) const;
    qint64 elementCount() const;
};

} // namespace vbs
