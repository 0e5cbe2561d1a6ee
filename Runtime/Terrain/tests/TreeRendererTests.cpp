// A terrain's trees drawn for one camera: the effective distances, mesh trees with their fade,
// squash and shadows, billboards of distant leaves, the tree lights, and trees added, removed
// and overfilling their leaf.
#include "Camera/Camera.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/ImposterRenderTexture.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/TreeRenderer.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

namespace {

// Lets render textures and shaders be created without a real GPU. Every surface handle is the
// address of its own heap int, so handles are distinct and stay valid when the vector grows, until
// the device itself is destroyed.
struct TreeDevice : NullGfxDevice {
    int made = 0;
    std::vector<std::unique_ptr<int>> surfaces;
    RenderSurfaceHandle Make() {
        surfaces.push_back(std::make_unique<int>(0));
        return reinterpret_cast<RenderSurfaceHandle>(surfaces.back().get());
    }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    // The address of made serves as a non-null handle shared by all combiners; its value is never
    // read.
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// Turns a property name into the index used to look up values in blocks and sheets.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

} // namespace

// Gives each test a flat terrain with a single tree prototype and no trees. A test places trees
// with Add, builds a TreeRenderer over the database and calls Render with a list, which it then
// clears. Trees added or taken away after the renderer was built reach it through InjectTree and
// RemoveTrees.
class TreeRendererTest : public ::testing::Test {
protected:
    // The capabilities are set before the world boots and the prototype is refreshed last, once
    // its mesh, material and prefab are complete.
    void SetUp() override {
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderTextures = true;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.npotRT = 2;
        for (bool& f : gGraphicsCaps.supportsRenderTextureFormat)
            f = true;
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule(), &TerrainModule(), &TimeModule()};
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
            // The surfaces are made by the device itself, so they need no release of their own.
            m_Device.SetBackBufferColorSurface(m_Device.Make());
            m_Device.SetBackBufferDepthSurface(m_Device.Make());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = m_Data->GetHeightmap(); // 1000 x 1000 units
        map.SetSizes(17, 17, 0);
        // 17 samples leave 16 gaps, and 16 * 62.5 gives the 1000 units on each side.
        map.SetScale(Vector3f(62.5f, 10, 62.5f));
        // 17 * 17 samples, all zero, so the ground is flat and trees stand at y = 0.
        map.GetHeights().assign(289, 0);
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript("Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties "
                                      "{ _MainTex (\"t\", 2D) = \"white\" {} } SubShader { Pass "
                                      "{ Color (1,1,1,1) } } }"));
        auto* bark = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(bark->SetScript("Shader \"Test/Bark\" { Properties { _Cutoff (\"a\", Float) "
                                    "= 0.25 } SubShader { Pass { Color (1,1,1,1) } } }"));
        // One prototype: a mesh 4 high, 2 wide, one material.
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[3] = {{-1, 0, 0}, {1, 4, 0}, {0, 0, 1}};
        mesh->SetVertices(v, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kMeshTopologyTriangles);
        GameObject* go =
            CreateGameObject("Oak", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh->GetInstanceID());
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        auto* material = CreateObjectOfClass<Material>(Material::kClassID);
        material->SetShader(bark);
        // The mesh tree's block is later expected to carry this cutoff unchanged at full fade.
        material->SetFloat(ID("_Cutoff"), 0.25f);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        TreePrototype p;
        p.prefab = PPtr<GameObject>(go);
        p.bendFactor = 1.0f;
        Trees().m_TreePrototypes.push_back(p);
        // Takes in what the refresh logs, since this bark shader names no billboard shader.
        EngineLogCapture log;
        Trees().RefreshPrototypes();
    }
    // The world goes first, while the capabilities it was booted with still hold; the reset then
    // keeps them from leaking into other tests.
    void TearDown() override {
        m_World.reset();
        gGraphicsCaps.ResetToDefaults();
    }

    TreeDatabase& Trees() { return m_Data->GetTreeDatabase(); }
    // A tree at world (x, 0, z).
    void Add(float x, float z) {
        TreeInstance t;
        // Instances store positions as a share of the terrain, so x = 500 becomes 0.5. The tree is
        // appended to the database and nothing else is told about it.
        t.position = Vector3f(x / 1000.0f, 0, z / 1000.0f);
        t.widthScale = t.heightScale = 1.0f;
        t.color = t.lightmapColor = 0xFFFFFFFFu;
        Trees().m_TreeInstances.push_back(t);
    }
    // Left unrotated, the camera looks along +z. The far plane of 5000 lies beyond the largest
    // tree distance used, 2000, so it's the tree settings that end the trees.
    Camera* MakeCamera(const Vector3f& at) {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetNear(0.1f);
        camera->SetFar(5000.0f);
        return camera;
    }

    TreeDevice m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
};

TEST_F(TreeRendererTest, WithoutMaterialsTheRendererStaysEmpty) {
    Trees().m_TreePrototypes.clear();
    // Clearing the source list isn't enough: the run-time prototypes made in SetUp are replaced by
    // the refresh.
    Trees().RefreshPrototypes();
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.GetImposter(), nullptr);
}

TEST_F(TreeRendererTest, EffectiveDistancesFollowTheImposterSupport) {
    Add(500, 500);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    ASSERT_FALSE(r.IsEmpty());
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    IntermediateRendererList list;
    // Inputs are the billboard distance, tree distance and cross-fade; the rest is what they must
    // become. The limit is the effective billboard distance plus the effective fade. In the last
    // case the gap is 100 - 90 = 10, so a fade of 30 becomes 10 and the limit 100.
    struct Case {
        float bd, td, cf;
        float billboardLimit, fade, treeDistance;
    } cases[] = {
        {50, 100, 5, 55, 5, 100},   // as given
        {150, 100, 5, 100, 0, 100}, // billboard distance cut to the tree distance
        {50, 100, -3, 50, 0, 100},  // negative cross-fade acts as 0
        {90, 100, 30, 100, 10, 100} // cross-fade cut to the gap
    };
    for (const Case& c : cases) {
        // One renderer serves all cases, so the distances have to be worked out afresh in each
        // render and not carried over from the case before.
        r.Render(*camera, {}, c.bd, c.td, c.cf, 0, &list);
        // The renderer keeps squared distances, so the first case expects 55 * 55 = 3025.
        EXPECT_FLOAT_EQ(r.GetSqrBillboardLimit(), c.billboardLimit * c.billboardLimit) << c.bd;
        EXPECT_FLOAT_EQ(r.GetCrossFadeLength(), c.fade) << c.bd;
        EXPECT_FLOAT_EQ(r.GetSqrTreeDistance(), c.treeDistance * c.treeDistance) << c.bd;
        list.ClearFrom(0);
    }
}

TEST_F(TreeRendererTest, WithoutRenderTexturesTreesEndAtTheBillboardDistance) {
    // Switched off before the renderer is built; TearDown puts the defaults back.
    gGraphicsCaps.hasRenderToTexture = false;
    Add(500, 500); // 100 from the camera
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    IntermediateRendererList list;
    r.Render(*camera, {}, 50, 1000, 10, 0, &list);
    EXPECT_FLOAT_EQ(r.GetCrossFadeLength(), 0.0f);
    // The tree distance of 1000 is cut to the billboard distance, 50 * 50, and the fade of 10 to
    // nothing. The tree at 100 is therefore past the end.
    EXPECT_FLOAT_EQ(r.GetSqrTreeDistance(), 2500.0f);
    EXPECT_EQ(list.Size(), 0u) << "past the billboard distance: nothing";
    EXPECT_TRUE(r.GetVisibleLeaves().empty());
}

TEST_F(TreeRendererTest, MeshTreesFadeSquashAndCastShadowsOnlyAtFullFade) {
    Add(500, 450); // 50 from the camera: at the billboard distance
    Add(500, 455); // 55: at the end of the cross-fade band
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), 2);
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    IntermediateRendererList list;
    // Band 50 ... 55; the second tree lies exactly at the limit and is a billboard instead.
    r.Render(*camera, {}, 50, 1000, 5, 0, &list);
    ASSERT_EQ(r.GetMeshTrees(), (std::vector<int>{0}));
    ASSERT_GE(list.Size(), 1u);
    // The list holds the near billboard as well as the mesh tree, so the mesh tree is picked out
    // as the node that doesn't use the billboard material.
    const BaseRenderer* tree = nullptr;
    for (uint32_t i = 0; i < list.Size(); ++i) {
        const BaseRenderer* b = list.GetNodes()[i].renderer;
        if (b->GetMaterial(0) != r.GetBillboardMaterial())
            tree = b;
    }
    ASSERT_NE(tree, nullptr);
    const PropertyBlock* block = tree->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    // Fade is (55 - 50) / 5 = 1. The camera's height of 2 above the tree's foot must not lengthen
    // the distance: 50.04 would give about 0.99.
    EXPECT_FLOAT_EQ(*block->FindFloat(ID("_SquashAmount")), 1.0f) << "fade 1 at 50";
    EXPECT_FLOAT_EQ(*block->FindFloat(ID("_Cutoff")), 0.25f);
    EXPECT_EQ(tree->GetLightmapIndex(), 254);
    EXPECT_EQ(r.GetNearBillboardMeshes().size(), 1u) << "the tree at 55 is a near billboard";
    // Drops the nodes of this render, so that the loop below sees just the next one.
    list.ClearFrom(0);
    // Camera moved so the first tree sits 54.99 away: nearly the end of the band.
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(500, 2, 395.01f));
    r.Render(*camera, {}, 50, 1000, 5, 0, &list);
    // Moving back 4.99 puts the second tree at 59.99, so it stays out of the mesh trees.
    ASSERT_EQ(r.GetMeshTrees(), (std::vector<int>{0}));
    for (uint32_t i = 0; i < list.Size(); ++i) {
        const BaseRenderer* b = list.GetNodes()[i].renderer;
        if (b->GetMaterial(0) == r.GetBillboardMaterial())
            continue;
        // The plain fade would be (55 - 54.99) / 5 = 0.002. The expected 0.04 shows that the
        // squash has a floor and doesn't run down to nothing.
        EXPECT_NEAR(*b->GetCustomProperties()->FindFloat(ID("_SquashAmount")), 0.04f, 1e-3f);
    }
    list.ClearFrom(0);
}

// Gusts (w) of 1 everywhere and always, no steady wind: the trees flutter without bending.
struct GustZone : WindZoneLink {
    // Registering in the constructor means that declaring a zone is enough to bring in its gusts.
    GustZone() { GetWindZones().Add(*this); }
    Vector4f ComputeWindForce(const AABB&, float) const override { return Vector4f(0, 0, 0, 1); }
};

TEST_F(TreeRendererTest, TheFlutterFollowsTheTimeSinceTheLevelLoaded) {
    Add(500, 420);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    // A time manager of this test's own, taken out again before the world goes.
    struct OwnTimeManager {
        TimeManager* time = static_cast<TimeManager*>(CreateObjectFromClassID(
            TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        OwnTimeManager() { SetManagerInContext(kTimeManager, time); }
        ~OwnTimeManager() {
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        }
    } own;
    TimeManager* time = GetTimeManagerPtr();
    ASSERT_EQ(time, own.time);
    const GustZone gust;
    // The mesh tree's bend matrix after a render `since` seconds after a level load at `loadedAt`.
    auto bendAt = [&](double loadedAt, double since) {
        time->SetTime(loadedAt);
        time->DidLoadLevel();
        time->SetTime(loadedAt + since);
        IntermediateRendererList list;
        r.Render(*camera, {}, 50, 1000, 5, 0, &list);
        std::array<float, 16> bend{};
        bool found = false;
        for (uint32_t i = 0; i < list.Size(); ++i) {
            const BaseRenderer* b = list.GetNodes()[i].renderer;
            if (b->GetMaterial(0) == r.GetBillboardMaterial())
                continue;
            const PropertyBlock* block = b->GetCustomProperties();
            for (int k = 0; block != nullptr && k < block->GetRecordCount(); ++k) {
                const PropertyBlock::Record rec = block->GetRecord(k);
                // Checking for 16 values as well as the name keeps the copy below within the
                // record.
                if (rec.id == ID("_TerrainEngineBendTree") && rec.rows * rec.columns == 16) {
                    std::copy(rec.values, rec.values + 16, bend.begin());
                    found = true;
                }
            }
        }
        list.ClearFrom(0);
        // Without this check two renders lacking the matrix would compare equal, as both would
        // return zeros.
        EXPECT_TRUE(found);
        return bend;
    };
    // The same time since the load gives the same flutter, whenever the level loaded.
    const double sinceLoad[] = {0.0, 0.3, 2.5};
    for (double since : sinceLoad) {
        SCOPED_TRACE(since);
        const std::array<float, 16> early = bendAt(0.0, since);
        const std::array<float, 16> late = bendAt(40.0, since);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(early[size_t(k)], late[size_t(k)], 1e-5f) << k;
    }
    // Guards against a matrix that never changes, which would pass the comparisons above.
    EXPECT_NE(bendAt(0.0, 0.0), bendAt(0.0, 0.3)) << "the trees do flutter over time";
}

TEST_F(TreeRendererTest, OnlyFourLightsLightTheTrees) {
    Add(500, 450);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    IntermediateRendererList list;
    PropertySheet& globals = PropertySheet::Global();
    // Filled with ones first, so the zeros found afterwards can't be leftovers: the render must
    // have written them.
    globals.SetVectorByValue(ID("_TerrainTreeLightDirections1"), 1, 1, 1, 1);
    r.Render(*camera, {}, 50, 1000, 5, 0, &list);
    const float* d = globals.FindVector(ID("_TerrainTreeLightDirections1"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d[0], 0.0f);
    EXPECT_EQ(d[3], 0.0f) << "without lights every direction is zero";
    list.ClearFrom(0);
}

TEST_F(TreeRendererTest, AddedAndRemovedTreesRebuildOrExtendTheTree) {
    for (int i = 0; i < 1000; ++i)
        Add(100 + 0.01f * float(i), 100);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    ASSERT_NE(r.GetRoot(), nullptr);
    EXPECT_EQ(r.GetPerTree().size(), 1000u);
    // One more at the same spot overfills a leaf of the pair: rebuilt, still drawn.
    Add(100, 100);
    // The new instance must already be in the database, since the call passes no tree.
    r.InjectTree();
    EXPECT_EQ(r.GetPerTree().size(), 1001u);
    Camera* camera = MakeCamera(Vector3f(100, 2, 90));
    IntermediateRendererList list;
    r.Render(*camera, {}, 50, 1000, 5, 0, &list);
    // The farthest tree is about 14 from the camera, well inside the billboard distance of 50, so
    // each one has to show up as a mesh tree.
    EXPECT_EQ(r.GetMeshTrees().size(), 1001u);
    list.ClearFrom(0);
    // Cuts the list from its end and leaves the ten trees from x = 100 to 100.09. RemoveTrees
    // takes no arguments, so the database has to be shortened before the call.
    Trees().m_TreeInstances.resize(10);
    r.RemoveTrees();
    EXPECT_EQ(r.GetPerTree().size(), 10u);
    r.Render(*camera, {}, 50, 1000, 5, 0, &list);
    EXPECT_EQ(r.GetMeshTrees().size(), 10u);
    list.ClearFrom(0);
}

TEST_F(TreeRendererTest, DistantLeavesDrawAsBillboardBatches) {
    Add(500, 900);
    Add(510, 900);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(505, 2, 100)); // looking along +z
    IntermediateRendererList list;
    // The trees stand 800 ahead: far past the limit of 55 and well within 2000, so the leaf is
    // drawn as billboards.
    r.Render(*camera, {}, 50, 2000, 5, 0, &list);
    ASSERT_EQ(r.GetVisibleLeaves().size(), 1u);
    // Both trees share one leaf, and the leaf needs one mesh and one node.
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.GetNodes()[0].renderer->GetMaterial(0), r.GetBillboardMaterial());
    const PropertyBlock* block = list.GetNodes()[0].renderer->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    // The first component is the tree distance squared, 4,000,000.
    EXPECT_FLOAT_EQ(block->FindVector(ID("_TreeBillboardDistances"))[0], 2000.0f * 2000.0f);
    EXPECT_FLOAT_EQ(block->FindVector(ID("_TreeBillboardCameraPos"))[2], 100.0f);
    list.ClearFrom(0);
    // Turned away: the leaf is not seen and its mesh goes in that render.
    const TreeNode* leaf = r.GetVisibleLeaves()[0];
    ASSERT_EQ(leaf->billboardMeshes.size(), 1u);
    // The ID is noted before the next render, which destroys the mesh it names.
    const int32_t mesh = leaf->billboardMeshes[0];
    // A half turn about y, so the camera now looks along -z with the trees behind it.
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetRotation(Quaternionf(0, 1, 0, 0));
    r.Render(*camera, {}, 50, 2000, 5, 0, &list);
    EXPECT_TRUE(r.GetVisibleLeaves().empty());
    EXPECT_EQ(ResolveInstanceID(mesh), nullptr);
    list.ClearFrom(0);
}

namespace {

// The billboard meshes queued in the list, in queue order.
std::vector<int32_t> QueuedBillboardMeshes(const IntermediateRendererList& list, int material) {
    // Nodes that aren't mesh renderers, use another material or have no mesh are passed over.
    // Keeping the queue order lets the result be compared directly with the renderer's own list.
    std::vector<int32_t> meshes;
    for (uint32_t i = 0; i < list.Size(); ++i) {
        const auto* r = dynamic_cast<const MeshIntermediateRenderer*>(list.GetNodes()[i].renderer);
        if (r != nullptr && r->GetMaterial(0) == material && r->GetMesh() != nullptr)
            meshes.push_back(r->GetMesh()->GetInstanceID());
    }
    return meshes;
}

} // namespace

TEST_F(TreeRendererTest, ManyNearBillboardsAreDrawnInSeveralMeshesFarthestFirst) {
    // 32,001 trees on three spots 1.2, 1.5 and 1.8 ahead of a camera looking along -x, past a
    // billboard limit of 1 while their leaves' boxes come within it: all near billboards.
    const float spots[3] = {498.8f, 498.5f, 498.2f};
    // Cycling through the spots gives 10,667 trees at each and mixes the distances in the input,
    // so a farthest-first result must come from sorting.
    for (int i = 0; i < 32001; ++i)
        Add(spots[i % 3], 500);
    TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
    Camera* camera = MakeCamera(Vector3f(500, 2, 500));
    // A quarter turn to the left about y takes the view from +z to -x.
    static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent())
        ->SetRotation(Quaternionf(0, -0.70710678f, 0, 0.70710678f));
    IntermediateRendererList list;
    EngineLogCapture log;
    std::vector<int32_t> first;
    // Two frames from an unmoved camera, to show that the meshes are used again and not remade.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        r.Render(*camera, {}, 1, 1000, 0, 0, &list);
        EXPECT_TRUE(r.GetMeshTrees().empty());
        const std::vector<int32_t>& meshes = r.GetNearBillboardMeshes();
        // One quad per tree makes 128,004 vertices in all. Two meshes of 16,000 quads would hold
        // 32,000 trees, so the last tree calls for a third mesh.
        ASSERT_EQ(meshes.size(), 3u);
        EXPECT_EQ(QueuedBillboardMeshes(list, r.GetBillboardMaterial()), meshes)
            << "queued in list order";
        if (frame == 0)
            first = meshes;
        EXPECT_EQ(meshes, first) << "the dynamic meshes are kept from render to render";
        // Set outside the loop over the meshes, so the order is checked across mesh borders too.
        // It starts above any distance in the scene.
        float previous = 1e9f;
        int quads = 0;
        for (int32_t id : meshes) {
            auto* mesh = static_cast<Mesh*>(ResolveInstanceID(id));
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(mesh->IsDynamic());
            const int n = mesh->GetVertexCount() / 4;
            EXPECT_LT(mesh->GetVertexCount(), 65000);
            // The division above rounds down; this catches a vertex count that isn't a multiple of
            // four before the buffers are read by quad.
            ASSERT_EQ(mesh->GetVertexCount(), 4 * n);
            ASSERT_EQ(mesh->GetIndexCount(), 6 * n);
            std::vector<Vector3f> positions(size_t(mesh->GetVertexCount()));
            mesh->GetVertexPositions(positions.data());
            const uint16_t* indices = mesh->GetSubMeshIndices(0);
            for (int q = 0; q < n; ++q) {
                // Two triangles that share the edge between the second and third corner. For quad
                // 1 that is 4, 5, 6 and 6, 5, 7.
                const int expected[6] = {4 * q,     4 * q + 1, 4 * q + 2,
                                         4 * q + 2, 4 * q + 1, 4 * q + 3};
                // The camera is at x = 500 and looks along -x, so a quad whose first vertex is at
                // 498.2 lies 1.8 ahead.
                const float distance = 500.0f - positions[size_t(4 * q)].x;
                // Equal distances are allowed, since thousands of trees share each spot; only a
                // step farther away is an error.
                if (!std::equal(expected, expected + 6, indices + 6 * q) || distance > previous) {
                    ADD_FAILURE() << "quad " << q << " of mesh " << id << " at " << distance;
                    // One report per mesh is enough; otherwise a wrong order could print thousands
                    // of failures.
                    break;
                }
                previous = distance;
            }
            quads += n;
        }
        EXPECT_EQ(quads, 32001);
        list.ClearFrom(0);
    }
    // The message after the check is evaluated only on failure, so front() isn't called on an
    // empty log.
    EXPECT_TRUE(log.Logs().empty()) << log.Logs().front().message;
}

TEST_F(TreeRendererTest, AnOversizedLeafOnOneVerticalLineIsDrawn) {
    struct Case {
        int trees;
        size_t meshes;
    } cases[] = {{16001, 2}, {16384, 2}};
    // Both counts fit in one leaf's trees but not in one mesh: 16,001 quads take 64,004 vertices
    // and 16,384 take 65,536, and each is expected as two meshes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trees);
        Trees().m_TreeInstances.clear();
        for (int i = 0; i < c.trees; ++i)
            Add(500, 900);
        TreeRenderer r(Trees(), Vector3f(0, 0, 0), -1);
        Camera* camera = MakeCamera(Vector3f(500, 2, 100)); // looking along +z
        IntermediateRendererList list;
        EngineLogCapture log;
        r.Render(*camera, {}, 50, 2000, 5, 0, &list);
        ASSERT_EQ(r.GetVisibleLeaves().size(), 1u);
        const TreeNode& leaf = *r.GetVisibleLeaves()[0];
        ASSERT_EQ(leaf.billboardMeshes.size(), c.meshes);
        // Every mesh of the leaf must be queued, in the leaf's own order.
        EXPECT_EQ(QueuedBillboardMeshes(list, r.GetBillboardMaterial()), leaf.billboardMeshes);
        int quads = 0;
        for (int32_t id : leaf.billboardMeshes) {
            auto* mesh = static_cast<Mesh*>(ResolveInstanceID(id));
            ASSERT_NE(mesh, nullptr);
            EXPECT_LT(mesh->GetVertexCount(), 65000);
            EXPECT_EQ(mesh->GetIndexCount(), 6 * (mesh->GetVertexCount() / 4));
            quads += mesh->GetVertexCount() / 4;
        }
        // No tree may be lost or drawn twice where the leaf is split into meshes.
        EXPECT_EQ(quads, c.trees);
        EXPECT_TRUE(log.Logs().empty()) << log.Logs().front().message;
        list.ClearFrom(0);
    }
}

TEST_F(TreeRendererTest, TheTerrainPassDrawsTreesAndTheFirstTreeRemakesTheRenderer) {
    GameObject* go = CreateGameObject("Terrain", "Transform", nullptr);
    // The manager is given a bare pointer below while the test keeps ownership, so the terrain has
    // to be taken out of the manager before this goes out of scope.
    auto terrain = std::make_unique<TerrainInstance>(go);
    terrain->m_TerrainData = m_Data->GetInstanceID();
    // With trees as the sole flag, the node counts below are about trees and not the ground.
    terrain->m_RenderFlags = kTerrainDrawTrees;
    terrain->OnEnable();
    TerrainManager& manager = *GetTerrainManager();
    manager.AddTerrainAndSetActive(terrain.get());
    Camera* camera = MakeCamera(Vector3f(500, 2, 400));
    EngineLogCapture log; // no detail shaders here
    // The first cull creates the renderer set for this camera, at a time when there is no tree to
    // build from.
    manager.CullTerrains(*camera, camera->GetCullingMask());
    ASSERT_EQ(terrain->GetRendererSets().size(), 1u);
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 0) << "no trees yet";
    TreeInstance tree;
    // A share of the terrain again: world (500, 450), which is 50 ahead of the camera.
    tree.position = Vector3f(0.5f, 0, 0.45f);
    tree.widthScale = tree.heightScale = 1.0f;
    tree.color = tree.lightmapColor = 0xFFFFFFFFu;
    terrain->AddTreeInstance(tree);
    // The empty tree renderer has been replaced by one that has a root, before any further cull.
    ASSERT_NE(terrain->GetRendererSets()[0].tree->GetRoot(), nullptr);
    // Node counts reflect the latest cull, so one is run after every change and before its count
    // is read.
    manager.CullTerrains(*camera, camera->GetCullingMask());
    EXPECT_EQ(terrain->GetRendererSets()[0].tree->GetMeshTrees().size(), 1u)
        << terrain->GetRendererSets()[0].tree->GetSqrBillboardLimit() << " "
        << m_Data->GetTreeDatabase().m_TreeInstances[0].temporaryDistance << " "
        << m_Data->GetTreeDatabase().m_TreeInstances[0].position.x;
    // The first tree must be taken in once, not once by the remade renderer and again by
    // injection.
    EXPECT_EQ(terrain->GetRendererSets()[0].tree->GetPerTree().size(), 1u);
    EXPECT_EQ(m_Data->GetTreeDatabase().m_TreeInstances.size(), 1u);
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 1) << "one mesh tree, one material";
    // A second tree joins by injection; removing both leaves nothing to draw.
    tree.position = Vector3f(0.51f, 0, 0.45f);
    terrain->AddTreeInstance(tree);
    EXPECT_EQ(terrain->GetRendererSets()[0].tree->GetPerTree().size(), 2u);
    // Both trees go, the second one standing 0.01 away in x.
    terrain->RemoveTrees(0.5f, 0.45f, 1.0f, -1);
    manager.CullTerrains(*camera, camera->GetCullingMask());
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 0);
    // A tree distance of 0.001 or less switches trees off.
    terrain->AddTreeInstance(tree);
    terrain->m_TreeDistance = 0.0009f;
    manager.CullTerrains(*camera, camera->GetCullingMask());
    EXPECT_EQ(manager.GetTerrainNodes(*camera).count, 0);
    // Ends the manager's hold on the terrain while the object still exists.
    manager.RemoveTerrain(terrain.get());
    terrain->Flush();
}

} // namespace TARNWICK_TEST_UNIT
