#pragma once
// Motion sensors and game controllers of the device layer: accelerometer samples queued per
// input frame (from the sensor's own thread), the latest gyroscope and device-motion values,
// and game-controller buttons and sticks into the input manager's keys and joystick axes.
// Every vector is turned into the displayed content's orientation first (1 portrait,
// 2 portrait upside down, 3 landscape left, 4 landscape right).

#include "Core/Math/Vector2.h"

#include <cstdint>
#include <mutex>
#include <vector>

class InputManager;

struct Vector3Value {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const Vector3Value&) const = default;
};
struct QuaternionValue {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    bool operator==(const QuaternionValue&) const = default;
};

// (x, y) turned into the content orientation; z unchanged. Other codes pass unchanged.
Vector3Value RemapToOrientation(const Vector3Value& value, int orientation);
// The device attitude turned into the content orientation (q ⊗ r).
QuaternionValue RemapAttitude(const QuaternionValue& attitude, int orientation);
// A heading in degrees turned into the content orientation.
float RemapHeading(float heading, int orientation);

struct AccelerationEvent {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float timeDelta = 0.0f;
};

// The samples of the current input frame; any thread.
class AccelerationQueue {
public:
    void Queue(float x, float y, float z, double timestamp, uint32_t inputFrame);
    void Clear();
    std::vector<AccelerationEvent> Events() const;
    Vector3Value LastAcceleration() const;

private:
    mutable std::recursive_mutex m_Mutex;
    std::vector<AccelerationEvent> m_Events;
    Vector3Value m_Last;
    double m_PreviousTimestamp = -1.0;
    uint32_t m_Frame = 0;
};
AccelerationQueue& GetAccelerationQueue();

// The latest sensor values (main thread).
struct SensorRecord {
    Vector3Value gyroRotationRate;
    Vector3Value gravity;
    Vector3Value motionRotationRate;
    Vector3Value userAcceleration;
    QuaternionValue attitude;
};
SensorRecord& GetSensorRecord();

// One game controller's state as the platform reports it.
struct GameControllerState {
    bool extendedProfile = true;
    Vector2f leftStick{0.0f, 0.0f}, rightStick{0.0f, 0.0f}, dpad{0.0f, 0.0f};
    bool dpadUp = false, dpadRight = false, dpadDown = false, dpadLeft = false;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false, leftTrigger = false, rightTrigger = false;
};

// The game controllers: polled once per frame into the input manager (joystick i + 1 for
// the controller at index i); a pause press shows as button 0 held for one frame.
class GameControllers {
public:
    static constexpr int kPauseFlagCount = 4;
    void Poll(InputManager& input, const std::vector<GameControllerState>& controllers);
    void OnControllerPaused(int index);

private:
    bool m_Paused[kPauseFlagCount] = {};
};
GameControllers& GetGameControllers();

// Records "joystick N button B" and "joystick button B" as down or up.
void SetJoystickButton(InputManager& input, int joystick, int button, bool pressed);

// Location statuses of the location record.
enum LocationStatus : int { kLocationStopped = 0, kLocationRunning = 2, kLocationFailed = 3 };

// The last location and heading the platform reported (main thread). Times are seconds since
// 1970; headings are degrees in the content orientation.
struct LocationRecord {
    double timestamp = 0.0;
    float latitude = 0.0f, longitude = 0.0f, altitude = 0.0f;
    float horizontalAccuracy = 0.0f, verticalAccuracy = 0.0f;
    float magneticHeading = 0.0f, trueHeading = 0.0f;
    Vector3Value rawMagnetic;
    double headingTimestamp = 0.0;
    int locationStatus = kLocationStopped;
    int headingStatus = kLocationStopped;
    // The stored defaults for whoever starts location updates: one kilometre, 500 metres.
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
};
LocationRecord& GetLocationRecord();

// One location and one heading as the platform reports them.
struct PlatformLocation {
    double timestamp = 0.0;
    double latitude = 0.0, longitude = 0.0, altitude = 0.0;
    double horizontalAccuracy = 0.0, verticalAccuracy = 0.0;
};
struct PlatformHeading {
    double magneticHeading = 0.0, trueHeading = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    double timestamp = 0.0;
};

// Receives the location service's reports into a location record. Nothing in the game starts
// location updates; a location source hands its reports here.
class LocationServiceDelegate {
public:
    explicit LocationServiceDelegate(LocationRecord& record) : m_Record(record) {}
    // A missing location stores zero coordinates.
    void DidUpdateLocation(const PlatformLocation* location);
    // The raw field's x and y and both headings turned into the content orientation.
    void DidUpdateHeading(const PlatformHeading& heading, int orientation);
    // Both statuses fail; the last location and heading stay.
    void DidFail();
    bool ShouldDisplayHeadingCalibration() const { return false; }

private:
    LocationRecord& m_Record;
};
