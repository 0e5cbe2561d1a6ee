/*
 * Hands out script float arrays, reusing a kept one when the requested length matches the pool's
 * and making a separate one otherwise.
 */
#include "Audio/AudioScriptBuffers.h"

#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingWrappers.h"

#include <cstdint>
#include <limits>

namespace {

ferrox::ObjectRef NewFloatArray(std::size_t n) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    // The length is narrowed to 32 bits below, so a count above 2147483647 gives null instead of
    // wrapping.
    if (manager == nullptr || manager->GetCommonClasses().single == nullptr ||
        n > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return {};
    return ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(
        CreateScriptingArray(manager->GetCommonClasses().single, std::int32_t(n))));
}

} // namespace

ferrox::ObjectRef AudioScriptBufferPool::Get(ferrox::ObjectRef& kept, std::size_t keptLength,
                                             std::size_t n) {
    if (n != keptLength)
        return NewFloatArray(n);
    // A failed creation leaves the slot null, so the next call tries again.
    if (!kept)
        kept = NewFloatArray(n);
    return kept;
}
