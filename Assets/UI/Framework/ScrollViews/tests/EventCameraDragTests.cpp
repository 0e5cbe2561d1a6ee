// Touches through the kit's event camera over real box colliders: the camera dispatches press,
// drag and release to the touched row, whose forwarder drives the virtual scroll view around it.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Input/TouchInput.h"
#include "InputFeed/InputFeeder.h"
#include "Physics/PhysicsManager.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UISeparateDragScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

std::vector<std::string>& Log();

namespace TARNWICK_TEST_UNIT {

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

TEST_F(EventCameraDragTest, TheKitsDragForwarderDrivesCustomAndVirtualLists) {
    // The same row under a virtual list and under a custom scroll view (a 300 x 400 window
    // over content 10,000 long): the forwarder finds the view up its parents.
    const auto custom = [&]() -> ferrox::Ref<UIScrollable> {
        auto go = GameObject::New(S("Custom").Get());
        objects.push_back(go);
        go->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        auto view = go->AddComponent<UICustomScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        view->smoothDragStart = false;
        view->expandOnLeft = view->expandOnRight = 150;
        view->set_StartCoord(-10000.0f);
        view->add_onDragFinished(System::Action<>::Static([] { Log().push_back("finished"); }));
        return view;
    };
    const auto virtualList = [&]() -> ferrox::Ref<UIScrollable> { return List("List", 100); };
    const std::pair<const char*, std::function<ferrox::Ref<UIScrollable>()>> kinds[] = {
        {"custom", custom}, {"virtual", virtualList}};
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        ferrox::Ref<UIScrollable> view = make();
        // The row sits one level down, on an item of the list.
        auto item = GameObject::New(S("Item").Get());
        item->get_transform()->SetParent(view->get_transform().Get(), false);
        auto row = Row<UIDragScrollView>(item.Get(), 0, 0, 300, 100);
        Frame();
        view->ResetPosition();
        const float start = view->get_transform()->get_localPosition().y;
        // The wheel over the row scrolls the view: turned down, the content glides up.
        row->OnScroll(-40.0f);
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_GT(view->get_transform()->get_localPosition().y, start + 1.0f);
        for (int i = 0; i < 200; ++i) // the glide dies out
            Frame();
        const float top = view->get_transform()->get_localPosition().y;
        const float y = row->get_transform()->get_position().y;
        Log().clear();
        Touch(TouchPhase::Began, 0, y);
        Touch(TouchPhase::Moved, 0, y + 60); // past the camera's drag threshold
        Touch(TouchPhase::Moved, 0, y + 130);
        EXPECT_NEAR(view->get_transform()->get_localPosition().y - top, 130.0f, 0.1f);
        Touch(TouchPhase::Ended, 0, y + 130);
        EXPECT_EQ(Log(), (std::vector<std::string>{"finished"}));
        // A disabled view is left alone.
        view->set_enabled(false);
        const float held = view->get_transform()->get_localPosition().y;
        Touch(TouchPhase::Began, 0, row->get_transform()->get_position().y);
        Touch(TouchPhase::Moved, 0, row->get_transform()->get_position().y + 80);
        Touch(TouchPhase::Ended, 0, row->get_transform()->get_position().y + 80);
        EXPECT_EQ(view->get_transform()->get_localPosition().y, held);
        OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    }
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

// The same scenes, with the finger fed as the device reports it: the input feeder takes the
// touch event, the input layer publishes it at the frame's start and the event camera reads it
// in its Update on the fake clock. The 1000 x 1000 screen shows the world's x, y as pixels;
// the lists sit at its middle.
class FedTouchDragTest : public EventCameraDragTest {
protected:
    static constexpr float kScreen = 1000.0f;
    void SetUp() override {
        EventCameraDragTest::SetUp();
        GetTouchInput() = TouchInput();
        TouchGeometry geometry;
        geometry.mainView = &kView;
        geometry.viewBounds = [](const void*) { return Vector2f(kScreen, kScreen); };
        geometry.screenSize = [] { return Vector2f(kScreen, kScreen); };
        GetTouchInput().SetGeometry(geometry);
        GetTouchInput().InitInputState();
        Tarnwick::Platform::GetInputFeeder().SetTouchHandler(
            [](const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all) {
                GetTouchInput().ProcessTouches(changed, all);
            });
    }
    void TearDown() override {
        Tarnwick::Platform::GetInputFeeder().SetTouchHandler(nullptr);
        GetTouchInput() = TouchInput();
        EventCameraDragTest::TearDown();
    }
    // One touch event of the finger at screen pixel (x, y), then a frame.
    void Feed(std::int32_t phase, float x, float y) {
        PlatformTouch touch;
        touch.handle = &kFinger;
        touch.view = &kView;
        // View points run down from the top left; the screen's pixels up from the bottom left.
        touch.location = touch.locationInMainView = Vector2f(x, kScreen - y);
        touch.previousLocation = touch.previousLocationInMainView = m_Last;
        touch.phase = phase;
        touch.timestamp = m_Time += 0.02;
        m_Last = touch.location;
        Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, {touch});
        GetTouchInput().UpdateTouchFrame(nullptr);
        Frame();
    }
    // A finger put down at (x, y) and moved through `steps`, one frame each; where it is now.
    OndraEngine::Vector2 Hold(float x, float y, const std::vector<OndraEngine::Vector2>& steps) {
        Feed(kTouchBegan, x, y);
        OndraEngine::Vector2 at{x, y};
        for (const auto& step : steps) {
            at = {at.x + step.x, at.y + step.y};
            Feed(kTouchMoved, at.x, at.y);
        }
        return at;
    }
    float Y(const ferrox::Ref<GameObject>& go) {
        return go->get_transform()->get_localPosition().y;
    }
    static inline const int kView = 0;
    static inline const int kFinger = 0;
    Vector2f m_Last{0.0f, 0.0f};
    double m_Time = 0.0;
};

TEST_F(FedTouchDragTest, AFlungListFollowsTheFingerThenGlidesOnAndComesToRest) {
    auto view = List("List", 100);
    view->get_transform()->set_position({500, 500, 0});
    auto row = Row<UIDragVirtualScrollView>(view->get_gameObject().Get(), 500, 500, 300, 100);
    auto list = view->get_gameObject();
    Frame();
    view->ResetPosition();
    const float top = Y(list);
    const float y = row->get_transform()->get_position().y;
    Log().clear();
    Feed(kTouchBegan, 500, y);
    Feed(kTouchMoved, 500, y + 60); // past the camera's drag threshold
    Feed(kTouchMoved, 500, y + 130);
    EXPECT_FLOAT_EQ(Y(list) - top, 130.0f); // held: exactly the finger's movement
    EXPECT_EQ(view->get_FirstPotentiallyVisibleItem(), 1);
    Feed(kTouchEnded, 500, y + 130);
    const float released = Y(list);
    EXPECT_EQ(Log(), (std::vector<std::string>{"finished"}));
    // The momentum of the fling carries the content on, slower each frame, until it stops.
    float last = released, step = 1e9f;
    int frames = 0;
    for (; frames < 400; ++frames) {
        Frame();
        const float now = Y(list);
        ASSERT_GE(now, last) << frames;
        ASSERT_LE(now - last, step + 1e-3f) << frames;
        step = now - last;
        last = now;
        if (step == 0.0f)
            break;
    }
    EXPECT_LT(frames, 400);
    EXPECT_GT(last, released + 10.0f);
    EXPECT_EQ(view->get_FirstPotentiallyVisibleItem(),
              static_cast<std::int32_t>((last - top) / 100.0f));
    EXPECT_EQ(UICamera::get_touchCount(), 0);
}

TEST_F(FedTouchDragTest, AKitListPulledPastItsTopSpringsBackAndItsBarFollows) {
    auto go = GameObject::New(S("Kit").Get());
    objects.push_back(go);
    go->get_transform()->set_position({500, 500, 0});
    auto panel = go->AddComponent<UIPanel>();
    panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    auto bar = GameObject::New(S("Bar").Get())->AddComponent<UIScrollBar>();
    objects.push_back(bar->get_gameObject());
    view->verticalScrollBar = bar;
    auto content = GameObject::New(S("Content").Get());
    content->get_transform()->SetParent(go->get_transform().Get(), false);
    content->get_transform()->set_localPosition({0, -300, 0}); // y -800..200 under the panel
    auto sprite = content->AddComponent<UISprite>();
    sprite->set_width(300);
    sprite->set_height(1000);
    content->AddComponent<OndraEngine::BoxCollider>()->set_size({300, 1000, 1});
    content->AddComponent<UIDragScrollView>();
    Frame();
    view->ResetPosition();
    ASSERT_FLOAT_EQ(Y(go), 500.0f);
    ASSERT_FLOAT_EQ(bar->get_value(), 0.0f);
    ASSERT_FLOAT_EQ(bar->get_barSize(), 0.4f);
    // Down by 150 from the top: the content follows the finger past the top, the bar shrinks.
    Feed(kTouchBegan, 500, 600);
    Feed(kTouchMoved, 500, 550);
    Feed(kTouchMoved, 500, 450);
    EXPECT_FLOAT_EQ(Y(go), 350.0f);
    EXPECT_NEAR(bar->get_barSize(), 0.25f, 1e-5f);
    EXPECT_TRUE(view->get_isDragging());
    Feed(kTouchEnded, 500, 450);
    EXPECT_FALSE(view->get_isDragging());
    auto spring = go->GetComponent<SpringPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(spring));
    EXPECT_FLOAT_EQ(spring->target.y, 500.0f);
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_NEAR(Y(go), 500.0f, 0.01f);
    // The bar followed the spring back.
    EXPECT_FLOAT_EQ(bar->get_barSize(), 0.4f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
}

TEST_F(FedTouchDragTest, NestedListsShareAFedGestureByItsFirstDirection) {
    struct Case {
        std::vector<OndraEngine::Vector2> steps;
        float outerBy, stripBy;
    };
    // Sideways first: only the strip (halved while its content is pulled past its start);
    // upwards first: only the list (down from its first row, by the whole movement).
    for (const Case& c :
         {Case{{{-60, 10}, {-30, 70}}, 0.0f, -45.0f}, Case{{{10, 60}, {70, 70}}, 130.0f, 0.0f}}) {
        auto outer = List("Outer", 100);
        outer->get_transform()->set_position({500, 500, 0});
        auto inner = GameObject::New(S("Strip").Get());
        inner->get_transform()->SetParent(outer->get_transform().Get(), false);
        inner->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 100.0f});
        auto strip = inner->AddComponent<UIVirtualScrollView>();
        strip->movement = UIScrollViewMovement::Horizontal;
        strip->smoothDragStart = false;
        strip->set_EndIndex(99);
        auto forwarder = Row<UISeparateDragScrollView>(inner.Get(), 500, 500, 300, 100);
        forwarder->verticalScrollView = outer;
        Frame();
        outer->ResetPosition(); // the list at its first row; the strip left as it came
        const float y0 = Y(outer->get_gameObject());
        const float x0 = inner->get_transform()->get_localPosition().x;
        const OndraEngine::Vector3 row = forwarder->get_transform()->get_position();
        const OndraEngine::Vector2 at = Hold(row.x, row.y, c.steps);
        EXPECT_FLOAT_EQ(Y(outer->get_gameObject()) - y0, c.outerBy) << c.outerBy;
        EXPECT_FLOAT_EQ(inner->get_transform()->get_localPosition().x - x0, c.stripBy) << c.stripBy;
        Feed(kTouchEnded, at.x, at.y);
        EXPECT_EQ(UICamera::get_touchCount(), 0);
        OndraEngine::Object::DestroyImmediate(outer->get_gameObject().Get());
    }
}

} // namespace TARNWICK_TEST_UNIT
