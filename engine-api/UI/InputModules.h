// OndraEngine.EventSystems.PointerInputModule and TouchInputModule: the per-pointer records
// kept across frames and the press, click, drag, enter and exit sequence that turns a pointer's
// raycast into UI events.
#pragma once

#include "engine-api/Input/Input.h"
#include "engine-api/UI/EventSystem.h"

#include <cstdint>
#include <map>

namespace OndraEngine {
class GameObject;
}

namespace OndraEngine::EventSystems {

// PointerInputModule/MouseButtonEventData: one button's change this frame and its record.
class MouseButtonEventData final : public System::Object {
    FERROX_CLASS(MouseButtonEventData, System::Object)
public:
#define ONDRA_MOUSE_BUTTON_EVENT_DATA_FIELDS(F)                                                    \
    F(::OndraEngine::EventSystems::PointerEventData::FramePressState, buttonState,                 \
      ::ferrox::kFieldPublic)                                                                      \
    F(ferrox::Ref<::OndraEngine::EventSystems::PointerEventData>, buttonData,                      \
      ::ferrox::kFieldPublic)
    ONDRA_MOUSE_BUTTON_EVENT_DATA_FIELDS(FERROX_DECLARE_FIELD)

    MouseButtonEventData() = default;
    bool PressedThisFrame() const {
        return buttonState == PointerEventData::FramePressState::Pressed ||
               buttonState == PointerEventData::FramePressState::PressedAndReleased;
    }
    bool ReleasedThisFrame() const {
        return buttonState == PointerEventData::FramePressState::Released ||
               buttonState == PointerEventData::FramePressState::PressedAndReleased;
    }
};

// PointerInputModule/ButtonState.
class ButtonState final : public System::Object {
    FERROX_CLASS(ButtonState, System::Object)
public:
#define ONDRA_BUTTON_STATE_FIELDS(F)                                                               \
    F(::OndraEngine::EventSystems::PointerEventData::InputButton, m_Button,                        \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::EventSystems::MouseButtonEventData>, m_EventData,                 \
      ::ferrox::kFieldPrivate)
    ONDRA_BUTTON_STATE_FIELDS(FERROX_DECLARE_FIELD)

    ButtonState() = default;
};

// PointerInputModule/MouseState: the three buttons of the current frame.
class MouseState final : public System::Object {
    FERROX_CLASS(MouseState, System::Object)
public:
    using ButtonList = System::Collections::Generic::List<ferrox::Ref<ButtonState>>;
#define ONDRA_MOUSE_STATE_FIELDS(F)                                                                \
    F(ferrox::Ref<::OndraEngine::EventSystems::MouseState::ButtonList>, m_TrackedButtons,          \
      ::ferrox::kFieldPrivate)
    ONDRA_MOUSE_STATE_FIELDS(FERROX_DECLARE_FIELD)

    MouseState() = default;
    void Ctor() {
        m_TrackedButtons = ButtonList::New();
    }
    bool AnyPressesThisFrame();
    bool AnyReleasesThisFrame();
    // The tracked state of the button, added empty the first time.
    ferrox::Ref<ButtonState> GetButtonState(PointerEventData::InputButton button);
    void SetButtonState(PointerEventData::InputButton button,
                        PointerEventData::FramePressState stateForMouseButton,
                        PointerEventData* data);
};

class PointerInputModule : public BaseInputModule {
    FERROX_CLASS(PointerInputModule, BaseInputModule)
public:
    static constexpr std::int32_t kMouseLeftId = -1;
    static constexpr std::int32_t kMouseRightId = -2;
    static constexpr std::int32_t kMouseMiddleId = -3;

    PointerInputModule() = default;

    // Looks the id up; with create, makes and stores a fresh record and returns true.
    bool GetPointerData(std::int32_t id, ferrox::Ref<PointerEventData>& data, bool create);
    ferrox::Ref<PointerEventData> GetLastPointerEventData(std::int32_t id);
    void RemovePointerData(PointerEventData* data);
    std::int32_t PointerCount() const { return static_cast<std::int32_t>(m_PointerData.size()); }
    bool IsPointerOverGameObject(std::int32_t pointerId) override;
    static void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                bool useDragThreshold);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);
    // Exits every stored pointer, forgets them all and clears the selection.
    void ClearSelection();
    static PointerEventData::FramePressState StateForMouseButton(std::int32_t buttonId);
    // The left, right and middle records of this frame, raycast once for the left.
    virtual ferrox::Ref<MouseState> GetMousePointerEventData();
    virtual void ProcessMove(PointerEventData* pointerEvent);
    virtual void ProcessDrag(PointerEventData* pointerEvent);

    // The module's type and every stored pointer's record.
    ferrox::StringRef ToString();

protected:
    // The press and release of one pointer; touch records also enter on press and exit on
    // release.
    void ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, bool touch);
    const std::map<std::int32_t, ferrox::Ref<PointerEventData>>& StoredPointers() const {
        return m_PointerData;
    }

private:
    std::map<std::int32_t, ferrox::Ref<PointerEventData>> m_PointerData;
    ferrox::Ref<MouseState> m_MouseState;
};

enum class InputMode : std::int32_t { Mouse = 0, Buttons = 1 };
FERROX_ENUM(InputMode);

// Mouse plus keyboard or controller navigation.
class StandaloneInputModule : public PointerInputModule {
    FERROX_CLASS(StandaloneInputModule, PointerInputModule)
public:
#define ONDRA_STANDALONE_INPUT_MODULE_FIELDS(F)                                                    \
    F(float, m_NextAction, ::ferrox::kFieldPrivate)                                                \
    F(::OndraEngine::Vector2, m_LastMousePosition, ::ferrox::kFieldPrivate)                        \
    F(::OndraEngine::Vector2, m_MousePosition, ::ferrox::kFieldPrivate)                            \
    F(ferrox::StringRef, m_HorizontalAxis, ::ferrox::kFieldPrivate)                                \
    F(ferrox::StringRef, m_VerticalAxis, ::ferrox::kFieldPrivate)                                  \
    F(ferrox::StringRef, m_SubmitButton, ::ferrox::kFieldPrivate)                                  \
    F(ferrox::StringRef, m_CancelButton, ::ferrox::kFieldPrivate)                                  \
    F(float, m_InputActionsPerSecond, ::ferrox::kFieldPrivate)                                     \
    F(bool, m_AllowActivationOnMobileDevice, ::ferrox::kFieldPrivate)
    ONDRA_STANDALONE_INPUT_MODULE_FIELDS(FERROX_DECLARE_FIELD)

    StandaloneInputModule() = default;
    // "Horizontal", "Vertical", "Submit", "Cancel"; ten actions a second.
    void Ctor();

    InputMode get_inputMode() {
        return InputMode::Mouse;
    }
    bool get_allowActivationOnMobileDevice() {
        return m_AllowActivationOnMobileDevice;
    }
    void set_allowActivationOnMobileDevice(bool value) {
        m_AllowActivationOnMobileDevice = value;
    }
    ferrox::StringRef get_horizontalAxis() {
        return m_HorizontalAxis;
    }
    void set_horizontalAxis(System::String* value) {
        m_HorizontalAxis = value;
    }
    ferrox::StringRef get_verticalAxis() {
        return m_VerticalAxis;
    }
    void set_verticalAxis(System::String* value) {
        m_VerticalAxis = value;
    }
    ferrox::StringRef get_submitButton() {
        return m_SubmitButton;
    }
    void set_submitButton(System::String* value) {
        m_SubmitButton = value;
    }
    ferrox::StringRef get_cancelButton() {
        return m_CancelButton;
    }
    void set_cancelButton(System::String* value) {
        m_CancelButton = value;
    }
    float get_inputActionsPerSecond() {
        return m_InputActionsPerSecond;
    }
    void set_inputActionsPerSecond(float value) {
        m_InputActionsPerSecond = value;
    }

    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override {
        ClearSelection();
    }
    void Process() override;

    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();
    void ProcessMouseEvent();
    // Whether the mouse did anything this frame: a press, a release, a move or a scroll.
    static bool UseMouse(bool pressed, bool released, PointerEventData* pointerData);
    void ProcessMousePress(MouseButtonEventData* data) {
        ProcessPress(data->buttonData.Get(), data->PressedThisFrame(), data->ReleasedThisFrame(),
                     false);
    }
};

class TouchInputModule : public PointerInputModule {
    FERROX_CLASS(TouchInputModule, PointerInputModule)
public:
#define ONDRA_TOUCH_INPUT_MODULE_FIELDS(F)                                                         \
    F(::OndraEngine::Vector2, m_LastMousePosition, ::ferrox::kFieldPrivate)                        \
    F(::OndraEngine::Vector2, m_MousePosition, ::ferrox::kFieldPrivate)                            \
    F(bool, m_AllowActivationOnStandalone, ::ferrox::kFieldPrivate)
    ONDRA_TOUCH_INPUT_MODULE_FIELDS(FERROX_DECLARE_FIELD)

    TouchInputModule() = default;

    bool get_allowActivationOnStandalone() {
        return m_AllowActivationOnStandalone;
    }
    void set_allowActivationOnStandalone(bool value) {
        m_AllowActivationOnStandalone = value;
    }
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released) {
        ProcessPress(pointerEvent, pressed, released, true);
    }
    // A record per finger id: pressed when new or begun, released when ended or cancelled.
    ferrox::Ref<PointerEventData> GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                           bool& released);
    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void DeactivateModule() override {
        ClearSelection();
    }
    // The mouse stands in for one touch where the device reports no touch screen (never on
    // this player, which always reports one).
    bool UseFakeInput() {
        return !Input::get_touchSupported();
    }
    // With fake input the mouse's left button, else every touch of the frame: press and
    // release, move and drag while held; a released finger's record is dropped.
    void Process() override;
    // The left mouse button as a touch: pressed and released with the button, moved and
    // dragged while it is held.
    void FakeTouches();
    void ProcessTouchEvents();
    // "Input: Faked" or "Input: Touch", then the pointer records.
    ferrox::StringRef ToString();
};

} // namespace OndraEngine::EventSystems
