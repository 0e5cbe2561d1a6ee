// The device input of the application layer: touches from the views, the input feeder's game
// controllers and accelerometer, the per-frame touch and sensor step, and the plain entries
// the views and sensors call.
#pragma once

#include "Classes/ApplicationSeams.h"

#include "Input/TouchInput.h"

#include <vector>

class HostApplicationInput final : public ApplicationInput {
public:
    void StartMotionSensors() override;
    void StopMotionSensors() override;
    void SetupTouches() override;
    void PollMotionSensors() override;
    void UpdateTouchPhases() override;
    void CleanupInputState() override;
};
HostApplicationInput& GetHostApplicationInput();

// The main view's bounds in points and the screen's size in pixels, for the touch transform.
void SetTouchViewGeometry(float viewWidth, float viewHeight, float screenWidth, float screenHeight);
// A pixel of the screen (from its top left) as a point of the main view, where touches lie.
Vector2f ScreenPixelToTouchViewPoint(float x, float y);
// The main view handle touches name.
const void* MainTouchView();

void OndraTouchesBegan(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all);
void OndraTouchesMoved(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all);
void OndraTouchesEnded(const std::vector<PlatformTouch>& changed,
                       const std::vector<PlatformTouch>& all);
void OndraTouchesCancelled(const std::vector<PlatformTouch>& changed,
                           const std::vector<PlatformTouch>& all);
void OndraRegisterTouchView(const void* view, int kind);
void OndraUnregisterTouchView(const void* view);
void OndraQueueAccelerationEvent(float x, float y, float z, double timestamp);
void OndraSetJoystickAxis(int joystick, int axis, float value);
void OndraSetKeyState(int key, bool down);
int OndraStringToKeyCode(const char* name);
bool SupportsGyroscope();
// The gyroscope switch (off from process entry on).
void SetGyroscopeEnabled(bool enabled);
