/*
 * Hands random draws from scripts to the engine through internal calls and keeps no generator
 * state of its own. The scalar methods return the engine's result as it comes, and the vector
 * getter receives its point through an out pointer. The descriptor at the end makes the methods
 * visible to scripts.
 */
#include "engine-api/Utilities/Random.h"

#include "Core/Math/Vector3.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace RandomCalls {
using ferrox::InternalCall;
constinit InternalCall<float()> s_Value{"OndraEngine.Random::get_value()"};
constinit InternalCall<float(float, float)> s_Range{
    "OndraEngine.Random::Range(System.Single,System.Single)"};
// Serves both RangeInt and RandomRangeInt, so the two draw identically.
constinit InternalCall<std::int32_t(std::int32_t, std::int32_t)> s_RangeInt{
    "OndraEngine.Random::RandomRangeInt(System.Int32,System.Int32)"};
constinit InternalCall<void(Vector3f*)> s_InsideUnitSphere{
    "OndraEngine.Random::get_insideUnitSphere()"};
} // namespace RandomCalls
} // namespace

float Random::get_value() {
    return RandomCalls::s_Value();
}
float Random::Range(float min, float max) {
    return RandomCalls::s_Range(min, max);
}
std::int32_t Random::RangeInt(std::int32_t min, std::int32_t max) {
    return RandomCalls::s_RangeInt(min, max);
}
std::int32_t Random::RandomRangeInt(std::int32_t min, std::int32_t max) {
    return RandomCalls::s_RangeInt(min, max);
}
Vector3 Random::get_insideUnitSphere() {
    // The engine fills its own Vector3f, which is then copied by component into the script-side
    // Vector3.
    Vector3f point{0.0f, 0.0f, 0.0f};
    RandomCalls::s_InsideUnitSphere(&point);
    return {point.x, point.y, point.z};
}

FERROX_DESCRIBE(Random) {
    FERROX_METHOD(builder, get_value, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Range, ferrox::kMethodStatic);
    // Registered by hand because the C++ name differs: scripts see an integer overload of Range
    // beside the float one.
    builder.Def<&Random::RangeInt>("Range", ferrox::kMethodStatic);
    FERROX_METHOD(builder, RandomRangeInt, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_insideUnitSphere, ferrox::kMethodStatic);
}

} // namespace OndraEngine
