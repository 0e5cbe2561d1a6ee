// The energy refill dialog of the main bar: fills the PvE (energy) or the PvP (stamina) pool at
// once from an owned refill item or, without one, for gold, or leads to where the energy is
// spent. A full pool shows only its message; a pool that fills while the dialog is open closes
// it. One view model, view and registration serve both kinds.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class StoreItemRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy {

inline constexpr const char* kRefillEnergyNamespace = "Vorn.Tarnwick.UIIoC.Game.RefillEnergy";

enum class EnergyKind : std::int32_t { Pve = 0, Pvp = 1 };
FERROX_ENUM(EnergyKind);

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Common::PveEnergyRefillUIStateFactory;
using Common::PvpEnergyRefillUIStateFactory;

class IRefillEnergyViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRefillEnergyViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRefillEnergyViewModel() = default;
    virtual Readable<bool> isFull() = 0;
    virtual Readable<EnergyKind> energyKind() = 0;
    virtual Readable<ferrox::StringRef> inventoryItemName() = 0;
    virtual Readable<std::int32_t> inventoryItemCount() = 0;
    virtual Readable<bool> hasInventoryItem() = 0;
    // The gold one refill costs: what the buy order charges.
    virtual Readable<std::int32_t> hcCost() = 0;
    virtual void Close() = 0;
    virtual void Refill() = 0;
    virtual void GoElsewhere() = 0;
};

#define VORN_REFILLENERGYVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandWithNoGoldAction>,  \
      _spendDialog, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::RefillEnergy::EnergyKind, _energyKind, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _goElsewhere, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(bool, _wasFullAtStart, ferrox::kFieldPrivate)                                                \
    F(bool, _closed, ferrox::kFieldPrivate)

class RefillEnergyViewModel final : public IRefillEnergyViewModel {
    FERROX_CLASS(RefillEnergyViewModel, IRefillEnergyViewModel)
public:
    VORN_REFILLENERGYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RefillEnergyViewModel() = default;
    // info: the play rules; orders: an IPlayOrders; spendDialog and close are required
    // (ArgumentNullException); audioManager (an IAudioManager) and goElsewhere may be null.
    static ferrox::Ref<RefillEnergyViewModel>
    New(ferrox::Ref<Common::SpendGoldDialogCommandWithNoGoldAction> spendDialog,
        ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders, EnergyKind energyKind,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> goElsewhere,
        ferrox::Ref<System::Object> audioManager);

    Readable<bool> isFull() override;
    Readable<EnergyKind> energyKind() override;
    Readable<ferrox::StringRef> inventoryItemName() override;
    Readable<std::int32_t> inventoryItemCount() override;
    Readable<bool> hasInventoryItem() override;
    Readable<std::int32_t> hcCost() override;
    void Close() override;
    // Uses an owned refill item, else buys one for gold (or closes when gold is short).
    void Refill() override;
    void GoElsewhere() override;

    bool ReadIsFull();
    EnergyKind ReadEnergyKind();
    ferrox::StringRef ReadInventoryItemName();
    std::int32_t ReadInventoryItemCount();
    bool ReadHasInventoryItem();
    std::int32_t ReadHcCost();
    void HandleStateChanged();
    void BuyConfirmed();
    // Runs the close action once: an order that fills the pool closes the dialog through the
    // state change before the operation's own close.
    void CloseOnce();
    // The first store item of the kind's refill type in the reference data, or null.
    ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemRef> RefillItem();

protected:
    void OnDestroyed() override;
};

#define VORN_REFILLENERGYVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_REFILLENERGYVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, TitleLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, HCActionLebel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, ItemActionLabel, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, OwnedItemsLabel, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, OwnedItemsValueLabel, ferrox::kFieldPublic)        \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, HCCostLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, FullLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>, GoElsewhereLabel, ferrox::kFieldPublic)            \
    F(ferrox::Ref<::UISprite>, OwnedItemsBackground, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, PvpItem, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, PveItem, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, HCGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, FullGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::UIButton>, BuyRefillButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::UIButton>, UseItemButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIButton>, GoElsewhereButton, ferrox::kFieldPublic)

class RefillEnergyView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRefillEnergyViewModel> {
    FERROX_CLASS(RefillEnergyView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRefillEnergyViewModel>)
public:
    VORN_REFILLENERGYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RefillEnergyView() = default;

    void ShowTitle(EnergyKind kind, bool full);
    void ShowKind(EnergyKind kind);
    void ShowGroups(bool hasItem, bool full);
    void ShowItemName(ferrox::StringRef name);
    void ShowItemCount(std::int32_t count);
    void ShowCost(std::int32_t cost);

protected:
    void Wire() override;
};

#define VORN_REFILLENERGYSTATECONTEXT_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::DI::Container>, container, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<System::Action<>>, close, ferrox::kFieldPublic)                                  \
    F(::Vorn::Tarnwick::UIIoC::Game::RefillEnergy::EnergyKind, kind, ferrox::kFieldPublic)

// What one state of a factory keeps: its container, the close action it was made with and its
// kind. MakeViewModel is the state's view-model factory; GoElsewhere closes, then opens the
// globe (PvE energy) or PvP matchmaking (PvP energy).
class RefillEnergyStateContext final : public System::Object {
    FERROX_CLASS(RefillEnergyStateContext, System::Object)
public:
    VORN_REFILLENERGYSTATECONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    RefillEnergyStateContext() = default;
    ferrox::Ref<IRefillEnergyViewModel> MakeViewModel();
    void GoElsewhere();
};

// The registration class the composition root runs (a default registrator): the two state
// factories, each over the dialog "RefillEnergyDialog".
class RefillEnergyRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(RefillEnergyRegistration, System::Object)
public:
    RefillEnergyRegistration() = default;
    void Register(DI::Container* container) override;
    // The dialog state of the kind with the close action.
    static ferrox::Ref<System::Object> BuildState(const ferrox::Ref<DI::Container>& container,
                                                  EnergyKind kind,
                                                  ferrox::Ref<System::Action<>> close);
};

void RegisterRefillEnergyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy
