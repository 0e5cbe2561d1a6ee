// OndraEngine.OndraException: what engine calls raise when scripts misuse engine objects.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <cstdint>

namespace OndraEngine {

class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
#define ONDRA_EXCEPTION_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::String>, ondraStackTrace, ::ferrox::kFieldPrivate)                       \
    F(std::int32_t, m_HResult, ::ferrox::kFieldPrivate)
    ONDRA_EXCEPTION_FIELDS(FERROX_DECLARE_FIELD)

    // The result code every constructor stores (hexadecimal 80004003).
    static constexpr std::int32_t Result = -2147467261;

    OndraException() = default;
    void Ctor();
    void CtorWithMessage(System::String* message);
    void CtorWithInner(System::String* message, System::Exception* innerException);
    std::int32_t get_HResult() const noexcept {
        return m_HResult;
    }
};

} // namespace OndraEngine
