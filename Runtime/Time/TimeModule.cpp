/*
 * Describes the time manager to the engine's module loader through one static descriptor, which
 * requires the object model module, registers the manager's class and, at shutdown, drops an
 * injected clock source so that the built-in clock is read again.
 */
#include "Time/TimeModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"

namespace {

void RegisterTimeClasses() {
    RegisterClassCallbacks(TimeManager::kClassID, &TimeManager::RegisterClass, nullptr, nullptr,
                           nullptr);
}

// Back to the steady clock.
void ShutdownTime() {
    SetTimeSinceStartupSource(nullptr);
}

} // namespace

const EngineModule& TimeModule() {
    static const EngineModuleAccessor needs[] = {&ObjectModelModule};
    static const EngineModule module{.name = "time",
                                     .needs = needs,
                                     .registerClasses = &RegisterTimeClasses,
                                     .shutdown = &ShutdownTime};
    return module;
}
