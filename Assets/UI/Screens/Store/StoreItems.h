// The entries of the special store: the records the store builds from the player's state (an
// energy refill, an agent upsell, a gear upsell), their view models, made by the item
// view-model factory, which read the player's state and buy through the order facade, every
// gold price going through the spend-gold command.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}
namespace Vorn::Tarnwick::Game::Model::Reference {
namespace Agents {
class AgentUpsellRef;
}
namespace Gear {
class GearUpsellRef;
}
namespace Game {
class GameRef;
}
namespace Items {
class StoreItemRef;
}
} // namespace Vorn::Tarnwick::Game::Model::Reference

namespace Vorn::Tarnwick::UIIoC::Game::Store {

inline constexpr const char* kStoreNamespace = "Vorn.Tarnwick.UIIoC.Game.Store";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;
using CoreStat = Tarnwick::Game::Model::Enums::CoreStat;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using AgentUpsellRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Agents::AgentUpsellRef>;
using GearUpsellRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Gear::GearUpsellRef>;
using StoreItemRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemRef>;
using GameRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Game::GameRef>;

// --- records: plain values the list compares by id

#define VORN_STOREITEM_FIELDS(F) F(ferrox::StringRef, id, ferrox::kFieldPublic)
class StoreItem : public System::Object {
    FERROX_CLASS(StoreItem, System::Object)
public:
    VORN_STOREITEM_FIELDS(FERROX_DECLARE_FIELD)
    StoreItem() = default;
};

#define VORN_STOREAGENTITEM_FIELDS(F)                                                              \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::AgentUpsellRefPtr, agentUpsellRef, ferrox::kFieldPublic)
class StoreAgentItem final : public StoreItem {
    FERROX_CLASS(StoreAgentItem, StoreItem)
public:
    VORN_STOREAGENTITEM_FIELDS(FERROX_DECLARE_FIELD)
    StoreAgentItem() = default;
    // id: the upsold agent's id (ArgumentNullException without an upsell or its agent).
    static ferrox::Ref<StoreAgentItem> New(AgentUpsellRefPtr upsell);
};

#define VORN_STOREENERGYITEM_FIELDS(F)                                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::StoreItemRefPtr, storeItemRef, ferrox::kFieldPublic)   \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::CoreStat, coreStat, ferrox::kFieldPublic)
class StoreEnergyItem final : public StoreItem {
    FERROX_CLASS(StoreEnergyItem, StoreItem)
public:
    VORN_STOREENERGYITEM_FIELDS(FERROX_DECLARE_FIELD)
    StoreEnergyItem() = default;
    // id: the store item's id; coreStat EPvE or EPvP.
    static ferrox::Ref<StoreEnergyItem> New(StoreItemRefPtr storeItem, CoreStat coreStat);
};

#define VORN_STOREGEARITEM_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::GearUpsellRefPtr, gearUpsell, ferrox::kFieldPublic)
class StoreGearItem final : public StoreItem {
    FERROX_CLASS(StoreGearItem, StoreItem)
public:
    VORN_STOREGEARITEM_FIELDS(FERROX_DECLARE_FIELD)
    StoreGearItem() = default;
    // id: the upsold gear's id.
    static ferrox::Ref<StoreGearItem> New(GearUpsellRefPtr upsell);
};

// --- view models

class IStoreItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStoreItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStoreItemViewModel() = default;
    // Two-way; false at first. The list scrolls to a focused entry and clears it.
    virtual ferrox::Ref<Holder<bool>> isFocused() = 0;
};

class IStoreAgentItemViewModel : public IStoreItemViewModel {
    FERROX_CLASS(IStoreAgentItemViewModel, IStoreItemViewModel)
public:
    IStoreAgentItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> levelMax() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<std::int32_t> offense() = 0;
    virtual Readable<std::int32_t> price() = 0;
    virtual Readable<std::int32_t> possessionCur() = 0;
    virtual Readable<std::int32_t> possesionMax() = 0;
    virtual Readable<bool> showSale() = 0;
    virtual Readable<System::TimeSpan> saleTimeRemaining() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> factionIcon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual void ClickDetails() = 0;
    virtual void ClickBuy() = 0;
};

class IStoreGearItemViewModel : public IStoreItemViewModel {
    FERROX_CLASS(IStoreGearItemViewModel, IStoreItemViewModel)
public:
    IStoreGearItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<std::int32_t> offense() = 0;
    virtual Readable<std::int32_t> price() = 0;
    virtual Readable<std::int32_t> possession() = 0;
    virtual Readable<std::int32_t> possesionMax() = 0;
    // The remaining time of this gear's delivery; zero without one.
    virtual Readable<System::TimeSpan> saleTimeRemaining() = 0;
    virtual Readable<bool> isWaitingForDelivery() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual void ClickDetails() = 0;
    virtual void ClickBuy() = 0;
};

class IStoreEnergyItemViewModel : public IStoreItemViewModel {
    FERROX_CLASS(IStoreEnergyItemViewModel, IStoreItemViewModel)
public:
    IStoreEnergyItemViewModel() = default;
    virtual Readable<std::int32_t> current() = 0;
    virtual Readable<std::int32_t> cap() = 0;
    virtual Readable<std::int32_t> fillPrice() = 0;
    virtual Readable<bool> isFull() = 0;
    // Refill items of this kind the player owns.
    virtual Readable<std::int32_t> amount() = 0;
    virtual Readable<bool> showTimer() = 0;
    virtual Readable<System::TimeSpan> fullTimeRemaining() = 0;
    virtual Readable<bool> isPve() = 0;
    virtual Readable<ferrox::StringRef> itemName() = 0;
    virtual Readable<ferrox::StringRef> itemDescription() = 0;
    virtual Readable<ferrox::StringRef> refillAmount() = 0;
    // Uses an owned refill at once, else buys one for gold.
    virtual void ClickFill() = 0;
};

// Each item view model keeps the rules, the orders and the spend-gold command, and follows the
// rules' state changes until it is destroyed. Fields in their declared order.
#define VORN_STOREAGENTITEMVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::Holder<bool>>, _isFocused,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::AgentUpsellRefPtr, _upsell, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _msgDlgCmd,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommand>, _spendDialog,    \
      ferrox::kFieldPrivate)

class StoreAgentItemViewModel final : public IStoreAgentItemViewModel {
    FERROX_CLASS(StoreAgentItemViewModel, IStoreAgentItemViewModel)
public:
    VORN_STOREAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StoreAgentItemViewModel() = default;
    // info: the play rules; orders: an IPlayOrders; upsell and spendDialog required
    // (ArgumentNullException); msgDlgCmd may be null.
    static ferrox::Ref<StoreAgentItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        AgentUpsellRefPtr upsell, ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog,
        ferrox::Ref<Common::MessageDialogCommand> msgDlgCmd);

    ferrox::Ref<Holder<bool>> isFocused() override { return _isFocused; }
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    Readable<std::int32_t> defense() override;
    Readable<std::int32_t> offense() override;
    Readable<std::int32_t> price() override;
    Readable<std::int32_t> possessionCur() override;
    Readable<std::int32_t> possesionMax() override;
    Readable<bool> showSale() override;
    Readable<System::TimeSpan> saleTimeRemaining() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> factionIcon() override;
    Readable<Rarity> rarity() override;
    void ClickDetails() override;
    void ClickBuy() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconId();
    static std::int32_t ReadOne();
    std::int32_t ReadLevelMax();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();
    std::int32_t ReadPrice();
    std::int32_t ReadPossessionCur();
    std::int32_t ReadPossesionMax();
    static bool ReadFalse();
    static bool Always();
    static System::TimeSpan ReadZero();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadFactionIcon();
    Rarity ReadRarity();
    void Purchase();
    void HandleStateChanged();

    // Kept between the special store's openings: the rules no longer followed. Taken again:
    // followed again, unfocused as a new item starts, and what changed signalled.
    void Suspend() override;
    void Resume() override;

protected:
    void OnDestroyed() override;
};

#define VORN_STOREGEARITEMVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::Holder<bool>>, _isFocused,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::GearUpsellRefPtr, _gearUpsell, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _msgDlgCmd,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommand>, _spendDialog,    \
      ferrox::kFieldPrivate)

class StoreGearItemViewModel final : public IStoreGearItemViewModel {
    FERROX_CLASS(StoreGearItemViewModel, IStoreGearItemViewModel)
public:
    VORN_STOREGEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StoreGearItemViewModel() = default;
    static ferrox::Ref<StoreGearItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        GearUpsellRefPtr upsell, ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog,
        ferrox::Ref<Common::MessageDialogCommand> msgDlgCmd);

    ferrox::Ref<Holder<bool>> isFocused() override { return _isFocused; }
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<std::int32_t> defense() override;
    Readable<std::int32_t> offense() override;
    Readable<std::int32_t> price() override;
    Readable<std::int32_t> possession() override;
    Readable<std::int32_t> possesionMax() override;
    Readable<System::TimeSpan> saleTimeRemaining() override;
    Readable<bool> isWaitingForDelivery() override;
    Readable<ferrox::StringRef> description() override;
    Readable<Rarity> rarity() override;
    void ClickDetails() override;
    void ClickBuy() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconId();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();
    std::int32_t ReadPrice();
    std::int32_t ReadPossession();
    std::int32_t ReadPossesionMax();
    System::TimeSpan GetRemainingTime();
    bool ReadIsWaitingForDelivery();
    ferrox::StringRef ReadDescription();
    Rarity ReadRarity();
    void Purchase();
    void HandleStateChanged();

    // Kept between the special store's openings: the rules no longer followed. Taken again:
    // followed again, unfocused as a new item starts, and what changed signalled.
    void Suspend() override;
    void Resume() override;

protected:
    void OnDestroyed() override;
};

#define VORN_STOREENERGYITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::Holder<bool>>, _isFocused,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::StoreItemRefPtr, _storeItem, ferrox::kFieldPrivate)    \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::CoreStat, _coreStat, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommand>, _spendDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::GameRefPtr, _gameRef, ferrox::kFieldPrivate)

class StoreEnergyItemViewModel final : public IStoreEnergyItemViewModel {
    FERROX_CLASS(StoreEnergyItemViewModel, IStoreEnergyItemViewModel)
public:
    VORN_STOREENERGYITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StoreEnergyItemViewModel() = default;
    // reference: an IReference, whose game reference "default" gives the refill's points
    // (ArgumentNullException without it, the rules, the orders, the store item or spendDialog).
    static ferrox::Ref<StoreEnergyItemViewModel>
    New(ferrox::Ref<System::Object> reference, ferrox::Ref<System::Object> info,
        ferrox::Ref<System::Object> orders, StoreItemRefPtr storeItem, CoreStat coreStat,
        ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog);

    ferrox::Ref<Holder<bool>> isFocused() override { return _isFocused; }
    Readable<std::int32_t> current() override;
    Readable<std::int32_t> cap() override;
    Readable<std::int32_t> fillPrice() override;
    Readable<bool> isFull() override;
    Readable<std::int32_t> amount() override;
    Readable<bool> showTimer() override;
    Readable<System::TimeSpan> fullTimeRemaining() override;
    Readable<bool> isPve() override;
    Readable<ferrox::StringRef> itemName() override;
    Readable<ferrox::StringRef> itemDescription() override;
    Readable<ferrox::StringRef> refillAmount() override;
    void ClickFill() override;

    std::int32_t ReadCurrent();
    std::int32_t ReadCap();
    std::int32_t ReadFillPrice();
    bool ReadIsFull();
    std::int32_t ReadAmount();
    bool ReadShowTimer();
    System::TimeSpan ReadFullTimeRemaining();
    bool ReadIsPve();
    ferrox::StringRef ReadItemName();
    ferrox::StringRef ReadItemDescription();
    ferrox::StringRef ReadRefillAmount();
    void Purchase();
    void HandleStateChanged();

    // Kept between the special store's openings: the rules no longer followed. Taken again:
    // followed again, unfocused as a new item starts, and what changed signalled.
    void Suspend() override;
    void Resume() override;

protected:
    void OnDestroyed() override;
};

// (record) → its item view model; NotImplementedException for a record of another kind.
VORN_SHELL_DELEGATE(SpecialStoreItemViewModelFactory, ferrox::Ref<IStoreItemViewModel>,
                    ferrox::Ref<StoreItem>)

namespace StoreItemsRegistration {
// SpecialStoreItemViewModelFactory over the container's rules, orders and commands.
void Register(DI::Container* container);
} // namespace StoreItemsRegistration

void RegisterStoreItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
