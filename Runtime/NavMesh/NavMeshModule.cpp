/*
 * Describes navigation to the engine as a constant table: the modules it needs and one function
 * that registers its classes. The manager is created and destroyed through the callbacks of the
 * settings class, so nothing here calls it directly.
 */
#include "NavMesh/NavMeshModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshLayers.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavMeshObstacle.h"
#include "NavMesh/NavMeshSettings.h"
#include "NavMesh/OffMeshLink.h"
#include "Player/PlayerModule.h"
#include "Scene/SceneModule.h"
#include "Time/TimeModule.h"

namespace {

// Passes function pointers only; apart from the settings, just the agent and obstacle classes have
// an initialize callback, which for obstacles installs the message handlers.
void RegisterNavMeshClasses() {
    RegisterClassCallbacks(NavMeshLayers::kClassID, &NavMeshLayers::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(NavMesh::kClassID, &NavMesh::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(NavMeshAgent::kClassID, &NavMeshAgent::RegisterClass,
                           &NavMeshAgent::InitializeClass, nullptr, nullptr);
    // The settings' class owns the manager's lifetime.
    RegisterClassCallbacks(NavMeshSettings::kClassID, &NavMeshSettings::RegisterClass,
                           &CreateNavMeshManager, nullptr, &DestroyNavMeshManager);
    RegisterClassCallbacks(OffMeshLink::kClassID, &OffMeshLink::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(NavMeshObstacle::kClassID, &NavMeshObstacle::RegisterClass,
                           &NavMeshObstacle::InitializeClass, nullptr, nullptr);
}

// The manager fills a player loop slot, reads the delta time and hands the job scheduler to the
// crowd, while obstacles read scene transforms.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &SceneModule, &TimeModule, &JobsModule};

const EngineModule kNavMeshModule{
    .name = "NavMesh",
    .needs = kNeeds,
    .registerClasses = &RegisterNavMeshClasses,
};

} // namespace

// The reference is to a static constant, so callers may keep it.
const EngineModule& NavMeshModule() {
    return kNavMeshModule;
}
