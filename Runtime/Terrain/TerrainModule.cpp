/*
 * Ties the terrain to the engine through one descriptor that carries its class registration and
 * its install and uninstall callbacks. Installing puts the height lookup and the terrain manager
 * into service slots that navigation and culling read; uninstalling empties those slots before the
 * manager is destroyed.
 */
#include "Terrain/TerrainModule.h"

#include "Camera/CameraModule.h"
#include "Camera/CullingScene.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Meshes/MeshesModule.h"
#include "NavMesh/HeightMeshQuery.h"
#include "Physics/PhysicsModule.h"
#include "Player/PlayerModule.h"
#include "Scene/SceneModule.h"
#include "Shaders/ShadersModule.h"
#include "Terrain/QuadTreeNodeRenderer.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/Tree.h"
#include "Textures/TexturesModule.h"

namespace {

// The navigation surface's terrain heights: the height of the terrain data laid at `origin`
// under the point q, false off the terrain (h untouched).
class TerrainNavHeights final : public NavTerrainHeightServices {
public:
    bool GetInterpolatedHeight(int terrainData, const float* origin, const float* q,
                               float* height) override {
        Object* object = ResolveInstanceID(terrainData);
        if (object == nullptr || !object->IsDerivedFrom(TerrainData::kClassID))
            return false;
        const Heightmap& map = static_cast<TerrainData*>(object)->GetHeightmap();
        if (map.IsEmpty())
            return false;
        const Vector3f& scale = map.GetScale();
        // Fractions across the grid, whose length is one cell less than its samples: 513 samples
        // at scale 2 span 1024, so a point 256 past the origin gives 0.25.
        const float u = (q[0] - origin[0]) * (1.0f / (scale.x * float(map.GetWidth() - 1)));
        const float v = (q[2] - origin[2]) * (1.0f / (scale.z * float(map.GetHeightSamples() - 1)));
        // Written as a negated test so that NaN, which fails each comparison, is refused too.
        if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
            return false;
        *height = origin[1] + map.GetInterpolatedHeight(u, v);
        return true;
    }
};
TerrainNavHeights g_NavHeights;

// The manager must exist before its slot is filled, since GetTerrainManager gives null until then.
void InstallTerrainServices() {
    NavTerrainHeightServicesSlot().Install(&g_NavHeights);
    CreateQuadTreeNodeRendererPool();
    CreateTerrainManager();
    TerrainCullingServicesSlot().Install(GetTerrainManager());
}

// Each slot is reset only while it still holds this module's service, so one installed by others
// stays. The manager goes before the pool, the reverse of installing, so its lists of patch
// renderers are gone first.
void UninstallTerrainServices() {
    if (&NavTerrainHeightServicesSlot().Get() == &g_NavHeights)
        NavTerrainHeightServicesSlot().Reset();
    if (&TerrainCullingServicesSlot().Get() == GetTerrainManager())
        TerrainCullingServicesSlot().Reset();
    DestroyTerrainManager();
    DestroyQuadTreeNodeRendererPool();
}

void RegisterTerrainModuleClasses() {
    RegisterClassCallbacks(TerrainData::kClassID, &TerrainData::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterTerrainColliderClass();
    RegisterTreeClass();
}

const EngineModuleAccessor kNeeds[] = {&PlayerModule,  &SceneModule,  &TexturesModule,
                                       &ShadersModule, &CameraModule, &MeshesModule,
                                       &PhysicsModule};

const EngineModule kTerrainModule{
    .name = "Terrain",
    .needs = kNeeds,
    .registerClasses = &RegisterTerrainModuleClasses,
    .installServices = &InstallTerrainServices,
    .uninstallServices = &UninstallTerrainServices,
};

} // namespace

const EngineModule& TerrainModule() {
    return kTerrainModule;
}
