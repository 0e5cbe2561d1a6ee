// The standalone module over recording input bodies: when it asks to run, held navigation
// repeating at the action rate with a fresh press sending at once, submit and cancel, navigation
// events switched off, and mouse frames over an overlay canvas (enter on movement only, a click,
// scrolling to the nearest scroll receiver).
#include "UIDrawingTest.h"

#include "Core/Math/Vector2.h"
#include "Input/InputManager.h"
#include "Input/TouchInput.h"
#include "Player/PlayerSeams.h"
#include "Testing/FakeClock.h"
#include "UI/Canvas.h"
#include "seams/ServiceSlot.h"

#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Button.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/EventTrigger.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/Raycasters.h"

#include <map>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Vector2;
using namespace OndraEngine::EventSystems;

// What the input bodies report this frame.
struct FakeInput {
    Vector2f mouse{0.0f, 0.0f};
    Vector2f scroll{0.0f, 0.0f};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    bool held[3] = {false, false, false};
    std::map<std::string, float> axes;
    std::map<std::string, bool> buttonsDown;
};
FakeInput g_Input;
std::vector<std::string> g_Log;

std::string NameOf(System::Object* name) {
    return ferrox::ToUtf8(static_cast<System::String*>(name));
}
bool MouseDown(std::int32_t b) {
    return b >= 0 && b < 3 && g_Input.down[b];
}
bool MouseUp(std::int32_t b) {
    return b >= 0 && b < 3 && g_Input.up[b];
}
bool MouseHeld(std::int32_t b) {
    return b >= 0 && b < 3 && g_Input.held[b];
}
float AxisRaw(System::Object* name) {
    return g_Input.axes[NameOf(name)];
}
bool ButtonDown(System::Object* name) {
    return g_Input.buttonsDown[NameOf(name)];
}

const char* const kTypes[] = {"enter", "exit",   "down", "up",     "click",    "drag",
                              "drop",  "scroll", "upd",  "select", "deselect", "move",
                              "init",  "begin",  "end",  "submit", "cancel"};
using Listener = OndraEngine::Events::OndraActionOf<BaseEventData*>;
template <int Obj, int Type> void Record(BaseEventData*) {
    static const char* const names[] = {"panel", "button"};
    g_Log.push_back(std::string(names[Obj]) + ":" + kTypes[Type]);
}
template <int Obj, int... Types>
void AddAll(EventTrigger* trigger, std::integer_sequence<int, Types...>) {
    trigger->delegates = EventTrigger::EntryList::New();
    (
        [&] {
            auto entry = ferrox::New<TriggerEntry>();
            entry->Ctor();
            entry->eventID = static_cast<EventTriggerType>(Types);
            entry->callback->AddListener(Listener::Static(&Record<Obj, Types>).Get());
            trigger->delegates->Add(entry);
        }(),
        ...);
}

class Screen200x100 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return 200; }
    int GetScreenHeight() override { return 100; }
};

class UIStandaloneModuleTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Input = FakeInput{};
        g_Log.clear();
        ferrox::AddInternalCall("OndraEngine.Input::GetMouseButtonDown(System.Int32)", &MouseDown);
        ferrox::AddInternalCall("OndraEngine.Input::GetMouseButtonUp(System.Int32)", &MouseUp);
        ferrox::AddInternalCall("OndraEngine.Input::GetMouseButton(System.Int32)", &MouseHeld);
        ferrox::AddInternalCall("OndraEngine.Input::GetAxisRaw(System.String)", &AxisRaw);
        ferrox::AddInternalCall("OndraEngine.Input::GetButtonDown(System.String)", &ButtonDown);
        screenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), screen);
        static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
            ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        rootObject->AddComponent<OndraEngine::UI::GraphicRaycaster>();
        panel = Child(root.Get(), "panel", 100.0f, 100.0f);
        panel->AddComponent<OndraEngine::UI::Image>();
        button = Child(panel->get_transform().Get(), "button", 40.0f, 40.0f);
        button->AddComponent<OndraEngine::UI::Image>();
        AddAll<0>(panel->AddComponent<EventTrigger>().Get(), std::make_integer_sequence<int, 17>{});
        AddAll<1>(button->AddComponent<EventTrigger>().Get(),
                  std::make_integer_sequence<int, 17>{});
        systemObject = GameObject::New(S("events").Get());
        system = systemObject->AddComponent<EventSystem>();
        module = systemObject->AddComponent<StandaloneInputModule>();
        module->set_allowActivationOnMobileDevice(true);
        // The tests step the module themselves; the system's own per-frame tick stays out.
        system->set_enabled(false);
        Frame(); // the canvas gives its graphics depths
        g_Log.clear();
    }
    void TearDown() override {
        GetInputManager().ResetInput();
        OndraEngine::Object::DestroyImmediate(systemObject.Get());
        UIDrawingTest::TearDown();
        screenInstall.reset();
    }
    // One module frame with the given input; the presses last this frame only.
    // The mouse goes through the input manager as well: earlier tests' frames may have bound the
    // engine's own bodies before this fixture could put recording ones in place.
    static void Push() {
        InputManager& manager = GetInputManager();
        manager.ClearFrameState();
        manager.SetMousePosition(g_Input.mouse);
        manager.SetMouseScrollDelta(g_Input.scroll);
        for (int b = 0; b < 3; ++b) {
            if (g_Input.down[b])
                manager.SetKeyState(kMouse0 + b, true);
            if (g_Input.up[b])
                manager.SetKeyState(kMouse0 + b, false);
            g_Input.held[b] = (g_Input.held[b] || g_Input.down[b]) && !g_Input.up[b];
        }
    }
    static constexpr int kMouse0 = 323;
    void Step() {
        Push();
        module->UpdateModule();
        module->Process();
        for (int b = 0; b < 3; ++b)
            g_Input.down[b] = g_Input.up[b] = false;
        g_Input.buttonsDown.clear();
        g_Input.scroll = Vector2f(0.0f, 0.0f);
        AdvanceFakeClockBy(0.02);
    }
    static void AdvanceFakeClockBy(double seconds) {
        AdvanceFakeClock(seconds - 0.02);
        Frame();
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : g_Log)
            n += l == line;
        return n;
    }
    using Log = std::vector<std::string>;
    Screen200x100 screen;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> screenInstall;
    Ref<GameObject> systemObject, panel, button;
    Ref<EventSystem> system;
    Ref<StandaloneInputModule> module;
};

TEST_F(UIStandaloneModuleTest, AsksToRunOnInput) {
    EXPECT_TRUE(module->IsModuleSupported());
    EXPECT_EQ(module->get_inputMode(), InputMode::Mouse);
    Push();
    module->UpdateModule();
    module->UpdateModule();
    EXPECT_FALSE(module->ShouldActivateModule());
    g_Input.axes["Vertical"] = 0.5f;
    EXPECT_TRUE(module->ShouldActivateModule());
    g_Input.axes["Vertical"] = 0.0f;
    g_Input.buttonsDown["Cancel"] = true;
    EXPECT_TRUE(module->ShouldActivateModule());
    g_Input.buttonsDown.clear();
    g_Input.mouse = Vector2f(3.0f, 0.0f);
    Push();
    module->UpdateModule();
    EXPECT_TRUE(module->ShouldActivateModule());
    module->set_allowActivationOnMobileDevice(false);
    EXPECT_FALSE(module->IsModuleSupported()); // this player has no mouse
}

TEST_F(UIStandaloneModuleTest, HeldNavigationRepeatsAtTheActionRate) {
    system->SetSelectedGameObject(button.Get(), nullptr);
    g_Log.clear();
    g_Input.axes["Horizontal"] = 0.7f;
    g_Input.buttonsDown["Horizontal"] = true;
    Step(); // a fresh press moves at once
    EXPECT_EQ(Count("button:move"), 1);
    for (int i = 0; i < 4; ++i)
        Step(); // 0.08 s held: no repeat yet
    EXPECT_EQ(Count("button:move"), 1);
    Step();
    Step(); // past 0.1 s
    EXPECT_EQ(Count("button:move"), 2);
    // A new press sends at once whatever the timer.
    g_Input.buttonsDown["Horizontal"] = true;
    Step();
    EXPECT_EQ(Count("button:move"), 3);
    // Every frame the selection had its update.
    EXPECT_EQ(Count("button:upd"), 8);
}

TEST_F(UIStandaloneModuleTest, SubmitCancelAndNavigationOff) {
    system->SetSelectedGameObject(button.Get(), nullptr);
    g_Log.clear();
    g_Input.buttonsDown["Submit"] = true;
    g_Input.buttonsDown["Cancel"] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:upd", "button:submit", "button:cancel"}));
    g_Log.clear();
    system->set_sendNavigationEvents(false);
    g_Input.buttonsDown["Submit"] = true;
    g_Input.axes["Vertical"] = 1.0f;
    g_Input.buttonsDown["Vertical"] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:upd"}));
}

// The axis and button names a scene sets are the ones navigation reads; the defaults go deaf.
TEST_F(UIStandaloneModuleTest, NavigationReadsTheNamesItIsGiven) {
    EXPECT_EQ(ferrox::ToUtf8(module->get_horizontalAxis().Get()), "Horizontal");
    EXPECT_EQ(ferrox::ToUtf8(module->get_verticalAxis().Get()), "Vertical");
    EXPECT_EQ(ferrox::ToUtf8(module->get_submitButton().Get()), "Submit");
    EXPECT_EQ(ferrox::ToUtf8(module->get_cancelButton().Get()), "Cancel");
    module->set_horizontalAxis(S("PadX").Get());
    module->set_verticalAxis(S("PadY").Get());
    module->set_submitButton(S("Fire1").Get());
    module->set_cancelButton(S("Back").Get());
    system->SetSelectedGameObject(button.Get(), nullptr);
    g_Log.clear();
    g_Input.buttonsDown["Submit"] = true;
    g_Input.buttonsDown["Cancel"] = true;
    g_Input.axes["Horizontal"] = 1.0f;
    g_Input.buttonsDown["Horizontal"] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:upd"}));
    g_Log.clear();
    g_Input.axes["Horizontal"] = 0.0f;
    g_Input.axes["PadY"] = -0.8f;
    g_Input.buttonsDown["PadY"] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:upd", "button:move"}));
    g_Log.clear();
    g_Input.axes["PadY"] = 0.0f;
    g_Input.buttonsDown["Fire1"] = true;
    g_Input.buttonsDown["Back"] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:upd", "button:submit", "button:cancel"}));
}

TEST_F(UIStandaloneModuleTest, MouseFramesOverTheCanvas) {
    // The button sits in the middle of the 200x100 screen.
    g_Input.mouse = Vector2f(100.0f, 50.0f);
    Step(); // first frame: the record starts here, no movement
    EXPECT_TRUE(g_Log.empty());
    g_Input.mouse = Vector2f(101.0f, 50.0f);
    Step();
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter"}));
    EXPECT_TRUE(module->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));
    g_Log.clear();
    g_Input.down[0] = true;
    Step();
    g_Input.up[0] = true;
    Step();
    EXPECT_EQ(g_Log, (Log{"button:down", "button:init", "button:up", "button:click"}));
    g_Log.clear();
    g_Input.scroll = Vector2f(0.0f, 2.0f);
    Step();
    EXPECT_EQ(g_Log, (Log{"button:scroll"}));
    g_Log.clear();
    // Off the panel: exits from the button up.
    g_Input.mouse = Vector2f(5.0f, 5.0f);
    Step();
    EXPECT_EQ(g_Log, (Log{"button:exit", "panel:exit"}));
}

int g_ButtonClicks = 0;

// A mouse tap over a button raises its click once; a press dragged off and released elsewhere
// raises none.
TEST_F(UIStandaloneModuleTest, TapOnAButtonClicksOnce) {
    Ref<OndraEngine::UI::Button> clickable = button->AddComponent<OndraEngine::UI::Button>();
    g_ButtonClicks = 0;
    clickable->get_onClick()->AddListener(
        OndraEngine::Events::OndraAction::Static([] { ++g_ButtonClicks; }).Get());
    g_Input.mouse = Vector2f(100.0f, 50.0f);
    Step();
    g_Input.down[0] = true;
    Step();
    g_Input.up[0] = true;
    Step();
    EXPECT_EQ(g_ButtonClicks, 1);
    g_Input.down[0] = true;
    Step();
    g_Input.mouse = Vector2f(5.0f, 5.0f);
    Step();
    g_Input.up[0] = true;
    Step();
    EXPECT_EQ(g_ButtonClicks, 1);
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
    touch.tapCount = 1;
    touch.timestamp = 1.0;
    return touch;
}

// The touch module's frame over touches the input layer publishes (view points are screen
// pixels here, y downwards).
TEST_F(UIStandaloneModuleTest, TouchFramesOverTheCanvas) {
    TouchInput& input = GetTouchInput();
    input = TouchInput();
    TouchGeometry geometry;
    geometry.mainView = &kMainView;
    geometry.viewBounds = [](const void*) { return Vector2f(200.0f, 100.0f); };
    geometry.screenSize = [] { return Vector2f(200.0f, 100.0f); };
    input.SetGeometry(geometry);
    input.InitInputState();
    Ref<TouchInputModule> touch = systemObject->AddComponent<TouchInputModule>();
    EXPECT_TRUE(touch->IsModuleSupported());

    // A tap: the input layer shows its begin in one frame and its end in the next; the end
    // clicks, exits and drops the record.
    const PlatformTouch tap = At(0, kTouchBegan, 100.0f, 50.0f);
    PlatformTouch tapEnd = tap;
    tapEnd.phase = kTouchEnded;
    input.ProcessTouches({tap}, {tap});
    input.ProcessTouches({tapEnd}, {tapEnd});
    input.UpdateTouchFrame(nullptr);
    ASSERT_EQ(OndraEngine::Input::get_touchCount(), 1);
    touch->Process();
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter", "button:down", "button:init"}));
    g_Log.clear();
    input.UpdateTouchFrame(nullptr);
    ASSERT_EQ(OndraEngine::Input::GetTouch(0).phase(), OndraEngine::TouchPhase::Ended);
    touch->Process();
    EXPECT_EQ(g_Log, (Log{"button:up", "button:click", "button:exit"}));
    EXPECT_EQ(touch->PointerCount(), 0);
    input.UpdateTouchFrame(nullptr);

    // A finger first seen moving counts as a press.
    g_Log.clear();
    const PlatformTouch moving = At(1, kTouchMoved, 100.0f, 50.0f);
    input.ProcessTouches({moving}, {moving});
    input.UpdateTouchFrame(nullptr);
    EXPECT_TRUE(touch->ShouldActivateModule());
    touch->Process();
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter", "button:down", "button:init"}));
    EXPECT_EQ(touch->PointerCount(), 1);
    input = TouchInput();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// The touch module's mouse standing in for a touch (this player reports a touch screen, so the
// module never chooses it by itself): a tap enters, presses, clicks and exits; a held drag
// begins past the threshold; the text forms name the module and its records.
TEST_F(UIStandaloneModuleTest, MouseStandsInForATouchAndTextForms) {
    Ref<TouchInputModule> touch = systemObject->AddComponent<TouchInputModule>();
    EXPECT_FALSE(touch->UseFakeInput());
    const auto fake = [&] {
        Push();
        touch->UpdateModule();
        touch->FakeTouches();
        for (int b = 0; b < 3; ++b)
            g_Input.down[b] = g_Input.up[b] = false;
        AdvanceFakeClockBy(0.02);
    };
    g_Input.mouse = Vector2f(100.0f, 50.0f);
    fake(); // no button: nothing, not even an enter
    EXPECT_TRUE(g_Log.empty());
    g_Input.down[0] = true;
    fake();
    EXPECT_EQ(g_Log, (Log{"button:enter", "panel:enter", "button:down", "button:init"}));
    g_Log.clear();
    g_Input.up[0] = true;
    fake();
    EXPECT_EQ(g_Log, (Log{"button:up", "button:click", "button:exit"}));
    g_Log.clear();

    // Held and moved 6 pixels: the drag begins and goes on while the button is held.
    g_Input.down[0] = true;
    fake();
    g_Log.clear();
    g_Input.mouse = Vector2f(106.0f, 50.0f);
    fake();
    EXPECT_EQ(g_Log, (Log{"button:begin", "button:drag"}));
    g_Log.clear();
    g_Input.up[0] = true;
    fake();
    EXPECT_EQ(g_Log, (Log{"button:up", "button:click", "button:end", "button:exit"}));

    const std::string touchText = Text(touch->ToString());
    EXPECT_EQ(touchText.rfind("Input: Touch\n", 0), 0u) << touchText;
    EXPECT_NE(touchText.find("<b>Position</b>: (106.0, 50.0)\n"), std::string::npos) << touchText;
    const std::string pointerText = Text(touch->PointerInputModule::ToString());
    EXPECT_EQ(pointerText.rfind("<b>Pointer Input Module of type: </b>TouchInputModule\n\n", 0), 0u)
        << pointerText;
    EXPECT_NE(pointerText.find("<B>Pointer:</b> -1\n<b>Position</b>: (106.0, 50.0)\n"
                               "<b>delta</b>: (0.0, 0.0)\n<b>eligibleForClick</b>: False\n"),
              std::string::npos)
        << pointerText;
    EXPECT_NE(pointerText.find("<b>lastPointerPress</b>: button"), std::string::npos)
        << pointerText;
    EXPECT_NE(pointerText.find("<b>Use Drag Threshold</b>: True\n"), std::string::npos);
    EXPECT_NE(pointerText.find("<B>Pointer:</b> -2\n"), std::string::npos);
    OndraEngine::Object::DestroyImmediate(touch.Get());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
