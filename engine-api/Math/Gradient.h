// OndraEngine.Gradient: a script object over the engine's colour gradient (m_Ptr). Scripts
// only create it (as a serialized field of a component, for example); the engine reads it.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

#define ONDRA_GRADIENT_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)

class Gradient : public System::Object {
    FERROX_CLASS(Gradient, System::Object)
public:
    ONDRA_GRADIENT_FIELDS(FERROX_DECLARE_FIELD)

    Gradient() = default;
    // The finaliser: frees the native gradient (Cleanup).
    ~Gradient() override;
    // The script constructor: a new native gradient, two opaque white keys at times 0 and 1.
    void Ctor();
    void Init();
    void Cleanup();
};

} // namespace OndraEngine
