// Occlusion portals through the platform kit stand-in: a scene's occlusion data of three rooms
// joined by two gates, portals bound to the gates, and culling that sees only through open
// portals (static renderers by the kit's query, dynamic ones by its buffer test).

#include "Camera/CameraModule.h"
#include "Camera/CameraUtils.h"
#include "Camera/CullingScene.h"
#include "Camera/OcclusionPortal.h"
#include "Camera/SceneSettings.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "UnitBoxRenderer.h"

#include "occlusion/OcclusionKitStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

occlusion::Box Around(float x, float halfSize) {
    occlusion::Box b;
    b.min[0] = x - halfSize, b.min[1] = 2 - halfSize, b.min[2] = -halfSize;
    b.max[0] = x + halfSize, b.max[1] = 2 + halfSize, b.max[2] = halfSize;
    return b;
}

class PortalCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule()};
        options.registerClasses = [] {
            EditorExtension::RegisterClass();
            Component::RegisterClass();
            Renderer::RegisterClass();
            UnitBoxRenderer::RegisterClass();
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_EQ(&OcclusionKitSlot().Get(), &StandInOcclusionKit());

        // Static renderers in rooms 0, 1, 2 (x 5, 15, 25) and a dynamic one in room 2.
        for (int i = 0; i < 3; ++i)
            statics[i] = MakeRenderer(5.0f + 10.0f * i);
        dynamic = MakeRenderer(26.0f);
        for (int i = 0; i < 2; ++i) {
            GameObject* go = CreateGameObject("door", "Transform", "OcclusionPortal", nullptr);
            portals[i] = static_cast<OcclusionPortal*>(
                go->QueryComponentExactClass(OcclusionPortal::kClassID));
        }
        Renderer::ProcessUpdateList();

        // The objects array lists the statics in reverse: user index 0 is room 2's renderer. Gates
        // use user indices 3 and 4 (portals 0 and 1); a third gate's user index 9 names no portal.
        occlusion::Tome tome;
        for (int i = 0; i < 3; ++i) {
            occlusion::Box room;
            room.min[0] = 10.0f * i, room.min[1] = 0, room.min[2] = -5;
            room.max[0] = 10.0f * (i + 1), room.max[1] = 5, room.max[2] = 5;
            tome.cells.push_back({room});
            tome.objects.push_back({2 - i, i, Around(5.0f + 10.0f * i, 1)});
        }
        tome.gates.push_back({3, 0, 1, Around(10, 1)});
        tome.gates.push_back({4, 1, 2, Around(20, 1)});
        tome.gates.push_back({9, 0, 2, Around(15, 1)});
        bool deprecated = true;
        void* loaded = nullptr;
        const std::vector<std::uint8_t> bytes = occlusion::SerializeTome(tome);
        loaded = OcclusionKitSlot().Get().LoadData(bytes.data(), bytes.size(), deprecated);
        ASSERT_FALSE(deprecated);
        OcclusionKitSlot().Get().ReleaseData(loaded);

        settings = static_cast<SceneSettings*>(CreateObjectFromClassID(
            SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kSceneSettings, settings);
        settings->GetPVSObjects() = {statics[2]->GetInstanceID(), statics[1]->GetInstanceID(),
                                     statics[0]->GetInstanceID()};
        settings->GetPVSPortals() = {portals[0]->GetInstanceID(), portals[1]->GetInstanceID()};
        settings->LoadOcclusionBytes(bytes);
        ASSERT_NE(settings->GetOcclusionData(), nullptr);
        GetRendererScene()->ResetOcclusion();
    }
    void TearDown() override {
        SetManagerInContext(kSceneSettings, nullptr);
        if (settings != nullptr)
            DestroySingleObject(settings);
        m_World.reset();
    }
    Renderer* MakeRenderer(float x) {
        GameObject* go = CreateGameObject("box", "Transform", "UnitBoxRenderer", nullptr);
        static_cast<Transform*>(go->QueryComponentExactClass(ClassID_Transform))
            ->SetPosition(Vector3f(x, 2, 0));
        return static_cast<Renderer*>(go->QueryComponentExactClass(UnitBoxRenderer::kClassID));
    }
    // A viewer in room 0 whose view box covers all three rooms.
    CullVisibleLists Cull() {
        CullingRendererScene& scene = *GetRendererScene();
        scene.RebuildIfNeeded();
        SceneCullingParameters p;
        scene.FillNodeLists(p);
        p.worldToClip.SetOrtho(0, 100, -50, 50, -50, 50);
        ExtractProjectionPlanes(p.worldToClip, p.planes);
        p.planeCount = 6;
        p.viewPosition = Vector3f(5, 2, 0);
        p.cameraPosition = p.viewPosition;
        p.useOcclusionCulling = 1;
        p.occlusionData = scene.GetOcclusionData();
        CullVisibleLists out;
        CullSceneWithOcclusion(p, out);
        EXPECT_EQ(p.useOcclusionCulling, 1);
        return out;
    }
    std::vector<Renderer*> VisibleStatics(const CullVisibleLists& out) {
        std::vector<Renderer*> renderers;
        for (const int i : out.indices[kStaticSceneNodes])
            renderers.push_back(static_cast<Renderer*>(GetRendererScene()->GetNodes()[i].renderer));
        return renderers;
    }

    Renderer* statics[3] = {};
    Renderer* dynamic = nullptr;
    OcclusionPortal* portals[2] = {};
    SceneSettings* settings = nullptr;

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(PortalCullingTest, BindsPortalsToGatesByUserIndex) {
    GetRendererScene()->RebuildIfNeeded();
    EXPECT_EQ(GetRendererScene()->GetStaticNodeCount(), 3);
    // Object 0 (room 0) has user index 2, which names statics[0]: the data's order wins.
    EXPECT_EQ(statics[0]->GetSceneHandle(), 0);
    EXPECT_EQ(statics[2]->GetSceneHandle(), 2);
    EXPECT_EQ(portals[0]->GetGateIndex(), 0);
    EXPECT_EQ(portals[1]->GetGateIndex(), 1);
    // Closed portals on active game objects close their gates; the gate without a portal
    // stays closed.
    EXPECT_EQ(GetRendererScene()->GetGateStates(), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(PortalCullingTest, SeesOnlyThroughOpenPortals) {
    struct Case {
        const char* what;
        bool open0, open1;
        std::vector<int> rooms; // rooms whose static renderer is visible
        bool dynamicVisible;
    };
    const Case cases[] = {
        {"both closed", false, false, {0}, false},
        {"first open", true, false, {0, 1}, false},
        {"both open", true, true, {0, 1, 2}, true},
        {"second open only", false, true, {0}, false},
    };
    for (const Case& c : cases) {
        portals[0]->SetOpen(c.open0);
        portals[1]->SetOpen(c.open1);
        const CullVisibleLists out = Cull();
        std::vector<Renderer*> expected;
        for (const int room : c.rooms)
            expected.push_back(statics[room]);
        std::vector<Renderer*> seen = VisibleStatics(out);
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected) << c.what;
        EXPECT_EQ(out.indices[kDynamicSceneNodes].size(), c.dynamicVisible ? 1u : 0u) << c.what;
    }
}

TEST_F(PortalCullingTest, APortalOnAnInactiveGameObjectCountsAsOpen) {
    portals[0]->GetGameObjectPtr()->SetActive(false);
    GetRendererScene()->ResetOcclusion();
    const CullVisibleLists out = Cull();
    EXPECT_EQ(GetRendererScene()->GetGateStates(), (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_EQ(VisibleStatics(out).size(), 2u);
}

TEST_F(PortalCullingTest, ResettingUnbindsPortals) {
    GetRendererScene()->RebuildIfNeeded();
    settings->LoadOcclusionBytes({});
    GetRendererScene()->ResetOcclusion();
    EXPECT_EQ(portals[0]->GetGateIndex(), -1);
    EXPECT_TRUE(GetRendererScene()->GetGateStates().empty());
    portals[0]->SetOpen(true); // bound to nothing: changes no gate
    EXPECT_TRUE(GetRendererScene()->GetGateStates().empty());
}

} // namespace

namespace {

// Settings let go of the scene's occlusion layout only when it is built from their own data; a
// fresh load asks the next camera for a rebuild.
TEST_F(PortalCullingTest, OnlyTheSettingsInUseResetTheSceneWhenDestroyed) {
    CullingRendererScene& scene = *GetRendererScene();
    scene.RebuildIfNeeded();
    ASSERT_EQ(scene.GetOcclusionData(), settings->GetOcclusionData());
    ASSERT_FALSE(scene.NeedsRebuild());
    const std::vector<std::uint8_t> bytes =
        OcclusionKitSlot().Get().SerializeData(settings->GetOcclusionData());

    auto* other = static_cast<SceneSettings*>(
        CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    other->LoadOcclusionBytes(bytes);
    ASSERT_NE(other->GetOcclusionData(), nullptr);
    ASSERT_NE(other->GetOcclusionData(), settings->GetOcclusionData());
    DestroySingleObject(other);
    EXPECT_EQ(scene.GetOcclusionData(), settings->GetOcclusionData());
    EXPECT_FALSE(scene.NeedsRebuild());
    EXPECT_EQ(scene.GetStaticNodeCount(), 3);

    settings->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(scene.GetOcclusionData(), nullptr);
    EXPECT_TRUE(scene.NeedsRebuild());
    scene.RebuildIfNeeded();
    ASSERT_EQ(scene.GetOcclusionData(), settings->GetOcclusionData());

    SetManagerInContext(kSceneSettings, nullptr);
    DestroySingleObject(settings);
    settings = nullptr;
    EXPECT_EQ(scene.GetOcclusionData(), nullptr);
    EXPECT_TRUE(scene.NeedsRebuild());
    EXPECT_EQ(scene.GetStaticNodeCount(), 0);
    scene.RebuildIfNeeded(); // no settings: stays without occlusion
    EXPECT_EQ(scene.GetOcclusionData(), nullptr);
}

// Scene files are outside input: bytes that are not the kit's own form (another format, a
// cut-off or grown blob) leave the scene without occlusion data, with the warning.
TEST_F(PortalCullingTest, OcclusionDataOfAnotherFormIsDeprecatedData) {
    occlusion::Tome tome;
    tome.cells.push_back({Around(0, 1)});
    const std::vector<std::uint8_t> good = occlusion::SerializeTome(tome);
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> grown = good;
    grown.push_back(7);
    for (const std::vector<std::uint8_t>& bytes :
         {cut, grown, std::vector<std::uint8_t>{'O', 'K', 0}}) {
        EngineLogCapture log;
        settings->LoadOcclusionBytes(bytes);
        EXPECT_EQ(settings->GetOcclusionData(), nullptr);
        EXPECT_EQ(log.Count("Loading deprecated Occlusion Culling is not supported. Please "
                            "rebake the occlusion culling data."),
                  1);
    }
    EngineLogCapture quiet;
    settings->LoadOcclusionBytes(good);
    EXPECT_NE(settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(quiet.Count("deprecated"), 0);
}

} // namespace
