// The widget kit's controls: buttons, progress bars and sliders, toggles and text inputs. Each
// keeps saved callback lists of EventDelegates and raises them on its changes; `current` names
// the control whose callbacks run.
#pragma once

#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Objects/GameObject.h"

#include <utility>
#include <vector>

enum class UIButtonColorState : std::int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
FERROX_ENUM(UIButtonColorState);

using UIButtonColorStateChanged = System::Action<ferrox::Ref<class UIButtonColor>>;

#define VORN_UIBUTTONCOLOR_FIELDS(F)                                                               \
    F(ferrox::Ref<OndraEngine::GameObject>, tweenTarget, ferrox::kFieldPublic)                     \
    F(OndraEngine::Color, hover, ferrox::kFieldPublic)                                             \
    F(OndraEngine::Color, pressed, ferrox::kFieldPublic)                                           \
    F(OndraEngine::Color, disabledColor, ferrox::kFieldPublic)                                     \
    F(float, duration, ferrox::kFieldPublic)                                                       \
    F(ferrox::Ref<UIButtonColorStateChanged>, OnStateChanged,                                      \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// Its state follows the touches (OnPress, OnHover) and the enabled switch; every change of
// state raises OnStateChanged. Disabled, it dims its target by the disabled colour.
class UIButtonColor : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIButtonColor, OndraEngine::FerroxBehaviour)
public:
    using State = UIButtonColorState;
    VORN_UIBUTTONCOLOR_FIELDS(FERROX_DECLARE_FIELD)
    UIButtonColor()
        : hover(0.88235295f, 0.78431374f, 0.5882353f, 1.0f),
          pressed(0.7176471f, 0.6392157f, 0.48235294f, 1.0f), disabledColor(0.5f, 0.5f, 0.5f, 1.0f),
          duration(0.2f) {}

    virtual bool get_isEnabled();
    virtual void set_isEnabled(bool value);
    State get_state() { return m_State; }
    // Raises OnStateChanged with the button when the state changes.
    void set_state(State value);
    // What touches send: pressed while held (back to normal on release), hovered while over;
    // a disabled button keeps its state.
    void OnPress(bool isPressed);
    void OnHover(bool isOver);
    void add_OnStateChanged(ferrox::Ref<UIButtonColorStateChanged> handler);
    void remove_OnStateChanged(ferrox::Ref<UIButtonColorStateChanged> handler);

private:
    // Disabled, the target's widgets (the target and all below it; without a target, the
    // button's own object's) take their colour times the disabled colour, and get their own
    // back when the button leaves that state (but a widget given another colour meanwhile keeps
    // that one).
    void Dim();
    void Undim();
    State m_State = State::Normal;
    struct DimmedWidget {
        ferrox::WeakRef<UIWidget> widget;
        OndraEngine::Color own;
        OndraEngine::Color dimmed;
    };
    std::vector<DimmedWidget> m_Dimmed;
};

#define VORN_UIBUTTON_FIELDS(F)                                                                    \
    F(bool, dragHighlight, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<System::String>, hoverSprite, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, pressedSprite, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<System::String>, disabledSprite, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<EventDelegate::List>, onClick, ferrox::kFieldPublic)

// A clickable control: a click runs its onClick list while it is enabled. Disabled, it shows
// the disabled colour and sprite and ignores clicks.
class UIButton final : public UIButtonColor {
    FERROX_CLASS(UIButton, UIButtonColor)
public:
    VORN_UIBUTTON_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UIButton> current;

    UIButton() = default;
    void Awake();
    bool get_isEnabled() override;
    void set_isEnabled(bool value) override;
    // What a touch released over the button calls.
    void OnClick();
    ferrox::Ref<EventDelegate::List> OnClickList();

private:
    bool m_Enabled = true;
};

enum class UIProgressBarFillDirection : std::int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};
FERROX_ENUM(UIProgressBarFillDirection);

#define VORN_UIPROGRESSBAR_FIELDS(F)                                                               \
    F(ferrox::Ref<UIWidget>, mFG, ferrox::kFieldFamily)                                            \
    F(ferrox::Ref<UIWidget>, mBG, ferrox::kFieldFamily)                                            \
    F(ferrox::Ref<OndraEngine::Transform>, thumb, ferrox::kFieldPublic)                            \
    F(float, mValue, ferrox::kFieldFamily)                                                         \
    F(UIProgressBarFillDirection, mFill, ferrox::kFieldFamily)                                     \
    F(std::int32_t, numberOfSteps, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<EventDelegate::List>, onChange, ferrox::kFieldPublic)
// The protected fields a prefab stores: the foreground and background widgets, the value and
// the fill direction.
#define VORN_UIPROGRESSBAR_STORED(S) S(mFG) S(mBG) S(mValue) S(mFill)

// A bar filled to a value in 0..1; with numberOfSteps above 1 the value snaps to
// (numberOfSteps - 1) equal steps. A change of the value runs onChange.
//
// The foreground widget shows the value: a filled sprite by its fill amount, any other widget
// by its length along the fill direction, from the bar's start edge. Its full length is the one
// it has when the bar first shows a value on it (as laid out); at a value of 0 it is disabled.
// The thumb, when there is one, sits on the foreground's moving edge.
class UIProgressBar : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIProgressBar, OndraEngine::FerroxBehaviour)
public:
    using FillDirection = UIProgressBarFillDirection;
    VORN_UIPROGRESSBAR_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UIProgressBar> current;

    UIProgressBar() : mValue(1.0f) {}
    float get_value();
    // Clamped to 0..1 and snapped to the steps; runs onChange when the shown value changed.
    void set_value(float value);
    ferrox::Ref<UIWidget> get_foregroundWidget() { return mFG; }
    // A new foreground is measured again (its present length is the full one) and shown.
    void set_foregroundWidget(ferrox::Ref<UIWidget> value);
    ferrox::Ref<UIWidget> get_backgroundWidget() { return mBG; }
    void set_backgroundWidget(ferrox::Ref<UIWidget> value) { mBG = std::move(value); }
    FillDirection get_fillDirection() { return mFill; }
    void set_fillDirection(FillDirection value);
    ferrox::Ref<EventDelegate::List> OnChangeList();
    // The stored value shows from the first frame.
    void Start();
    // Shows the value on the foreground widget and the thumb.
    virtual void ForceUpdate();

protected:
    // Shows the share `from`..`to` (0..1 of the full length, counted from the start edge) on
    // the foreground and puts the thumb at `thumbAt`.
    void ShowShare(float from, float to, float thumbAt);

private:
    // The foreground as first measured: its size and place in its parent.
    UIWidget* m_Measured = nullptr;
    std::int32_t m_FullWidth = 0;
    std::int32_t m_FullHeight = 0;
    OndraEngine::Vector3 m_FullPosition{};
};

// A progress bar that a touch drags.
class UISlider final : public UIProgressBar {
    FERROX_CLASS(UISlider, UIProgressBar)
public:
    UISlider() = default;
};

#define VORN_UISCROLLBAR_FIELDS(F) F(float, mSize, ferrox::kFieldFamily)

// A progress bar whose foreground has a size: the scroll views' position indicator. The
// foreground is barSize of the full length, placed along the rest of it by the value.
class UIScrollBar final : public UIProgressBar {
    FERROX_CLASS(UIScrollBar, UIProgressBar)
public:
    VORN_UISCROLLBAR_FIELDS(FERROX_DECLARE_FIELD)
    UIScrollBar() : mSize(1.0f) {}
    float get_barSize() { return mSize; }
    void set_barSize(float value);
    void ForceUpdate() override;
};

using UIToggleClicked = System::Action<ferrox::Ref<class UIToggle>>;
using UIToggleStateChanged = System::Action<ferrox::Ref<class UIToggle>>;

#define VORN_UITOGGLE_FIELDS(F)                                                                    \
    F(std::int32_t, group, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<UIWidget>, activeSprite, ferrox::kFieldPublic)                                   \
    F(bool, startsActive, ferrox::kFieldPublic)                                                    \
    F(bool, instantTween, ferrox::kFieldPublic)                                                    \
    F(bool, optionCanBeNone, ferrox::kFieldPublic)                                                 \
    F(bool, passive, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<EventDelegate::List>, onChange, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIToggleClicked>, onClicked, ferrox::kFieldPublic | ferrox::kFieldNotSerialized) \
    F(ferrox::Ref<UIToggleStateChanged>, onStateChanged,                                           \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// An on/off control. Toggles sharing a group number above 0 form a radio group: switching one
// on switches the others off. A click raises onClicked and, unless the toggle is passive,
// flips it. Every change of state runs onChange.
class UIToggle final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIToggle, OndraEngine::FerroxBehaviour)
public:
    VORN_UITOGGLE_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UIToggle> current;

    UIToggle() = default;
    void Awake();
    void OnDestroy();
    bool get_value() { return m_IsActive; }
    void set_value(bool state);
    // What a touch released over the toggle calls.
    void OnClick();
    ferrox::Ref<EventDelegate::List> OnChangeList();
    void add_onClicked(ferrox::Ref<UIToggleClicked> handler);
    void remove_onClicked(ferrox::Ref<UIToggleClicked> handler);
    // Raised after every change of state, after onChange.
    void add_onStateChanged(ferrox::Ref<UIToggleStateChanged> handler);
    void remove_onStateChanged(ferrox::Ref<UIToggleStateChanged> handler);

private:
    void Set(bool state);
    bool m_IsActive = false;
    bool m_Listed = false;
};

using UIInputDeselected = System::Action<ferrox::Ref<class UIInput>>;
using UIInputSelected = System::Action<ferrox::Ref<class UIInput>>;

enum class UIInputValidation : std::int32_t {
    None = 0,
    Integer = 1,
    Float = 2,
    Alphanumeric = 3,
    Username = 4,
    Name = 5,
};
FERROX_ENUM(UIInputValidation);

#define VORN_UIINPUT_FIELDS(F)                                                                     \
    F(ferrox::Ref<UILabel>, label, ferrox::kFieldPublic)                                           \
    F(UIInputValidation, validation, ferrox::kFieldPublic)                                         \
    F(std::int32_t, characterLimit, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<System::String>, savedAs, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, activeTextColor, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, mValue, ferrox::kFieldFamily)                                   \
    F(ferrox::Ref<EventDelegate::List>, onSubmit, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<EventDelegate::List>, onChange, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, selectOnTab, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIInputDeselected>, OnDeselected,                                                \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIInputSelected>, OnSelected, ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// A text input: its value shows on its label; an edit runs onChange, a submit onSubmit, and
// leaving it raises OnDeselected (taking it, OnSelected).
class UIInput final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIInput, OndraEngine::FerroxBehaviour)
public:
    VORN_UIINPUT_FIELDS(FERROX_DECLARE_FIELD)
    static inline ferrox::Ref<UIInput> current;
    static inline ferrox::Ref<UIInput> selection;

    UIInput() : activeTextColor(1.0f, 1.0f, 1.0f, 1.0f) {}
    // Never null: an empty text when unset.
    ferrox::Ref<System::String> get_value();
    // Cut to characterLimit (when above 0) and validated; runs onChange when it changed.
    void set_value(ferrox::Ref<System::String> value);
    bool get_isSelected() { return selection.Get() == this; }
    void set_isSelected(bool value);
    // The user pressed return: runs onSubmit.
    void Submit();
    // A key sent to the selected object (UICamera): Return submits; Tab selects the input on
    // selectOnTab (when set, alive and holding one), which then takes the keys.
    void OnKey(OndraEngine::KeyCode key);
    ferrox::Ref<EventDelegate::List> OnSubmitList();
    ferrox::Ref<EventDelegate::List> OnChangeList();
    void add_OnDeselected(ferrox::Ref<UIInputDeselected> handler);
    void remove_OnDeselected(ferrox::Ref<UIInputDeselected> handler);
    void add_OnSelected(ferrox::Ref<UIInputSelected> handler);
    void remove_OnSelected(ferrox::Ref<UIInputSelected> handler);
};
