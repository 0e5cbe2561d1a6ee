#include "Core/Jobs/JobsModule.h"

#include "Core/Jobs/JobScheduler.h"
#include "Core/Modules/EngineModule.h"

// The scheduler is made by whoever first needs workers; shutdown stops and frees it.
const EngineModule& JobsModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule};
    static const EngineModule module{
        .name = "jobs", .needs = needs, .shutdown = &DestroyJobScheduler};
    return module;
}
