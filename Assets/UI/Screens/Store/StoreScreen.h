// The store screen: a frame of four tabs (gold, specials, mystery boxes, events) with count
// badges around a machine of its own in which the sub-stores open; selecting a tab sends that
// sub-store's navigation command and the frame stays. The frame reports the store and bank
// placements to the cross-promotion service. The bank, mystery box and events stores are
// reached through the entry points declared here; a sub-store that is not registered leaves
// its tab without a sub-store (logged when the state is built).
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Store/StoreItems.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

using Common::StoreFocusItem;
using Common::UIShopTab;

// The sub-stores' entry points. The bank: NavigateToBankCommand (goldRequired) dispatches
// EvtShowBank to "UINavigation", and the store routes it to "BankUIState".
#define VORN_EVTSHOWBANK_FIELDS(F) F(std::int32_t, goldRequired, ferrox::kFieldPublic)
class EvtShowBank final : public System::Object {
    FERROX_CLASS(EvtShowBank, System::Object)
public:
    VORN_EVTSHOWBANK_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowBank() = default;
};
VORN_SHELL_DELEGATE(NavigateToBankCommand, void, std::int32_t)
// The mystery box store: a state made by its factory (with a close action), started by
// EvtShowMysteryBoxStore; the events store: "EventsStoreUIState", started by EvtShowEventsStore.
VORN_NAVIGATION_EVENT(EvtShowMysteryBoxStore)
VORN_NAVIGATION_EVENT(EvtShowEventsStore)
VORN_SHELL_DELEGATE(MysteryBoxStoreUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
// The sub-store navigation commands: each dispatches its event to "UINavigation".
VORN_SHELL_DELEGATE(NavigateToMysteryBoxStore, void)
VORN_SHELL_DELEGATE(NavigateToSpecialStore, void)
VORN_SHELL_DELEGATE(NavigateToEventsStore, void)

template <class T> using Bidirectional = UIIoC::Common::ViewModels::ValueHolder<T>;

class IStoreViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStoreViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStoreViewModel() = default;
    // The frame lists nothing of its own: always null.
    virtual ferrox::Ref<System::Object> items() = 0;
    virtual ferrox::Ref<Bidirectional<UIShopTab>> currentTab() = 0;
    // Boxes on sale count 1, boxes never seen and not locked 1 more.
    virtual Readable<std::int32_t> mystBoxCountBadge() = 0;
    // Visible packs on sale.
    virtual Readable<std::int32_t> bankCountBadge() = 0;
    // Bundle offers on sale (reading saves the start of every offer not started yet).
    virtual Readable<std::int32_t> offersCountBadge() = 0;
    virtual void ClickClose() = 0;
};

#define VORN_STOREVIEWMODEL_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _toGold, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _toMystBoxes, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _toSpecialStore, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, _toEventsStore, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _playHavenStoreClose, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Action<>>, _playHavenBankClose, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, _playHavenBankLaunch, ferrox::kFieldPrivate)                  \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::StoreFocusItem, _focusItem, ferrox::kFieldPrivate)    \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::Bidirectional<                             \
          ::Vorn::Tarnwick::UIIoC::Game::Common::UIShopTab>>,                                      \
      _currentTab, ferrox::kFieldPrivate)

// The frame's actions, in the order of the fields above.
struct StoreActions {
    ferrox::Ref<System::Action<>> toGold, toMystBoxes, toSpecialStore, toEventsStore;
    ferrox::Ref<System::Action<>> storeLaunch, storeClose, bankClose, bankLaunch;
};

class StoreViewModel final : public IStoreViewModel {
    FERROX_CLASS(StoreViewModel, IStoreViewModel)
public:
    VORN_STOREVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StoreViewModel() = default;
    // playInfo: the play rules; playOrders: an IPlayOrders; playerPrefs: an
    // IPlayerPrefsWrapper (ArgumentNullException without any); the audio manager and the
    // actions may be null. Opens the start tab's sub-store.
    static ferrox::Ref<StoreViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<System::Object> playerPrefs, ferrox::Ref<System::Object> audioManager,
        UIShopTab shopTab, StoreFocusItem focusItem, ferrox::Ref<System::Action<>> onClose,
        const StoreActions& actions);

    ferrox::Ref<System::Object> items() override { return nullptr; }
    ferrox::Ref<Bidirectional<UIShopTab>> currentTab() override { return _currentTab; }
    Readable<std::int32_t> mystBoxCountBadge() override;
    Readable<std::int32_t> bankCountBadge() override;
    Readable<std::int32_t> offersCountBadge() override;
    void ClickClose() override;
    StoreFocusItem focusItem() const { return _focusItem; }

    void SwitchCategory();
    void GoToGold();
    void GoToMystBoxes();
    void GoToSpecialStore();
    void GoToEventsStore();
    void HandleSomeStateChanged();
    void HandleToggle();
    std::int32_t ReadMystBoxCountBadge();
    std::int32_t ReadBankCountBadge();
    std::int32_t ReadOffersCountBadge();

protected:
    void OnDestroyed() override;
};

#define VORN_STOREVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_STOREVIEW_FIELDS(F)                                                                   \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIWidgetTable>, ItemsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::UIPanel>, ItemsPanel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UIToggle>, GoldButtonView, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIToggle>, SpecialsButtonView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::UIToggle>, MystBoxesButtonView, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<::UIToggle>, EventsButtonView, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, GoldCounterObject, ferrox::kFieldPublic)               \
    F(ferrox::Ref<OndraEngine::GameObject>, SpecialCounterObject, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, MystBoxesCounterObject, ferrox::kFieldPublic)          \
    F(ferrox::Ref<OndraEngine::GameObject>, EventsCounterObject, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_STOREVIEW_LABEL>, GoldCounterLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_STOREVIEW_LABEL>, SpecialCounterLabel, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_STOREVIEW_LABEL>, MystBoxesCounteLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_STOREVIEW_LABEL>, EventsCounterLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)

class StoreView final : public UIIoC::Common::Views::FerroxBehaviourView<IStoreViewModel> {
    FERROX_CLASS(StoreView, UIIoC::Common::Views::FerroxBehaviourView<IStoreViewModel>)
public:
    VORN_STOREVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StoreView() = default;
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
};

// The registration class the composition root runs (a default registrator): "StoreUIState",
// the three sub-store navigation commands, the view-model and appearance factories and the
// GameObject "StoreView".
class StoreRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(StoreRegistration, System::Object)
public:
    StoreRegistration() = default;
    void Register(DI::Container* container) override;
    static ferrox::Ref<IStoreViewModel> MakeViewModel(DI::Container* container,
                                                      ferrox::Ref<Common::EvtShowStore> evt);
    // The titled frame and the machine of the sub-stores, in a multi state.
    static ferrox::Ref<System::Object> BuildState(DI::Container* container);
};

void RegisterStoreScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
