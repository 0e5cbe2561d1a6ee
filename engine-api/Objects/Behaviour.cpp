/*
 * Forwards the enabled state of a behaviour to the engine through three internal calls, each given
 * the object itself. No flag is cached on this side, so every read asks the engine.
 */
#include "engine-api/Objects/Behaviour.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace BehaviourCalls {
using Self = System::Object*;
using ferrox::InternalCall;
constinit InternalCall<bool(Self)> s_GetEnabled{"OndraEngine.Behaviour::get_enabled()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetEnabled{
    "OndraEngine.Behaviour::set_enabled(System.Boolean)"};
constinit InternalCall<bool(Self)> s_IsActiveAndEnabled{
    "OndraEngine.Behaviour::get_isActiveAndEnabled()"};
} // namespace BehaviourCalls
} // namespace

bool Behaviour::get_enabled() {
    return BehaviourCalls::s_GetEnabled(this);
}
// The internal call takes its System.Boolean parameter as a 32-bit integer, so true goes over as 1
// and false as 0.
void Behaviour::set_enabled(bool value) {
    BehaviourCalls::s_SetEnabled(this, value ? 1 : 0);
}
bool Behaviour::get_isActiveAndEnabled() {
    return BehaviourCalls::s_IsActiveAndEnabled(this);
}

FERROX_DESCRIBE(Behaviour) {
    FERROX_METHOD(builder, get_enabled);
    FERROX_METHOD(builder, set_enabled);
    FERROX_METHOD(builder, get_isActiveAndEnabled);
}

} // namespace OndraEngine
