#include "engine-api/Behaviours/WaitForEndOfFrame.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

FERROX_DESCRIBE(WaitForEndOfFrame) {}

} // namespace OndraEngine
