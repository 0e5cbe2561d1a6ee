// The events store, a sub-store of the store screen: one bundle store item per offer the
// rules give the player, each with its countdown, re-read on every state change. Its state
// holds the bundle dialog beside the list: an offer of more than one item opens it there.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/EventsStore/BundleStoreItems.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Widgets/UIScrolling.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

using BundleEntryRef = ferrox::Ref<MysteryBoxStore::IBundleStoreItemViewModel>;
using BundleEntries =
    UIIoC::Common::ViewModels::DelegateCollection<MysteryBoxStore::OfferRef, BundleEntryRef>;

// Returns the events store's machine from the bundle dialog to the list.
VORN_NAVIGATION_EVENT(EvtExitBundleToEventsStore)

class IEventsStoreViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IEventsStoreViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IEventsStoreViewModel() = default;
    virtual ferrox::Ref<BundleEntries> bundles() = 0;
    virtual Readable<bool> isOnSale() = 0;
    virtual Readable<std::int32_t> saleTimer() = 0;
    virtual void Close() = 0;
};

#define VORN_EVENTSSTOREVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::BundleStoreItemViewModelFactory>,          \
      _bundleStoreItemViewModelFactory, ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::KeptViewModels>, _keptEntries,      \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _closing, ferrox::kFieldPrivate)                                                       \
    F(bool, _keptTaken, ferrox::kFieldPrivate)

class EventsStoreViewModel final : public IEventsStoreViewModel {
    FERROX_CLASS(EventsStoreViewModel, IEventsStoreViewModel)
public:
    VORN_EVENTSSTOREVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    EventsStoreViewModel() = default;
    // playInfo: the play rules; playOrders: an IPlayOrders (the offers' source); factory
    // required; gameEvents may be null.
    static ferrox::Ref<EventsStoreViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<BundleStoreItemViewModelFactory> factory,
        ferrox::Ref<System::Object> gameEvents);

    ferrox::Ref<BundleEntries> bundles() override;
    Readable<bool> isOnSale() override;
    Readable<std::int32_t> saleTimer() override;
    void Close() override;

    void HandleSomeStateChanged();
    ferrox::Ref<System::Collections::Generic::List<MysteryBoxStore::OfferRef>> ReadOffers();
    // The entries shown when the list closes are kept in `keeper` and taken again by the next
    // list for the same offers (null: entries are made and destroyed).
    void KeepEntriesIn(ferrox::Ref<UIIoC::Common::ViewModels::KeptViewModels> keeper) {
        _keptEntries = std::move(keeper);
    }
    // The kept entry of the offer, or a new one.
    BundleEntryRef MakeEntry(MysteryBoxStore::OfferRef offer);
    // An entry leaving the list: kept when the list closes and has a keeper, else destroyed.
    void ReleaseEntry(BundleEntryRef entry);
    static void DestroyEntry(BundleEntryRef entry);
    static bool SameOffer(MysteryBoxStore::OfferRef a, MysteryBoxStore::OfferRef b);
    static bool ReadIsOnSale();
    static std::int32_t ReadSaleTimer();

protected:
    void OnDestroying() override;
    void OnDestroyed() override;
};

#define VORN_EVENTSSTOREVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UILabel>, saleTimer, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, saleBadge, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::UIScrollView>, ScrollView, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIWidgetTable>, Items, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, FreeBoxPart, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, FreeBoxLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BundleStoreItemViewFactory>,      \
      _bundleItemViewFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _index, ferrox::kFieldPrivate)

class EventsStoreView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IEventsStoreViewModel> {
    FERROX_CLASS(EventsStoreView, UIIoC::Common::Views::FerroxBehaviourView<IEventsStoreViewModel>)
public:
    VORN_EVENTSSTOREVIEW_FIELDS(FERROX_DECLARE_FIELD)
    EventsStoreView() { ItemAnimationDelay = 0.6f; }
    void Setup(ferrox::Ref<MysteryBoxStore::BundleStoreItemViewFactory> factory) {
        _bundleItemViewFactory = std::move(factory);
    }
    // Rows taken out of the list are kept in `pool` and taken again before new ones are made
    // (null: rows are made and destroyed).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        _rowPool = std::move(pool);
    }
    void OnEnable();
    ferrox::Ref<System::Object> CreateBundleItem(BundleEntryRef entry);
    static void PlaceBundleItem(ferrox::Ref<System::Object> view, std::int32_t index);
    void RemoveBundleItem(ferrox::Ref<System::Object> view, std::int32_t index);
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
    void Unwire() override;
};

// "EventsStoreUIState" (the list beside its bundle dialog), its factories, the entry
// factories and the GameObject "EventsStoreView".
class EventsStoreRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(EventsStoreRegistration, System::Object)
public:
    EventsStoreRegistration() = default;
    void Register(DI::Container* container) override;
    static ferrox::Ref<IEventsStoreViewModel> MakeViewModel(DI::Container* container);
    static ferrox::Ref<System::Object> BuildState(DI::Container* container);
};

void RegisterEventsStoreClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
