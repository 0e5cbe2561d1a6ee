#include "Terrain/TerrainModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Physics/PhysicsModule.h"
#include "Player/PlayerModule.h"
#include "Scene/SceneModule.h"
#include "Terrain/TerrainData.h"

namespace {

void RegisterTerrainClasses() {
    RegisterClassCallbacks(TerrainData::kClassID, &TerrainData::RegisterClass, nullptr, nullptr,
                           nullptr);
}

const EngineModuleAccessor kNeeds[] = {&PlayerModule, &SceneModule, &PhysicsModule};

const EngineModule kTerrainModule{
    .name = "Terrain",
    .needs = kNeeds,
    .registerClasses = &RegisterTerrainClasses,
};

} // namespace

const EngineModule& TerrainModule() {
    return kTerrainModule;
}
