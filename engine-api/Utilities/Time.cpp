/*
 * Lets scripts read the engine's frame clock. Each getter forwards to one internal call and stores
 * nothing, so the values are whatever the engine reports at that moment. Scaled and unscaled
 * readings have separate slots and are not derived from each other here. A further getter needs
 * the same set of parts: a slot with its script signature, a forwarding method and an entry in the
 * descriptor.
 */
#include "engine-api/Utilities/Time.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace TimeCalls {
using ferrox::InternalCall;
// Return types must agree with the engine function behind each key, since the text carries only
// the name and parameters.
constinit InternalCall<float()> s_Time{"OndraEngine.Time::get_time()"};
constinit InternalCall<float()> s_DeltaTime{"OndraEngine.Time::get_deltaTime()"};
constinit InternalCall<float()> s_UnscaledTime{"OndraEngine.Time::get_unscaledTime()"};
constinit InternalCall<float()> s_UnscaledDeltaTime{"OndraEngine.Time::get_unscaledDeltaTime()"};
constinit InternalCall<std::int32_t()> s_FrameCount{"OndraEngine.Time::get_frameCount()"};
constinit InternalCall<float()> s_Realtime{"OndraEngine.Time::get_realtimeSinceStartup()"};
} // namespace TimeCalls
} // namespace

float Time::get_time() {
    return TimeCalls::s_Time();
}
float Time::get_deltaTime() {
    return TimeCalls::s_DeltaTime();
}
float Time::get_unscaledTime() {
    return TimeCalls::s_UnscaledTime();
}
float Time::get_unscaledDeltaTime() {
    return TimeCalls::s_UnscaledDeltaTime();
}
std::int32_t Time::get_frameCount() {
    return TimeCalls::s_FrameCount();
}
float Time::get_realtimeSinceStartup() {
    return TimeCalls::s_Realtime();
}

FERROX_DESCRIBE(Time) {
    FERROX_METHOD(builder, get_time, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_deltaTime, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_unscaledTime, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_unscaledDeltaTime, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_frameCount, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_realtimeSinceStartup, ferrox::kMethodStatic);
}

} // namespace OndraEngine
