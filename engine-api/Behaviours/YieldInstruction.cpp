#include "engine-api/Behaviours/YieldInstruction.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

FERROX_DESCRIBE(YieldInstruction) {}

} // namespace OndraEngine
