// Boxing and unboxing of value classes.
#include "ferrox/runtime/Box.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstring>

namespace System {
FERROX_DESCRIBE(ValueType) {
    builder.AddFlags(ferrox::kClassAbstract | ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Enum) {
    builder.AddFlags(ferrox::kClassAbstract | ferrox::kClassSerializable);
}
} // namespace System

namespace ferrox {

ObjectRef BoxValue(const Class* valueClass, const void* value) {
    if (!valueClass)
        RaiseNullReference();
    if (!valueClass->valueType)
        RaiseArgument("Only values of value classes can be boxed");
    auto* box = ObjectAccess::Construct<System::ValueType>(valueClass, kObjectHeaderSize +
                                                                           valueClass->valueSize);
    if (value && valueClass->valueSize)
        std::memcpy(reinterpret_cast<char*>(box) + kObjectHeaderSize, value, valueClass->valueSize);
    // The new box is not shared yet: its first count needs no atomic increment.
    box->m_FerroxCount.store(1, std::memory_order_relaxed);
    return ObjectRef::Adopt(box);
}

void* Unbox(System::Object* boxed) noexcept {
    return boxed ? reinterpret_cast<char*>(boxed) + kObjectHeaderSize : nullptr;
}

ObjectRef ValueFromMemory(const Class* cls, const void* address) {
    if (!cls || !address)
        return {};
    if (cls->valueType)
        return BoxValue(cls, address);
    return ObjectRef(static_cast<const RefBase*>(address)->GetObject());
}

void RaiseInvalidCast(const Class* from, const Class* to) {
    Throw<System::InvalidCastException>(
        "Specified cast is not valid: " + (from ? from->FullName() : std::string("null")) + " to " +
        (to ? to->FullName() : std::string("null")) + ".");
}

} // namespace ferrox
