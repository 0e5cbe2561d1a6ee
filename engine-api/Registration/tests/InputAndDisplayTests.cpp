// Input, the on-screen keyboard's script object, the screen and the displays through the real
// bodies: touches published by the input layer, key and mouse-button queries, the display list
// the native side rebuilds, and screen requests as the screen manager receives them.
#include "EngineApiTest.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Input/TouchInput.h"
#include "engine-api/Display/Display.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Input/Handheld.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Input/TouchScreenKeyboard.h"
#include "engine-api/Input/WebCamDevice.h"
#include "ferrox/runtime/Class.h"

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::Display;
using OndraEngine::Input;
using OndraEngine::KeyCode;
using OndraEngine::Screen;
using OndraEngine::TouchPhase;

// The address of an element serves as a touch handle, so the same index stands for the same finger
// from frame to frame; the values stored here are not used.
int g_Fingers[4];
// Its address is the identity of the main view. The touches and the geometry both point at it,
// which is how a touch is known to lie in that view.
const int kMainView = 0;

// Builds a resting touch: current and previous location are the same point, so a moving touch must
// have its previous location overwritten by the test. The view is the main view, hence both
// location pairs agree. The finger index must be 0 to 3, the size of g_Fingers.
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

// The screen manager as the bodies reach it: requests are written down.
class RecordingScreen : public NullScriptScreenManager {
public:
    // Kept in order of arrival, so a test can compare the whole list and notice a missing, extra
    // or reordered request.
    std::vector<std::string> requests;
    // Starts as true, which makes set_fullScreen(true) the case without a change.
    bool fullScreen = true;
    // Leaves fullScreen as it is: a resolution request with full 0 does not change what
    // GetIsFullscreen answers afterwards.
    void SetRequestedResolution(int w, int h, int full, int rate) override {
        requests.push_back(std::to_string(w) + "x" + std::to_string(h) + " full " +
                           std::to_string(full) + " rate " + std::to_string(rate));
    }
    bool GetIsFullscreen() override { return fullScreen; }
    // Notes the request and also adopts the value, so the next GetIsFullscreen reports the new
    // state.
    void SetFullscreen(bool value) override {
        requests.push_back(value ? "full on" : "full off");
        fullScreen = value;
    }
    // A null handle reads as 0 x 0 and another handle as 640 x 1136, so a size of 640 in a test
    // shows that the display's own handle arrived here.
    void GetDisplaySurfaceSize(void* display, int& w, int& h) override {
        w = display == nullptr ? 0 : 640;
        h = display == nullptr ? 0 : 1136;
    }
    // Hands the display handle back as the colour buffer, which lets a test trace the pointer
    // through to the script-side RenderBuffer.
    void GetDisplayRenderingBuffers(void* display, void*& color, void*& depth) override {
        color = display;
        depth = nullptr;
    }
};

// Gives each test a fresh touch state over a fixed geometry. Touch input and display list are
// reached through global functions and outlive the fixture object, so TearDown resets both before
// the base class finishes.
class InputAndDisplayTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        TouchInput& touches = GetTouchInput();
        touches = TouchInput();
        TouchGeometry geometry;
        geometry.mainView = &kMainView;
        // A view of 320 x 480 points on a screen of 640 x 960 pixels gives a factor of 2 on both
        // axes; the expected positions and deltas below rest on it.
        geometry.viewBounds = [](const void*) { return Vector2f(320.0f, 480.0f); };
        geometry.screenSize = [] { return Vector2f(640.0f, 960.0f); };
        touches.SetGeometry(geometry);
        touches.InitInputState();
    }
    void TearDown() override {
        GetTouchInput() = TouchInput();
        Display::ResetDisplayList();
        EngineApiTest::TearDown();
    }
    // Plays one frame: the touches are handed in first, then the frame update makes them visible
    // to the Input queries. The first list holds the touches with an event in this frame, the
    // second also those that rest on the screen. Two empty lists play a frame without fingers.
    static void TouchFrame(const std::vector<PlatformTouch>& changed,
                           const std::vector<PlatformTouch>& all) {
        GetTouchInput().ProcessTouches(changed, all);
        GetTouchInput().UpdateTouchFrame(nullptr);
    }
};

TEST_F(InputAndDisplayTest, TouchesAcrossFrames) {
    EXPECT_EQ(Input::get_touchCount(), 0);
    EXPECT_EQ(Input::get_touches().Length(), 0);
    // With no touch at all even index 0 is out of range and raises, rather than answering an empty
    // touch.
    EXPECT_EQ(Raised([] { Input::GetTouch(0); }),
              "OndraEngine.OndraException: Index out of bounds.");
    const PlatformTouch first = At(0, kTouchBegan, 10.0f, 20.0f);
    const PlatformTouch second = At(1, kTouchBegan, 100.0f, 200.0f);
    TouchFrame({first, second}, {first, second});
    ASSERT_EQ(Input::get_touchCount(), 2);
    auto touches = Input::get_touches();
    ASSERT_EQ(touches.Length(), 2);
    EXPECT_EQ(touches[0].phase(), TouchPhase::Began);
    EXPECT_EQ(touches[1].fingerId(), 1);
    // Screen pixels, origin bottom-left: view points doubled, y flipped.
    EXPECT_EQ(touches[1].position().x, 200.0f);
    // View y 200 doubles to 400 pixels from the top, which is 960 - 400 = 560 from the bottom.
    EXPECT_FLOAT_EQ(touches[1].position().y, 960.0f - 400.0f);
    EXPECT_EQ(touches[0].tapCount(), 1);
    PlatformTouch moved = At(0, kTouchMoved, 15.0f, 20.0f);
    // At() set the previous location to the new one, which would give a delta of zero. Going from
    // x 10 to x 15 is 5 points, so 10 pixels.
    moved.previousLocation = moved.previousLocationInMainView = Vector2f(10.0f, 20.0f);
    // The second finger has no event here but is still down, so it is listed among all touches.
    TouchFrame({moved}, {moved, second});
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition().x, 10.0f);
    // Ended and cancelled touches can still be read in the frame that reports them, at indices 0
    // and 1; index 2 is the first one out of range.
    const PlatformTouch ended = At(0, kTouchEnded, 15.0f, 20.0f);
    const PlatformTouch gone = At(1, kTouchCancelled, 100.0f, 200.0f);
    TouchFrame({ended, gone}, {ended, gone});
    EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase(), TouchPhase::Canceled);
    EXPECT_EQ(Raised([] { Input::GetTouch(2); }),
              "OndraEngine.OndraException: Index out of bounds.");
    // The following frame no longer holds the finished touches.
    TouchFrame({}, {});
    EXPECT_EQ(Input::get_touchCount(), 0);
    EXPECT_TRUE(Input::get_touchSupported());
    EXPECT_FALSE(Input::get_mousePresent());
    Input::set_multiTouchEnabled(false);
    EXPECT_FALSE(Input::get_multiTouchEnabled());
    Input::set_multiTouchEnabled(true);
}

TEST_F(InputAndDisplayTest, KeyAndMouseButtonQueries) {
    // KeyCode::None is accepted by the query and reads as not pressed, unlike the codes outside
    // the range below.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    for (int code : {-1, 570, 100000})
        EXPECT_EQ(Raised([code] { Input::GetKeyInt(code); }),
                  "OndraEngine.OndraException: Invalid KeyCode enum.")
            << code;
    // Buttons whose key code leaves the key tables read as not pressed, without an error.
    for (int button : {246, 247, -324, 0, 6}) {
        // Raised answers an empty string when nothing was raised, so this checks the three results
        // and the absence of an error together.
        EXPECT_EQ(Raised([button] {
                      EXPECT_FALSE(Input::GetMouseButton(button));
                      EXPECT_FALSE(Input::GetMouseButtonDown(button));
                      EXPECT_FALSE(Input::GetMouseButtonUp(button));
                  }),
                  "")
            << button;
    }
    Input::set_compositionCursorPos(OndraEngine::Vector2(3.0f, 4.0f));
    Input::set_imeCompositionMode(OndraEngine::IMECompositionMode::On);
    EXPECT_EQ(Text(Input::get_compositionString()), "");
    EXPECT_EQ(Input::get_mouseScrollDelta().z, 0.0f);
}

TEST_F(InputAndDisplayTest, DisplayListRebuiltByTheNativeSide) {
    // After a reset the list holds one display with a null native handle, and that same object is
    // the main display.
    Display::ResetDisplayList();
    auto before = Display::get_displays();
    ASSERT_EQ(before.Length(), 1);
    EXPECT_EQ(before[0]->nativeDisplay, nullptr);
    EXPECT_EQ(Display::get_main().Get(), before[0].Get());
    Display::FireDisplaysUpdated(); // no handler: nothing happens
    // Static, so that the lambda can count without a capture. It is set to zero again because a
    // static keeps its value if the test runs more than once in a process.
    static int s_Fired = 0;
    s_Fired = 0;
    // The delegate stays in a local because the same object is passed to remove later.
    auto handler = Display::DisplaysUpdatedDelegate::Static([] { ++s_Fired; });
    Display::add_onDisplaysUpdated(handler.Get());
    auto handles = ferrox::ArrayRef<void*>::New(2);
    // The numbers 1 and 2 stand in as handles; the test compares these pointers and never reads
    // through them.
    handles[0] = reinterpret_cast<void*>(1);
    handles[1] = reinterpret_cast<void*>(2);
    Display::RecreateDisplayList(handles);
    auto after = Display::get_displays();
    ASSERT_EQ(after.Length(), 2);
    EXPECT_EQ(Display::get_main().Get(), after[0].Get());
    EXPECT_EQ(after[1]->nativeDisplay, reinterpret_cast<void*>(2));
    Display::FireDisplaysUpdated();
    // A count of 1 also shows that RecreateDisplayList did not call the handler itself; that takes
    // a separate FireDisplaysUpdated.
    EXPECT_EQ(s_Fired, 1);
    Display::remove_onDisplaysUpdated(handler.Get());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(s_Fired, 1);
    EXPECT_EQ(Raised([] { Display::RecreateDisplayList(nullptr); }),
              "System.NullReferenceException: ");
}

TEST_F(InputAndDisplayTest, ScreenAndDisplaysThroughTheScreenManager) {
    RecordingScreen screen;
    // Declared after screen, so it is destroyed first and the slot's installation ends while the
    // recorder still exists.
    ScopedServiceInstall<ScriptScreenManager> installed(ScriptScreenManagerSlot(), screen);
    // The call without a refresh rate arrives as rate 0, and the full-screen flag arrives as 1 or
    // 0.
    Screen::SetResolution(320, 568, true);
    Screen::SetResolution(640, 1136, false, 60);
    Screen::set_fullScreen(true); // the current state: no request
    Screen::set_fullScreen(false);
    // Four calls leave three entries. The "full off" appears although the second resolution
    // request already asked for full 0, because the recorder still reported full screen at that
    // point.
    EXPECT_EQ(screen.requests, (std::vector<std::string>{"320x568 full 1 rate 0",
                                                         "640x1136 full 0 rate 60", "full off"}));
    EXPECT_FALSE(Screen::get_fullScreen());
    auto handles = ferrox::ArrayRef<void*>::New(1);
    handles[0] = reinterpret_cast<void*>(1);
    // A non-null handle is needed here: the recorder answers 0 x 0 for a null one.
    Display::RecreateDisplayList(handles);
    auto main = Display::get_main();
    EXPECT_EQ(main->get_renderingWidth(), 640);
    EXPECT_EQ(main->get_systemHeight(), 1136);
    const OndraEngine::RenderBuffer color = main->get_colorBuffer();
    EXPECT_EQ(color.m_RenderTextureInstanceID, 0);
    EXPECT_EQ(color.m_BufferPtr, reinterpret_cast<void*>(1));
    EXPECT_EQ(main->get_depthBuffer().m_BufferPtr, nullptr);
    EXPECT_EQ(OndraEngine::QualitySettings::get_activeColorSpace(), OndraEngine::ColorSpace::Gamma);
}

TEST_F(InputAndDisplayTest, KeyboardWithoutARecordAndDeviceCalls) {
    // A keyboard object never constructed answers empty and ignores changes.
    auto keyboard = ferrox::New<OndraEngine::TouchScreenKeyboard>();
    EXPECT_EQ(Text(keyboard->get_text()), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    // Both calls must return without raising, although the object has no keyboard record behind
    // it.
    keyboard->set_text(S("ignored").Get());
    keyboard->Destroy();
    EXPECT_TRUE(OndraEngine::TouchScreenKeyboard::get_isSupported());
    EXPECT_EQ(OndraEngine::iPhone::get_generation(), OndraEngine::iPhoneGeneration::Unknown);
    EXPECT_EQ(Text(OndraEngine::iPhone::get_advertisingIdentifier()), "");
}

TEST_F(InputAndDisplayTest, WebCamDeviceNameAndFacingFromItsFields) {
    EXPECT_EQ(ferrox::ClassOf<OndraEngine::WebCamDevice>()->FullName(), "OndraEngine.WebCamDevice");
    const ferrox::StringRef name = S("Front Camera");
    // Only bit 0 of the flags says front-facing.
    const struct {
        // In -1 all bits are set, so bit 0 is too and the camera faces front. In -2 just bit 0 is
        // clear, so it does not, although the value is not zero.
        std::int32_t flags;
        bool front;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {-1, true}, {-2, false}};
    for (const auto& c : cases) {
        const OndraEngine::WebCamDevice device{name.Get(), c.flags};
        EXPECT_EQ(device.isFrontFacing(), c.front) << c.flags;
        // Compares pointers: the device returns the very string object it was given, not an equal
        // copy.
        EXPECT_EQ(device.name(), name.Get());
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
