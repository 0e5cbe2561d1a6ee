/*
 * Registers the clock getter with the script runtime; its body is inline in the header.
 */
#include "engine-api/Utilities/SystemClock.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

FERROX_DESCRIBE(SystemClock) {
    FERROX_METHOD(builder, get_now, ferrox::kMethodStatic);
}

} // namespace OndraEngine
