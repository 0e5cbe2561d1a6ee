/*
 * Compares and hashes handles by the native pointer they hold, so two handles on one native object
 * are equal, and a handle with a null pointer equals null.
 */
#include "engine-api/Objects/TrackedReference.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y) noexcept {
    if (x == nullptr && y == nullptr)
        return true;
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(System::Object* o) {
    TrackedReference* other =
        o != nullptr && ferrox::IsInstanceOf(o, ferrox::ClassOf<TrackedReference>())
            ? static_cast<TrackedReference*>(o)
            : nullptr;
    // An object of another class has become null by now, so it equals this handle only when m_Ptr
    // is null.
    return op_Equality(other, this);
}

std::int32_t TrackedReference::GetHashCode() const noexcept {
    const auto bits = reinterpret_cast<std::uintptr_t>(m_Ptr);
    // Keeps the low 32 bits: 0x120000010 hashes to 0x20000010. Equal pointers hash alike, but
    // unequal ones can too.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

FERROX_DESCRIBE(TrackedReference) {
    ONDRA_TRACKED_REFERENCE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, op_Equality, ferrox::kMethodStatic);
    FERROX_METHOD(builder, op_Inequality, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Equals, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetHashCode, ferrox::kMethodVirtual);
}

} // namespace OndraEngine
