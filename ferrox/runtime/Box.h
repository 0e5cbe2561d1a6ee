// Boxes: a value of a value class copied into an object, the value right after the header.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace System {

// Base of all value classes; a boxed value is an object of this C++ type whose class record is
// the value's class.
class ValueType : public Object {
    FERROX_CLASS(ValueType, Object)
public:
    ValueType() = default;
};

// Base of enumeration classes (no C++ objects of its own).
class Enum : public ValueType {
    FERROX_CLASS(Enum, ValueType)
public:
    Enum() = default;
};

} // namespace System

namespace ferrox {

// Boxes a value of a value class (copies the class's value size from `value`).
ObjectRef BoxValue(const Class* valueClass, const void* value);
template <class V> ObjectRef Box(const V& value) {
    return BoxValue(ClassOf<V>(), &value);
}
// Address of a boxed value; null for null.
void* Unbox(System::Object* boxed) noexcept;
// The boxed value as V; raises System.InvalidCastException when the box holds another class.
template <class V> V& UnboxAs(System::Object* boxed);
// The stored reference for a reference class, a boxed copy for a value class.
ObjectRef ValueFromMemory(const Class* cls, const void* address);

[[noreturn]] void RaiseInvalidCast(const Class* from, const Class* to);

namespace detail {

// The box for an invoke's result of `valueClass` (`size` bytes at `value`) when the thread's
// result box cannot take it.
ObjectRef BoxResultSlow(const Class* valueClass, const void* value, std::size_t size);

// Drops the calling thread's result box (the count its slot holds), before a census.
void DropResultBoxes() noexcept;

// The boxed result of an invoke (see ResultBox in Object.h): the thread's box when its caller
// dropped it, else a new box, which then becomes the thread's.
template <class V> [[gnu::always_inline]] inline ObjectRef BoxResult(const V& value) {
    const Class* cls = ClassOf<V>();
    System::Object* box = t_resultBox.box;
    // Reused only when the slot's count is the box's last (the acquire pairs with the last
    // caller's release on another thread) and no weak reference can take a count while the value
    // is written. A box in the slot has a class, so an unregistered one (null) never matches.
    if (box && box->GetClass() == cls && box->m_FerroxCount.load(std::memory_order_acquire) == 1 &&
        (PrefixOf(box)->flags.load(std::memory_order_relaxed) & kFlagHasWeak) == 0) [[likely]] {
        box->m_FerroxCount.store(2, std::memory_order_relaxed);
        std::memcpy(reinterpret_cast<char*>(box) + kObjectHeaderSize, &value, sizeof(V));
        return ObjectRef::Adopt(box);
    }
    return BoxResultSlow(cls, &value, sizeof(V));
}

} // namespace detail

template <class V> V& UnboxAs(System::Object* boxed) {
    if (!boxed)
        RaiseNullReference();
    if (boxed->GetClass() != ClassOf<V>())
        RaiseInvalidCast(boxed->GetClass(), ClassOf<V>());
    return *static_cast<V*>(Unbox(boxed));
}

} // namespace ferrox
