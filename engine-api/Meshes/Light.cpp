/*
 * Lets scripts read and set a light's colour by forwarding to two internal calls that take the
 * colour by address.
 */
#include "engine-api/Meshes/Light.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace LightCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// The by-reference parameter in the signature becomes a pointer here; the getter fills it, while
// the setter's is const.
constinit InternalCall<void(Self, Color*)> s_GetColor{
    "OndraEngine.Light::INTERNAL_get_color(OndraEngine.Color&)"};
constinit InternalCall<void(Self, const Color*)> s_SetColor{
    "OndraEngine.Light::INTERNAL_set_color(OndraEngine.Color&)"};
} // namespace LightCalls
} // namespace

Color Light::get_color() {
    Color value{};
    LightCalls::s_GetColor(this, &value);
    return value;
}

void Light::set_color(Color value) {
    // The address is that of the by-value parameter, so it is valid only during the call.
    LightCalls::s_SetColor(this, &value);
}

FERROX_DESCRIBE(Light) {
    FERROX_METHOD(builder, get_color);
    FERROX_METHOD(builder, set_color);
}

} // namespace OndraEngine
