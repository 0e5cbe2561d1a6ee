// Boxes: a value of a value class copied into an object, the value right after the header.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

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

template <class V> V& UnboxAs(System::Object* boxed) {
    if (!boxed)
        RaiseNullReference();
    if (boxed->GetClass() != ClassOf<V>())
        RaiseInvalidCast(boxed->GetClass(), ClassOf<V>());
    return *static_cast<V*>(Unbox(boxed));
}

} // namespace ferrox
