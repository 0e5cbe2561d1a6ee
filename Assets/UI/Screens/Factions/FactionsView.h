// The factions screen's view (the prefab "FactionsScreen") and its carousel item (the prefab
// "FactionItemView"). The carousel is a grid of one item view per faction inside a scroll view;
// whichever item it is centred on is the displayed faction of the view model. Previous and next
// move it by one item (not wrapping at the ends), a row of page sprites with a glow marker shows
// the position.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Factions/FactionsTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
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

// The fields the screen's prefab sets, in declaration order. `FactionsListCenterOnChild` is
// the carousel's centring on an item (a prefab without one gets one on the grid when wired): a
// released drag springs the carousel to the item nearest its middle.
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
    F(ferrox::Ref<UICenterOnChild>, FactionsListCenterOnChild, ferrox::kFieldPublic)               \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, ScrollSprites, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::Transform>, GlowScrollSprite, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)

class FactionItemView;
using FactionItemViewList = System::Collections::Generic::List<ferrox::Ref<FactionItemView>>;

// () → a new item view of the carousel.
VORN_SHELL_DELEGATE(FactionItemViewFactory, ferrox::Ref<FactionItemView>)

// The view's own state (not stored on the prefab).
#define VORN_FACTIONSVIEW_STATE(F)                                                                 \
    F(ferrox::Ref<EventDelegate>, _moveLeftDelegate,                                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<EventDelegate>, _moveRightDelegate,                                              \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, _selectedItem,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _initSelectedItem, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::FactionItemViewFactory>,                \
      _factionItemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::FactionItemViewList>,                   \
      _factionsListViews, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory>,               \
      _factionsIconFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class FactionsView final : public UIIoC::Common::Views::FerroxBehaviourView<IFactionsViewModel> {
    FERROX_CLASS(FactionsView, UIIoC::Common::Views::FerroxBehaviourView<IFactionsViewModel>)
public:
    VORN_FACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    VORN_FACTIONSVIEW_STATE(FERROX_DECLARE_FIELD)
    FactionsView() = default;

    void Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory,
               ferrox::Ref<FactionItemViewFactory> itemViewFactory);
    // Follows the centred item: a new one becomes the displayed faction.
    void Update();

    ferrox::Ref<FactionItemView> CreateItemView(ferrox::Ref<IFactionItemViewModel> item);
    void PlaceItemView(ferrox::Ref<FactionItemView> view, std::int32_t index);
    void RemoveItemView(ferrox::Ref<FactionItemView> view, std::int32_t index);
    static void ItemsChanged() {}

    // Moves the carousel by `step` items (wrapping once around) and displays that faction.
    void MoveSelection(std::int32_t step);
    void MoveLeft() { MoveSelection(-1); }
    void MoveRight() { MoveSelection(1); }
    // Every page sprite but the one at the index shown; the glow marker on that one.
    void SelectScrollSprite(std::int32_t index);
    // Previous only above the first item, next only below the last.
    void UpdateScrollButtons(std::int32_t index);
    // The index among the parent's children of the first that is the child; 0 when none is.
    static std::int32_t GetChildIndex(OndraEngine::GameObject* parent,
                                      OndraEngine::GameObject* child);
    // The carousel came to rest: the centred item's place among the item views is displayed.
    void HandleFactionsListChanged();
    // The centred item: centring springs the carousel until the item sits in its middle.
    ferrox::Ref<OndraEngine::GameObject> CenteredObject();
    void CenterOn(ferrox::Ref<OndraEngine::GameObject> item);
    std::int32_t ItemCount();
    ferrox::Ref<FactionItemView> ItemAt(std::int32_t index);

    void RepositionGrid();
    void ResetScroll();
    void InitialSelection();

    void ShowHandlerName(ferrox::StringRef name);
    void ShowHandlerPhoto(ferrox::StringRef sprite);
    void ShowFactionSmallIcon(ferrox::StringRef sprite);
    void ShowFactionName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef text);
    void ShowLoyalty(std::int32_t loyalty);
    void ShowBonusLoyalty(std::int32_t loyalty);
    void ShowIsHandler(bool isHandler);
    void ShowBonusStatLabel(std::int32_t value, ferrox::StringRef name);
    void ShowBonusStat(CoreStat stat);
    void ShowCooldown(System::TimeSpan remaining);
    void ShowCanRequestAssistance(bool can);

protected:
    void Wire() override;
    void Unwire() override;
};

#define VORN_FACTIONITEMVIEW_FIELDS(F) F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)

#define VORN_FACTIONITEMVIEW_STATE(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconBindingFactory>,               \
      _factionsIconFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// One faction's picture in the carousel.
class FactionItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFactionItemViewModel> {
    FERROX_CLASS(FactionItemView, UIIoC::Common::Views::FerroxBehaviourView<IFactionItemViewModel>)
public:
    VORN_FACTIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    VORN_FACTIONITEMVIEW_STATE(FERROX_DECLARE_FIELD)
    FactionItemView() = default;
    void Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory);

protected:
    // The picture through the "Factions" icon binding (type "full").
    void Wire() override;
};

void RegisterFactionsViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
