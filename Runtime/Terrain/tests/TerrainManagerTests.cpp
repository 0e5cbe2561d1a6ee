// The terrain instances behind script terrains and the terrain manager's pass for a camera:
// defaults, the active list, change flags, renderer sets made per camera and dropped when
// stale, moved or flushed, and the patch renderers the pass gives the camera's culling (a
// static view rebuilding nothing, meshes recycled through the free list).
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Terrain/QuadTreeNodeRenderer.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainIndexGenerator.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/TerrainRenderer.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

class TerrainManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            m_Device = std::make_unique<NullGfxDevice>();
            SetGfxDevice(m_Device.get());
            SetRealGfxDevice(m_Device.get());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        options.registerClasses = [] { TimeManager::RegisterClass(); };
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            Object* manager = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(manager);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetTerrainManager(), nullptr);
        m_Data = MakeData(2);
    }
    void TearDown() override {
        for (auto& t : m_Terrains) {
            GetTerrainManager()->RemoveTerrain(t.get());
            t->Flush();
        }
        m_Terrains.clear();
        m_World.reset();
        m_Device.reset();
    }
    // A flat terrain of 16 * 2^levels + 1 samples a side, one unit per sample.
    static TerrainData* MakeData(int levels) {
        auto* data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = data->GetHeightmap();
        const int side = 16 * (1 << levels) + 1;
        map.SetSizes(side, side, levels);
        map.SetScale(Vector3f(1, 10, 1));
        map.GetHeights().assign(size_t(side) * size_t(side), 0);
        map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()),
                                          std::numeric_limits<float>::infinity());
        map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
        std::vector<int> recomputed;
        map.RecomputeInvalidPatches(recomputed);
        return data;
    }
    TerrainInstance* MakeTerrain(TerrainData* data, const Vector3f& at = Vector3f(0, 0, 0)) {
        GameObject* go = CreateGameObject("Terrain", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        m_Terrains.push_back(std::make_unique<TerrainInstance>(go));
        TerrainInstance* t = m_Terrains.back().get();
        t->m_TerrainData = data != nullptr ? data->GetInstanceID() : 0;
        t->OnEnable();
        GetTerrainManager()->AddTerrainAndSetActive(t);
        return t;
    }
    Camera* MakeCamera(const Vector3f& at) {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        return static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    }
    static void NextFrames(int n) {
        for (int i = 0; i < n; ++i)
            GetTimeManager().Update();
    }
    CullNodeListView Cull(Camera& camera) {
        TerrainManager& manager = *GetTerrainManager();
        EngineLogCapture log; // no terrain shaders here: the fallback's error
        manager.CullTerrains(camera, camera.GetCullingMask());
        return manager.GetTerrainNodes(camera);
    }

    std::unique_ptr<NullGfxDevice> m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
    std::vector<std::unique_ptr<TerrainInstance>> m_Terrains;
};

TEST_F(TerrainManagerTest, ANewInstanceHasTheDefaultSettings) {
    TerrainInstance t(nullptr);
    EXPECT_EQ(t.m_RenderFlags, 7);
    EXPECT_EQ(t.m_LightmapIndex, -1);
    EXPECT_EQ(t.m_LightmapSize, 1024);
    EXPECT_FLOAT_EQ(t.m_DetailObjectDensity, 1.0f);
    EXPECT_FLOAT_EQ(t.m_HeightmapPixelError, 5.0f);
    EXPECT_FLOAT_EQ(t.m_BasemapDistance, 1000.0f);
    EXPECT_FLOAT_EQ(t.m_TreeDistance, 5000.0f);
    EXPECT_EQ(t.m_PendingChanges, 0);
    t.SetDetailObjectDensity(-0.5f);
    EXPECT_EQ(t.m_DetailObjectDensity, 0.0f);
    t.SetDetailObjectDensity(3.0f);
    EXPECT_EQ(t.m_DetailObjectDensity, 1.0f);
}

TEST_F(TerrainManagerTest, TheActiveListKeepsOrderAndTheLastAddedIsActive) {
    TerrainManager& manager = *GetTerrainManager();
    TerrainInstance* a = MakeTerrain(m_Data);
    TerrainInstance* b = MakeTerrain(m_Data);
    manager.AddTerrainAndSetActive(a); // already there: becomes active, no duplicate
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<TerrainInstance*>{a, b}));
    EXPECT_EQ(manager.GetActiveTerrain(), a);
    manager.RemoveTerrain(b);
    EXPECT_EQ(manager.GetActiveTerrain(), a) << "removing another leaves the active one";
    manager.RemoveTerrain(a);
    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    EXPECT_TRUE(manager.GetActiveTerrains().empty());
    EXPECT_TRUE(m_Data->HasUser(a->GetGameObject())) << "enabled instances are users of the data";
}

TEST_F(TerrainManagerTest, ACameraPassGivesOnePatchRendererPerDrawnPatchAndPass) {
    TerrainInstance* t = MakeTerrain(m_Data);
    t->m_HeightmapMaximumLOD = 10; // root patch only
    // On the ground at the centre (no screen here: only patches holding the camera split).
    Camera* camera = MakeCamera(Vector3f(32, 0, 32));
    CullNodeListView nodes = Cull(*camera);
    ASSERT_EQ(nodes.count, 1);
    ASSERT_EQ(t->GetRendererSets().size(), 1u);
    // The root patch of the flat terrain, in world space.
    EXPECT_FLOAT_EQ(nodes.nodes[0].bounds.center.x, 32.0f);
    EXPECT_FLOAT_EQ(nodes.nodes[0].bounds.center.z, 32.0f);
    t->m_HeightmapMaximumLOD = -1; // every level allowed: near the camera the finest
    nodes = Cull(*camera);
    EXPECT_GT(nodes.count, 1);
    // A camera whose mask leaves the terrain's layer out makes nothing for it.
    Camera* other = MakeCamera(Vector3f(0, 50, 0));
    other->SetCullingMask(0x2);
    EXPECT_EQ(Cull(*other).count, 0);
    EXPECT_EQ(t->GetRendererSets().size(), 1u);
}

TEST_F(TerrainManagerTest, AStaticViewRebuildsNothingAndMeshesAreRecycled) {
    TerrainInstance* t = MakeTerrain(m_Data);
    t->m_HeightmapMaximumLOD = 10;
    Camera* camera = MakeCamera(Vector3f(32, 0, 32));
    CullNodeListView nodes = Cull(*camera);
    ASSERT_EQ(nodes.count, 1);
    auto* patch = static_cast<QuadTreeNodeRenderer*>(nodes.nodes[0].renderer);
    ChannelAssigns channels;
    patch->Render(0, channels);
    TerrainRenderer* renderer = t->GetTerrainRenderer(*camera);
    TerrainPatch* root = renderer->GetPatch(0, 0, 2);
    ASSERT_NE(root->mesh, 0);
    EXPECT_EQ(root->flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0);
    const int mesh = root->mesh;
    Cull(*camera);
    EXPECT_EQ(root->flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0)
        << "nothing changed: nothing to rebuild";
    EXPECT_EQ(root->mesh, mesh);
    // Splitting the root gives its mesh back; the first child drawn takes it again.
    t->m_HeightmapMaximumLOD = 1; // the four level-1 patches meet under the camera
    nodes = Cull(*camera);
    EXPECT_EQ(root->mesh, 0);
    EXPECT_EQ(renderer->GetFreeMeshCount(), 1u);
    ASSERT_EQ(nodes.count, 4);
    static_cast<QuadTreeNodeRenderer*>(nodes.nodes[0].renderer)->Render(0, channels);
    EXPECT_EQ(renderer->GetFreeMeshCount(), 0u);
    EXPECT_EQ(renderer->GetPatch(0, 0, 1)->mesh, mesh);
}

// A drawn patch rebuilds only what its flags mark: with none it draws what its mesh holds, with
// the index flag alone it keeps its vertices and takes the strip of its new edge mask, with the
// vertex flag alone it reads the heights again and keeps its strip.
TEST_F(TerrainManagerTest, APatchRebuildsOnlyWhatItsFlagsMark) {
    struct Case {
        const char* name;
        uint8_t flags;
        bool verticesRebuilt;
        bool indicesRebuilt;
    };
    const Case cases[] = {
        {"no flag", 0, false, false},
        {"indices only", kPatchIndicesDirty, false, true},
        {"vertices only", kPatchVerticesDirty, true, false},
    };
    TerrainInstance* t = MakeTerrain(m_Data);
    t->m_HeightmapMaximumLOD = 10;
    Camera* camera = MakeCamera(Vector3f(32, 0, 32));
    CullNodeListView nodes = Cull(*camera);
    ASSERT_EQ(nodes.count, 1);
    auto* patch = static_cast<QuadTreeNodeRenderer*>(nodes.nodes[0].renderer);
    TerrainPatch* root = t->GetTerrainRenderer(*camera)->GetPatch(0, 0, 2);
    ChannelAssigns channels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flat terrain, built afresh.
        for (int16_t& h : m_Data->GetHeightmap().GetHeights())
            h = 0;
        root->flags = kPatchVerticesDirty | kPatchIndicesDirty;
        patch->Render(0, channels);
        auto* mesh = static_cast<Mesh*>(ResolveInstanceID(root->mesh));
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->GetVertexCount(), 17 * 17);
        const std::vector<uint8_t> oldIndices = mesh->GetIndexBuffer();

        // Raise the terrain and give the patch another edge mask behind its back.
        for (int16_t& h : m_Data->GetHeightmap().GetHeights())
            h = 3276;
        const int newMask = root->edgeMask == 0 ? 15 : 0;
        root->edgeMask = newMask;
        root->flags = c.flags;
        patch->Render(0, channels);
        EXPECT_EQ(root->flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0);

        std::vector<Vector3f> positions(size_t(mesh->GetVertexCount()));
        mesh->GetVertexPositions(positions.data());
        const float expectedHeight = c.verticesRebuilt ? 3276.0f * 10.0f / 32766.0f : 0.0f;
        EXPECT_FLOAT_EQ(positions[0].y, expectedHeight);
        EXPECT_FLOAT_EQ(positions[17 * 17 - 1].y, expectedHeight);
        uint32_t count = 0;
        const uint16_t* strip = TerrainIndexGenerator::GetIndexBuffer(newMask, &count);
        const std::vector<uint8_t> newStrip(reinterpret_cast<const uint8_t*>(strip),
                                            reinterpret_cast<const uint8_t*>(strip + count));
        EXPECT_EQ(mesh->GetIndexBuffer() == newStrip, c.indicesRebuilt);
        EXPECT_EQ(mesh->GetIndexBuffer() == oldIndices, !c.indicesRebuilt);
    }
}

// A patch renderer made while there is no pool comes from the heap and goes back there when
// its list is cleared after a pool came: the pool never hands its block out.
TEST_F(TerrainManagerTest, APatchRendererGoesBackWhereItCameFrom) {
    Matrix4x4f identity;
    identity.SetIdentity();
    const AABB bounds{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    IntermediateRendererList list;
    DestroyQuadTreeNodeRendererPool();
    const QuadTreeNodeRenderer* heapMade =
        AddQuadTreeNodeRenderer(identity, bounds, 0, 0, false, false, &list);
    CreateQuadTreeNodeRendererPool();
    list.ClearFrom(0);
    const QuadTreeNodeRenderer* poolMade =
        AddQuadTreeNodeRenderer(identity, bounds, 0, 0, false, false, &list);
    EXPECT_NE(poolMade, heapMade);
    list.ClearFrom(0);
}

TEST_F(TerrainManagerTest, RendererSetsAgeOutAfterAHundredFramesUnused) {
    TerrainInstance* t = MakeTerrain(m_Data);
    Camera* camera = MakeCamera(Vector3f(32, 50, 32));
    Cull(*camera);
    ASSERT_EQ(t->GetRendererSets().size(), 1u);
    NextFrames(100);
    t->GarbageCollectRenderers();
    EXPECT_EQ(t->GetRendererSets().size(), 1u) << "100 frames old survives";
    NextFrames(1);
    t->GarbageCollectRenderers();
    EXPECT_EQ(t->GetRendererSets().size(), 0u) << "101 frames old goes";
}

TEST_F(TerrainManagerTest, ChangeFlagsFlushOrWaitForThePass) {
    TerrainInstance* t = MakeTerrain(m_Data);
    Camera* camera = MakeCamera(Vector3f(32, 50, 32));
    Cull(*camera);
    ASSERT_EQ(t->GetRendererSets().size(), 1u);
    t->OnTerrainChanged(kTerrainFlushEverythingImmediately | kTerrainRemoveDirtyDetailsImmediately);
    EXPECT_TRUE(t->GetRendererSets().empty());
    EXPECT_EQ(t->m_PendingChanges, 0);
    Cull(*camera);
    TerrainRenderer* before = t->GetTerrainRenderer(*camera);
    t->OnTerrainChanged(kTerrainHeightmap);
    t->OnTerrainChanged(kTerrainTreeInstances);
    EXPECT_EQ(t->m_PendingChanges, 3);
    Cull(*camera);
    EXPECT_EQ(t->m_PendingChanges, 0);
    EXPECT_EQ(t->GetTerrainRenderer(*camera), before) << "a heightmap change reloads in place";
}

TEST_F(TerrainManagerTest, AMovedTerrainDrawsFromNewSetsAtItsNewPlace) {
    TerrainInstance* t = MakeTerrain(m_Data);
    t->m_HeightmapMaximumLOD = 10;
    Camera* camera = MakeCamera(Vector3f(32, 50, 32));
    Cull(*camera);
    static_cast<Transform*>(t->GetGameObject()->GetTransformComponent())
        ->SetPosition(Vector3f(100, 0, 0));
    CullNodeListView nodes = Cull(*camera);
    ASSERT_EQ(nodes.count, 1);
    EXPECT_FLOAT_EQ(nodes.nodes[0].bounds.center.x, 132.0f);
    EXPECT_EQ(t->m_CachedPosition.x, 100.0f);
}

TEST_F(TerrainManagerTest, NeighbouringTerrainsStitchAcrossTheirBorder) {
    TerrainData* right = MakeData(2);
    TerrainInstance* a = MakeTerrain(m_Data);
    TerrainInstance* b = MakeTerrain(right, Vector3f(64, 0, 0));
    a->SetNeighbors(nullptr, nullptr, b, nullptr);
    b->SetNeighbors(a, nullptr, nullptr, nullptr);
    a->m_HeightmapMaximumLOD = b->m_HeightmapMaximumLOD = -1;
    // On a's flat ground by its right border: a splits down to level 0 around the camera,
    // b alone would draw its root (the camera is outside it), two levels coarser.
    Camera* camera = MakeCamera(Vector3f(63, 0, 32));
    Cull(*camera);
    TerrainRenderer* ra = a->GetTerrainRenderer(*camera);
    TerrainRenderer* rb = b->GetTerrainRenderer(*camera);
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    ASSERT_EQ(ra->GetPatch(3, 2, 0)->state, 2);
    EXPECT_EQ(rb->GetPatch(0, 0, 2)->state, 1) << "b's root was split to meet a";
    EXPECT_EQ(rb->GetPatch(0, 1, 1)->state, 2);
    // b's patch beside a's finest one is one level coarser: a stitches that side.
    EXPECT_EQ(ra->GetPatch(3, 2, 0)->edgeMask & 2, 0);
}

TEST_F(TerrainManagerTest, SampleHeightIsRelativeToTheTerrain) {
    Heightmap& map = m_Data->GetHeightmap();
    map.GetHeights()[0] = 32766 / 2; // corner sample at half of 10 units
    TerrainInstance* t = MakeTerrain(m_Data, Vector3f(5, 7, 9));
    EXPECT_NEAR(t->SampleHeight(Vector3f(5, 100, 9)), 5.0f, 1e-3f);
}

} // namespace TARNWICK_TEST_UNIT
