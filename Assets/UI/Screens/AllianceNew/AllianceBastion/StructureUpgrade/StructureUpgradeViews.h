// The structure upgrade screen's view (one candidate: level, cost, effect now and after, the
// lock, the countdown while it is being built, the purchase button) and the upgrade
// notification's view (icon, name, caption; an entry and exit animation, and it closes itself
// after three seconds), with their UI states.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeNotification.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::UI::GameActions {
// A forward declaration is enough for the Ref field and the handler's parameter, and spares users
// of this header the action headers.
class GameAction;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The list is expanded twice, once to declare the members in the class and once to record them in
// its description, so a field added here reaches both. The widget references are public; the
// texture factory is private and not serialized, so it has to be supplied at run time through
// Setup.
#define VORN_STRUCTUREUPGRADEVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UILabel>, StructureNameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, DescriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, EffectLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, UpgradedEffectLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, NextEffectLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, MoneyCostLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, TimerLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISlider>, OperationProgressSlider, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIButton>, PurchaseButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, PurchaseLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, ShortLockReasonLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, LockReasonLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, IdleGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, BusyGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, ConditionallyLockedGroup, ferrox::kFieldPublic)        \
    F(ferrox::Ref<OndraEngine::GameObject>, CostGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, LevelGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Keeps no upgrade state of its own: what it shows comes from view-model callbacks set up in Wire.
// The Show methods are those callbacks' targets where one value drives several widgets or several
// values drive one.
class StructureUpgradeView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeViewModel> {
    FERROX_CLASS(StructureUpgradeView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeViewModel>)
public:
    VORN_STRUCTUREUPGRADEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeView() = default;
    // Must be called before Wire, which reads the factory once to bind the structure's icon.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    void ShowLevel(bool isUpgrade, std::int32_t level, std::int32_t maxLevel);
    // Operating shows IdleGroup and the purchase button; every other mode shows BusyGroup and
    // hides the button, so a newly added mode counts as busy.
    void ShowState(StructureMode state);
    void ShowUpgradedEffect(StructureMode state, LockType lockType);
    // None enables the button and shows the cost. MaxLevelReached disables it, swaps the cost for
    // the locked group and hides the effect group. Any other lock does the same but leaves the
    // effect group visible.
    void ShowLock(LockType lockType);

protected:
    // Needs the view model to be attached already, as its properties are read without a check.
    void Wire() override;
};

// "IDS_UPGRADING" filled with the time left taken up to the next whole second, as
// "hh:mm:ss" ("d.hh:mm:ss" from one day on).
ferrox::StringRef UpgradeScreenCountdown(System::TimeSpan left);

// Expanded for declaration and for recording, like the list above. The curve fields have different
// types, but the animation code handles them all through UIAnimationCurvesBase and skips those
// left null. The timers, the started flag and the running animation are not serialized, so they
// are purely run-time state.
#define VORN_STRUCTUREUPGRADENOTIFICATIONVIEW_FIELDS(F)                                            \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, OperationLebel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesColor>, SorvaneLogoAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, RibbonWhiteCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesPosition>, RibbonPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonLabelAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonLabelScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesColor>, FacilityAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesScale>, LabelsBackgroundScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, LabelsBackgroundPositionCurve, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIAnimationCurvesPosition>, OperationLabelPositionCurve, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UIAnimationCurvesPosition>, FacilityNamePositionCurve, ferrox::kFieldPublic)     \
    F(float, _disappearTime, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                  \
    F(float, _sinceStart, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                     \
    F(bool, _started, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                         \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _animation,                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Can be closed in four ways: the animation ending, three seconds after Start, the 4.5 s
// countdown, or the close button. They are independent, and whichever comes first calls the view
// model's Close. Unwire then disarms the timers and the animation.
class StructureUpgradeNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeNotificationViewModel> {
    FERROX_CLASS(StructureUpgradeNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeNotificationViewModel>)
public:
    // _disappearTime is above zero while its countdown is armed. Only the constructor sets it to
    // 4.5, so once Unwire has zeroed it the countdown stays off for this instance.
    VORN_STRUCTUREUPGRADENOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeNotificationView() : _disappearTime(4.5f) {}
    // As with the upgrade screen's view, this comes before Wire, which uses the factory for the
    // structure's icon.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Seconds after Start at which the view closes itself.
    static constexpr float kShownFor = 3.0f;
    void Start();
    // Only supplies the engine's frame time; the timing itself is in Tick, which can therefore be
    // driven with any delta.
    void Update();
    // The frame's work with that delta: the three-second close after Start, and the 4.5 s
    // countdown.
    void Tick(float deltaTime);
    void CloseWindow();
    // Turns the event type into a caption key and shows the localized text in OperationLebel; Wire
    // calls it through the binding on the view model's eventType.
    void OnEventChanged(EventType eventType);
    // A step of the running animation, called between its two halves. Calling it earlier would
    // replace the delays that the entry still needs.
    void SetPhaseTwoDelays();
    // The parameter is there to fit the action's handler type; the decision to close rests on
    // _animation alone.
    void CloseFromAnimation(ferrox::Ref<::Vorn::UI::GameActions::GameAction> action);

protected:
    // Besides binding the properties it creates the effect and, as its last step, starts the
    // animation, so wiring the view already sets the notice on its way to closing.
    void Wire() override;
    // Clears _animation before terminating it. In the opposite order the termination handler would
    // still see the animation and call Close on a view that is already leaving.
    void Unwire() override;

private:
    // Called at the end of Wire, after the curves have collected their elements. It replaces
    // _animation and starts the new sequence at once.
    void BuildAnimation();
};

// StructureUpgradeUIStateFactory: the upgrade screen beside the machine of its notification.
void RegisterStructureUpgradeState(DI::Container* container);
// That machine: idle until a notification's show event enters `notice` (handed the event), its
// hide event back to idle; the screen beneath stays as it is.
ferrox::Ref<System::Object> BuildUpgradeNotificationMachine(ferrox::Ref<System::Object> notice);

// StructureUpgradeNotificationUIStateFactory.
class StructureUpgradeNotificationRegistration final : public System::Object,
                                                       public DI::IRegistrator {
    FERROX_CLASS(StructureUpgradeNotificationRegistration, System::Object)
public:
    StructureUpgradeNotificationRegistration() = default;
    // Covers the notification's factory only; the upgrade screen's own factory comes from
    // RegisterStructureUpgradeState.
    void Register(DI::Container* container) override;
};

// Registers both views, the registration class and the view-model factory's holder under the
// shared alliance bastion namespace.
void RegisterStructureUpgradeViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
