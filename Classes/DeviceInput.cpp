#include "Classes/DeviceInput.h"

#include "Classes/FullScreenMovie.h"
#include "Classes/MovieScreen.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/UI/ViewHandling.h"

#include "Input/InputManager.h"
#include "Input/KeyCodeNames.h"
#include "Input/MotionInput.h"
#include "InputFeed/InputFeeder.h"

#include <algorithm>

namespace {

using Tarnwick::Platform::GetInputFeeder;

HostApplicationInput g_HostInput;
const int g_MainViewTag = 0;
Vector2f g_ViewBounds{320.0f, 568.0f};
Vector2f g_ScreenSize{640.0f, 1136.0f};
bool g_GyroscopeEnabled = false;
bool g_SensorsStarted = false;

void ProcessTouchEvent(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all) {
    GetTouchInput().ProcessTouches(changed, all);
}

// A touch's point in the main view as a screen pixel (the inverse of
// ScreenPixelToTouchViewPoint).
Vector2f TouchViewPointToScreenPixel(const Vector2f& point) {
    const float sx = g_ViewBounds.x > 0 ? g_ScreenSize.x / g_ViewBounds.x : 1.0f;
    const float sy = g_ViewBounds.y > 0 ? g_ScreenSize.y / g_ViewBounds.y : 1.0f;
    return Vector2f(point.x * sx, point.y * sy);
}

// The device's touch events, by phase, as the views take them.
void DispatchTouchEvent(const std::vector<PlatformTouch>& changed,
                        const std::vector<PlatformTouch>& all) {
    const bool ends = std::any_of(changed.begin(), changed.end(), [](const PlatformTouch& touch) {
        return touch.phase == kTouchEnded;
    });
    if (!ends)
        OndraTouchesBegan(changed, all); // the movie screen takes any other phase alike
    else
        OndraTouchesEnded(changed, all);
}

// The orientation the main view's content is drawn in: the vectors turn into it (a request
// still waiting for its rotation does not count).
int ContentOrientation() {
    return ApplicationControllerSlot().Get().ContentOrientation();
}

} // namespace

void SetTouchViewGeometry(float viewWidth, float viewHeight, float screenWidth,
                          float screenHeight) {
    g_ViewBounds = Vector2f(viewWidth, viewHeight);
    g_ScreenSize = Vector2f(screenWidth, screenHeight);
}

Vector2f ScreenPixelToTouchViewPoint(float x, float y) {
    const float sx = g_ScreenSize.x > 0 ? g_ViewBounds.x / g_ScreenSize.x : 1.0f;
    const float sy = g_ScreenSize.y > 0 ? g_ViewBounds.y / g_ScreenSize.y : 1.0f;
    return Vector2f(x * sx, y * sy);
}

const void* MainTouchView() {
    return &g_MainViewTag;
}

namespace {

// One accelerometer sample (the feeder's thread), turned into the content's orientation.
void OnAccelerometerSample(float x, float y, float z, double time) {
    const Vector3Value turned = RemapToOrientation({x, y, z}, ContentOrientation());
    OndraQueueAccelerationEvent(turned.x, turned.y, turned.z, time);
}

} // namespace

void HostApplicationInput::StartMotionSensors() {
    // The host has no gyroscope or device motion; an accelerometer exists when the feeder
    // has one and the player asks for samples.
    if (g_SensorsStarted)
        return;
    g_SensorsStarted = true;
    if (OndraGetAccelerometerFrequency() > 0)
        GetInputFeeder().SetAccelerometerHandler(&OnAccelerometerSample);
}

void HostApplicationInput::StopMotionSensors() {
    GetInputFeeder().SetAccelerometerHandler(nullptr);
    g_SensorsStarted = false;
}

void HostApplicationInput::SetupTouches() {
    TouchGeometry geometry;
    geometry.mainView = MainTouchView();
    geometry.viewBounds = [](const void*) { return g_ViewBounds; };
    geometry.screenSize = [] { return g_ScreenSize; };
    GetTouchInput().SetGeometry(geometry);
    GetTouchInput().SetFrameEndHook([] {
        if (InputManager* input = GetInputManagerPtr())
            GetGameControllers().Poll(*input, GetInputFeeder().Controllers());
    });
    GetTouchInput().InitInputState();
    GetAccelerationQueue().Clear();
    GetInputFeeder().SetTouchHandler(&DispatchTouchEvent);
    GetInputFeeder().SetPauseHandler(
        [](int index) { GetGameControllers().OnControllerPaused(index); });
}

void HostApplicationInput::PollMotionSensors() {
    // No motion manager: zero vectors and the identity attitude.
    SensorRecord& record = GetSensorRecord();
    record = SensorRecord();
}

void HostApplicationInput::UpdateTouchPhases() {
    GetTouchInput().UpdateTouchFrame(GetInputManagerPtr());
}

void HostApplicationInput::CleanupInputState() {
    GetTouchInput().CleanupInputState();
    GetAccelerationQueue().Clear();
}

HostApplicationInput& GetHostApplicationInput() {
    return g_HostInput;
}

// While a full-screen movie is on screen its view takes the touches: the game gets none, and a
// touch's end is a tap on the movie (which ends a movie played in the cancel-on-input mode).
void OndraTouchesBegan(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all) {
    if (IsMoviePresented())
        return;
    ProcessTouchEvent(changed, all);
}
void OndraTouchesMoved(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all) {
    if (IsMoviePresented())
        return;
    ProcessTouchEvent(changed, all);
}
void OndraTouchesEnded(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all) {
    if (IsMoviePresented()) {
        for (const PlatformTouch& touch : changed) {
            if (touch.phase != kTouchEnded)
                continue;
            const Vector2f pixel = TouchViewPointToScreenPixel(touch.locationInMainView);
            MovieScreenTouchEnded(pixel.x, pixel.y);
            break; // one tap leaves the movie once
        }
        return;
    }
    ProcessTouchEvent(changed, all);
}
void OndraTouchesCancelled(const std::vector<PlatformTouch>& changed,
                           const std::vector<PlatformTouch>& all) {
    ProcessTouchEvent(changed, all);
}

void OndraRegisterTouchView(const void* view, int kind) {
    GetTouchInput().SetTouchViewKind(view, kind);
}

void OndraUnregisterTouchView(const void* view) {
    GetTouchInput().ClearTouchViewKind(view);
}

void OndraQueueAccelerationEvent(float x, float y, float z, double timestamp) {
    GetAccelerationQueue().Queue(x, y, z, timestamp, GetTouchInput().InputFrameNumber());
}

void OndraSetJoystickAxis(int joystick, int axis, float value) {
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void OndraSetKeyState(int key, bool down) {
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(key, down);
}

int OndraStringToKeyCode(const char* name) {
    return StringToKeyCode(name != nullptr ? name : "");
}

bool SupportsGyroscope() {
    return false;
}

void SetGyroscopeEnabled(bool enabled) {
    g_GyroscopeEnabled = enabled;
}
