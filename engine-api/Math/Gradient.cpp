// OndraEngine.Gradient.
#include "engine-api/Math/Gradient.h"

#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
// The bodies' own type (ScriptingObjectPtr is System::Object*).
using GradientCall = void(System::Object*);
} // namespace

Gradient::~Gradient() {
    if (m_Ptr == nullptr)
        return;
    // A finaliser cannot raise: a release that fails (its call unbound) is dropped.
    try {
        Cleanup();
    } catch (...) {
    }
}

void Gradient::Ctor() {
    Init();
}

void Gradient::Init() {
    static constinit ferrox::InternalCall<GradientCall> s_Call{"OndraEngine.Gradient::Init()"};
    s_Call(this);
}

void Gradient::Cleanup() {
    static constinit ferrox::InternalCall<GradientCall> s_Call{"OndraEngine.Gradient::Cleanup()"};
    s_Call(this);
}

FERROX_DESCRIBE(Gradient) {
    ONDRA_GRADIENT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Gradient::Ctor>();
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, Cleanup);
}

} // namespace OndraEngine
