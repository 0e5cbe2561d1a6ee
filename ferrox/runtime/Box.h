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

// The boxes a thread hands out for the results of invokes, one a slot, the slot picked by the
// value class's live-count number. Most callers read the value and drop the box at once: the box
// then goes back to the slot's own count (the only one left), and the next result of its class
// is written into it in place, with no block taken or given and no live count moved. A box a
// caller keeps (a count beyond the slot's) or one with weak references is never written again:
// the next result gets a box of its own, which takes the slot. Slots are the thread's alone; a
// box dropped on another thread only counts down there (atomically, as every shared count).
struct ResultBoxes {
    static constexpr std::uint32_t kSlots = 4;
    System::Object* boxes[kSlots] = {};
    bool closed = false; // the thread's slots are gone (thread exit): results get boxes of their own
};
inline thread_local ResultBoxes t_resultBoxes{};

inline System::Object*& ResultBoxSlot(const Class* cls) noexcept {
    return t_resultBoxes.boxes[cls->liveCount.Slot() % ResultBoxes::kSlots];
}

// The box for an invoke's result of `valueClass` (`size` bytes at `value`) when the slot has
// none free to reuse.
ObjectRef BoxResultSlow(const Class* valueClass, const void* value, std::size_t size);

// True when `obj`, with `count` counts, is one of this thread's result boxes held only by its
// slot and by the count being dropped (see Release).
inline bool IsResultBoxDroppedByLastCaller(const System::Object* obj, const Class* cls,
                                           std::uint32_t count) noexcept {
    return count == 2 && cls && ResultBoxSlot(cls) == obj;
}

// Drops the calling thread's result boxes (their slots' counts), before a census.
void DropResultBoxes() noexcept;

template <class V> [[gnu::always_inline]] inline ObjectRef BoxResult(const V& value) {
    const Class* cls = ClassOf<V>();
    if (cls) [[likely]] {
        System::Object* box = ResultBoxSlot(cls);
        // Only the slot holds it (the acquire pairs with the last caller's release on another
        // thread) and no weak reference can take a count while the value is written.
        if (box && box->GetClass() == cls &&
            box->m_FerroxCount.load(std::memory_order_acquire) == 1 &&
            (PrefixOf(box)->flags.load(std::memory_order_relaxed) & kFlagHasWeak) == 0)
            [[likely]] {
            box->m_FerroxCount.store(2, std::memory_order_relaxed);
            std::memcpy(reinterpret_cast<char*>(box) + kObjectHeaderSize, &value, sizeof(V));
            return ObjectRef::Adopt(box);
        }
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
