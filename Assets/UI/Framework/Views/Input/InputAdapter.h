// The input adapter: turns the device's touches, mouse, wheel and keys into gesture records
// (down, tap, press, move with swipe detection, zoom, cursor, key down, key stroke). Every
// gesture is announced once on OnAppInput; the consumer follows the rest through the callbacks
// on the record. Times are seconds of real time since start-up (Time.realtimeSinceStartup).
#pragma once

#include "engine-api/Application/ApplicationTypes.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Input/Input.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>
#include <utility>
#include <vector>

enum class InputSrc : std::int32_t {
    None = 0,
    PCKeyboard = 1,
    Mouse = 2,
    TouchPad = 3,
    MouseLeft = 10,
    MouseRight = 11,
    MouseMiddle = 12,
    Finger1 = 20,
    Finger2 = 21,
    Finger3 = 22,
};
FERROX_ENUM(InputSrc);

struct InputCaps {
    bool HasMouse;
    bool HasMultiTouchSensor;
    bool HasTouchPad;
    bool HasGyroscope;
    bool HasMiddleMouseBotton;
    bool HasSensor;
};
FERROX_VALUE_TYPE(InputCaps);

class AppInput;
using AppInputHandler = System::Action<ferrox::Ref<AppInput>>;

#define VORN_APPINPUT_FIELDS(F)                                                                    \
    F(double, Time, ferrox::kFieldPublic)                                                          \
    F(InputSrc, Src, ferrox::kFieldPublic)

class AppInput : public System::Object {
    FERROX_CLASS(AppInput, System::Object)
public:
    VORN_APPINPUT_FIELDS(FERROX_DECLARE_FIELD)
    AppInput() = default;
};

// Invokes a record's callback with the record, when it is set.
template <class R> void RaiseOn(const ferrox::Ref<AppInputHandler>& callback, R* record) {
    if (ferrox::Ref<AppInputHandler> c = callback)
        c->Invoke(ferrox::Ref<AppInput>(record));
}

#define VORN_TOUCHDOWN_FIELDS(F)                                                                   \
    F(OndraEngine::Vector2, Position, ferrox::kFieldPublic)                                        \
    F(OndraEngine::Vector2, Position2, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<AppInputHandler>, OnRelease, ferrox::kFieldPublic)

class TouchDown final : public AppInput {
    FERROX_CLASS(TouchDown, AppInput)
public:
    VORN_TOUCHDOWN_FIELDS(FERROX_DECLARE_FIELD)
    TouchDown() : Position{0, 0}, Position2{0, 0} {}
};

#define VORN_TOUCHPOINT_FIELDS(F) F(OndraEngine::Vector2, Position, ferrox::kFieldPublic)

class TouchTap final : public AppInput {
    FERROX_CLASS(TouchTap, AppInput)
public:
    VORN_TOUCHPOINT_FIELDS(FERROX_DECLARE_FIELD)
    TouchTap() : Position{0, 0} {}
};

class TouchPress final : public AppInput {
    FERROX_CLASS(TouchPress, AppInput)
public:
    VORN_TOUCHPOINT_FIELDS(FERROX_DECLARE_FIELD)
    TouchPress() : Position{0, 0} {}
};

#define VORN_TOUCHMOVE_FIELDS(F)                                                                   \
    F(OndraEngine::Vector2, Position, ferrox::kFieldPublic)                                        \
    F(OndraEngine::Vector2, Delta, ferrox::kFieldPublic)                                           \
    F(float, DeltaTime, ferrox::kFieldPublic)                                                      \
    F(double, LastTime, ferrox::kFieldPublic)                                                      \
    F(OndraEngine::Vector2, Velocity, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<AppInputHandler>, OnUpdate, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<AppInputHandler>, OnRelease, ferrox::kFieldPublic)                               \
    F(bool, Swipe, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<AppInputHandler>, OnSwipeDetected, ferrox::kFieldPublic)

class TouchMove final : public AppInput {
    FERROX_CLASS(TouchMove, AppInput)
public:
    VORN_TOUCHMOVE_FIELDS(FERROX_DECLARE_FIELD)
    TouchMove() : Position{0, 0}, Delta{0, 0}, Velocity{0, 0} {}
};

#define VORN_TOUCHSWIPE_FIELDS(F)                                                                  \
    F(OndraEngine::Vector2, Position, ferrox::kFieldPublic)                                        \
    F(OndraEngine::Vector2, Delta, ferrox::kFieldPublic)                                           \
    F(float, DeltaTime, ferrox::kFieldPublic)                                                      \
    F(double, LastTime, ferrox::kFieldPublic)                                                      \
    F(OndraEngine::Vector2, Velocity, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<AppInputHandler>, OnUpdate, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<AppInputHandler>, OnRelease, ferrox::kFieldPublic)

// A record of the family with a move's data and no swipe detection; the adapter raises none
// (a move reports its swipe itself).
class TouchSwipe final : public AppInput {
    FERROX_CLASS(TouchSwipe, AppInput)
public:
    VORN_TOUCHSWIPE_FIELDS(FERROX_DECLARE_FIELD)
    TouchSwipe() = default;
};

#define VORN_TOUCHZOOM_FIELDS(F)                                                                   \
    F(std::int32_t, Finger1, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, Finger2, ferrox::kFieldPublic)                                                 \
    F(float, OriginalDistance, ferrox::kFieldPublic)                                               \
    F(float, CurrentDistance, ferrox::kFieldPublic)                                                \
    F(float, Delta, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<AppInputHandler>, OnUpdate, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<AppInputHandler>, OnRelease, ferrox::kFieldPublic)

class TouchZoom final : public AppInput {
    FERROX_CLASS(TouchZoom, AppInput)
public:
    VORN_TOUCHZOOM_FIELDS(FERROX_DECLARE_FIELD)
    TouchZoom() = default;
};

#define VORN_CURSORMOVE_FIELDS(F)                                                                  \
    F(OndraEngine::Vector2, Position, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<AppInputHandler>, OnUpdate, ferrox::kFieldPublic)

class CursorMove final : public AppInput {
    FERROX_CLASS(CursorMove, AppInput)
public:
    VORN_CURSORMOVE_FIELDS(FERROX_DECLARE_FIELD)
    CursorMove() : Position{0, 0} {}
};

#define VORN_KEYDOWN_FIELDS(F)                                                                     \
    F(OndraEngine::KeyCode, Key, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<AppInputHandler>, OnRelease, ferrox::kFieldPublic)

class KeyDown final : public AppInput {
    FERROX_CLASS(KeyDown, AppInput)
public:
    VORN_KEYDOWN_FIELDS(FERROX_DECLARE_FIELD)
    KeyDown() = default;
};

#define VORN_KEYSTROKE_FIELDS(F) F(OndraEngine::KeyCode, Key, ferrox::kFieldPublic)

class KeyStroke final : public AppInput {
    FERROX_CLASS(KeyStroke, AppInput)
public:
    VORN_KEYSTROKE_FIELDS(FERROX_DECLARE_FIELD)
    KeyStroke() = default;
};

namespace Vorn::Tarnwick::UIIoC::Common::Views::Input {

inline constexpr const char* kInputNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.Input";

// What the adapter reads of the engine; the default reads the engine's script classes. Tests
// give a scripted one.
class InputReader {
public:
    virtual ~InputReader() = default;
    virtual OndraEngine::RuntimePlatform Platform();
    virtual bool SupportsGyroscope();
    virtual bool MultiTouchEnabled();
    virtual bool KeyDown(OndraEngine::KeyCode key);
    virtual bool KeyUp(OndraEngine::KeyCode key);
    virtual OndraEngine::Vector2 MousePosition();
    virtual float ScrollWheel();
    virtual bool MouseDown(std::int32_t button);
    virtual bool MouseUp(std::int32_t button);
    virtual std::vector<OndraEngine::Touch> Touches();
    virtual std::int32_t TouchCount();
    // Seconds of real time since start-up.
    virtual double Now();
};

// The application's input: gesture records announced on OnAppInput, the platform's input
// capabilities, the thresholds that tell taps, presses, moves and swipes apart, and the keys
// watched.
class IInputAdapter {
    FERROX_INTERFACE(IInputAdapter)
public:
    virtual ~IInputAdapter() = default;
    virtual void add_OnAppInput(ferrox::Ref<AppInputHandler> h) = 0;
    virtual void remove_OnAppInput(ferrox::Ref<AppInputHandler> h) = 0;
    virtual InputCaps get_InputCaps() = 0;
    virtual std::int32_t get_PressTimeMs() = 0;
    virtual float get_SwipeSpeedThreshold() = 0;
    virtual std::int32_t get_MoveThreshold() = 0;
    virtual void RegisterKeys(const std::vector<OndraEngine::KeyCode>& keys) = 0;
    virtual void RegisterKey(OndraEngine::KeyCode key) = 0;
    // Fingers or mouse buttons down now.
    virtual std::int32_t GetCurrentTouchesCount() = 0;
};

#define VORN_INPUTADAPTER_FIELDS(F)                                                                \
    F(std::int32_t, _pressTimeMs, ferrox::kFieldPrivate)                                           \
    F(float, _swipeSpeedThreshold, ferrox::kFieldPrivate)                                          \
    F(std::int32_t, _moveThreshold, ferrox::kFieldPrivate)                                         \
    F(InputCaps, inputCaps, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                   \
    F(ferrox::Ref<AppInputHandler>, OnAppInput, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class InputAdapter final : public OndraEngine::FerroxBehaviour, public IInputAdapter {
    FERROX_CLASS(InputAdapter, OndraEngine::FerroxBehaviour)
public:
    VORN_INPUTADAPTER_FIELDS(FERROX_DECLARE_FIELD)
    InputAdapter()
        : _pressTimeMs(700), _swipeSpeedThreshold(0.1f), _moveThreshold(10), inputCaps{} {}

    void add_OnAppInput(ferrox::Ref<AppInputHandler> h) override {
        OnAppInput = ferrox::corlib::Combine(OnAppInput, h);
    }
    void remove_OnAppInput(ferrox::Ref<AppInputHandler> h) override {
        if (h)
            OnAppInput = ferrox::corlib::Remove(OnAppInput, h);
    }
    InputCaps get_InputCaps() override { return inputCaps; }
    std::int32_t get_PressTimeMs() override { return _pressTimeMs; }
    void set_PressTimeMs(std::int32_t v) { _pressTimeMs = v; }
    float get_SwipeSpeedThreshold() override { return _swipeSpeedThreshold; }
    void set_SwipeSpeedThreshold(float v) { _swipeSpeedThreshold = v; }
    std::int32_t get_MoveThreshold() override { return _moveThreshold; }
    void set_MoveThreshold(std::int32_t v) { _moveThreshold = v; }
    // Adds the keys not yet watched, in order, after the distinct watched ones.
    void RegisterKeys(const std::vector<OndraEngine::KeyCode>& keys) override;
    void RegisterKey(OndraEngine::KeyCode key) override { m_KnownKeys.push_back(key); }
    std::int32_t GetCurrentTouchesCount() override;

    void Awake();
    void Update();

    // The reader every adapter uses (null: the engine's).
    static void SetReader(InputReader* reader);

private:
    void Raise(AppInput* record);
    template <class R> ferrox::Ref<R> Make(InputSrc src);
    double HoldMs(const AppInput* record);
    void SyncKeyboard();
    void SyncMouse();
    void SyncSensors();
    void UpdateMove(TouchMove* move, OndraEngine::Vector2 pos, OndraEngine::Vector2 delta,
                    float deltaTime);
    void EndTouch(std::int32_t f, bool lifted);
    OndraEngine::Vector2 FingerPoint(std::int32_t f);

    std::vector<OndraEngine::KeyCode> m_KnownKeys;
    std::vector<std::pair<OndraEngine::KeyCode, ferrox::Ref<KeyDown>>> m_PressedKeys;
    ferrox::Ref<CursorMove> m_cursorMove;
    ferrox::Ref<TouchDown> mb_touchDown[3];
    ferrox::Ref<TouchMove> mb_touchMove[3];
    ferrox::Ref<TouchPress> mb_touchPress[3];
    ferrox::Ref<TouchDown> sr_touchDown[3];
    ferrox::Ref<TouchMove> sr_touchMove[3];
    ferrox::Ref<TouchPress> sr_touchPress[3];
    ferrox::Ref<TouchZoom> sr_touchZoom;
    OndraEngine::Vector2 m_LastTouchPosition{0, 0};
};

void RegisterInputClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Input
