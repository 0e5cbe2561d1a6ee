#include "NavMesh/NavMeshModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshLayers.h"
#include "NavMesh/NavMeshManager.h"
#include "Player/PlayerModule.h"
#include "Scene/SceneModule.h"
#include "Time/TimeModule.h"

namespace {

void RegisterNavMeshClasses() {
    RegisterClassCallbacks(NavMeshLayers::kClassID, &NavMeshLayers::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(NavMesh::kClassID, &NavMesh::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(NavMeshAgent::kClassID, &NavMeshAgent::RegisterClass, nullptr, nullptr,
                           nullptr);
}

const EngineModuleAccessor kNeeds[] = {&PlayerModule, &SceneModule, &TimeModule, &JobsModule};

const EngineModule kNavMeshModule{
    .name = "NavMesh",
    .needs = kNeeds,
    .registerClasses = &RegisterNavMeshClasses,
    .init = &CreateNavMeshManager,
    .shutdown = &DestroyNavMeshManager,
};

} // namespace

const EngineModule& NavMeshModule() {
    return kNavMeshModule;
}
