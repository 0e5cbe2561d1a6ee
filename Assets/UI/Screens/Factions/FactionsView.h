// The factions screen's view (the prefab "FactionsScreen") and its carousel item (the prefab
// "FactionItemView"): the widgets the screen's view models are bound to. The view models and
// the bindings come with the factions screen itself; until then the views bind nothing.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Array.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

inline constexpr const char* kFactionsNamespace = "Vorn.Tarnwick.UIIoC.Game.Factions";

class IFactionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFactionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionsViewModel() = default;
};

class IFactionItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFactionItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionItemViewModel() = default;
};

// The fields the screen's prefab sets, in declaration order. `FactionsListCenterOnChild` is
// the carousel's centre-on-child snapping; until the widget kit has that component it is
// typed as any behaviour (a reference is stored alike whatever the class it names).
#define VORN_FACTIONSVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, HandlerName,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UISprite>, HandlerIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, FactionSmallIcon, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, FactionNameLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, FactionDescriptionLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, FactionLoyaltyLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, BonusLoyaltyLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, IsHandlerLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, BonusStatLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusEnergy, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusStamina, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusPower, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusOffence, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, BonusDefence, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIButton>, RequestAssistanceButton, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIButton>, ViewRewardsButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, SelectNextButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, SelectPrevButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, AssistanceAvailableGroup, ferrox::kFieldPublic)        \
    F(ferrox::Ref<OndraEngine::GameObject>, AssistanceUnavailableGroup, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, TimerLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIWidgetGrid>, FactionsListGrid, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIScrollView>, FactionsListScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, FactionsListCenterOnChild, ferrox::kFieldPublic)  \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, ScrollSprites, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::Transform>, GlowScrollSprite, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)

class FactionsView final : public UIIoC::Common::Views::FerroxBehaviourView<IFactionsViewModel> {
    FERROX_CLASS(FactionsView, UIIoC::Common::Views::FerroxBehaviourView<IFactionsViewModel>)
public:
    VORN_FACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FactionsView() = default;

protected:
    void Wire() override {}
};

#define VORN_FACTIONITEMVIEW_FIELDS(F) F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)

// One faction's picture in the carousel.
class FactionItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFactionItemViewModel> {
    FERROX_CLASS(FactionItemView, UIIoC::Common::Views::FerroxBehaviourView<IFactionItemViewModel>)
public:
    VORN_FACTIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FactionItemView() = default;

protected:
    void Wire() override {}
};

void RegisterFactionsViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
