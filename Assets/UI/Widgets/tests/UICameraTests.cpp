// The event camera's touch dispatch over real box colliders: which object a touch reaches, the
// order of press, drag and release events, and a scroll view moved through it.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Input/TouchInput.h"
#include "Physics/PhysicsManager.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UISliderTouch.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>
#include <vector>

namespace UICameraTests {

using OndraEngine::GameObject;
using OndraEngine::TouchPhase;

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every event it receives as "<object>:<event>[:<argument>]".
class EventLog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(EventLog, OndraEngine::FerroxBehaviour)
public:
    EventLog() = default;
    void Add(const std::string& what) {
        Events().push_back(Text(get_gameObject()->get_name()) + ":" + what);
    }
    void OnPress(bool pressed) { Add(pressed ? "press" : "release"); }
    void OnClick() { Add("click"); }
    void OnDragStart() { Add("dragstart"); }
    void OnDrag(OndraEngine::Vector2 delta) {
        Add("drag:" + std::to_string(static_cast<int>(delta.x)) + "," +
            std::to_string(static_cast<int>(delta.y)));
    }
    void OnDragOver() { Add("dragover"); }
    void OnDragEnd() { Add("dragend"); }
    void OnHover(bool over) { Add(over ? "hover" : "unhover"); }
    void OnScroll(float delta) { Add("scroll:" + std::to_string(static_cast<int>(delta))); }
    void OnKey(OndraEngine::KeyCode key) { Add("key:" + std::to_string(static_cast<int>(key))); }
};
FERROX_DESCRIBE(EventLog) {
    FERROX_METHOD(builder, OnHover);
    FERROX_METHOD(builder, OnScroll);
    FERROX_METHOD(builder, OnKey);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnClick);
    FERROX_METHOD(builder, OnDragStart);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnDragOver);
    FERROX_METHOD(builder, OnDragEnd);
}

// Writes the selection's changes as "<object>:select" and "<object>:deselect".
class SelectionLog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(SelectionLog, OndraEngine::FerroxBehaviour)
public:
    SelectionLog() = default;
    void OnSelect(bool selected) {
        Events().push_back(Text(get_gameObject()->get_name()) +
                           (selected ? ":select" : ":deselect"));
    }
};
FERROX_DESCRIBE(SelectionLog) {
    FERROX_METHOD(builder, OnSelect);
}

int& Submitted() {
    static int count = 0;
    return count;
}
void CountSubmit() {
    ++Submitted();
}

class UICameraTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        EngineApiTest::SetUpTestSuite();
        RegisterPhysicsBindings(); // the colliders' bodies
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        Events().clear();
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        SetManagerInContext(kPhysicsManager, physics);
        cameraObject = Keep(GameObject::New(S("UICamera").Get()));
        camera = cameraObject->AddComponent<UICamera>();
    }
    void TearDown() override {
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        objects.clear();
        UICamera::genericEventHandler = nullptr;
        UICamera::mTouches = nullptr;
        UICamera::hoveredObject = nullptr;
        UICamera::selectedObject = nullptr;
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(physics);
        EngineApiTest::TearDown();
    }
    ferrox::Ref<GameObject> Keep(ferrox::Ref<GameObject> go) {
        objects.push_back(go);
        return go;
    }
    // An object logging its events with a box collider of w x h centred at (x, y).
    ferrox::Ref<GameObject> Receiver(const char* name, float x, float y, float w, float h,
                                     GameObject* parent = nullptr) {
        auto go =
            parent != nullptr ? NGUITools::AddChild(parent) : Keep(GameObject::New(S(name).Get()));
        go->set_name(S(name).Get());
        go->get_transform()->set_position({x, y, 0});
        auto box = go->AddComponent<OndraEngine::BoxCollider>();
        box->set_size({w, h, 1});
        go->AddComponent<EventLog>();
        return go;
    }
    void Touch(std::int32_t id, TouchPhase phase, float x, float y) {
        camera->ProcessTouch(id, phase, {x, y});
    }

    PhysicsManager* physics = nullptr;
    std::vector<ferrox::Ref<GameObject>> objects;
    ferrox::Ref<GameObject> cameraObject;
    ferrox::Ref<UICamera> camera;
};

TEST_F(UICameraTest, TheColliderReportsTheSizeItWasGiven) {
    auto go = Keep(GameObject::New(S("Box").Get()));
    ferrox::Ref<OndraEngine::BoxCollider> box;
    EXPECT_EQ(Raised([&] { box = go->AddComponent<OndraEngine::BoxCollider>(); }), "");
    EXPECT_EQ(Raised([&] { box->set_size({3, 5, 7}); }), "");
    EXPECT_FLOAT_EQ(box->get_size().y, 5.0f);
    EXPECT_FLOAT_EQ(box->get_size().z, 7.0f);
}

TEST_F(UICameraTest, ATouchReachesTheDeepestWidgetUnderItAndSkipsDisabledOrMaskedOnes) {
    auto back = Receiver("back", 50, 50, 100, 100);
    auto front = Receiver("front", 60, 60, 20, 20);
    front->AddComponent<UISprite>()->set_depth(5);
    back->AddComponent<UISprite>()->set_depth(1);
    auto hidden = Receiver("hidden", 20, 20, 10, 10);
    hidden->AddComponent<UISprite>()->set_depth(9);
    hidden->GetComponent<OndraEngine::BoxCollider>()->set_enabled(false);
    auto masked = Receiver("masked", 80, 20, 10, 10);
    masked->AddComponent<UISprite>()->set_depth(9);
    masked->set_layer(3);
    camera->eventReceiverMask = ~(1 << 3);
    struct Case {
        float x, y;
        const char* hit;
    };
    const Case cases[] = {
        {60, 60, "front"}, {51, 51, "front"}, {45, 45, "back"},
        {20, 20, "back"},  {80, 20, "back"},  {150, 50, nullptr},
    };
    for (const Case& c : cases) {
        auto hit = camera->Raycast({c.x, c.y});
        if (c.hit == nullptr)
            EXPECT_FALSE(hit) << c.x << "," << c.y;
        else
            EXPECT_EQ(hit ? Text(hit->get_name()) : "none", c.hit) << c.x << "," << c.y;
    }
}

// A dialog's panel drawn over a screen's takes the touches over it, whatever its widgets'
// depths: the touch reaches what is drawn on top.
TEST_F(UICameraTest, ATouchReachesTheWidgetOfTheLatestDrawnPanelBeforeTheDeepestWidget) {
    auto screen = Keep(GameObject::New(S("screen").Get()));
    auto dialog = Keep(GameObject::New(S("dialog").Get()));
    ferrox::Ref<UIPanel> screenPanel = screen->AddComponent<UIPanel>();
    ferrox::Ref<UIPanel> dialogPanel = dialog->AddComponent<UIPanel>();
    screenPanel->set_depth(1);
    dialogPanel->set_depth(2);
    auto button = Receiver("button", 50, 50, 40, 40, screen.Get());
    button->AddComponent<UISprite>()->set_depth(30);
    auto backdrop = Receiver("backdrop", 100, 100, 200, 200, dialog.Get());
    backdrop->AddComponent<UISprite>()->set_depth(-5);
    auto close = Receiver("close", 150, 150, 20, 20, dialog.Get());
    close->AddComponent<UISprite>()->set_depth(1);
    // A collider without a widget (a drag area) under every widget.
    Receiver("bare", 100, 100, 400, 400);
    struct Case {
        std::int32_t screenDepth;
        float x, y;
        const char* hit;
    };
    const Case cases[] = {
        {1, 50, 50, "backdrop"}, // the deeper button lies under the dialog's panel
        {1, 150, 150, "close"},  // within the dialog, the deeper widget
        {3, 50, 50, "button"},   // the screen's panel brought over the dialog's
        {3, 150, 150, "close"},  // where the screen has nothing, the dialog still
        {1, 250, 250, "bare"},   // beside both, the bare collider
        {2, 50, 50, "backdrop"}, // equal depths: the panel made later draws later
    };
    for (const Case& c : cases) {
        screenPanel->set_depth(c.screenDepth);
        auto hit = camera->Raycast({c.x, c.y});
        EXPECT_EQ(hit ? Text(hit->get_name()) : "none", c.hit)
            << "screen at " << c.screenDepth << ", " << c.x << "," << c.y;
    }
    // A panel that does not draw (disabled) puts its widgets under those of a drawing one.
    screenPanel->set_depth(3);
    screenPanel->set_enabled(false);
    EXPECT_EQ(Text(camera->Raycast({50, 50})->get_name()), "backdrop");
}

TEST_F(UICameraTest, PressDragAndReleaseComeInOrderToThePressedObject) {
    Receiver("button", 50, 50, 100, 100);
    Receiver("other", 300, 50, 100, 100);
    // A tap: press, release, click.
    Touch(0, TouchPhase::Began, 40, 40);
    EXPECT_EQ(UICamera::get_touchCount(), 1);
    Touch(0, TouchPhase::Moved, 45, 42); // within the drag threshold: no drag
    Touch(0, TouchPhase::Ended, 45, 42);
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"button:press", "button:release", "button:click"}));

    // A drag off the button onto the other: the button gets it all, the other a drag-over,
    // and the release away from the button is no click.
    Events().clear();
    Touch(1, TouchPhase::Began, 50, 50);
    Touch(1, TouchPhase::Moved, 100, 50);
    Touch(1, TouchPhase::Moved, 300, 60);
    Touch(1, TouchPhase::Ended, 300, 60);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"button:press", "button:dragstart", "button:drag:50,0",
                                        "button:drag:200,10", "other:dragover", "button:dragend",
                                        "button:release"}));

    // A cancelled touch lifts like an end but never clicks.
    Events().clear();
    Touch(2, TouchPhase::Began, 50, 50);
    Touch(2, TouchPhase::Canceled, 50, 50);
    EXPECT_EQ(Events(), (std::vector<std::string>{"button:press", "button:release"}));
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    // Changes of a finger that never went down are ignored.
    Touch(7, TouchPhase::Moved, 50, 50);
    Touch(7, TouchPhase::Ended, 50, 50);
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(UICameraTest, TheGenericHandlerGetsACopyAndTouchesOverNothingReachOnlyIt) {
    Receiver("button", 50, 50, 100, 100);
    auto generic = Receiver("generic", -500, -500, 1, 1);
    UICamera::genericEventHandler = generic;
    Touch(0, TouchPhase::Began, 50, 50);
    Touch(0, TouchPhase::Ended, 50, 50);
    Touch(1, TouchPhase::Began, 400, 400);
    Touch(1, TouchPhase::Ended, 400, 400);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "button:press", "generic:press", "button:release", "generic:release",
                            "button:click", "generic:click", "generic:press", "generic:release"}));
}

TEST_F(UICameraTest, ATouchRecordFollowsTheFingerWhileItIsDown) {
    auto button = Receiver("button", 50, 50, 100, 100);
    Touch(3, TouchPhase::Began, 10, 10);
    Touch(3, TouchPhase::Moved, 60, 30);
    auto touch = UICamera::GetTouch(3);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->pressed.Get(), button.Get());
    EXPECT_EQ(touch->dragged.Get(), button.Get());
    EXPECT_FLOAT_EQ(touch->delta.x, 50.0f);
    EXPECT_FLOAT_EQ(touch->totalDelta.y, 20.0f);
    EXPECT_FLOAT_EQ(touch->lastPos.x, 10.0f);
    Touch(3, TouchPhase::Ended, 60, 30);
    EXPECT_FALSE(UICamera::GetTouch(3));
}

TEST_F(UICameraTest, AScrollViewIsDraggedAndReleasedThroughItsContent) {
    auto root = Keep(GameObject::New(S("View").Get()));
    auto panel = root->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100});
    auto view = root->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    view->dragEffect = UIScrollViewDragEffect::MomentumAndSpring;
    view->restrictWithinPanel = true;
    // Content 100 x 300 from y 50 down to -250, with a collider dragging the view.
    auto content = Receiver("content", 0, -100, 100, 300, root.Get());
    auto sprite = content->AddComponent<UISprite>();
    sprite->set_width(100);
    sprite->set_height(300);
    content->AddComponent<UIDragScrollView>();
    const auto at = [&] { return root->get_transform()->get_localPosition().y; };

    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 0, 45); // past the 40-pixel threshold: dragged by 45
    EXPECT_FLOAT_EQ(at(), 45.0f);
    Touch(0, TouchPhase::Moved, 5, 75); // sideways ignored
    EXPECT_FLOAT_EQ(at(), 75.0f);
    EXPECT_FALSE(OndraEngine::IsAlive(root->GetComponent<SpringPanel>()));
    Touch(0, TouchPhase::Ended, 5, 75);
    EXPECT_EQ(Events(), (std::vector<std::string>{"content:press", "content:dragstart",
                                                  "content:drag:0,45", "content:drag:5,30",
                                                  "content:dragend", "content:release"}));
    // Pulled past the top and let go: the release springs it back within the region.
    Touch(1, TouchPhase::Began, 0, 0);
    Touch(1, TouchPhase::Moved, 0, -200);
    Touch(1, TouchPhase::Ended, 0, -200);
    auto spring = root->GetComponent<SpringPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(spring));
    EXPECT_FLOAT_EQ(spring->target.y, 0.0f);
}

TEST_F(UICameraTest, TheMouseHoversPressesDragsAndClicksWithItsOwnThresholds) {
    Receiver("button", 50, 50, 100, 100);
    Receiver("other", 300, 50, 100, 100);
    const auto mouse = [&](float x, float y, bool down) { camera->ProcessMouse({x, y}, down); };
    mouse(200, 50, false); // over nothing
    mouse(40, 40, false);  // onto the button
    mouse(45, 40, false);  // still on it: nothing new
    mouse(300, 40, false); // onto the other
    mouse(40, 40, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"button:hover", "button:unhover", "other:hover",
                                                  "other:unhover", "button:hover"}));
    // A click: the press ends the hover, the release over the button clicks and hovers again.
    Events().clear();
    mouse(40, 40, true);
    mouse(43, 40, true); // within the 4-pixel drag threshold
    mouse(43, 40, false);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"button:unhover", "button:press", "button:release",
                                        "button:click", "button:hover"}));
    EXPECT_FALSE(UICamera::GetTouch(-1));
    // Past 4 pixels (a finger needs 40) the mouse drags: no click, the other is hovered after.
    Events().clear();
    mouse(40, 40, true);
    mouse(46, 40, true);
    mouse(300, 40, true);
    mouse(300, 40, false);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"button:unhover", "button:press", "button:dragstart",
                                        "button:drag:6,0", "button:drag:254,0", "other:dragover",
                                        "button:dragend", "button:release", "other:hover"}));
}

TEST_F(UICameraTest, TheWheelReachesWhatIsUnderTheMouseAndKeysTheLastPressedObject) {
    Receiver("button", 50, 50, 100, 100)->AddComponent<SelectionLog>();
    Receiver("other", 300, 50, 100, 100)->AddComponent<SelectionLog>();
    camera->ProcessScroll({300, 50}, 3.0f);
    camera->ProcessScroll({500, 50}, 1.0f); // over nothing
    // Keys go nowhere until something is pressed, then to the last one pressed.
    camera->ProcessKey(OndraEngine::KeyCode::Return);
    Touch(0, TouchPhase::Began, 40, 40);
    Touch(0, TouchPhase::Ended, 40, 40);
    camera->ProcessKey(OndraEngine::KeyCode::DownArrow);
    Touch(0, TouchPhase::Began, 300, 40);
    Touch(0, TouchPhase::Ended, 300, 40);
    camera->ProcessKey(OndraEngine::KeyCode::Return);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "other:scroll:3", "button:select", "button:press", "button:release",
                            "button:click", "button:key:274", "button:deselect", "other:select",
                            "other:press", "other:release", "other:click", "other:key:13"}));
    // Return submits a pressed text input; the arrow keys do not.
    auto field = Receiver("field", 50, 300, 100, 40);
    auto input = field->AddComponent<UIInput>();
    Submitted() = 0;
    EventDelegate::Add(input->OnSubmitList().Get(), EventCallback::Static(&CountSubmit));
    Touch(0, TouchPhase::Began, 50, 300);
    Touch(0, TouchPhase::Ended, 50, 300);
    camera->ProcessKey(OndraEngine::KeyCode::UpArrow);
    EXPECT_EQ(Submitted(), 0);
    camera->ProcessKey(OndraEngine::KeyCode::Return);
    EXPECT_EQ(Submitted(), 1);
}

TEST_F(UICameraTest, TabMovesFromAPressedInputToItsNextOneWhichThenTakesTheKeys) {
    auto first = Receiver("first", 50, 300, 100, 40)->AddComponent<UIInput>();
    auto second = Receiver("second", 300, 300, 100, 40)->AddComponent<UIInput>();
    auto lone = Receiver("lone", 50, 100, 100, 40)->AddComponent<UIInput>();
    first->selectOnTab = second->get_gameObject();
    second->selectOnTab = first->get_gameObject();
    lone->selectOnTab = Receiver("plain", 300, 100, 100, 40); // holds no input
    Submitted() = 0;
    EventDelegate::Add(second->OnSubmitList().Get(), EventCallback::Static(&CountSubmit));
    Touch(0, TouchPhase::Began, 50, 300);
    Touch(0, TouchPhase::Ended, 50, 300);
    first->set_isSelected(true);
    camera->ProcessKey(OndraEngine::KeyCode::Tab);
    EXPECT_TRUE(second->get_isSelected());
    EXPECT_FALSE(first->get_isSelected());
    EXPECT_EQ(UICamera::selectedObject.Get(), second->get_gameObject().Get());
    camera->ProcessKey(OndraEngine::KeyCode::Return); // reaches the second input now
    EXPECT_EQ(Submitted(), 1);
    camera->ProcessKey(OndraEngine::KeyCode::Tab); // and back
    EXPECT_TRUE(first->get_isSelected());
    // Tab where the next object holds no input, or where none is set, changes nothing.
    Touch(0, TouchPhase::Began, 50, 100);
    Touch(0, TouchPhase::Ended, 50, 100);
    lone->set_isSelected(true);
    camera->ProcessKey(OndraEngine::KeyCode::Tab);
    EXPECT_TRUE(lone->get_isSelected());
    lone->selectOnTab = nullptr;
    camera->ProcessKey(OndraEngine::KeyCode::Tab);
    EXPECT_TRUE(lone->get_isSelected());
}

int& DragsFinished() {
    static int count = 0;
    return count;
}
void CountDragFinished() {
    ++DragsFinished();
}

TEST_F(UICameraTest, AFlickGlidesOnAfterTheReleaseUntilItsMomentumDiesOut) {
    auto root = Keep(GameObject::New(S("View").Get()));
    auto panel = root->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100});
    auto view = root->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    view->restrictWithinPanel = false;
    DragsFinished() = 0;
    view->onDragFinished = System::Action<>::Static(&CountDragFinished);
    const auto at = [&] { return root->get_transform()->get_localPosition().y; };
    view->Press(true);
    for (int i = 0; i < 3; ++i)
        view->Drag({0, 10});
    view->Press(false);
    EXPECT_FLOAT_EQ(at(), 30.0f);
    EXPECT_EQ(DragsFinished(), 1);
    EXPECT_GT(view->get_currentMomentum().y, 1.0f);
    // It glides on upwards, slower each frame, and stops.
    float last = at(), lastStep = 1e9f;
    int frames = 0;
    for (; frames < 400 && view->get_currentMomentum().y != 0.0f; ++frames) {
        Frame();
        const float step = at() - last;
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, lastStep + 1e-4f);
        last = at();
        lastStep = step;
    }
    EXPECT_LT(frames, 400);
    EXPECT_GT(at(), 40.0f);
    EXPECT_EQ(DragsFinished(), 2); // once on release, once when the glide died out
    // A press stops the glide at once.
    view->Press(true);
    view->Drag({0, 10});
    view->Press(false);
    EXPECT_GT(view->get_currentMomentum().y, 0.0f);
    view->Press(true);
    EXPECT_EQ(view->get_currentMomentum().y, 0.0f);
    const float held = at();
    Frame();
    EXPECT_FLOAT_EQ(at(), held);
}

TEST_F(UICameraTest, TheWheelAndTheScrollBarScrollTheViewAndTheBarFollowsIt) {
    // Under a root scaled as the UI's (0.01 world units a pixel), a 100 x 100 window over
    // content 300 high from y 50 down to -250.
    auto uiRoot = Keep(GameObject::New(S("Root").Get()));
    uiRoot->get_transform()->set_localScale({0.01f, 0.01f, 0.01f});
    auto root = NGUITools::AddChild(uiRoot.Get());
    auto panel = root->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100});
    panel->set_clipSoftness({0, 0});
    auto view = root->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    auto content = Receiver("content", 0, -1.0f, 1.0f, 3.0f, root.Get());
    content->get_transform()->set_localPosition({0, -100, 0});
    content->get_transform()->set_localScale({1, 1, 1});
    content->GetComponent<OndraEngine::BoxCollider>()->set_size({100, 300, 1});
    auto sprite = content->AddComponent<UISprite>();
    sprite->SetDimensions(100, 300);
    content->AddComponent<UIDragScrollView>();
    auto barObject = NGUITools::AddChild(uiRoot.Get());
    auto bar = barObject->AddComponent<UIScrollBar>();
    view->verticalScrollBar = bar;
    view->Start();
    EXPECT_NEAR(bar->get_value(), 0.0f, 1e-4f); // the top shows
    EXPECT_NEAR(bar->get_barSize(), 1.0f / 3.0f, 0.02f);
    const auto at = [&] { return root->get_transform()->get_localPosition().y; };

    // The wheel turned down (negative) over the content scrolls it up, to show what is below;
    // the view stays within its content.
    camera->ProcessScroll({0.0f, -0.5f}, -1.0f);
    ASSERT_EQ(Events(), (std::vector<std::string>{"content:scroll:-1"}));
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_GT(at(), 10.0f);
    EXPECT_LE(at(), 200.0f + 0.5f);
    EXPECT_NEAR(bar->get_value(), at() / 200.0f, 0.01f); // the bar followed
    // Turned up, it goes back to the top.
    for (int turn = 0; turn < 5; ++turn) {
        view->Scroll(4.0f);
        for (int i = 0; i < 30; ++i)
            Frame();
    }
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_NEAR(at(), 0.0f, 0.5f);

    // Moving the bar moves the content: the bottom (value 1), then the middle.
    bar->set_value(1.0f);
    EXPECT_NEAR(at(), 200.0f, 0.01f);
    EXPECT_NEAR(panel->get_finalClipRegion().y, -200.0f, 0.01f);
    bar->set_value(0.5f);
    EXPECT_NEAR(at(), 100.0f, 0.01f);
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-4f);
    // A drag of the content moves the bar.
    view->Press(true);
    view->Drag({0, 50});
    view->Press(false);
    EXPECT_NEAR(bar->get_value(), 0.75f, 0.01f);
}

TEST_F(UICameraTest, ScrollBarsFadeInWhileWantedAndOutWhileNot) {
    // A 100 x 100 window over content 300 (longer) or 50 (shorter) high; each frame is 0.02 s,
    // so a wanted bar gains 0.12 of alpha a frame and an unwanted one loses 0.06.
    using Show = UIScrollViewShowCondition;
    struct Case {
        Show show;
        int contentHeight;
        float started;  // the alpha Start gives
        float released; // from 0.5, one frame released and still
        float pressed;  // from 0.5, one frame pressed
        float settled;  // many frames after the release
    };
    const Case cases[] = {
        {Show::Always, 300, 1.0f, 0.5f, 0.5f, 0.5f},
        {Show::OnlyIfNeeded, 300, 1.0f, 0.62f, 0.62f, 1.0f},
        {Show::OnlyIfNeeded, 50, 0.0f, 0.44f, 0.44f, 0.0f},
        {Show::WhenDragging, 300, 1.0f, 0.44f, 0.62f, 0.0f},
        {Show::WhenDragging, 50, 0.0f, 0.44f, 0.44f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.show) << " over " << c.contentHeight);
        auto root = Keep(GameObject::New(S("View").Get()));
        auto panel = root->AddComponent<UIPanel>();
        panel->set_clipping(UIPanel::Clipping::SoftClip);
        panel->set_baseClipRegion({0, 0, 100, 100});
        panel->set_clipSoftness({0, 0});
        auto view = root->AddComponent<UIScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        view->showScrollBars = c.show;
        auto content = NGUITools::AddChild(root.Get());
        content->AddComponent<UISprite>()->SetDimensions(100, c.contentHeight);
        // The bar is outside the view; its thumb and track take the alpha.
        auto barObject = Keep(GameObject::New(S("Bar").Get()));
        auto bar = barObject->AddComponent<UIScrollBar>();
        auto thumb = NGUITools::AddChild(barObject.Get())->AddComponent<UISprite>();
        auto track = NGUITools::AddChild(barObject.Get())->AddComponent<UISprite>();
        bar->mFG = thumb;
        bar->mBG = track;
        view->verticalScrollBar = bar;
        view->Start();
        EXPECT_FLOAT_EQ(thumb->get_alpha(), c.started);
        EXPECT_FLOAT_EQ(track->get_alpha(), c.started);
        Frame(); // the player loop starts the view too
        const auto from = [&](float alpha) {
            thumb->set_alpha(alpha);
            track->set_alpha(alpha);
        };
        from(0.5f);
        Frame();
        EXPECT_NEAR(thumb->get_alpha(), c.released, 1e-3f);
        EXPECT_NEAR(track->get_alpha(), c.released, 1e-3f);
        from(0.5f);
        view->Press(true);
        Frame();
        EXPECT_NEAR(thumb->get_alpha(), c.pressed, 1e-3f);
        view->Press(false);
        for (int i = 0; i < 40; ++i)
            Frame();
        EXPECT_NEAR(thumb->get_alpha(), c.settled, 1e-3f);
        OndraEngine::Object::DestroyImmediate(barObject.Get());
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
}

TEST_F(UICameraTest, AScrollViewGlidingAfterADragKeepsItsWhenDraggingBarShown) {
    auto root = Keep(GameObject::New(S("View").Get()));
    auto panel = root->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100});
    auto view = root->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    view->restrictWithinPanel = false;
    view->showScrollBars = UIScrollViewShowCondition::WhenDragging;
    NGUITools::AddChild(root.Get())->AddComponent<UISprite>()->SetDimensions(100, 300);
    auto barObject = Keep(GameObject::New(S("Bar").Get()));
    auto bar = barObject->AddComponent<UIScrollBar>();
    auto thumb = NGUITools::AddChild(barObject.Get())->AddComponent<UISprite>();
    bar->mFG = thumb;
    view->verticalScrollBar = bar;
    Frame(); // started by the player loop
    thumb->set_alpha(0.0f);
    view->Press(true);
    for (int i = 0; i < 3; ++i)
        view->Drag({0, 10});
    view->Press(false);
    ASSERT_GT(view->get_currentMomentum().y, 0.01f);
    // Released but gliding: the bar still comes in; once the glide dies out it goes.
    Frame();
    EXPECT_NEAR(thumb->get_alpha(), 0.12f, 1e-3f);
    int frames = 0;
    for (; frames < 400 && view->get_currentMomentum().y > 0.01f; ++frames)
        Frame();
    ASSERT_LT(frames, 400);
    EXPECT_GT(thumb->get_alpha(), 0.9f);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(thumb->get_alpha(), 0.0f);
}

TEST_F(UICameraTest, ATouchOnASlidersTrackSetsItWhereItPressesAndDragsIt) {
    // A track 200 x 20 centred at (100, 50): from x 0 to 200 (y 40 to 60) on the screen.
    struct Case {
        UIProgressBar::FillDirection fill;
        float pressX, pressY;
        float pressed;      // the value the press gives
        float dragX, dragY; // where the finger is dragged (past the drag threshold)
        float dragged;      // the value then
    };
    using Fill = UIProgressBar::FillDirection;
    const Case cases[] = {
        {Fill::LeftToRight, 50, 50, 0.25f, 150, 50, 0.75f},
        {Fill::RightToLeft, 50, 50, 0.75f, 150, 50, 0.25f},
        // Dragged past the track's end and off it: held at the end.
        {Fill::LeftToRight, 180, 45, 0.9f, 400, 90, 1.0f},
        {Fill::LeftToRight, 2, 50, 0.01f, -100, 50, 0.0f},
        // A vertical track (20 x 200 centred at (100, 50): y -50 to 150).
        {Fill::BottomToTop, 100, 0, 0.25f, 100, 100, 0.75f},
        {Fill::TopToBottom, 100, 0, 0.75f, 100, 100, 0.25f},
    };
    std::int32_t finger = 0;
    for (const Case& c : cases) {
        const bool vertical = c.fill == Fill::BottomToTop || c.fill == Fill::TopToBottom;
        auto track =
            Receiver("slider", 100, 50, vertical ? 20.0f : 200.0f, vertical ? 200.0f : 20.0f);
        auto sprite = track->AddComponent<UISprite>();
        sprite->SetDimensions(vertical ? 20 : 200, vertical ? 200 : 20);
        auto bar = track->AddComponent<UISlider>();
        bar->set_fillDirection(c.fill);
        bar->set_value(0.5f);
        track->AddComponent<UISliderTouch>();
        Touch(finger, TouchPhase::Began, c.pressX, c.pressY);
        EXPECT_NEAR(bar->get_value(), c.pressed, 1e-4f) << "press " << static_cast<int>(c.fill);
        Touch(finger, TouchPhase::Moved, c.dragX, c.dragY);
        EXPECT_NEAR(bar->get_value(), c.dragged, 1e-4f) << "drag " << static_cast<int>(c.fill);
        Touch(finger, TouchPhase::Ended, c.dragX, c.dragY);
        EXPECT_NEAR(bar->get_value(), c.dragged, 1e-4f) << "release";
        OndraEngine::Object::DestroyImmediate(track.Get());
        ++finger;
    }
}

TEST_F(UICameraTest, ASliderSnapsATouchToItsStepsAndADisabledOneStays) {
    auto track = Receiver("slider", 100, 50, 200, 20);
    track->AddComponent<UISprite>()->SetDimensions(200, 20);
    auto bar = track->AddComponent<UISlider>();
    bar->numberOfSteps = 5; // 0, 0.25, 0.5, 0.75, 1
    bar->set_value(0.0f);
    // The touch on the slider's own object is found without the field; one on a separate
    // object names it.
    auto other = Receiver("handle", 400, 50, 40, 40);
    other->AddComponent<UISliderTouch>()->slider = bar;
    track->AddComponent<UISliderTouch>();
    Touch(0, TouchPhase::Began, 140, 50); // 0.7: the step 0.75
    Touch(0, TouchPhase::Ended, 140, 50);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.75f);
    // The track's value of a point, whatever object was touched.
    EXPECT_FLOAT_EQ(other->GetComponent<UISliderTouch>()->ValueAt({20, 0}), 0.1f);
    bar->set_enabled(false);
    Touch(1, TouchPhase::Began, 10, 50);
    Touch(1, TouchPhase::Ended, 10, 50);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.75f);
    // A slider without a track gives no value, and a touch leaves it.
    auto bare = Receiver("bare", 100, 150, 200, 20);
    auto lone = bare->AddComponent<UISlider>();
    lone->set_value(0.5f);
    EXPECT_FLOAT_EQ(bare->AddComponent<UISliderTouch>()->ValueAt({10, 150}), -1.0f);
    Touch(2, TouchPhase::Began, 10, 150);
    Touch(2, TouchPhase::Ended, 10, 150);
    EXPECT_FLOAT_EQ(lone->get_value(), 0.5f);
}

int g_Fingers[2];
const int kMainView = 0;

PlatformTouch At(int finger, int phase, float x, float y) {
    PlatformTouch touch;
    touch.handle = &g_Fingers[finger];
    touch.view = &kMainView;
    touch.location = touch.locationInMainView = Vector2f(x, y);
    touch.previousLocation = touch.previousLocationInMainView = Vector2f(x, y);
    touch.phase = phase;
    touch.timestamp = 1.0;
    return touch;
}

TEST_F(UICameraTest, EachFrameTheCameraDispatchesTheFingersOfTheInputLayer) {
    TouchInput& input = GetTouchInput();
    input = TouchInput();
    TouchGeometry geometry;
    geometry.mainView = &kMainView;
    geometry.viewBounds = [](const void*) { return Vector2f(320.0f, 480.0f); };
    geometry.screenSize = [] { return Vector2f(320.0f, 480.0f); };
    input.SetGeometry(geometry);
    input.InitInputState();
    Receiver("button", 50, 50, 100, 100);
    // View points from the top left; the screen's pixels from the bottom left.
    const auto frame = [&](const PlatformTouch& touch) {
        input.ProcessTouches({touch}, {touch});
        input.UpdateTouchFrame(nullptr);
        camera->Update();
    };
    frame(At(0, kTouchBegan, 40, 440));
    frame(At(0, kTouchMoved, 40, 380));
    frame(At(0, kTouchStationary, 40, 380));
    frame(At(0, kTouchEnded, 40, 380));
    camera->useTouch = false;
    frame(At(1, kTouchBegan, 40, 440));
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"button:press", "button:dragstart", "button:drag:0,60",
                                        "button:dragend", "button:release"}));
    EXPECT_EQ(UICamera::get_touchCount(), 0);
    GetTouchInput() = TouchInput();
}

} // namespace UICameraTests

void RegisterUICameraTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<UICameraTests::EventLog>(image, "");
    ferrox::RegisterClass<UICameraTests::SelectionLog>(image, "");
}
