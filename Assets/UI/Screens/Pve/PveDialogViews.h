// The mission screen's two small dialogs: the heal-leader dialog (the leader's remaining
// incapacitation, the heal's price and the heal button) and the loyalty-gained dialog (the
// faction's emblem, the points and the name over a ribbon that closes itself at the end of its
// entry, after 5 s, or on a tap once its colour has settled), with their registration: the
// state "HealLeaderUIState", LoyaltyGainedUIStateFactory and both appearances.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/HealLeader/HealLeaderViewModel.h"
#include "UI/Screens/Pve/LoyaltyGained/LoyaltyGainedViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader {

// The one list of this view's fields. The class expands it to declare them and FERROX_DESCRIBE
// expands it to record them, so a field added here reaches both and the two cannot drift apart.
#define VORN_HEALLEADERVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UIButton>, healButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, backgroundExitButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      remainingSecLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UILabel>, priceLabel, ferrox::kFieldPublic)

// Keeps no state of its own beyond the widget references: price, time and button state all come
// from the view model through bindings. Each of the three buttons may be null.
class HealLeaderView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IHealLeaderViewModel> {
    FERROX_CLASS(HealLeaderView, UIIoC::Common::Views::FerroxBehaviourView<IHealLeaderViewModel>)
public:
    VORN_HEALLEADERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HealLeaderView() = default;

protected:
    // Needs the view model to be set, as it reads the properties and binds the methods directly.
    void Wire() override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader

namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained {

// Shortens the field list below. The leading colons make the name resolve from the global
// namespace, wherever the list is expanded.
#define VORN_LOYALTY_CURVES ::UIAnimationCurvesBase
// Three private fields are typed as plain Object but hold something definite:
// _backgroundButtonClick the EventDelegate made in Wire, _iconBindingFactory what Setup was given,
// and _animationIn the running entry sequence. Code that reads the first two casts them back, so
// store nothing else there. Curves, effect objects, icon and background button may be null.
#define VORN_LOYALTYGAINEDVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UITexture>, FactionIcon, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      LoyaltyPointsValue, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, FactionName,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, BackgroundButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, QueltAlphaCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, QueltPositionCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, RibbonScaleCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, RibbonBrightnessCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, RibbonPositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, AgentPositionCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, AgentAlphaCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, LabelTopAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, LabelTopPositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, LoyaltyPointsAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, LoyaltyPointsPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, BlackRectScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, RibbonLabelAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_LOYALTY_CURVES>, RibbonLabelPositionCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<System::Object>, _backgroundButtonClick, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::UIAnimationCurvesColor>, CurvesColor, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(float, _time, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)

// Closes by whichever comes first: the end of the entry, the countdown or an accepted tap. The
// countdown does not look at the animation, so an entry lasting 2 s closes the dialog at about 2
// s, while one lasting 7 s is overtaken by the countdown at about 5 s.
class LoyaltyGainedView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ILoyaltyGainedViewModel> {
    FERROX_CLASS(LoyaltyGainedView,
                 UIIoC::Common::Views::FerroxBehaviourView<ILoyaltyGainedViewModel>)
public:
    VORN_LOYALTYGAINEDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    LoyaltyGainedView();
    // The shell's IconBindingFactory registered as "Factions".
    void Setup(ferrox::Ref<System::Object> iconBindingFactory);
    // Passes the frame's time to Tick and has no other logic, so the countdown can also be driven
    // with chosen steps through Tick.
    void Update();
    // The countdown: `deltaTime` seconds passed (Update gives the frame's).
    void Tick(float deltaTime);
    // The common end of all three ways out. It does nothing while no view model is set.
    void CloseWindow();
    // Asks CurvesColor whether it has finished before it lets a tap close the dialog.
    void BackgroundButtonClick();
    // Receives the finished or terminated sequence but ignores it, since either outcome closes the
    // dialog.
    void AnimationDone(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
    // Called by the entry sequence and not by Wire directly.
    void SpawnEffect();

protected:
    // Adds a delegate to the background button and starts the entry, so each call should be paired
    // with Unwire.
    void Wire() override;
    // Removes the tap delegate and then calls the base version; it does not stop the entry
    // sequence itself.
    void Unwire() override;

private:
    // Called at the end of Wire. It also starts the sequence, not just builds it.
    void BuildAnimationIn();
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// "HealLeaderUIState", its appearance, LoyaltyGainedUIStateFactory and its appearance, and the
// two dialogs' objects; a default registrator (the show and exit actions and the view-model
// factories are PveDialogsRegistration's).
class PveDialogViewsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PveDialogViewsRegistration, System::Object)
public:
    PveDialogViewsRegistration() = default;
    // The container is captured by the factories bound later, when they are resolved, not by this
    // object, which keeps no state.
    void Register(DI::Container* container) override;
};

// Makes the views, the appearance delegates and the registrator known to the given image. This is
// separate from Register, which fills the container.
void RegisterPveDialogViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
