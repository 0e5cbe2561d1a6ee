// Touches through the kit's event camera over real box colliders: the camera dispatches press,
// drag and release to the touched row, whose forwarder drives the virtual scroll view around it.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Physics/PhysicsManager.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UISeparateDragScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& Log();

namespace {

using OndraEngine::GameObject;
using OndraEngine::TouchPhase;

class EventCameraDragTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        EngineApiTest::SetUpTestSuite();
        RegisterPhysicsBindings();
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        SetManagerInContext(kPhysicsManager, physics);
        cameraObject = GameObject::New(S("UICamera").Get());
        camera = cameraObject->AddComponent<UICamera>();
    }
    void TearDown() override {
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        OndraEngine::Object::DestroyImmediate(cameraObject.Get());
        UICamera::genericEventHandler = nullptr;
        UICamera::mTouches = nullptr;
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(physics);
        EngineApiTest::TearDown();
    }
    // A vertical virtual list of 100-unit rows in a 300 x 400 window about the origin.
    ferrox::Ref<UIVirtualScrollView> List(const char* name, std::int32_t items) {
        auto go = GameObject::New(S(name).Get());
        objects.push_back(go);
        auto panel = go->AddComponent<UIPanel>();
        panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        auto view = go->AddComponent<UIVirtualScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        view->smoothDragStart = false;
        view->set_EndIndex(items - 1);
        view->add_onDragFinished(System::Action<>::Static([] { Log().push_back("finished"); }));
        return view;
    }
    // A touchable row (a collider of w x h at x, y) below `parent`.
    template <class Forwarder>
    ferrox::Ref<Forwarder> Row(GameObject* parent, float x, float y, float w, float h) {
        auto go = GameObject::New(S("Row").Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        go->get_transform()->set_position({x, y, 0});
        go->AddComponent<OndraEngine::BoxCollider>()->set_size({w, h, 1});
        return go->AddComponent<Forwarder>();
    }
    void Touch(TouchPhase phase, float x, float y) { camera->ProcessTouch(0, phase, {x, y}); }

    PhysicsManager* physics = nullptr;
    std::vector<ferrox::Ref<GameObject>> objects;
    ferrox::Ref<GameObject> cameraObject;
    ferrox::Ref<UICamera> camera;
};

TEST_F(EventCameraDragTest, ADragOnARowScrollsItsListAndTheReleaseEndsIt) {
    auto view = List("List", 100);
    auto row = Row<UIDragVirtualScrollView>(view->get_gameObject().Get(), 0, 0, 300, 100);
    Frame(); // the forwarder finds its list
    view->ResetPosition();
    const float top = view->get_transform()->get_localPosition().y;
    const float y = row->get_transform()->get_position().y; // where the row now is
    Log().clear();
    Touch(TouchPhase::Began, 0, y);
    Touch(TouchPhase::Moved, 0, y + 60); // past the camera's drag threshold
    Touch(TouchPhase::Moved, 0, y + 130);
    EXPECT_FLOAT_EQ(view->get_transform()->get_localPosition().y - top, 130.0f);
    EXPECT_EQ(view->get_FirstPotentiallyVisibleItem(), 1); // the window moved 130 down the list
    Touch(TouchPhase::Ended, 0, y + 130);
    EXPECT_EQ(Log(), (std::vector<std::string>{"finished"}));
}

TEST_F(EventCameraDragTest, NestedListsShareAGestureByItsFirstDirection) {
    auto outer = List("Outer", 100);
    auto inner = GameObject::New(S("Strip").Get());
    inner->get_transform()->SetParent(outer->get_transform().Get(), false);
    inner->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 100.0f});
    auto strip = inner->AddComponent<UIVirtualScrollView>();
    strip->movement = UIScrollViewMovement::Horizontal;
    strip->smoothDragStart = false;
    strip->set_EndIndex(99);
    auto forwarder = Row<UISeparateDragScrollView>(inner.Get(), 0, 0, 300, 100);
    forwarder->verticalScrollView = outer;
    Frame();
    EXPECT_EQ(forwarder->horizontalScrollView.Get(), strip.Get());
    const auto outerY = [&] { return outer->get_transform()->get_localPosition().y; };
    const auto stripX = [&] { return inner->get_transform()->get_localPosition().x; };
    const float y0 = outerY(), x0 = stripX();
    // Mostly sideways: the strip moves, the list stays.
    Touch(TouchPhase::Began, 0, 0);
    Touch(TouchPhase::Moved, -60, 10);
    Touch(TouchPhase::Moved, -90, 80);
    Touch(TouchPhase::Ended, -90, 80);
    EXPECT_FLOAT_EQ(outerY(), y0);
    // Halved while the strip's content is pulled past its start (drag emulation).
    EXPECT_FLOAT_EQ(stripX(), x0 - 45.0f);
}

} // namespace
