#include "UI/Framework/Views/Input/InputAdapter.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Utilities/SystemInfo.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

FERROX_DESCRIBE(AppInput){VORN_APPINPUT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TouchDown){
    VORN_TOUCHDOWN_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TouchTap){
    VORN_TOUCHPOINT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TouchPress){
    VORN_TOUCHPOINT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TouchMove){
    VORN_TOUCHMOVE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TouchZoom){
    VORN_TOUCHZOOM_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(CursorMove){
    VORN_CURSORMOVE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(KeyDown){
    VORN_KEYDOWN_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(KeyStroke){
    VORN_KEYSTROKE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(TouchSwipe) {
    VORN_TOUCHSWIPE_FIELDS(FERROX_RECORD_FIELD)
}

namespace Vorn::Tarnwick::UIIoC::Common::Views::Input {

using OndraEngine::RuntimePlatform;
using OndraEngine::Vector2;

namespace {

InputReader*& CurrentReader() {
    static InputReader* reader = nullptr;
    return reader;
}

InputReader& Reader() {
    static InputReader engine;
    InputReader* reader = CurrentReader();
    return reader ? *reader : engine;
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The engine's vector inequality: a squared distance of at least 1e-10.
bool Differs(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy >= 1e-10f;
}

} // namespace

RuntimePlatform InputReader::Platform() {
    return OndraEngine::Application::get_platform();
}
bool InputReader::SupportsGyroscope() {
    return OndraEngine::SystemInfo::get_supportsGyroscope();
}
bool InputReader::MultiTouchEnabled() {
    return OndraEngine::Input::get_multiTouchEnabled();
}
bool InputReader::KeyDown(OndraEngine::KeyCode key) {
    return OndraEngine::Input::GetKeyDown(key);
}
bool InputReader::KeyUp(OndraEngine::KeyCode key) {
    return OndraEngine::Input::GetKeyUp(key);
}
Vector2 InputReader::MousePosition() {
    const OndraEngine::Vector3 p = OndraEngine::Input::get_mousePosition();
    return {p.x, p.y};
}
float InputReader::ScrollWheel() {
    return OndraEngine::Input::GetAxis(ferrox::NewString("Mouse ScrollWheel").Get());
}
bool InputReader::MouseDown(std::int32_t button) {
    return OndraEngine::Input::GetMouseButtonDown(button);
}
bool InputReader::MouseUp(std::int32_t button) {
    return OndraEngine::Input::GetMouseButtonUp(button);
}
std::vector<OndraEngine::Touch> InputReader::Touches() {
    ferrox::ArrayRef<OndraEngine::Touch> touches = OndraEngine::Input::get_touches();
    std::vector<OndraEngine::Touch> out;
    for (std::int32_t i = 0; touches && i < touches.Length(); ++i)
        out.push_back(touches[i]);
    return out;
}
std::int32_t InputReader::TouchCount() {
    return OndraEngine::Input::get_touchCount();
}
double InputReader::Now() {
    return OndraEngine::Time::get_realtimeSinceStartup();
}

void InputAdapter::SetReader(InputReader* reader) {
    CurrentReader() = reader;
}

FERROX_DESCRIBE(IInputAdapter) {}

FERROX_DESCRIBE(InputAdapter) {
    builder.AddInterface(ferrox::ClassOf<IInputAdapter>());
    VORN_INPUTADAPTER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, GetCurrentTouchesCount);
}

template <class R> ferrox::Ref<R> InputAdapter::Make(InputSrc src) {
    ferrox::Ref<R> record = ferrox::New<R>();
    record->Time = Reader().Now();
    record->Src = src;
    return record;
}

void InputAdapter::Raise(AppInput* record) {
    if (ferrox::Ref<AppInputHandler> e = OnAppInput)
        e->Invoke(ferrox::Ref<AppInput>(record));
}

double InputAdapter::HoldMs(const AppInput* record) {
    return (Reader().Now() - record->Time) * 1000.0;
}

void InputAdapter::RegisterKeys(const std::vector<OndraEngine::KeyCode>& keys) {
    std::vector<OndraEngine::KeyCode> merged;
    for (OndraEngine::KeyCode k : m_KnownKeys)
        if (std::find(merged.begin(), merged.end(), k) == merged.end())
            merged.push_back(k);
    for (OndraEngine::KeyCode k : keys)
        if (std::find(merged.begin(), merged.end(), k) == merged.end())
            merged.push_back(k);
    m_KnownKeys = std::move(merged);
}

std::int32_t InputAdapter::GetCurrentTouchesCount() {
    if (!inputCaps.HasMouse)
        return Reader().TouchCount();
    std::int32_t n = 0;
    for (const auto& down : mb_touchDown)
        n += down ? 1 : 0;
    return n;
}

void InputAdapter::Awake() {
    const RuntimePlatform p = Reader().Platform();
    using P = RuntimePlatform;
    inputCaps.HasMouse = p == P::OSXEditor || p == P::OSXPlayer || p == P::WindowsPlayer ||
                         p == P::OSXWebPlayer || p == P::OSXDashboardPlayer ||
                         p == P::WindowsWebPlayer || p == P::WindowsEditor;
    inputCaps.HasMiddleMouseBotton =
        p == P::WindowsPlayer || p == P::WindowsEditor || p == P::WindowsWebPlayer;
    inputCaps.HasSensor = p == P::IPhonePlayer || p == P::Android;
    inputCaps.HasGyroscope = Reader().SupportsGyroscope();
    inputCaps.HasTouchPad = false;
    inputCaps.HasMultiTouchSensor = Reader().MultiTouchEnabled();
}

void InputAdapter::Update() {
    ferrox::Ref<InputAdapter> keep(this);
    SyncKeyboard();
    if (inputCaps.HasMouse)
        SyncMouse();
    if (inputCaps.HasSensor)
        SyncSensors();
}

void InputAdapter::SyncKeyboard() {
    for (OndraEngine::KeyCode key : std::vector<OndraEngine::KeyCode>(m_KnownKeys)) {
        if (!Reader().KeyDown(key))
            continue;
        ferrox::Ref<::KeyDown> down = Make<::KeyDown>(InputSrc::PCKeyboard);
        down->Key = key;
        const bool held = std::any_of(m_PressedKeys.begin(), m_PressedKeys.end(),
                                      [key](const auto& e) { return e.first == key; });
        if (!held)
            m_PressedKeys.emplace_back(key, down);
        Raise(down.Get());
    }
    std::vector<OndraEngine::KeyCode> released;
    for (const auto& [key, down] : std::vector(m_PressedKeys)) {
        if (!Reader().KeyUp(key))
            continue;
        if (HoldMs(down.Get()) < static_cast<double>(_pressTimeMs)) {
            ferrox::Ref<::KeyStroke> stroke = Make<::KeyStroke>(InputSrc::PCKeyboard);
            stroke->Key = key;
            Raise(stroke.Get());
        }
        released.push_back(key);
        RaiseOn(down->OnRelease, down.Get());
    }
    for (OndraEngine::KeyCode key : released)
        std::erase_if(m_PressedKeys, [key](const auto& e) { return e.first == key; });
}

void InputAdapter::UpdateMove(TouchMove* move, Vector2 pos, Vector2 delta, float deltaTime) {
    move->Position = pos;
    move->Delta = delta;
    move->DeltaTime = deltaTime;
    move->LastTime = Reader().Now();
    if (deltaTime != 0.0f)
        move->Velocity = {delta.x / deltaTime, delta.y / deltaTime};
    RaiseOn(move->OnUpdate, move);
    if (Length(move->Velocity) > _swipeSpeedThreshold && !move->Swipe) {
        move->Swipe = true;
        RaiseOn(move->OnSwipeDetected, move);
    }
}

void InputAdapter::SyncMouse() {
    const Vector2 pos = Reader().MousePosition();
    if (!m_cursorMove) {
        m_cursorMove = Make<CursorMove>(InputSrc::Mouse);
        m_cursorMove->Position = pos;
        Raise(m_cursorMove.Get());
    }
    const float wheel = Reader().ScrollWheel();
    if (wheel != 0.0f) {
        if (ferrox::Ref<TouchZoom> zoom = sr_touchZoom) {
            zoom->Delta = wheel * 10.0f;
            RaiseOn(zoom->OnUpdate, zoom.Get());
        }
        if (!sr_touchZoom) {
            sr_touchZoom = Make<TouchZoom>(InputSrc::None);
            sr_touchZoom->Finger1 = 0;
            sr_touchZoom->Finger2 = 1;
            Raise(ferrox::Ref<TouchZoom>(sr_touchZoom).Get());
        }
    }
    ferrox::Ref<CursorMove> cursor = m_cursorMove;
    for (std::int32_t i = 0; i < 3; ++i) {
        const auto src = static_cast<InputSrc>(10 + i);
        if (Reader().MouseDown(i)) {
            mb_touchDown[i] = Make<TouchDown>(src);
            mb_touchDown[i]->Position = mb_touchDown[i]->Position2 = pos;
            Raise(ferrox::Ref<TouchDown>(mb_touchDown[i]).Get());
        }
        if (Reader().MouseUp(i)) {
            if (!mb_touchMove[i] && mb_touchDown[i] &&
                std::trunc(HoldMs(mb_touchDown[i].Get())) <= _pressTimeMs) {
                ferrox::Ref<TouchTap> tap = Make<TouchTap>(src);
                tap->Position = pos;
                Raise(tap.Get());
            }
            if (ferrox::Ref<TouchMove> move = std::move(mb_touchMove[i]))
                RaiseOn(move->OnRelease, move.Get());
            if (ferrox::Ref<TouchDown> down = std::move(mb_touchDown[i]))
                RaiseOn(down->OnRelease, down.Get());
            mb_touchPress[i] = nullptr;
        }
        if (Differs(pos, cursor->Position)) {
            if (mb_touchDown[i])
                mb_touchDown[i]->Position2 = pos;
            if (mb_touchDown[i] && !mb_touchMove[i]) {
                const Vector2 d{mb_touchDown[i]->Position2.x - mb_touchDown[i]->Position.x,
                                mb_touchDown[i]->Position2.y - mb_touchDown[i]->Position.y};
                if (Length(d) > static_cast<float>(_moveThreshold)) {
                    mb_touchMove[i] = Make<TouchMove>(src);
                    mb_touchMove[i]->Position = pos;
                    Raise(ferrox::Ref<TouchMove>(mb_touchMove[i]).Get());
                }
            }
            if (ferrox::Ref<TouchMove> move = mb_touchMove[i]) {
                const auto ms = static_cast<float>((Reader().Now() - move->LastTime) * 1000.0);
                UpdateMove(move.Get(), pos,
                           {pos.x - cursor->Position.x, pos.y - cursor->Position.y}, ms);
            }
        }
        if (mb_touchDown[i] && !mb_touchMove[i] && !mb_touchPress[i] &&
            std::trunc(HoldMs(mb_touchDown[i].Get())) > _pressTimeMs) {
            mb_touchPress[i] = Make<TouchPress>(src);
            mb_touchPress[i]->Position = pos;
            Raise(ferrox::Ref<TouchPress>(mb_touchPress[i]).Get());
        }
    }
    if (Differs(pos, cursor->Position)) {
        cursor->Position = pos;
        RaiseOn(cursor->OnUpdate, cursor.Get());
    }
}

Vector2 InputAdapter::FingerPoint(std::int32_t f) {
    if (sr_touchMove[f])
        return sr_touchMove[f]->Position;
    return sr_touchDown[f]->Position;
}

// A finger that ends: the zoom ends while two touches are counted; the tap is raised only for a
// lifted finger (a cancelled one ends without a tap).
void InputAdapter::EndTouch(std::int32_t f, bool lifted) {
    if (sr_touchZoom && Reader().TouchCount() == 2) {
        ferrox::Ref<TouchZoom> zoom = std::move(sr_touchZoom);
        RaiseOn(zoom->OnRelease, zoom.Get());
    }
    if (ferrox::Ref<TouchDown> down = sr_touchDown[f]) {
        if (lifted && !sr_touchMove[f] && HoldMs(down.Get()) < static_cast<double>(_pressTimeMs)) {
            ferrox::Ref<TouchTap> tap = Make<TouchTap>(static_cast<InputSrc>(20 + f));
            tap->Position = m_LastTouchPosition;
            Raise(tap.Get());
        }
        sr_touchDown[f] = nullptr;
        RaiseOn(down->OnRelease, down.Get());
    }
    if (ferrox::Ref<TouchMove> move = std::move(sr_touchMove[f]))
        RaiseOn(move->OnRelease, move.Get());
    sr_touchPress[f] = nullptr;
}

void InputAdapter::SyncSensors() {
    for (const OndraEngine::Touch& touch : Reader().Touches()) {
        const std::int32_t f = touch.m_FingerId;
        if (f < 0 || f > 2)
            continue;
        const auto src = static_cast<InputSrc>(20 + f);
        const Vector2 pos = touch.m_Position;
        m_LastTouchPosition = pos;
        switch (touch.m_Phase) {
        case OndraEngine::TouchPhase::Began:
            sr_touchDown[f] = Make<TouchDown>(src);
            sr_touchDown[f]->Position = sr_touchDown[f]->Position2 = pos;
            Raise(ferrox::Ref<TouchDown>(sr_touchDown[f]).Get());
            break;
        case OndraEngine::TouchPhase::Ended:
            EndTouch(f, true);
            break;
        case OndraEngine::TouchPhase::Canceled:
            EndTouch(f, false);
            break;
        case OndraEngine::TouchPhase::Moved: {
            if (sr_touchDown[f])
                sr_touchDown[f]->Position2 = pos;
            if (sr_touchDown[f] && !sr_touchMove[f]) {
                const Vector2 d{pos.x - sr_touchDown[f]->Position.x,
                                pos.y - sr_touchDown[f]->Position.y};
                if (Length(d) > static_cast<float>(_moveThreshold)) {
                    sr_touchMove[f] = Make<TouchMove>(src);
                    sr_touchMove[f]->Position = pos;
                    Raise(ferrox::Ref<TouchMove>(sr_touchMove[f]).Get());
                }
            }
            if (ferrox::Ref<TouchMove> move = sr_touchMove[f]) {
                UpdateMove(move.Get(), pos, touch.m_PositionDelta, touch.m_TimeDelta);
                if (Reader().TouchCount() == 2) {
                    ferrox::Ref<TouchZoom> zoom = sr_touchZoom;
                    if (zoom && sr_touchDown[zoom->Finger1] && sr_touchDown[zoom->Finger2]) {
                        const Vector2 a = FingerPoint(zoom->Finger1);
                        const Vector2 b = FingerPoint(zoom->Finger2);
                        const float distance = Length({a.x - b.x, a.y - b.y});
                        zoom->Delta = distance - zoom->CurrentDistance;
                        zoom->CurrentDistance = distance;
                        RaiseOn(zoom->OnUpdate, zoom.Get());
                    }
                    if (!sr_touchZoom && sr_touchMove[f]) {
                        std::int32_t other = -1;
                        for (std::int32_t j = 0; j < 3; ++j)
                            if (j != f && sr_touchDown[j])
                                other = j;
                        if (other >= 0) {
                            const Vector2 a = sr_touchMove[f]->Position;
                            const Vector2 b = FingerPoint(other);
                            const float distance = Length({a.x - b.x, a.y - b.y});
                            ferrox::Ref<TouchZoom> made = Make<TouchZoom>(InputSrc::None);
                            made->Finger1 = f;
                            made->Finger2 = other;
                            made->OriginalDistance = made->CurrentDistance = distance;
                            sr_touchZoom = made;
                            Raise(made.Get());
                        }
                    }
                }
            }
            break;
        }
        case OndraEngine::TouchPhase::Stationary:
            break;
        }
        if (!sr_touchPress[f] && sr_touchDown[f] && !sr_touchMove[f] &&
            HoldMs(sr_touchDown[f].Get()) > static_cast<double>(_pressTimeMs)) {
            sr_touchPress[f] = Make<TouchPress>(src);
            sr_touchPress[f]->Position = pos;
            Raise(ferrox::Ref<TouchPress>(sr_touchPress[f]).Get());
        }
    }
}

void RegisterInputClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<InputSrc>(image, "");
    ferrox::RegisterValueType<InputCaps>(image, "", [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, InputCaps, HasMouse)
        FERROX_VALUE_FIELD(b, InputCaps, HasMultiTouchSensor)
        FERROX_VALUE_FIELD(b, InputCaps, HasTouchPad)
        FERROX_VALUE_FIELD(b, InputCaps, HasGyroscope)
        FERROX_VALUE_FIELD(b, InputCaps, HasMiddleMouseBotton)
        FERROX_VALUE_FIELD(b, InputCaps, HasSensor)
    });
    ferrox::RegisterClass<AppInput>(image, "");
    ferrox::RegisterClass<TouchDown>(image, "");
    ferrox::RegisterClass<TouchTap>(image, "");
    ferrox::RegisterClass<TouchPress>(image, "");
    ferrox::RegisterClass<TouchMove>(image, "");
    ferrox::RegisterClass<TouchZoom>(image, "");
    ferrox::RegisterClass<CursorMove>(image, "");
    ferrox::RegisterClass<KeyDown>(image, "");
    ferrox::RegisterClass<KeyStroke>(image, "");
    ferrox::RegisterClass<TouchSwipe>(image, "");
    ferrox::RegisterInterface<IInputAdapter>(image, kInputNamespace);
    ferrox::RegisterClass<InputAdapter>(image, kInputNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Input
