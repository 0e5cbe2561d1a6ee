/*
 * Answers script requests to load an assembly with a null reference.
 */
#include "engine-api/Utilities/Security.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// Neither argument is read, so null or empty input gives the same result.
ferrox::ObjectRef Security::LoadAndVerifyAssembly(ferrox::ArrayRef<std::uint8_t> /*assemblyData*/,
                                                  System::String* /*authorizationKey*/) {
    return nullptr;
}

FERROX_DESCRIBE(Security) {
    FERROX_METHOD(builder, LoadAndVerifyAssembly, ferrox::kMethodStatic);
}

} // namespace OndraEngine
