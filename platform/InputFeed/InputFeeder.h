// Platform stand-in: the input feeder of the headless host. Tests and the host hand it what a
// device would report: touch events (the changed touches and the event's complete set), the
// connected game controllers' states and their pause presses, and accelerometer samples; the
// application layer reads the controllers once per frame.
#pragma once

#include "Input/MotionInput.h"
#include "Input/TouchInput.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Tarnwick::Platform {

class InputFeeder {
public:
    using TouchHandler = std::function<void(const std::vector<PlatformTouch>& changed,
                                            const std::vector<PlatformTouch>& all)>;
    using AccelerometerHandler = std::function<void(float x, float y, float z, double time)>;
    using PauseHandler = std::function<void(int controllerIndex)>;

    // Where the events go (the application layer's entries).
    void SetTouchHandler(TouchHandler handler) { m_Touches = std::move(handler); }
    void SetAccelerometerHandler(AccelerometerHandler handler);
    void SetPauseHandler(PauseHandler handler) { m_Pause = std::move(handler); }

    // A touch event; main thread.
    void FeedTouches(const std::vector<PlatformTouch>& changed,
                     const std::vector<PlatformTouch>& all);
    // A sample from the accelerometer; any thread (the sensor's own).
    void FeedAccelerometer(float x, float y, float z, double time);
    // The connected controllers and a pause press of one of them; main thread.
    void SetControllers(std::vector<GameControllerState> controllers);
    void PressPause(int controllerIndex);
    const std::vector<GameControllerState>& Controllers() const { return m_Controllers; }
    bool HasAccelerometer() const;

private:
    TouchHandler m_Touches;
    mutable std::mutex m_SensorMutex;
    AccelerometerHandler m_Accelerometer;
    PauseHandler m_Pause;
    std::vector<GameControllerState> m_Controllers;
};

// The process's feeder.
InputFeeder& GetInputFeeder();

} // namespace Tarnwick::Platform
