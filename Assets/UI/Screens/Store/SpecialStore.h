// The special store, a sub-store of the store screen: the PvE and PvP energy refills, then the
// agent and the gear offered for the player's level while the player owns fewer than the
// offer's most, in that order. The list is rebuilt on every state change; an entry whose id
// stays keeps its view model and view. The item views slide in one after the other, and an
// entry that asks for focus is scrolled to on the view's third frame.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/StoreItems.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

// The special store's start event (no fields).
VORN_NAVIGATION_EVENT(EvtShowSpecialStore)

using StoreItemViewModelRef = ferrox::Ref<IStoreItemViewModel>;
using StoreItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<StoreItem>, StoreItemViewModelRef>;

class ISpecialStoreViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISpecialStoreViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISpecialStoreViewModel() = default;
    virtual ferrox::Ref<StoreItemCollection> items() = 0;
};

#define VORN_SPECIALSTOREVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::SpecialStoreItemViewModelFactory>,         \
      _storeItemViewModelFactory, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::KeptViewModels>, _keptItems,        \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _closing, ferrox::kFieldPrivate)                                                       \
    F(bool, _keptTaken, ferrox::kFieldPrivate)

class SpecialStoreViewModel final : public ISpecialStoreViewModel {
    FERROX_CLASS(SpecialStoreViewModel, ISpecialStoreViewModel)
public:
    VORN_SPECIALSTOREVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SpecialStoreViewModel() = default;
    // playInfo: the play rules; factory required (ArgumentNullException); gameEvents (the
    // services' GameEvents) may be null.
    static ferrox::Ref<SpecialStoreViewModel>
    New(ferrox::Ref<System::Object> gameEvents,
        ferrox::Ref<SpecialStoreItemViewModelFactory> factory,
        ferrox::Ref<System::Object> playInfo);

    ferrox::Ref<StoreItemCollection> items() override;
    void HandleSomeStateChanged();
    // The records, in order: PvE refill, PvP refill, agent upsell, gear upsell.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<StoreItem>>> BuildItems();
    // The list's builders, each appending at most one record to `list` from the store items
    // read once for the list.
    using StoreItemList = System::Collections::Generic::List<ferrox::Ref<StoreItem>>;
    using StoreItemRefs = std::vector<StoreItemRefPtr>;
    void AddEnergyPvE(StoreItemList& list, const StoreItemRefs& storeItems);
    void AddEnergyPvP(StoreItemList& list, const StoreItemRefs& storeItems);
    void AddAgentUpsell(StoreItemList& list);
    void AddGearUpsell(StoreItemList& list);
    // The items shown when the store closes are kept in `keeper` and taken again by the next
    // store for records of the same upsell or store item (null: items are made and destroyed).
    void KeepItemsIn(ferrox::Ref<UIIoC::Common::ViewModels::KeptViewModels> keeper) {
        _keptItems = std::move(keeper);
    }
    // The kept item of the record's upsell or store item, or a new one.
    StoreItemViewModelRef MakeItem(ferrox::Ref<StoreItem> record);
    // An item leaving the list: kept when the store closes and has a keeper, else destroyed.
    void ReleaseItem(StoreItemViewModelRef item);
    static void DestroyItem(StoreItemViewModelRef item);
    // Whether two records stand for the same upsell or store item (and energy kind).
    static bool SameSource(System::Object* a, System::Object* b);
    static bool SameItem(ferrox::Ref<StoreItem> a, ferrox::Ref<StoreItem> b);

protected:
    void OnDestroying() override;
    void OnDestroyed() override;
};

#define VORN_STOREITEMVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// What the list asks of an item view: its object and transform.
class IStoreItemView {
    FERROX_INTERFACE(IStoreItemView)
public:
    virtual ~IStoreItemView() = default;
    // The view's own object and transform: what the list names, places and removes.
    virtual ferrox::Ref<OndraEngine::GameObject> gameObject() = 0;
    virtual ferrox::Ref<OndraEngine::Transform> transform() = 0;
};

#define VORN_STOREAGENTITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, NameLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::UIWidget>, NameWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIWidget>, IconGlowWidget, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UITexture>, Icon, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, possesion, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, OffenseLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, DefenseLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, PriceLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, DescriptionLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIButton>, DetailsButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::UIButton>, BuyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UISprite>, FactionIcon, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

class StoreAgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStoreAgentItemViewModel>,
      public IStoreItemView {
    FERROX_CLASS(StoreAgentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStoreAgentItemViewModel>)
public:
    VORN_STOREAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StoreAgentItemView() = default;
    // iconBindingFactory: an AgentIconBindingFactory; rarityToColor: a RarityToColor.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);
    ferrox::Ref<OndraEngine::GameObject> gameObject() override { return get_gameObject(); }
    ferrox::Ref<OndraEngine::Transform> transform() override { return get_transform(); }

protected:
    void Wire() override;
};

#define VORN_STOREGEARITEMVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, NameLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::UIWidget>, NameWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIWidget>, IconGlowWidget, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UITexture>, Icon, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, possesion, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, OffenseLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, DefenseLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, PriceLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<::UIButton>, BuyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, DescriptionLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

class StoreGearItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStoreGearItemViewModel>,
      public IStoreItemView {
    FERROX_CLASS(StoreGearItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStoreGearItemViewModel>)
public:
    VORN_STOREGEARITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StoreGearItemView() = default;
    // textureBindingFactory: a TextureBindingFactory; rarityToColor: a RarityToColor.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);
    ferrox::Ref<OndraEngine::GameObject> gameObject() override { return get_gameObject(); }
    ferrox::Ref<OndraEngine::Transform> transform() override { return get_transform(); }

protected:
    void Wire() override;
};

#define VORN_STOREENERGYITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, CurrentLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, CapLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, FillPriceLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, PVEEnergySprite, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, PVPEnergySprite, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, PVEEnergyIcon, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, PVPEnergyIcon, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIButton>, FillButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ButtonBuyGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, ButtonFreeGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, ButtonFreeAmount, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, NameLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, DescriptionLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_STOREITEMVIEW_LABEL>, RefillAmount, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)

class StoreEnergyItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStoreEnergyItemViewModel>,
      public IStoreItemView {
    FERROX_CLASS(StoreEnergyItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStoreEnergyItemViewModel>)
public:
    VORN_STOREENERGYITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StoreEnergyItemView() = default;
    ferrox::Ref<OndraEngine::GameObject> gameObject() override { return get_gameObject(); }
    ferrox::Ref<OndraEngine::Transform> transform() override { return get_transform(); }

protected:
    void Wire() override;
};

#define VORN_SPECIALSTOREVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<::UIWidgetTable>, ItemsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::Transform>, _focusTransform, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)                                                                       \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(std::int32_t, _frameCount, ferrox::kFieldPrivate)

class SpecialStoreView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISpecialStoreViewModel> {
    FERROX_CLASS(SpecialStoreView,
                 UIIoC::Common::Views::FerroxBehaviourView<ISpecialStoreViewModel>)
public:
    VORN_SPECIALSTOREVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SpecialStoreView() {
        ItemAnimationDelay = 0.6f;
        _frameCount = 3;
    }
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

    // Rows taken out of the list are kept in `pool` and taken again, by their view's class,
    // before new ones are copied (null: rows are copied and destroyed).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        _rowPool = std::move(pool);
    }

    ferrox::Ref<System::Object> CreateItemView(StoreItemViewModelRef item);
    static void PlaceItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    void RemoveItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    void ListChanged();
    void ResetScroll();
    void Update();
    ferrox::Ref<OndraEngine::Transform> FocusTransform() const { return _focusTransform; }

protected:
    void Wire() override;

private:
    ferrox::Ref<System::Object> SpawnFactory(const StoreItemViewModelRef& item);
};

// The registration of the special store: the IState "SpecialStoreUIState" (started by
// EvtShowSpecialStore), its view-model and appearance factories, the GameObject
// "SpecialStoreView" and the item view-model factory.
class SpecialStoreRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(SpecialStoreRegistration, System::Object)
public:
    SpecialStoreRegistration() = default;
    void Register(DI::Container* container) override;
    static ferrox::Ref<ISpecialStoreViewModel> MakeViewModel(DI::Container* container);
};

void RegisterSpecialStoreClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
