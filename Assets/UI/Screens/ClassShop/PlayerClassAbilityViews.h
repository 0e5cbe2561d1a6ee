// The views of a class ability: the dialog (status, current and next level, funds and cost,
// the buy or upgrade button, the countdown, the spent-funds animation) and the list item (name,
// effect text, level or status, cost, countdown and progress), with the dialog's state and the
// factories that make both.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

// A macro rather than a using alias, so that the short name also works inside the field lists
// below. The leading :: makes it resolve the same way from whatever namespace expands it. It is
// not undefined at the end, so a source that includes this header can use it as well.
#define VORN_ABILITYVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The dialog's fields as one list of F(type, name, visibility). The class passes
// FERROX_DECLARE_FIELD as F to declare them, and another F can walk the same list, so a field is
// added or renamed in one place. A type with a comma outside parentheses would split into two
// macro arguments. A // comment inside the list would swallow the entries after it, because the
// backslashes join the lines before comments are removed.
#define VORN_PLAYERCLASSABILITYVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedPart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, AvailablePart, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIButton>, BuyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, BuyButtonLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, CurrentCFLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusValueLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusValueMaxLabel, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::UISprite>, StatusLabelBackground, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::WidgetCenter>, StatusWidgetCenter, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, AbilityNameLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::UITexture>, IconImage, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ArrowSprite, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, CurrentUpgradeGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, CurrentHeaderLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, CurrentDescLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, NextUpgradeFullGroup, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, NextUpgradingGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<OndraEngine::GameObject>, NextNormalGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, NextHeaderLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, NextDescLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, NextCostLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::WidgetCenter>, NextCostWidgetCenter, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, LockedLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, UpgradingLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIProgressBar>, UpgradingSlider, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<::UIButton>, HelpButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIAnimationCurvesGroup>, ClassCoinsUsedAnimation, ferrox::kFieldPublic)        \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, FloatingCFLabel, ferrox::kFieldPublic)                  \
    F(std::int32_t, _currentClassCoins, ferrox::kFieldPrivate)                                     \
    F(bool, _first, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// The public fields are the widgets the dialog shows, and the three private ones at the end of the
// list are what it keeps for itself: a coin amount, the _first flag and the texture factory. The
// constructor sets _first to true, so a new dialog starts with the flag up whatever the other
// fields hold.
class PlayerClassAbilityView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassAbilityViewModel> {
    // The second argument repeats the base from the class head, so a change of base has to be made
    // in both places.
    FERROX_CLASS(PlayerClassAbilityView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassAbilityViewModel>)
public:
    // Expands the list above into member declarations.
    VORN_PLAYERCLASSABILITYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassAbilityView() { _first = true; }
    // textureBindingFactory: a TextureBindingFactory (the icon), may be null.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    // The amount has the same 32-bit type as _currentClassCoins, so the two can be compared or
    // subtracted without a conversion.
    void ShowFunds(std::int32_t funds);
    // Level, purchase flag and status arrive in one call, so the dialog can be brought up to date
    // from one consistent set of values instead of three separate changes.
    void HandleCurrentStatusChanged(std::int32_t upgradeLevel, bool isPurchased,
                                    AbilityStatus status);

protected:
    // Protected, so code that makes the dialog reaches it through the base class and not directly.
    // Whatever the wiring needs from Setup has to be in place by then.
    void Wire() override;
};

// The list item's fields, in the same F(type, name, visibility) form and under the same limits as
// the dialog's list. Unlike the dialog it has one description label instead of a current and next
// pair, and a UISlider instead of a UIProgressBar. Its only private field is the texture factory,
// so it declares no amount or flag to carry over between updates.
#define VORN_PLAYERCLASSABILITYITEMVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedPart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, UpgradingPart, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalPart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, CostGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, NextCostLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::UIButton>, ClickButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UITexture>, IconImage, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, NameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, DescLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UISprite>, DescLabelBack, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, UpgradingLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UISlider>, UpgradingSlider, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusValueLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_ABILITYVIEW_LABEL>, StatusValueMaxLabel, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::UISprite>, StatusLabelBackground, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// PlayerClassView makes these through PlayerClassAbilityItemViewFactory: CreateAbilityItem places
// the new item under the ability container and then sets its view model. When the ability leaves
// the collection, RemoveItem deactivates, detaches and destroys the item's game object, so other
// code should not hold on to an item view.
class PlayerClassAbilityItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassAbilityItemViewModel> {
    // As with the dialog, the base named here has to match the one in the class head.
    FERROX_CLASS(PlayerClassAbilityItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPlayerClassAbilityItemViewModel>)
public:
    VORN_PLAYERCLASSABILITYITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassAbilityItemView() = default;
    // The factory is typed as System::Object, so this header needs no include for the texture
    // binding types.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    // Takes the same three values in the same order as the dialog's handler, so the item and the
    // dialog can be driven from the same kind of source.
    void HandleCurrentStatusChanged(std::int32_t upgradeLevel, bool isPurchased,
                                    AbilityStatus status);

protected:
    // Has access to the view model only once it is set, which PlayerClassView does after placing
    // the item under its container.
    void Wire() override;
};

// (onClose) → the ability dialog's state, started by EvtShowPlayerClassAbility.
VORN_SHELL_DELEGATE(PlayerClassAbilityUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
// PlayerClassAbilityRegistration.AppearanceFactory: (view model) → the wired dialog's appearance.
VORN_SHELL_DELEGATE(PlayerClassAbilityAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IPlayerClassAbilityViewModel>)
// () → a new item view ("PlayerClassAbilityItem").
VORN_SHELL_DELEGATE(PlayerClassAbilityItemViewFactory, ferrox::Ref<PlayerClassAbilityItemView>)

namespace PlayerClassAbilityViewsRegistration {
// The dialog's state factory, its appearance factory, the GameObject "PlayerClassAbilityView"
// and the item view factory.
void Register(DI::Container* container);
} // namespace PlayerClassAbilityViewsRegistration

// Takes a ferrox::Image where Register above takes a container: making the classes known to the
// runtime and wiring up the factories are two separate steps.
void RegisterPlayerClassAbilityViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
