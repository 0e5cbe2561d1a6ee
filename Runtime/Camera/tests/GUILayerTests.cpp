/*
 * Checks which screen elements a GUILayer draws and hits, in what order, and when queued changes
 * to the element set take effect. The fixture boots an engine world, makes one game object with a
 * camera and a layer, and lets tests add box elements at a chosen depth and layer. A drawn box
 * appends its instance ID to a shared vector, so a test renders and then compares that vector with
 * the expected order. Hit tests need a render first, because new and disabled elements stay queued
 * until then.
 */
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/GUILayer.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Memory/MemoryPool.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Holds instance IDs in draw order. It outlives each test, so SetUp empties it and a test clears
// it again before every further render it measures.
std::vector<int> g_Drawn;

// An element type of the tests: a fixed screen rectangle that records its draws.
class BoxElement final : public GUIElement {
public:
    static constexpr int kClassID = 230; // no engine class uses it
    BoxElement(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode) {
        // Elements come from the class factory, so the flag is set here and they start enabled
        // without a later call.
        SetEnabledFlagInternal(true);
    }
    int GetClassID() const override { return kClassID; }
    void DrawForCamera(const Rectf&) override { g_Drawn.push_back(GetInstanceID()); }
    Rectf GetScreenRectForCamera(const Rectf&) override { return rect; }
    Rectf rect{0, 0, 10, 10};
    // The leading :: selects the global function. Without it the name would find this static
    // member, which takes no arguments.
    static void RegisterClass() {
        ::RegisterClass(kClassID, Behaviour::kClassID, "BoxElement", sizeof(BoxElement),
                        &ProduceObject<BoxElement>, false);
    }
};

class GUILayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule()};
        options.registerClasses = [] {
            // The base classes first: the class callbacks register theirs only later.
            EditorExtension::RegisterClass();
            Component::RegisterClass();
            Behaviour::RegisterClass();
            BoxElement::RegisterClass();
        };
        m_World = std::make_unique<EngineWorld>(options);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a world
        // that did not boot.
        ASSERT_TRUE(m_World->IsBooted());
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
        camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        layer = static_cast<GUILayer*>(go->QueryComponentExactClass(GUILayer::kClassID));
        g_Drawn.clear();
    }
    void TearDown() override { m_World.reset(); }
    BoxElement* MakeElement(const Rectf& rect, float z, int layerIndex = 0) {
        GameObject* go = CreateGameObject("Element", "Transform", "BoxElement", nullptr);
        go->SetLayer(layerIndex);
        static_cast<Transform*>(go->GetTransformComponent())->SetLocalPosition(Vector3f(0, 0, z));
        auto* element =
            static_cast<BoxElement*>(go->QueryComponentExactClass(BoxElement::kClassID));
        // ASSERT_NE cannot be used in a function that returns a value, hence the non-fatal check
        // and the null guard after it.
        EXPECT_NE(element, nullptr);
        if (element != nullptr)
            element->rect = rect;
        return element;
    }
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(GUILayerTest, DrawsByDepthWithinTheCullingMask) {
    ASSERT_NE(layer, nullptr);
    BoxElement* back = MakeElement(Rectf(0, 0, 10, 10), 1.0f);
    BoxElement* front = MakeElement(Rectf(0, 0, 10, 10), 5.0f);
    BoxElement* middle = MakeElement(Rectf(0, 0, 10, 10), 3.0f, 2);
    BoxElement* hidden = MakeElement(Rectf(0, 0, 10, 10), 4.0f, 7);
    // Clears bit 7 alone, so the element on layer 2 is still drawn and the one on layer 7 is not.
    camera->SetCullingMask(~(1u << 7));
    layer->RenderGUILayer();
    // The expected order follows z (1, 3, 5), not creation, which was 1, 5, 3.
    EXPECT_EQ(g_Drawn, (std::vector<int>{back->GetInstanceID(), middle->GetInstanceID(),
                                         front->GetInstanceID()}));
    (void)hidden;
    // The camera sequence draws the layer after the scene.
    g_Drawn.clear();
    GetRenderManager().RenderCameras();
    EXPECT_EQ(g_Drawn.size(), 3u);
    // A disabled layer draws nothing.
    g_Drawn.clear();
    layer->SetEnabled(false);
    camera->RenderGUILayer();
    EXPECT_TRUE(g_Drawn.empty());
}

TEST_F(GUILayerTest, HitTestEdgesLayerTwoTiesAndPendingRemovals) {
    BoxElement* a = MakeElement(Rectf(10, 10, 20, 20), 1.0f);
    BoxElement* b = MakeElement(Rectf(10, 10, 20, 20), 1.0f); // same z, larger ID... or smaller
    BoxElement* onLayer2 = MakeElement(Rectf(50, 50, 10, 10), 9.0f, 2);
    EXPECT_EQ(layer->HitTest(15, 15), nullptr); // nothing applied before the first render
    layer->RenderGUILayer();
    // At equal z the smaller instance ID wins the hit. The test works out which one that is
    // instead of relying on the order in which IDs are given out.
    BoxElement* smallerID = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    struct Case {
        float x, y;
        GUIElement* expected;
    };
    // The rectangle covers 10 up to but not including 30 on both axes: 10 and 29.9 hit, 30 misses.
    // The point 55,55 lies inside the element on layer 2, which is drawn but never hit.
    for (const Case c : {Case{10, 10, smallerID}, Case{29.9f, 29.9f, smallerID},
                         Case{30, 15, nullptr}, Case{15, 30, nullptr}, Case{55, 55, nullptr},
                         Case{100, 50, nullptr}, Case{-1, 50, nullptr}}) {
        EXPECT_EQ(layer->HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // Removal waits for the next render.
    smallerID->SetEnabled(false);
    EXPECT_EQ(layer->HitTest(15, 15), smallerID);
    layer->RenderGUILayer();
    EXPECT_EQ(layer->HitTest(15, 15), smallerID == a ? b : a);
    (void)onLayer2;
}

TEST_F(GUILayerTest, RegistryIgnoresDuplicatesAndAbsentRemovals) {
    GUIElementRegistry& registry = *GetGUIElementRegistry();
    // Adding 5 twice leaves one element, and removing the absent 77 changes nothing. Both kinds of
    // request still leave the pending queue empty once applied.
    registry.QueueAdd(5);
    registry.QueueAdd(5);
    registry.QueueRemove(77);
    registry.ApplyPendingChanges();
    EXPECT_EQ(registry.GetElements().size(), 1u);
    EXPECT_EQ(registry.GetPendingCount(), 0u);
    EXPECT_EQ(&GetTreeNodeMemoryPool(), &GetTreeNodeMemoryPool());
    EXPECT_EQ(GetTreeNodeMemoryPool().GetBlockSize(), 20u);
}

} // namespace
