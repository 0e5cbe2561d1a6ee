/*
 * Passes the bundle cache query straight to the engine through one internal call, keeping nothing
 * itself.
 */
#include "engine-api/Resources/Caching.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace CachingCalls {
constinit ferrox::InternalCall<bool(System::Object*, std::int32_t)> s_IsVersionCached{
    "OndraEngine.Caching::IsVersionCached(System.String,System.Int32)"};
} // namespace CachingCalls
} // namespace

bool Caching::IsVersionCached(System::String* url, std::int32_t version) {
    // The method is static, so the URL takes the first argument, where instance calls pass their
    // object.
    return CachingCalls::s_IsVersionCached(url, version);
}

FERROX_DESCRIBE(Caching) {
    FERROX_METHOD(builder, IsVersionCached, ferrox::kMethodStatic);
}

} // namespace OndraEngine
