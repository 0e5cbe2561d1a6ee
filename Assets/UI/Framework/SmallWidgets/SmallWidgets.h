// Small behaviours views put on their widgets to show values in the game's style: a two-layer
// bar whose second layer trails, a radial bar over an integer range, a counter that rolls to a
// new value, the looks of a main-bar button, a label colour that follows a toggle, and an empty
// marker; override materials of controls that follow a button's state.
#pragma once

#include "UI/Animation/Materials/IOverridableMaterial.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Array.h"

#include <optional>

namespace Vorn::Tarnwick::UIIoC::Common::Views {

inline constexpr const char* kSmallWidgetsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";

#define VORN_FOLLOWINGPROGRESSBAR_FIELDS(F)                                                        \
    F(ferrox::Ref<UIProgressBar>, TopLayer, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIProgressBar>, BottomLayer, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<Localization::LabelLocalization>, CurrentValue, ferrox::kFieldPublic)            \
    F(ferrox::Ref<Localization::LabelLocalization>, MaximumValue, ferrox::kFieldPublic)            \
    F(float, FollowSeconds, ferrox::kFieldPublic)                                                  \
    F(float, _targetTopValue, ferrox::kFieldPrivate)                                               \
    F(float, _targetBottomValue, ferrox::kFieldPrivate)                                            \
    F(float, _speedTop, ferrox::kFieldPrivate)                                                     \
    F(float, _speedBottom, ferrox::kFieldPrivate)

// A gain shows as the bottom layer jumping ahead and the top following; a loss as the top
// dropping and the bottom following, both in FollowSeconds.
class FollowingProgressBar final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FollowingProgressBar, OndraEngine::FerroxBehaviour)
public:
    VORN_FOLLOWINGPROGRESSBAR_FIELDS(FERROX_DECLARE_FIELD)
    FollowingProgressBar() : FollowSeconds(0.5f) {}
    void SetValue(float value, bool immediately);
    void Update();
    // One step of at most `step` from current towards target, never past it.
    static float Pursue(float current, float target, float step);
};

#define VORN_ROUNDPROGRESSBAR_FIELDS(F)                                                            \
    F(ferrox::Ref<UISprite>, ProgressSprite, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, ProgressSprite2, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<Localization::LabelLocalization>, LabelValue, ferrox::kFieldPublic)              \
    F(ferrox::Ref<Localization::LabelLocalization>, LabelValue2, ferrox::kFieldPublic)             \
    F(ferrox::Ref<Localization::LabelLocalization>, LabelMax, ferrox::kFieldPublic)                \
    F(std::int32_t, _min, ferrox::kFieldPrivate)                                                   \
    F(std::int32_t, _max, ferrox::kFieldPrivate)                                                   \
    F(std::int32_t, _value, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, _value2, ferrox::kFieldPrivate)

// A radial bar of one or two filled sprites over [min, max], with optional number labels.
class RoundProgressBar final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(RoundProgressBar, OndraEngine::FerroxBehaviour)
public:
    static constexpr float MAX_PROGRESSBAR_FILL = 1.0f;
    VORN_ROUNDPROGRESSBAR_FIELDS(FERROX_DECLARE_FIELD)
    RoundProgressBar() : _max(10) {}
    std::int32_t get_Min() { return _min; }
    void set_Min(std::int32_t v) { _min = v, UpdateSelf(); }
    std::int32_t get_Max() { return _max; }
    void set_Max(std::int32_t v) { _max = v, UpdateSelf(); }
    std::int32_t get_Value() { return _value; }
    void set_Value(std::int32_t v) { _value = v, UpdateSelf(); }
    std::int32_t get_Value2() { return _value2; }
    void set_Value2(std::int32_t v) { _value2 = v, UpdateSelf(); }
    void SetValues(std::int32_t min, std::int32_t max, std::int32_t value);
    void SetValues(std::int32_t min, std::int32_t max, std::int32_t value, std::int32_t value2);
    void UpdateSelf();
};

enum class FloatingType : std::int32_t { NoChanges = 0, Immediately = 1, Smoothly = 2 };
FERROX_ENUM(FloatingType);

#define VORN_FLOATINGINFOPLATE_FIELDS(F)                                                           \
    F(FloatingType, FollowType, ferrox::kFieldPublic)                                              \
    F(float, _followingValue, ferrox::kFieldPrivate)                                               \
    F(float, _currentValue, ferrox::kFieldPrivate)                                                 \
    F(float, _lastCurrentOnChange, ferrox::kFieldPrivate)                                          \
    F(float, _lastFollowingValue, ferrox::kFieldPrivate)

// A shown number that follows a target at once or rolls to it over CHANGE_DELAY seconds.
class FloatingInfoPlate : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FloatingInfoPlate, OndraEngine::FerroxBehaviour)
public:
    static constexpr float CHANGE_DELAY = 1.5f;
    VORN_FLOATINGINFOPLATE_FIELDS(FERROX_DECLARE_FIELD)
    FloatingInfoPlate() : FollowType(FloatingType::Immediately) {}
    float get_FollowingValue() { return _followingValue; }
    void set_FollowingValue(float v) { _followingValue = v; }
    float get_CurrentValue() { return _currentValue; }
    // Nothing when approximately the shown value; else stores it and calls OnChange.
    void set_CurrentValue(float v);
    virtual void Start();
    virtual void Update();
    virtual void OnChange() {}
    // One frame of the roll, with the frame's delta time.
    void UpdateSmoothly(float deltaTime);

private:
    // Remaining roll time; none while no roll runs.
    std::optional<float> _lastChangeDelay;
};

#define VORN_FLOATINGINFOLABEL_FIELDS(F) F(ferrox::Ref<UILabel>, InfoLabel, ferrox::kFieldPublic)

class FloatingInfoLabel final : public FloatingInfoPlate {
    FERROX_CLASS(FloatingInfoLabel, FloatingInfoPlate)
public:
    VORN_FLOATINGINFOLABEL_FIELDS(FERROX_DECLARE_FIELD)
    FloatingInfoLabel() = default;
    // The shown value with grouped digits and no decimals, as the label's literal text.
    void OnChange() override;
};

#define VORN_MAINBARBUTTON_FIELDS(F)                                                               \
    F(ferrox::Ref<UILabel>, Label, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UISprite>, SpriteNormal, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, SpriteSelected, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, ButtonSprite, ferrox::kFieldPublic)

class MainBarButton final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MainBarButton, OndraEngine::FerroxBehaviour)
public:
    VORN_MAINBARBUTTON_FIELDS(FERROX_DECLARE_FIELD)
    MainBarButton() = default;
    void Awake() { SetSelected(false); }
    void SetSelected(bool selected);

private:
    std::optional<bool> is01;
};

#define VORN_TOGGLEEXTENSION_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, Label, ferrox::kFieldPublic)                                           \
    F(OndraEngine::Color, InactiveColor, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, ActiveColor, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIToggle>, _toggle, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The label's colour follows the toggle on the same object.
class ToggleExtension final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ToggleExtension, OndraEngine::FerroxBehaviour)
public:
    VORN_TOGGLEEXTENSION_FIELDS(FERROX_DECLARE_FIELD)
    ToggleExtension() : InactiveColor(1, 1, 1, 1), ActiveColor(1, 1, 1, 1) {}
    void OnEnable();
    void OnDisable();
    void HandleToggle(ferrox::Ref<UIToggle> toggle);
};

// A marker scenes carry.
class ParticleEffectDepth final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ParticleEffectDepth, OndraEngine::FerroxBehaviour)
public:
    ParticleEffectDepth() = default;
};

void RegisterSmallWidgetClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views

#define VORN_ALTERNATEMATERIALCONTROLINFO_FIELDS(F)                                                \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, control, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, initialMaterial, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::Material>, normalMaterial, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, hoverMaterial, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Material>, pressedMaterial, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::Material>, disabledMaterial, ferrox::kFieldPublic)

// One control of an AlternateMaterial: the material it drew with at start and its own copies
// of the four state materials (null where the component has none), destroyed on Dispose.
class AlternateMaterialControlInfo final : public System::Object, public System::IDisposable {
    FERROX_CLASS(AlternateMaterialControlInfo, System::Object)
public:
    VORN_ALTERNATEMATERIALCONTROLINFO_FIELDS(FERROX_DECLARE_FIELD)
    AlternateMaterialControlInfo() = default;
    Vorn::UIAnimation::IOverridableMaterial* Control() const;
    // The copy for a button state; "Unknown state" (not implemented) for any other value.
    ferrox::Ref<OndraEngine::Material> ForState(UIButtonColor::State state);
    void Dispose() override;
};

#define VORN_ALTERNATEMATERIAL_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::Material>, normalMaterial, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, hoverMaterial, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Material>, pressedMaterial, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::Material>, disabledMaterial, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::FerroxBehaviour>>, controls, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIButton>, _boundButton, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)    \
    F(ferrox::ArrayRef<ferrox::Ref<AlternateMaterialControlInfo>>, _controls,                      \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Gives each control (a widget that accepts an override material) the material of the button's
// state: copies of the four state materials over the control's drawn texture, or, for a state
// without one, the material the control drew with at start. Owns the copies from Start to
// OnDestroy.
class AlternateMaterial final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(AlternateMaterial, OndraEngine::FerroxBehaviour)
public:
    // The nested record's name (a script class of its own here).
    using ControlInfo = AlternateMaterialControlInfo;

    VORN_ALTERNATEMATERIAL_FIELDS(FERROX_DECLARE_FIELD)
    AlternateMaterial() = default;
    void Start();
    // Follows `button` from now on (and no longer the button followed so far).
    void RebindButton();
    void HandleButtonStateChanged(ferrox::Ref<UIButtonColor> buttonColor);
    void OnDestroy();
};

namespace Vorn::Tarnwick::UIIoC::Common::Views {} // namespace Vorn::Tarnwick::UIIoC::Common::Views
