#include "NavMesh/NavMeshModule.h"

#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "NavMesh/NavMeshManager.h"
#include "Player/PlayerModule.h"
#include "Time/TimeModule.h"

namespace {

const EngineModuleAccessor kNeeds[] = {&PlayerModule, &TimeModule, &JobsModule};

const EngineModule kNavMeshModule{
    .name = "NavMesh",
    .needs = kNeeds,
    .init = &CreateNavMeshManager,
    .shutdown = &DestroyNavMeshManager,
};

} // namespace

const EngineModule& NavMeshModule() {
    return kNavMeshModule;
}
