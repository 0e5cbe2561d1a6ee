// A terrain's details drawn for one camera: the materials per render mode, the patch caches
// (ranged scan freeing what leaves the range, full scan keeping everything), the values the
// waving-grass shaders get, and the terrain pass queuing them with the patches.
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/IntermediateRenderer.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/DetailRenderer.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

namespace {

// Turns a shader property's name into the index by which materials and property blocks look values
// up.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// The position in this array is the render mode: 0 billboards, 1 vertex-lit meshes, 2 waving
// grass. The tests compare each mode's material with the entry at the same index, so the order
// matters.
const char* const kShaderNames[3] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                     "Hidden/TerrainEngine/Details/Vertexlit",
                                     "Hidden/TerrainEngine/Details/WavingDoublePass"};

// Takes the shaders' fixed-function passes, so the detail shaders count as supported.
struct DetailCombinerDevice : NullGfxDevice {
    // Only the address is used: it gives CreateTextureCombiners a handle that is not null. The
    // value stays 0.
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

} // namespace

// Boots a world with a flat terrain of 64 units, cut into 4 x 4 detail patches that each hold one
// layer per render mode. A renderer therefore keeps up to three records per patch, which is why
// the expected counts below are multiples of 3. Tests create the shaders before the
// DetailRenderer, since its materials look for them when it is constructed.
class DetailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            m_Device = std::make_unique<DetailCombinerDevice>();
            SetGfxDevice(m_Device.get());
            SetRealGfxDevice(m_Device.get());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        // 64 x 64 units, flat; 4 x 4 detail patches of 16 units.
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = m_Data->GetHeightmap();
        // 65 samples are 16 * 2^2 + 1, which is what two levels above the finest require. That
        // makes 16 + 4 + 1 = 21 patches for the per-patch arrays below.
        map.SetSizes(65, 65, 2);
        map.SetScale(Vector3f(1, 10, 1));
        map.GetHeights().assign(65 * 65, 0);
        map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()), 0.0f);
        map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
        DetailDatabase& d = m_Data->GetDetailDatabase();
        auto* texture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        texture->Reset();
        texture->ResizeWithFormat(4, 4, kTexFormatRGBA32, false);
        // Prototype i has render mode i, and all three share one texture, so each layer of a patch
        // ends up in the mesh of a different mode.
        for (int mode = 0; mode < 3; ++mode) {
            DetailPrototype p;
            p.prototypeTexture = PPtr<Texture2D>(texture);
            p.renderMode = mode;
            d.m_DetailPrototypes.push_back(p);
        }
        d.m_PatchCount = 4;
        d.m_PatchSamples = 8;
        d.m_Patches.assign(16, DetailPatch());
        for (DetailPatch& p : d.m_Patches) {
            p.layerIndices = {0, 1, 2};
            // One instance at each of the 64 samples in each of the three layers; at full density
            // every mode's mesh has 64 instances per patch.
            p.numberOfObjects.assign(3 * 64, 1);
        }
    }
    void TearDown() override {
        // The world is shut down first, while the device behind the global pointers is still
        // alive.
        m_World.reset();
        m_Device.reset();
    }

    // Compiles a minimal shader under the given name. Its _Cutoff default of 0.5 differs from the
    // 0.375 expected later, so finding 0.375 shows that the renderer set the value itself.
    Shader* MakeShader(const char* name) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        const std::string text =
            std::string("Shader \"") + name +
            "\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} _Cutoff (\"a\", Float) = 0.5 "
            "} SubShader { Pass { Color (1,1,1,1) } } }";
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }
    void MakeDetailShaders() {
        for (const char* name : kShaderNames)
            MakeShader(name);
    }
    // A camera at `at` looking straight down (orthographic, 40 units high).
    Camera* MakeCamera(const Vector3f& at) {
        // The null pointer ends the variable list of component names.
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        auto* t = static_cast<Transform*>(go->GetTransformComponent());
        t->SetPosition(at);
        // A quarter turn about x: both sin 45 and cos 45 degrees are sqrt(0.5). It carries the
        // forward direction +z to -y.
        t->SetRotation(Quaternionf(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)));
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetOrthographic(true);
        // Far larger than the 64-unit terrain, so in these tests the detail distance and not the
        // edge of the view decides what is queued.
        camera->SetOrthographicSize(200.0f);
        // Must stay below 1, because several tests put the camera just 1 unit above the ground.
        camera->SetNear(0.1f);
        camera->SetFar(1000.0f);
        return camera;
    }
    // Counts the cached records of all three modes. A record counts even when it has no mesh, so
    // this tells what was scanned and not what can be drawn.
    static size_t Records(const DetailRenderer& r) {
        size_t n = 0;
        for (int mode = 0; mode < 3; ++mode)
            n += r.GetCache(mode).size();
        return n;
    }

    std::unique_ptr<DetailCombinerDevice> m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
};

TEST_F(DetailRendererTest, MaterialsPerModeFallBackToDiffuseWithOneError) {
    MakeDetailShaders();
    {
        // The block ends the first renderer and its log capture before two of its shaders are
        // destroyed, and lets the second capture start from zero.
        EngineLogCapture log;
        DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
        EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include "
                            "Nature/Terrain/Diffuse shader in Graphics settings."),
                  0);
        for (int mode = 0; mode < 3; ++mode) {
            auto* m = static_cast<Material*>(ResolveInstanceID(r.GetMaterial(mode)));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->GetShader()->GetScriptClassName(), kShaderNames[mode]);
            EXPECT_FLOAT_EQ(m->GetFloat(ID("_Cutoff")), 0.375f);
            EXPECT_EQ(m->GetHideFlags(), unsigned(kHideAndDontSave));
        }
    }
    // Only "Diffuse" besides the first: the other two fall back to it, one error.
    for (Object* o :
         std::vector<Object*>{FindShaderByName(kShaderNames[1]), FindShaderByName(kShaderNames[2])})
        DestroySingleObject(o);
    Shader* diffuse = MakeShader("Diffuse");
    EngineLogCapture log;
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    // Two modes fall back, yet the message may appear only once for the whole renderer.
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include "
                        "Nature/Terrain/Diffuse shader in Graphics settings."),
              1);
    EXPECT_EQ(static_cast<Material*>(ResolveInstanceID(r.GetMaterial(2)))->GetShader(), diffuse);
    // The id is read before the release, since it is needed afterwards to show that the material
    // is really gone.
    const int32_t first = r.GetMaterial(0);
    r.ReleaseResources();
    EXPECT_EQ(ResolveInstanceID(first), nullptr);
}

TEST_F(DetailRendererTest, WithoutPatchesTheCountersMoveButNothingIsQueued) {
    MakeDetailShaders();
    // With no patches there is nothing to scan, although the prototypes still exist.
    m_Data->GetDetailDatabase().m_PatchCount = 0;
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(32, 50, 32));
    IntermediateRendererList list;
    r.Render(*camera, 80.0f, 0, 1.0f, true, &list);
    r.Render(*camera, 80.0f, 0, 1.0f, true, &list);
    // The counter counts calls of Render, including those that find nothing to draw.
    EXPECT_EQ(r.GetFrameCounter(), 2);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(Records(r), 0u);
}

TEST_F(DetailRendererTest, TheRangedScanFreesWhatLeavesTheRangeTheFullScanKeepsAll) {
    MakeDetailShaders();
    // The last argument is the lightmap index, which each queued renderer must report back below.
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), 3);
    Camera* camera = MakeCamera(Vector3f(4, 50, 4));
    IntermediateRendererList list;
    // 4 units from (4, 4): patch range around patch 0 is 0..2 on each axis
    // (ceil(4 * 4 / 64) + 1 = 2 patches either side).
    r.Render(*camera, 4.0f, 0, 1.0f, true, &list);
    // 3 x 3 patches in three modes. The range is taken on the ground plane only, so records are
    // built although the camera's height keeps all of them out of drawing distance.
    EXPECT_EQ(Records(r), 3u * 9u);
    // 50 above the ground no patch lies within 4 units.
    EXPECT_EQ(list.Size(), 0u);
    // Emptying the list after each Render makes the next size the result of that one call.
    list.ClearFrom(0);
    // Down on the ground: only patch (0, 0) lies within 4 units.
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(4, 1, 4));
    r.Render(*camera, 4.0f, 0, 1.0f, true, &list);
    ASSERT_EQ(list.Size(), 3u) << "one patch, three render modes";
    for (uint32_t i = 0; i < list.Size(); ++i) {
        const BaseRenderer* queued = list.GetNodes()[i].renderer;
        EXPECT_EQ(queued->GetLightmapIndex(), 3);
        // Patches are 16 units wide, so a centre below 16 can only belong to the first column.
        EXPECT_LT(list.GetNodes()[i].bounds.center.x, 16.0f);
    }
    // The material of each mode got the atlas.
    auto* billboard = static_cast<Material*>(ResolveInstanceID(r.GetMaterial(0)));
    // The texture is assigned while rendering, so this check has to come after a Render call.
    EXPECT_EQ(billboard->GetTexture(ID("_MainTex")), m_Data->GetDetailDatabase().GetAtlasTexture());
    list.ClearFrom(0);
    // Across the terrain: the first patches leave the range and their meshes go.
    const int32_t oldMesh = r.GetCache(2).begin()->second.mesh;
    ASSERT_NE(ResolveInstanceID(oldMesh), nullptr);
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(60, 1, 60));
    r.Render(*camera, 4.0f, 0, 1.0f, true, &list);
    EXPECT_EQ(Records(r), 3u * 4u) << "patches 2..3 on each axis";
    // Leaving the range must destroy the mesh object and not just forget its record, or each move
    // across the terrain would leak meshes.
    EXPECT_EQ(ResolveInstanceID(oldMesh), nullptr);
    list.ClearFrom(0);
    // The full scan builds every non-empty patch and keeps it.
    r.Render(*camera, 4.0f, 0, 1.0f, false, &list);
    // Passing false selects the full scan: all 16 patches in three modes, regardless of the
    // distance of 4.
    EXPECT_EQ(Records(r), 3u * 16u);
    list.ClearFrom(0);
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(4, 1, 4));
    r.Render(*camera, 4.0f, 0, 1.0f, false, &list);
    // Going back to the corner frees nothing, in contrast to the ranged scan above. The distance
    // still limits what is queued: three renderers for patch (0, 0).
    EXPECT_EQ(Records(r), 3u * 16u);
    EXPECT_EQ(list.Size(), 3u);
    list.ClearFrom(0);
}

// A terrain stored without extent (a scale of 0) has every patch range at its ends: the scans
// stay within the patches instead of converting an infinite patch number.
TEST_F(DetailRendererTest, ATerrainWithoutExtentScansWithinItsPatches) {
    MakeDetailShaders();
    // Zero extent along x makes a patch zero units wide, so dividing a position or distance by
    // that width has no finite result. The patch numbers must be limited before they become
    // integers.
    m_Data->GetHeightmap().SetScale(Vector3f(0, 10, 0));
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(4, 1, 4));
    IntermediateRendererList list;
    for (const bool collect : {true, false}) {
        r.Render(*camera, 4.0f, 0, 1.0f, collect, &list);
        // At most one record per patch and mode; a larger number would mean patch numbers outside
        // the 4 x 4 grid.
        EXPECT_LE(Records(r), 3u * 16u) << collect;
        list.ClearFrom(0);
    }
    EXPECT_EQ(r.GetFrameCounter(), 2);
}

TEST_F(DetailRendererTest, TheShadersGetWaveDistanceAndCameraValues) {
    MakeDetailShaders();
    DetailDatabase& d = m_Data->GetDetailDatabase();
    d.m_WavingGrassAmount = 0.25f;
    d.m_WavingGrassSpeed = 0.5f;
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(4, 1, 4));
    IntermediateRendererList list;
    // The distance of 4 is chosen so that only patch (0, 0) is queued, once per mode, and so that
    // its square, 16, is easy to recognise in the shader values.
    r.Render(*camera, 4.0f, 0, 1.0f, true, &list);
    ASSERT_EQ(list.Size(), 3u);
    for (uint32_t i = 0; i < list.Size(); ++i) {
        auto* queued = static_cast<MeshIntermediateRenderer*>(list.GetNodes()[i].renderer);
        const PropertyBlock* block = queued->GetCustomProperties();
        ASSERT_NE(block, nullptr);
        // Just the vertex-lit mode expects a different wave value, so billboards and grass may
        // share the number 0 here.
        const int mode = queued->GetMaterial(0) == r.GetMaterial(1) ? 1 : 0;
        const float* wave = block->FindVector(ID("_WaveAndDistance"));
        ASSERT_NE(wave, nullptr);
        EXPECT_FLOAT_EQ(wave[1], 0.2f);
        EXPECT_FLOAT_EQ(wave[2], mode == 1 ? 0.0f : 1.5f) << "no waving for vertex-lit meshes";
        // The shaders get the squared distance, 4 * 4 = 16, and can compare it without taking a
        // square root.
        EXPECT_FLOAT_EQ(wave[3], 16.0f);
        EXPECT_FLOAT_EQ(*block->FindFloat(ID("_maxDistanceSqr")), 16.0f);
        const float* position = block->FindVector(ID("_CameraPosition"));
        EXPECT_FLOAT_EQ(position[0], 4.0f);
        // The fourth component is the reciprocal of the squared distance.
        EXPECT_FLOAT_EQ(position[3], 1.0f / 16.0f);
        // Straight down: world up projects to nothing, and so does right.
        const float* up = block->FindVector(ID("_CameraUp"));
        const float* right = block->FindVector(ID("_CameraRight"));
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(up[c], 0.0f);
            EXPECT_FLOAT_EQ(right[c], 0.0f);
        }
        // The list entry carries a hash of its property block; zero would not tell it from a
        // renderer without properties.
        EXPECT_NE(queued->GetCustomPropertiesHash(), 0u);
    }
    list.ClearFrom(0);
}

TEST_F(DetailRendererTest, DensityIsClampedAndBuiltRecordsKeepTheirMesh) {
    MakeDetailShaders();
    DetailRenderer r(m_Data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(4, 1, 4));
    IntermediateRendererList list;
    // The density of -1 is limited to 0. The scan still leaves records behind, marked as built but
    // without a mesh.
    r.Render(*camera, 4.0f, 0, -1.0f, true, &list);
    EXPECT_EQ(list.Size(), 0u) << "density 0: every record empty";
    // The density is used only when a record is built, so raising it has no effect on existing
    // ones. ReloadAllDetails has to drop them first.
    r.Render(*camera, 4.0f, 0, 1.0f, true, &list);
    EXPECT_EQ(list.Size(), 0u) << "built records stay empty until reloaded";
    r.ReloadAllDetails();
    EXPECT_EQ(Records(r), 0u);
    r.Render(*camera, 4.0f, 0, 1.5f, true, &list);
    ASSERT_EQ(list.Size(), 3u);
    // The cache is keyed by patch number, and 0 is patch (0, 0). The reference must not be used
    // once a reload has erased the record.
    const DetailPatchRenderData& record = r.GetCache(1).at(0);
    auto* mesh = static_cast<Mesh*>(ResolveInstanceID(record.mesh));
    // 8 x 8 samples with one billboard each make 256 vertices. Without the limit, 1.5 would add a
    // second instance at some samples.
    EXPECT_EQ(mesh->GetVertexCount(), 64 * 4) << "1.5 draws as 1";
    list.ClearFrom(0);
    // A dirty patch drops its records; the others stay.
    const size_t before = Records(r);
    m_Data->GetDetailDatabase().m_Patches[0].dirty = 1;
    r.ReloadDirtyDetails();
    // One dirty patch has one record in each of the three modes.
    EXPECT_EQ(Records(r), before - 3);
}

TEST_F(DetailRendererTest, TheTerrainPassQueuesDetailsAndChangesReachThem) {
    MakeDetailShaders();
    GameObject* go = CreateGameObject("Terrain", "Transform", nullptr);
    auto terrain = std::make_unique<TerrainInstance>(go);
    terrain->m_TerrainData = m_Data->GetInstanceID();
    // With details as the only flag, every node counted below comes from them and none from the
    // terrain's own patches.
    terrain->m_RenderFlags = kTerrainDrawDetails;
    terrain->m_DetailObjectDistance = 4.0f;
    terrain->OnEnable();
    TerrainManager& manager = *GetTerrainManager();
    manager.AddTerrainAndSetActive(terrain.get());
    Camera* camera = MakeCamera(Vector3f(4, 1, 4));
    EngineLogCapture log;
    manager.CullTerrains(*camera, camera->GetCullingMask());
    // Patch (0, 0) in three modes; the other patches lie beyond the distance of 4.
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 3);
    ASSERT_EQ(terrain->GetRendererSets().size(), 1u);
    // The reference is kept across the later culls and density changes, which rely on the same
    // renderer set staying alive until Flush.
    const DetailRenderer& details = *terrain->GetRendererSets()[0].detail;
    EXPECT_GT(Records(details), 0u);
    // A detail distance of 0.001 or less switches details off (0.001f itself lies above).
    terrain->m_DetailObjectDistance = 0.0009f;
    manager.CullTerrains(*camera, camera->GetCullingMask());
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 0);
    terrain->m_DetailObjectDistance = 4.0f;
    // A new density reloads every detail; the same one again reloads nothing.
    terrain->SetDetailObjectDensity(0.5f);
    // The records go at the moment of the change. The next cull builds them again with the new
    // density.
    EXPECT_EQ(Records(details), 0u);
    manager.CullTerrains(*camera, camera->GetCullingMask());
    const size_t built = Records(details);
    terrain->SetDetailObjectDensity(0.5f);
    // An unnecessary reload would show as 0 here, since no cull follows that could rebuild the
    // records.
    EXPECT_EQ(Records(details), built);
    // A density that is not finite is refused: nothing reloads.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        terrain->SetDetailObjectDensity(bad);
        // The old value must survive as well. A stored NaN would compare unequal to everything, so
        // each later call would look like a change and reload.
        EXPECT_EQ(terrain->m_DetailObjectDensity, 0.5f) << bad;
        EXPECT_EQ(Records(details), built) << bad;
    }
    // "OnTerrainChanged" with RemoveDirtyDetailsImmediately drops the dirty patches at once.
    m_Data->GetDetailDatabase().m_Patches[0].dirty = 1;
    terrain->OnTerrainChanged(kTerrainRemoveDirtyDetailsImmediately);
    // The records are gone without another cull in between, which is what the flag adds to an
    // ordinary change.
    EXPECT_EQ(Records(details), built - 3);
    // The manager was given a bare pointer, so the terrain is taken out of it before the
    // unique_ptr destroys the instance.
    manager.RemoveTerrain(terrain.get());
    terrain->Flush();
}

} // namespace TARNWICK_TEST_UNIT
