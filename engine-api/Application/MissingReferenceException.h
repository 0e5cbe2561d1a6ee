// OndraEngine.MissingReferenceException: a reference to an engine object that is gone.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <cstdint>

namespace OndraEngine {

class MissingReferenceException : public System::Exception {
    FERROX_CLASS(MissingReferenceException, System::Exception)
public:
// The list is expanded twice, here to declare the field and in the describe block to record it, so
// a field added here reaches both.
#define ONDRA_MISSING_REFERENCE_FIELDS(F) F(std::int32_t, m_HResult, ::ferrox::kFieldPrivate)
    ONDRA_MISSING_REFERENCE_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr std::int32_t Result = -2147467261;

    // Sets neither message nor result code; Ctor does that.
    MissingReferenceException() = default;
    void Ctor();
    std::int32_t get_HResult() const noexcept {
        return m_HResult;
    }
};

} // namespace OndraEngine
