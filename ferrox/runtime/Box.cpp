// Boxing and unboxing of value classes.
#include "ferrox/runtime/Box.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstring>
#include <utility>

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

namespace detail {

namespace {
// Releases the thread's result box when the thread ends; armed by the first box the slot takes
// (the slot itself is trivial, so reading it costs no initialisation check).
struct ResultBoxAtExit {
    bool armed = false;
    ~ResultBoxAtExit() {
        t_resultBox.closed = true;
        DropResultBoxes();
    }
};
thread_local ResultBoxAtExit t_resultBoxAtExit;
} // namespace

ObjectRef BoxResultSlow(const Class* valueClass, const void* value, std::size_t size) {
    ObjectRef box = BoxValue(valueClass, value);
    // Values with references are never kept: the slot's box must never be a cycle's root.
    if (t_resultBox.closed || valueClass->mayHaveChildren || valueClass->valueSize != size)
        return box;
    t_resultBoxAtExit.armed = true;
    if (t_resultBox.closed) // the thread is ending
        return box;
    // Out of the slot first: the release of the old box is then an ordinary one.
    System::Object* old = std::exchange(t_resultBox.box, box.Get());
    Retain(box.Get());
    if (old)
        Release(old);
    return box;
}

void DropResultBoxes() noexcept {
    if (System::Object* box = std::exchange(t_resultBox.box, nullptr))
        Release(box);
}

} // namespace detail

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
