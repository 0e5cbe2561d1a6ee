/*
 * Passes simulated device input on to the handlers the application registers, and holds the
 * controller list for it to read. Only the accelerometer handler is guarded by a mutex, because
 * samples may come from another thread.
 */
#include "InputFeed/InputFeeder.h"

namespace Tarnwick::Platform {

void InputFeeder::SetAccelerometerHandler(AccelerometerHandler handler) {
    std::lock_guard<std::mutex> lock(m_SensorMutex);
    m_Accelerometer = std::move(handler);
}

bool InputFeeder::HasAccelerometer() const {
    std::lock_guard<std::mutex> lock(m_SensorMutex);
    return static_cast<bool>(m_Accelerometer);
}

void InputFeeder::FeedTouches(const std::vector<PlatformTouch>& changed,
                              const std::vector<PlatformTouch>& all) {
    // Without a handler the event is dropped, not queued.
    if (m_Touches)
        m_Touches(changed, all);
}

void InputFeeder::FeedAccelerometer(float x, float y, float z, double time) {
    // Copied under the lock and called after its release, so the handler may itself replace the
    // handler without deadlocking. A sample already under way can still reach the old one.
    AccelerometerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_SensorMutex);
        handler = m_Accelerometer;
    }
    if (handler)
        handler(x, y, z, time);
}

void InputFeeder::SetControllers(std::vector<GameControllerState> controllers) {
    m_Controllers = std::move(controllers);
}

// The index is passed on as given, without a check against the controller list.
void InputFeeder::PressPause(int controllerIndex) {
    if (m_Pause)
        m_Pause(controllerIndex);
}

InputFeeder& GetInputFeeder() {
    static InputFeeder feeder;
    return feeder;
}

} // namespace Tarnwick::Platform
