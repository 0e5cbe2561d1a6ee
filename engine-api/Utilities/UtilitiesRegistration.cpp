/*
 * Adds the utility classes to the script image in one call. LayerMask goes through its own
 * function because it is a value type, described by a lambda rather than by a class descriptor.
 */
#include "engine-api/Utilities/UtilitiesRegistration.h"

#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Utilities/OndraString.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Utilities/Security.h"
#include "engine-api/Utilities/SystemClock.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterUtilityClasses(ferrox::Image& image) {
    // LayerMask does not receive this string; its registration names the same namespace itself, so
    // the two must be kept in step.
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<Time>(image, ns);
    ferrox::RegisterClass<Random>(image, ns);
    ferrox::RegisterClass<SystemInfo>(image, ns);
    ferrox::RegisterClass<SystemClock>(image, ns);
    RegisterLayerMask(image);
    ferrox::RegisterClass<OndraString>(image, ns);
    ferrox::RegisterClass<Security>(image, ns);
}

} // namespace OndraEngine
