#include "engine-api/Behaviours/WaitForFixedUpdate.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

FERROX_DESCRIBE(WaitForFixedUpdate) {}

} // namespace OndraEngine
