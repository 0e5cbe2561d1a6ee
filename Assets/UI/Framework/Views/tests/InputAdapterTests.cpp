// The input adapter over a scripted device: the phone (touches) and a desktop (mouse, wheel,
// keys), on a clock the test sets.
#include "EngineApiTest.h"
#include "UI/Framework/Views/Input/InputAdapter.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Class.h"

#include <set>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace Input;
using OndraEngine::KeyCode;
using OndraEngine::RuntimePlatform;
using OndraEngine::Touch;
using OndraEngine::TouchPhase;
using Strings = std::vector<std::string>;

// These tests drive an InputAdapter one update at a time and compare the events it raises with an
// expected list of strings. ScriptedDevice stands in for the hardware and keeps answering with the
// same values until a test changes them, so a key or button set as pressed must be cleared by hand
// before the next step. The fixture installs the device as the reader, Start builds an adapter for
// the chosen platform, and Step sets the clock and touches and then runs one Update. Handlers
// write each event and its later release to the list returned by Seen, so order and duplicates
// count.
struct ScriptedDevice final : InputReader {
    RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
    double now = 0;
    std::vector<Touch> touches;
    std::set<int> keysDown, keysUp, buttonsDown, buttonsUp;
    OndraEngine::Vector2 mouse{0, 0};
    float wheel = 0;
    RuntimePlatform Platform() override { return platform; }
    bool SupportsGyroscope() override { return false; }
    bool MultiTouchEnabled() override { return true; }
    bool KeyDown(KeyCode k) override { return keysDown.count(static_cast<int>(k)) != 0; }
    bool KeyUp(KeyCode k) override { return keysUp.count(static_cast<int>(k)) != 0; }
    OndraEngine::Vector2 MousePosition() override { return mouse; }
    float ScrollWheel() override { return wheel; }
    bool MouseDown(std::int32_t b) override { return buttonsDown.count(b) != 0; }
    bool MouseUp(std::int32_t b) override { return buttonsUp.count(b) != 0; }
    std::vector<Touch> Touches() override { return touches; }
    std::int32_t TouchCount() override { return static_cast<std::int32_t>(touches.size()); }
    double Now() override { return now; }
};

// The list is a function static because the handlers are lambdas without captures and can't reach
// the fixture. It outlives a single test, so SetUp has to empty it.
Strings& Seen() {
    static Strings seen;
    return seen;
}

// Gives the class name and the number of the source, which is how the expected lists are written.
// Finger 0 yields "TouchDown 20", finger 1 "TouchDown 21", mouse button 0 "TouchDown 10" and
// button 1 "TouchDown 11".
std::string Describe(const ferrox::Ref<AppInput>& r) {
    const std::string name = r->GetClass()->name;
    return name + " " + std::to_string(static_cast<int>(r->Src));
}

// Positions and deltas are in pixels and dt is in seconds, so a 10 ms step passes 0.01f. The delta
// has no vertical part, and fields not set here stay zero.
Touch T(int finger, TouchPhase phase, float x, float y = 0, float dx = 0, float dt = 0) {
    Touch t{};
    t.m_FingerId = finger;
    t.m_Position = {x, y};
    t.m_PositionDelta = {dx, 0};
    t.m_TimeDelta = dt;
    t.m_Phase = phase;
    return t;
}

class InputAdapterTest : public EngineApiTest {
protected:
    // The reader is a plain pointer to a member of the fixture. It is installed before Start
    // creates an adapter, and TearDown takes it back before the member goes away.
    void SetUp() override {
        EngineApiTest::SetUp();
        Seen().clear();
        InputAdapter::SetReader(&device);
    }
    void TearDown() override {
        InputAdapter::SetReader(nullptr);
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // The adapter is added and disabled while its object is inactive, so it is already off when
    // the object wakes and updates come only from Step. The platform is set first so that the
    // adapter finds it from the beginning. A test that calls this twice must destroy the first
    // object itself, because go keeps only the latest one.
    void Start(RuntimePlatform platform) {
        device.platform = platform;
        go = OndraEngine::GameObject::New(S("InputAdapter").Get());
        go->SetActive(false);
        adapter = go->AddComponent<InputAdapter>();
        adapter->set_enabled(false); // the test steps it
        go->SetActive(true);
        // The release handler is attached to the record while the event is being delivered, so the
        // record has to be the same object the adapter later releases. A tap, press, stroke or
        // cursor move gets no such handler and appears once. As this handler is added first,
        // entries written by a test's own handler follow its entry for the same event.
        adapter->add_OnAppInput(AppInputHandler::Static([](ferrox::Ref<AppInput> r) {
            Seen().push_back(Describe(r));
            // Follow releases of downs and moves.
            if (auto* down = dynamic_cast<TouchDown*>(r.Get()))
                down->OnRelease = AppInputHandler::Static(
                    [](ferrox::Ref<AppInput> d) { Seen().push_back("release " + Describe(d)); });
            if (auto* move = dynamic_cast<TouchMove*>(r.Get()))
                move->OnRelease = AppInputHandler::Static(
                    [](ferrox::Ref<AppInput> d) { Seen().push_back("release " + Describe(d)); });
            if (auto* zoom = dynamic_cast<TouchZoom*>(r.Get()))
                zoom->OnRelease = AppInputHandler::Static(
                    [](ferrox::Ref<AppInput> d) { Seen().push_back("release " + Describe(d)); });
            if (auto* key = dynamic_cast<KeyDown*>(r.Get()))
                key->OnRelease = AppInputHandler::Static(
                    [](ferrox::Ref<AppInput> d) { Seen().push_back("release " + Describe(d)); });
        }));
    }
    // Takes milliseconds and hands the adapter seconds, so 700 becomes 0.7. Touches are replaced
    // on each call, while the mouse, wheel, keys and buttons keep what the test last gave them.
    void Step(double ms, std::vector<Touch> touches) {
        device.now = ms / 1000.0;
        device.touches = std::move(touches);
        adapter->Update();
    }
    ScriptedDevice device;
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<InputAdapter> adapter;
};

// The scripted device reports no gyroscope, and the phone still has HasSensor set.
TEST_F(InputAdapterTest, CapabilitiesFollowThePlatform) {
    Start(RuntimePlatform::IPhonePlayer);
    InputCaps phone = adapter->get_InputCaps();
    EXPECT_TRUE(phone.HasSensor);
    EXPECT_FALSE(phone.HasMouse);
    EXPECT_TRUE(phone.HasMultiTouchSensor);
    // Start overwrites go, and TearDown destroys only what go then holds, so the phone's object
    // must be removed here.
    OndraEngine::Object::DestroyImmediate(go.Get());
    Start(RuntimePlatform::WindowsPlayer);
    InputCaps desktop = adapter->get_InputCaps();
    EXPECT_TRUE(desktop.HasMouse && desktop.HasMiddleMouseBotton);
    EXPECT_FALSE(desktop.HasSensor);
}

TEST_F(InputAdapterTest, AFingerTapsBefore700MsAndPressesAfter) {
    Start(RuntimePlatform::IPhonePlayer);
    struct Case {
        double liftMs;
        Strings seen;
    };
    // The limit itself belongs to neither side: 699 ms gives a tap, 701 ms a press, and exactly
    // 700 ms only the release. A tap or press is logged before the release of its down.
    const Case cases[] = {
        {699, {"TouchDown 20", "TouchTap 20", "release TouchDown 20"}},
        {700, {"TouchDown 20", "release TouchDown 20"}},
        {701, {"TouchDown 20", "TouchPress 20", "release TouchDown 20"}},
    };
    // The same adapter serves all three cases and the clock goes back to 0 for each, so a new
    // touch must be timed from its own beginning and nothing may remain of the lifted one.
    for (const Case& c : cases) {
        Seen().clear();
        Step(0, {T(0, TouchPhase::Began, 5)});
        // The finger is still down in this update, which lets a press be raised while it is held.
        // The lift follows at the same time on the clock.
        Step(c.liftMs, {T(0, TouchPhase::Stationary, 5)});
        Step(c.liftMs, {T(0, TouchPhase::Ended, 5)});
        EXPECT_EQ(Seen(), c.seen) << c.liftMs;
    }
}

TEST_F(InputAdapterTest, AMoveBeginsPastTenPixelsAndCarriesTheTouchsDelta) {
    Start(RuntimePlatform::IPhonePlayer);
    ferrox::Ref<TouchMove> move;
    adapter->add_OnAppInput(AppInputHandler::Bind(
        ferrox::Ref<System::Object>(), [](System::Object*, ferrox::Ref<AppInput> r) {
            // The flag is 1 when the horizontal velocity is still zero, so "velocity set 1" says
            // that the move is announced before a velocity has been worked out for it.
            if (auto* m = dynamic_cast<TouchMove*>(r.Get()))
                Seen().push_back("velocity set " + std::to_string(m->Velocity.x == 0));
        }));
    Step(0, {T(0, TouchPhase::Began, 0)});
    Step(10, {T(0, TouchPhase::Moved, 10, 0, 10, 0.01f)}); // 10 pixels: no move yet
    // The distance is measured from where the finger went down, not from the previous step: this
    // step adds only 1 pixel, but 11 in total is past the threshold of 10.
    Step(20, {T(0, TouchPhase::Moved, 11, 0, 1, 0.01f)});
    Step(30, {T(0, TouchPhase::Ended, 11)});
    EXPECT_EQ(Seen(), (Strings{"TouchDown 20", "TouchMove 20", "velocity set 1",
                               "release TouchDown 20", "release TouchMove 20"}));
}

TEST_F(InputAdapterTest, AFourthFingerIsIgnoredAndTwoFingersZoomOnce) {
    Start(RuntimePlatform::IPhonePlayer);
    // Finger id 3 is the fourth finger, counting from 0, and its touch raises nothing.
    Step(0, {T(3, TouchPhase::Began, 0)});
    EXPECT_TRUE(Seen().empty());
    Step(0, {T(0, TouchPhase::Began, 0), T(1, TouchPhase::Began, 100)});
    Step(10, {T(0, TouchPhase::Moved, 20, 0, 20, 0.01f), T(1, TouchPhase::Stationary, 100)});
    Step(20, {T(0, TouchPhase::Moved, 30, 0, 10, 0.01f), T(1, TouchPhase::Stationary, 100)});
    Step(30, {T(0, TouchPhase::Ended, 30), T(1, TouchPhase::Stationary, 100)});
    // Finger 0 moves in two steps, yet one move and one zoom are raised; later steps belong to the
    // records already announced. When the finger lifts, the zoom is released first, then the down,
    // then the move.
    EXPECT_EQ(Seen(),
              (Strings{"TouchDown 20", "TouchDown 21", "TouchMove 20", "TouchZoom 0",
                       "release TouchZoom 0", "release TouchDown 20", "release TouchMove 20"}));
    // The finger that has just ended is still in the device's list for this update, so the count
    // is 2 and not 1.
    EXPECT_EQ(adapter->GetCurrentTouchesCount(), 2);
}

TEST_F(InputAdapterTest, ACancelledTouchEndsLikeALiftedOneWithoutATap) {
    Start(RuntimePlatform::IPhonePlayer);
    Step(0, {T(0, TouchPhase::Began, 5)});
    // At 100 ms an ordinary lift would count as a tap, so the missing tap comes from the phase and
    // not from the time.
    Step(100, {T(0, TouchPhase::Canceled, 5)});
    Step(900, {T(0, TouchPhase::Stationary, 5)}); // no press for a finger that is gone
    EXPECT_EQ(Seen(), (Strings{"TouchDown 20", "release TouchDown 20"}));
}

TEST_F(InputAdapterTest, TheMouseTapsAt700MsAndKeysStrokeWhenShort) {
    Start(RuntimePlatform::WindowsPlayer);
    // Space is registered twice, and one key press must still give one KeyDown.
    adapter->RegisterKeys({KeyCode::Space, KeyCode::Space, KeyCode::Escape});
    device.buttonsDown = {0};
    Step(0, {});
    device.buttonsDown.clear();
    device.buttonsUp = {0};
    // A mouse button released at exactly 700 ms still taps, whereas a finger lifted at 700 ms does
    // not.
    Step(700, {});
    device.buttonsUp.clear();
    device.keysDown = {static_cast<int>(KeyCode::Space)};
    Step(800, {});
    device.keysDown.clear();
    device.keysUp = {static_cast<int>(KeyCode::Space)};
    Step(900, {});
    device.keysUp.clear();
    device.keysDown = {static_cast<int>(KeyCode::Escape)};
    Step(1000, {});
    device.keysDown.clear();
    device.keysUp = {static_cast<int>(KeyCode::Escape)};
    Step(1700, {}); // held 700 ms: no stroke
    // The cursor is reported in the first update although it rests at the origin, and not again
    // while it stays there. Space is held for 100 ms and strokes; Escape is held for 700 ms and
    // gives only its down and release.
    EXPECT_EQ(Seen(), (Strings{"CursorMove 2", "TouchDown 10", "TouchTap 10",
                               "release TouchDown 10", "KeyDown 1", "KeyStroke 1",
                               "release KeyDown 1", "KeyDown 1", "release KeyDown 1"}));
}

TEST_F(InputAdapterTest, TheServiceInterfaceReachesTheAdapter) {
    EXPECT_TRUE(
        ferrox::IsSubclassOf(ferrox::ClassOf<InputAdapter>(), ferrox::ClassOf<IInputAdapter>()));
    EXPECT_TRUE(ferrox::ClassOf<IInputAdapter>()->IsInterface());
    // The swipe record is one of the family, with a move's fields; the adapter raises none.
    EXPECT_TRUE(ferrox::IsSubclassOf(ferrox::ClassOf<TouchSwipe>(), ferrox::ClassOf<AppInput>()));
    EXPECT_NE(ferrox::FindField(ferrox::ClassOf<TouchSwipe>(), "OnRelease"), nullptr);
    EXPECT_EQ(ferrox::FindField(ferrox::ClassOf<TouchSwipe>(), "Swipe"), nullptr);

    Start(RuntimePlatform::WindowsPlayer);
    IInputAdapter& service = *adapter;
    EXPECT_TRUE(service.get_InputCaps().HasMouse);
    EXPECT_EQ(service.get_PressTimeMs(), 700);
    EXPECT_EQ(service.get_MoveThreshold(), 10);
    EXPECT_FLOAT_EQ(service.get_SwipeSpeedThreshold(), 0.1f);
    // The handler is kept in a variable because the same one is passed to remove_OnAppInput later.
    auto counted = AppInputHandler::Static(
        [](ferrox::Ref<AppInput> r) { Seen().push_back("service " + Describe(r)); });
    service.add_OnAppInput(counted);
    service.RegisterKeys({KeyCode::Escape});
    service.RegisterKey(KeyCode::Space);
    device.buttonsDown = {0, 1};
    Step(0, {});
    // No touches are scripted here, so on the desktop the count comes from the two buttons held
    // down.
    EXPECT_EQ(service.GetCurrentTouchesCount(), 2);
    device.buttonsDown.clear();
    service.remove_OnAppInput(counted);
    device.keysDown = {static_cast<int>(KeyCode::Space)};
    Step(100, {});
    // Once the handler is removed, the key press is logged only by the fixture's handler. The
    // buttons have no release entries because the device never reported them as up.
    EXPECT_EQ(Seen(), (Strings{"CursorMove 2", "service CursorMove 2", "TouchDown 10",
                               "service TouchDown 10", "TouchDown 11", "service TouchDown 11",
                               "KeyDown 1"}));
    // The phone counts the engine's touches, whatever their finger ids.
    OndraEngine::Object::DestroyImmediate(go.Get());
    Start(RuntimePlatform::IPhonePlayer);
    Step(200, {T(0, TouchPhase::Began, 1), T(5, TouchPhase::Began, 2)});
    EXPECT_EQ(static_cast<IInputAdapter&>(*adapter).GetCurrentTouchesCount(), 2);
}

TEST_F(InputAdapterTest, TheWheelZoomsAndMouseSwipesAreInPixelsPerMillisecond) {
    Start(RuntimePlatform::WindowsPlayer);
    // Static so that the handler can write to it without a capture. It is emptied at the start and
    // at the end, so that no record from one run is kept for longer.
    static ferrox::Ref<TouchMove> move;
    move = nullptr;
    adapter->add_OnAppInput(AppInputHandler::Static([](ferrox::Ref<AppInput> r) {
        if (auto* m = dynamic_cast<TouchMove*>(r.Get()))
            move = ferrox::Ref<TouchMove>(m);
    }));
    device.wheel = 0.5f;
    // The clock starts at 100 seconds so that a time left at zero lies far in the past, which the
    // first speed of the move depends on.
    Step(100000, {});
    device.wheel = 0;
    device.buttonsDown = {1};
    Step(100010, {});
    device.buttonsDown.clear();
    device.mouse = {20, 0};
    Step(100020, {}); // the move begins; its first update measures from an unset time
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->Swipe); // 20 px over 100 s since the unset time: slow
    device.mouse = {40, 0};
    // The handler isn't called again for this step; the values change in the record it stored
    // earlier. The speed of 2 px/ms is well over the swipe threshold of 0.1.
    Step(100030, {}); // 20 pixels in 10 ms: 2 px/ms, a swipe
    EXPECT_TRUE(move->Swipe);
    EXPECT_FLOAT_EQ(move->Velocity.x, 2.0f);
    // The pointer travels to 20 and then 40 with the button held, and that raises a TouchMove
    // instead of further CursorMove entries.
    Strings expected{"CursorMove 2", "TouchZoom 0", "TouchDown 11", "TouchMove 11"};
    EXPECT_EQ(Seen(), expected);
    move = nullptr;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
