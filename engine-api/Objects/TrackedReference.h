// OndraEngine.TrackedReference: handle of a native record that is not an engine object of its
// own (animation states and the like); the native side sets and clears m_Ptr.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

#define ONDRA_TRACKED_REFERENCE_FIELDS(F) F(void*, m_Ptr, ::ferrox::kFieldPrivate)

class TrackedReference : public System::Object {
    FERROX_CLASS(TrackedReference, System::Object)
public:
    ONDRA_TRACKED_REFERENCE_FIELDS(FERROX_DECLARE_FIELD)

    TrackedReference() = default;

    // Two nulls are equal; a null equals a reference whose m_Ptr is zero; else equal m_Ptr.
    static bool op_Equality(TrackedReference* x, TrackedReference* y) noexcept;
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) noexcept {
        return !op_Equality(x, y);
    }
    bool Equals(System::Object* o);
    // The low 32 bits of m_Ptr.
    std::int32_t GetHashCode() const noexcept;
};

} // namespace OndraEngine
