/*
 * Turns sensor readings into the orientation of the displayed content, collects accelerometer
 * samples per input frame, and passes controller and location reports on to the input manager or a
 * shared record. The Get functions each return one process-wide object, created on the first call.
 * The acceleration queue guards its state with a mutex, while the other records are written
 * without a lock. Controller buttons travel as key names, which the key-name table turns into the
 * codes whose state is set.
 */
#include "Input/MotionInput.h"

#include "Input/InputManager.h"
#include "Input/KeyCodeNames.h"

#include <cmath>
#include <cstdio>

// Half and quarter turns about z, so the vector keeps its length. For (1, 2, 3), orientation 2
// gives (-1, -2, 3), orientation 3 gives (-2, 1, 3) and orientation 4 gives (2, -1, 3).
Vector3Value RemapToOrientation(const Vector3Value& v, int orientation) {
    switch (orientation) {
    case 2:
        return {-v.x, -v.y, v.z};
    case 3:
        return {-v.y, v.x, v.z};
    case 4:
        return {v.y, -v.x, v.z};
    default:
        return v;
    }
}

// Picks a rotation r about the z axis, a half turn for orientation 2 and opposite quarter turns
// for 3 and 4; 0.70710677 is the sine and cosine of 45 degrees, half the quarter turn.
QuaternionValue RemapAttitude(const QuaternionValue& q, int orientation) {
    QuaternionValue r;
    switch (orientation) {
    case 2:
        r = {0.0f, 0.0f, 1.0f, 0.0f};
        break;
    case 3:
        r = {0.0f, 0.0f, 0.70710677f, -0.70710677f};
        break;
    case 4:
        r = {0.0f, 0.0f, -0.70710677f, -0.70710677f};
        break;
    default:
        return q;
    }
    // Quaternion product with q on the left. The order matters, since swapping the factors gives
    // another rotation whenever q also tilts about x or y.
    return {q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y,
            q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
            q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w,
            q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z};
}

float RemapHeading(float heading, int orientation) {
    const float offset = orientation == 2   ? -180.0f
                         : orientation == 3 ? -270.0f
                         : orientation == 4 ? -90.0f
                                            : 0.0f;
    // fmod keeps the sign of its first argument, so 360 is added to keep the sum positive before
    // wrapping. A heading of 10 in orientation 3 gives 10 + 360 - 270 = 100; 350 in orientation 2
    // gives 530, which wraps to 170.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

void AccelerationQueue::Queue(float x, float y, float z, double timestamp, uint32_t inputFrame) {
    // The mutex is recursive because Clear, called below, locks it again on the same thread.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The first sample of a new input frame throws out the samples of the frame before; until then
    // they stay readable.
    if (m_Frame != inputFrame)
        Clear();
    // The previous timestamp starts at -1, so the first sample gets a delta of 0. Samples at 5.00
    // and 5.02 store 0 and 0.02. The subtraction is done in double and narrowed afterwards, which
    // keeps small steps exact enough at large timestamps.
    const float delta =
        m_PreviousTimestamp > 0.0 ? static_cast<float>(timestamp - m_PreviousTimestamp) : 0.0f;
    m_Events.push_back({x, y, z, delta});
    m_Last = {x, y, z};
    m_PreviousTimestamp = timestamp;
    m_Frame = inputFrame;
}

void AccelerationQueue::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The previous timestamp is left alone, so the next sample's delta still spans the gap across
    // the clear.
    m_Events.clear();
    m_Last = {};
}

std::vector<AccelerationEvent> AccelerationQueue::Events() const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The copy is made while the lock is held, so the caller can walk it while new samples arrive.
    return m_Events;
}

Vector3Value AccelerationQueue::LastAcceleration() const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Last;
}

AccelerationQueue& GetAccelerationQueue() {
    static AccelerationQueue queue;
    return queue;
}

SensorRecord& GetSensorRecord() {
    static SensorRecord record;
    return record;
}

// The names must match those of the key-name table. Joystick numbers start at 1 here, because the
// table names slot 0 without a number and "joystick 0 button 3" would not be found.
void SetJoystickButton(InputManager& input, int joystick, int button, bool pressed) {
    char name[128];
    std::snprintf(name, sizeof name, "joystick %d button %d", joystick, button);
    input.SetKeyState(StringToKeyCode(name), pressed);
    std::snprintf(name, sizeof name, "joystick button %d", button);
    input.SetKeyState(StringToKeyCode(name), pressed);
}

void GameControllers::Poll(InputManager& input, const std::vector<GameControllerState>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const GameControllerState& c = list[i];
        // Slot 0 stands for all joysticks together, so the controller at index 0 becomes joystick
        // 1.
        const int j = static_cast<int>(i) + 1;
        if (c.extendedProfile) {
            input.SetJoystickAxis(j, 0, c.leftStick.x);
            // Vertical values change sign: a stick at y = 1 is written as -1.
            input.SetJoystickAxis(j, 1, -c.leftStick.y);
            input.SetJoystickAxis(j, 2, c.rightStick.x);
            input.SetJoystickAxis(j, 3, -c.rightStick.y);
        } else {
            // Without the extended profile the d-pad drives axes 0 and 1, and axes 2 and 3 and the
            // trigger buttons are not written.
            input.SetJoystickAxis(j, 0, c.dpad.x);
            input.SetJoystickAxis(j, 1, -c.dpad.y);
        }
        SetJoystickButton(input, j, 4, c.dpadUp);
        SetJoystickButton(input, j, 5, c.dpadRight);
        SetJoystickButton(input, j, 6, c.dpadDown);
        SetJoystickButton(input, j, 7, c.dpadLeft);
        SetJoystickButton(input, j, 14, c.a);
        SetJoystickButton(input, j, 13, c.b);
        SetJoystickButton(input, j, 12, c.y);
        SetJoystickButton(input, j, 15, c.x);
        SetJoystickButton(input, j, 8, c.leftShoulder);
        SetJoystickButton(input, j, 9, c.rightShoulder);
        if (c.extendedProfile) {
            SetJoystickButton(input, j, 10, c.leftTrigger);
            SetJoystickButton(input, j, 11, c.rightTrigger);
        }
        // Controllers past the fourth have no pause flag: their button 0 stays up.
        const bool paused = i < static_cast<size_t>(kPauseFlagCount) && m_Paused[i];
        SetJoystickButton(input, j, 0, paused);
        // Cleared after it was reported, so the next poll writes button 0 as up unless another
        // pause came in between.
        if (i < static_cast<size_t>(kPauseFlagCount))
            m_Paused[i] = false;
    }
}

void GameControllers::OnControllerPaused(int index) {
    if (index >= 0 && index < kPauseFlagCount)
        m_Paused[index] = !m_Paused[index];
}

GameControllers& GetGameControllers() {
    static GameControllers controllers;
    return controllers;
}

LocationRecord& GetLocationRecord() {
    static LocationRecord record;
    return record;
}

void LocationServiceDelegate::DidUpdateLocation(const PlatformLocation* location) {
    // Default values stand in for a null location, so the timestamp and accuracies become zero
    // too, while the status still changes to running.
    const PlatformLocation none;
    const PlatformLocation& at = location != nullptr ? *location : none;
    m_Record.locationStatus = kLocationRunning;
    m_Record.timestamp = at.timestamp;
    m_Record.latitude = static_cast<float>(at.latitude);
    m_Record.longitude = static_cast<float>(at.longitude);
    m_Record.altitude = static_cast<float>(at.altitude);
    m_Record.horizontalAccuracy = static_cast<float>(at.horizontalAccuracy);
    m_Record.verticalAccuracy = static_cast<float>(at.verticalAccuracy);
}

void LocationServiceDelegate::DidUpdateHeading(const PlatformHeading& heading, int orientation) {
    m_Record.headingStatus = kLocationRunning;
    // The raw field and both headings use the same orientation code, so they describe the same
    // content axes.
    m_Record.rawMagnetic =
        RemapToOrientation({static_cast<float>(heading.x), static_cast<float>(heading.y),
                            static_cast<float>(heading.z)},
                           orientation);
    m_Record.magneticHeading =
        RemapHeading(static_cast<float>(heading.magneticHeading), orientation);
    m_Record.trueHeading = RemapHeading(static_cast<float>(heading.trueHeading), orientation);
    m_Record.headingTimestamp = heading.timestamp;
}

void LocationServiceDelegate::DidFail() {
    m_Record.locationStatus = kLocationFailed;
    m_Record.headingStatus = kLocationFailed;
}
