#include "engine-api/Behaviours/Coroutine.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace CoroutineCalls {
constinit ferrox::InternalCall<void(System::Object*)> s_Release{
    "OndraEngine.Coroutine::ReleaseCoroutine()"};
} // namespace CoroutineCalls
} // namespace

void Coroutine::ReleaseCoroutine() {
    CoroutineCalls::s_Release(this);
}

Coroutine::~Coroutine() {
    // A finaliser raises nothing: without a record there is nothing to release.
    if (m_Ptr == nullptr)
        return;
    try {
        ReleaseCoroutine();
    } catch (const ferrox::ScriptException&) {
    }
}

FERROX_DESCRIBE(Coroutine) {
    ONDRA_COROUTINE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReleaseCoroutine);
}

} // namespace OndraEngine
