// The static occlusion layout: the occlusion data's static objects become the first nodes in
// the data's order, unresolved user indices get placeholders, and occlusion culling takes the
// kit's visible static objects. The kit here reads a format of the tests' own.

#include "Camera/CameraModule.h"
#include "Camera/CullingScene.h"
#include "Camera/SceneSettings.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Testing/EngineWorld.h"
#include "UnitBoxRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// "OK", object count, then per object its user index and a visible byte.
struct TestData {
    // The user index of each object, or -1 for an object without one. Runs parallel to the visible
    // bytes, so both vectors have the same length.
    std::vector<int> users;
    std::vector<std::uint8_t> visible;
};

class TestKit final : public NullOcclusionKit {
public:
    void* LoadData(const std::uint8_t* b, std::size_t size, bool& deprecated) override {
        // The length test comes first, so the header bytes are read only when they exist. The size
        // must match exactly: 4 objects need 3 + 4 * 2 = 11 bytes.
        deprecated = size < 3 || b[0] != 'O' || b[1] != 'K' || size != 3u + b[2] * 2u;
        if (deprecated)
            return nullptr;
        // The caller owns the data and must give it back through ReleaseData, which knows the real
        // type.
        auto* data = new TestData;
        for (int i = 0; i < b[2]; ++i) {
            // A byte cannot hold -1, so 255 in the blob stands for it.
            data->users.push_back(b[3 + 2 * i] == 255 ? -1 : b[3 + 2 * i]);
            data->visible.push_back(b[4 + 2 * i]);
        }
        return data;
    }
    void ReleaseData(void* data) override { delete static_cast<TestData*>(data); }
    int GetStaticObjectCount(const void* data) override {
        return int(static_cast<const TestData*>(data)->users.size());
    }
    int GetStaticObjectUserIndex(const void* data, int i) override {
        return static_cast<const TestData*>(data)->users[std::size_t(i)];
    }
    int QueryVisibleStaticObjects(const void* data, std::uint32_t, std::vector<int>& out) override {
        out.clear();
        const auto* d = static_cast<const TestData*>(data);
        // Reports positions in the data's object order, not user indices. The scene puts its
        // static nodes in that same order, so the numbers serve as node indices.
        for (std::size_t i = 0; i < d->visible.size(); ++i)
            if (d->visible[i])
                out.push_back(int(i));
        return 0;
    }
};

class OcclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule()};
        // The engine base classes are registered before the test renderer that builds on them.
        options.registerClasses = [] {
            EditorExtension::RegisterClass();
            Component::RegisterClass();
            Renderer::RegisterClass();
            UnitBoxRenderer::RegisterClass();
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    // The world goes before the fixture's members are destroyed, so the test kit is still
    // installed while the world shuts down.
    void TearDown() override { m_World.reset(); }
    Renderer* MakeRenderer(const char* name) {
        GameObject* go = CreateGameObject(name, "Transform", "UnitBoxRenderer", nullptr);
        return static_cast<Renderer*>(go->QueryComponentExactClass(UnitBoxRenderer::kClassID));
    }
    TestKit kit;
    // Must follow the kit: members are destroyed in reverse order, so the slot is restored while
    // the kit still exists.
    ScopedServiceInstall<OcclusionKit> installed{OcclusionKitSlot(), kit};

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(OcclusionTest, StaticOrderPlaceholdersAndVisibleStaticObjects) {
    Renderer* r0 = MakeRenderer("r0");
    Renderer* r1 = MakeRenderer("r1");
    Renderer* r2 = MakeRenderer("r2");
    Renderer* dynamic = MakeRenderer("dynamic");
    ASSERT_NE(r2, nullptr);
    // New renderers join the scene when the update list is processed. Without this call the node
    // count below would not be 4.
    Renderer::ProcessUpdateList();
    CullingRendererScene& scene = *GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), 4);

    auto* settings = static_cast<SceneSettings*>(
        CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kSceneSettings, settings);
    // Objects: user 0 (r2, visible), 2 (r1), 7 (past the end: a placeholder, visible),
    // 1 (r0, visible).
    settings->GetPVSObjects() = {r2->GetInstanceID(), r0->GetInstanceID(), r1->GetInstanceID()};
    const std::vector<std::uint8_t> blob = {'O', 'K', 4, 0, 1, 2, 0, 7, 1, 1, 1};
    // The blob length comes first as a little-endian 32-bit integer. Length and blob take 4 + 11 =
    // 15 bytes, hence the single padding byte that follows to reach 16.
    std::vector<std::uint8_t> stream = {std::uint8_t(blob.size()), 0, 0, 0};
    stream.insert(stream.end(), blob.begin(), blob.end());
    stream.push_back(0);                                   // alignment
    stream.insert(stream.end(), {0, 0, 0, 0, 0, 0, 0, 0}); // empty object and portal lists
    {
        MemoryCacheReader source(stream);
        StreamedBinaryRead reader(0);
        reader.GetCachedReader().InitRead(source, 0, stream.size());
        // The stream carries an empty object list, which would replace the array set above. The
        // array is saved here and put back after the read, before the layout is built from it.
        const std::vector<std::int32_t> objects = settings->GetPVSObjects();
        settings->TransferRead(reader);
        reader.GetCachedReader().End();
        settings->GetPVSObjects() = objects;
    }
    ASSERT_NE(settings->GetOcclusionData(), nullptr);
    // The reset drops the old layout, so that the rebuild takes up the data just loaded.
    scene.ResetOcclusion();
    scene.RebuildIfNeeded();
    // Three renderers but four static nodes, since the placeholder keeps its position. Dropping it
    // would shift r0 to 2 and break the match with the kit's indices.
    ASSERT_EQ(scene.GetStaticNodeCount(), 4);
    EXPECT_EQ(scene.GetNodes()[0].renderer, r2);
    EXPECT_EQ(scene.GetNodes()[1].renderer, r1);
    EXPECT_EQ(scene.GetNodes()[2].renderer, nullptr);
    EXPECT_EQ(scene.GetNodes()[3].renderer, r0);
    // Nodes that the data does not name follow the static ones, here at 4.
    EXPECT_EQ(scene.GetNodes()[4].renderer, dynamic);
    EXPECT_EQ(r2->GetSceneHandle(), 0);
    EXPECT_EQ(r0->GetSceneHandle(), 3);
    EXPECT_EQ(dynamic->GetSceneHandle(), 4);

    SceneCullingParameters p;
    scene.FillNodeLists(p);
    // With no planes nothing is rejected by the view volume, so the static result depends on the
    // kit alone.
    p.planeCount = 0;
    p.useOcclusionCulling = 1;
    p.occlusionData = settings->GetOcclusionData();
    CullVisibleLists out;
    CullSceneWithOcclusion(p, out);
    // The kit reports 0, 2 and 3, and node 2 has no renderer to draw.
    EXPECT_EQ(out.indices[kStaticSceneNodes], (std::vector<int>{0, 3})); // the placeholder drops
    // Dynamic indices count from the start of the dynamic nodes, so scene node 4 appears as 0.
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0}));
    EXPECT_EQ(p.useOcclusionCulling, 1);

    SetManagerInContext(kSceneSettings, nullptr);
    DestroySingleObject(settings);
}

} // namespace
