/*
 * Supplies the special store's entries: small records that say what is on offer, the view models
 * that show and sell them, and the factory that turns a record into its view model. A view model
 * reads its values from the reference objects and the play rules, and passes the rules'
 * state-change event on to its bindings. A purchase goes from the click to the spend dialog, and
 * from the dialog's action to the play orders. Items follow the rules from the end of New until
 * they are suspended or destroyed, and follow them again after Resume, so each subscription needs
 * exactly one matching removal.
 */
#include "UI/Screens/Store/StoreItems.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Store {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;
namespace R = Tarnwick::Game::Model::Reference;

// The cast gives null both for a null reference and for an object of another class, so either one
// raises the null-reference exception here instead of failing later inside a reader. The result is
// borrowed from the caller's reference and is not to be kept beyond it.
PlayRules& Rules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// The cast is to a reference, so a wrong type would throw. The items reach this with the orders
// MakeItem has already checked, which is why there is no test here.
IPlayOrders& Orders(const ObjectRef& orders) {
    return dynamic_cast<IPlayOrders&>(*orders);
}

// Turns a missing text into an empty string, so the name, icon and description readers give their
// bindings a string even where the reference data has none.
ferrox::StringRef OrEmpty(ferrox::StringRef text) {
    return text ? text : ferrox::NewString("");
}

// Converts to UTF-8 so that ReadRefillAmount can join the pieces as ordinary std::string values.
std::string Localized(const char* key) {
    return ferrox::ToUtf8(Localization::Strings::GetString(key).Get());
}

// The rules the item reads: `_playInfo` of the agent item, `_info` of the others.
template <class VM> ObjectRef& InfoOf(VM& vm) {
    // The field is picked at compile time, and the branch not taken is never instantiated, so a
    // class needs only one of the two names. The result refers to the field itself, which lets
    // MakeItem assign through it.
    if constexpr (requires { vm._playInfo; })
        return vm._playInfo;
    else
        return vm._info;
}

// The common checks and fields of the three item view models.
template <class VM>
ferrox::Ref<VM> MakeItem(ObjectRef info, ObjectRef orders,
                         ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog) {
    // Testing the cast instead of the pointer covers null and a wrong type in one step. All the
    // checks come before the object is made, so a refused argument leaves nothing half built and
    // nothing subscribed.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!spendDialog)
        ferrox::corlib::ThrowArgumentNull("spendDialog");
    ferrox::Ref<VM> vm = ferrox::New<VM>();
    // The holder must exist before the item is handed out, because Resume writes to it without a
    // null check.
    vm->_isFocused = Holder<bool>::New(false);
    InfoOf(*vm) = std::move(info);
    vm->_orders = std::move(orders);
    vm->_spendDialog = std::move(spendDialog);
    // The item does not follow the rules yet. The caller first fills in its own upsell or store
    // item and then calls Follow.
    return vm;
}

// Call this once per active period. A second call without an Unfollow between would signal every
// change twice, and a single later removal would leave one handler behind.
template <class VM> void Follow(const ferrox::Ref<VM>& vm) {
    Rules(InfoOf(*vm))
        .add_OnSomeStateChanged(System::Action<>::template Create<&VM::HandleStateChanged>(vm));
}

// Builds a new delegate from the same object and method, which matches the one Follow added
// because delegates compare by target and method, not by identity. The cast is tested rather than
// going through Rules, so tearing down an item without rules does nothing instead of raising.
template <class VM> void Unfollow(VM* vm) {
    if (auto* rules = dynamic_cast<PlayRules*>(InfoOf(*vm).Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::template Create<&VM::HandleStateChanged>(ferrox::Ref<VM>(vm)));
}

// The caution that an upsell is offered on some levels only.
void ShowLevels(const ferrox::Ref<Common::MessageDialogCommand>& dialog, const char* key,
                std::int32_t minLevel, std::int32_t maxLevel) {
    // The message dialog is optional, and without one a click on the details does nothing.
    if (!dialog)
        return;
    // The lower level fills the first placeholder and the upper level the second: an upsell with
    // minLevel 5 and maxLevel 9 passes 5, then 9. The action is empty because nothing follows the
    // message.
    dialog->Invoke(
        Localization::Strings::GetString("IDS_CAUTION"),
        Localization::Strings::GetStringFormat(
            key, {static_cast<std::int64_t>(minLevel), static_cast<std::int64_t>(maxLevel)}),
        System::Action<>::Static([] {}));
}

} // namespace

// --- records

FERROX_DESCRIBE(StoreItem){
    // StoreItem is left unsealed because the agent, energy and gear records derive from it.
    VORN_STOREITEM_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StoreAgentItem) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREAGENTITEM_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(StoreEnergyItem) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREENERGYITEM_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(StoreGearItem) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREGEARITEM_FIELDS(FERROX_RECORD_FIELD)
}

// An upsell without its agent is refused here, so code that holds the record can use agentRef
// without testing it.
ferrox::Ref<StoreAgentItem> StoreAgentItem::New(AgentUpsellRefPtr upsell) {
    if (!upsell || !upsell->agentRef)
        ferrox::corlib::ThrowArgumentNull("upsell");
    ferrox::Ref<StoreAgentItem> item = ferrox::New<StoreAgentItem>();
    // The id is the agent's, not the upsell's, so two upsells of one agent give the same id. It
    // has to be read before the next line moves the upsell away.
    item->id = upsell->agentRef->id;
    item->agentUpsellRef = std::move(upsell);
    return item;
}

// The id comes from the store item alone. The stat travels beside it and decides whether the entry
// is the PvE or the PvP refill.
ferrox::Ref<StoreEnergyItem> StoreEnergyItem::New(StoreItemRefPtr storeItem, CoreStat coreStat) {
    if (!storeItem)
        ferrox::corlib::ThrowArgumentNull("storeItem");
    ferrox::Ref<StoreEnergyItem> item = ferrox::New<StoreEnergyItem>();
    item->id = storeItem->id;
    item->storeItemRef = std::move(storeItem);
    item->coreStat = coreStat;
    return item;
}

ferrox::Ref<StoreGearItem> StoreGearItem::New(GearUpsellRefPtr upsell) {
    if (!upsell || !upsell->gearRef)
        ferrox::corlib::ThrowArgumentNull("upsell");
    ferrox::Ref<StoreGearItem> item = ferrox::New<StoreGearItem>();
    // As with agents, the entry is known by the gear's own id, read before the upsell is moved
    // into the record.
    item->id = upsell->gearRef->id;
    item->gearUpsell = std::move(upsell);
    return item;
}

// --- view models

FERROX_DESCRIBE(IStoreItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStoreAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStoreGearItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStoreEnergyItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Defines a getter that wraps a reader bound to this item and hands it to Cache. For example, the
// price line of the agent item defines price(), whose value comes from ReadPrice on that same
// item.
#define VORN_ITEM_CACHED(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
// For readers that need no item: the delegate has no target, so the reader must be a static
// member.
#define VORN_ITEM_STATIC(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(System::Func<Type_>::Static(&Reader_));                                \
    }
// For values that run down with time and not only on a state change, such as a countdown. Without
// a timer the getter falls back to the plain cache. The condition handed to CacheVolatile is
// constantly true and is borrowed from the agent item's class for the gear and energy items too.
#define VORN_ITEM_VOLATILE(Class_, Type_, Getter_, Reader_)                                        \
    Readable<Type_> Class_::Getter_() {                                                            \
        auto read = System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this));      \
        if (!timer())                                                                              \
            return Cache<Type_>(read);                                                             \
        return CacheVolatile<Type_>(System::Func<bool>::Static(&StoreAgentItemViewModel::Always),  \
                                    read);                                                         \
    }

// Agent upsell

FERROX_DESCRIBE(StoreAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickDetails);
    FERROX_METHOD(builder, ClickBuy);
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<StoreAgentItemViewModel>
StoreAgentItemViewModel::New(ObjectRef info, ObjectRef orders, AgentUpsellRefPtr upsell,
                             ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog,
                             ferrox::Ref<Common::MessageDialogCommand> msgDlgCmd) {
    // The upsell is checked before MakeItem checks the rest, so when several arguments are missing
    // the exception names the upsell.
    if (!upsell || !upsell->agentRef)
        ferrox::corlib::ThrowArgumentNull("upsell");
    auto vm = MakeItem<StoreAgentItemViewModel>(std::move(info), std::move(orders),
                                                std::move(spendDialog));
    vm->_upsell = std::move(upsell);
    // Not checked, since ShowLevels accepts a null dialog.
    vm->_msgDlgCmd = std::move(msgDlgCmd);
    // Subscribing comes last, so a state change cannot reach an item whose upsell is still unset.
    Follow(vm);
    return vm;
}

void StoreAgentItemViewModel::OnDestroyed() {
    // Suspend has already removed the handler of a suspended item, so only an active one has
    // something to remove.
    if (!IsSuspended())
        Unfollow(this);
    IStoreAgentItemViewModel::OnDestroyed();
}

void StoreAgentItemViewModel::Suspend() {
    // A repeated call has no effect, which keeps one removal for each subscription.
    if (IsSuspended())
        return;
    Unfollow(this);
    IStoreAgentItemViewModel::Suspend();
}

void StoreAgentItemViewModel::Resume() {
    // Resuming an active item would subscribe it twice, so only a suspended one goes on.
    if (!IsSuspended())
        return;
    const ferrox::Ref<StoreAgentItemViewModel> self(this);
    Follow(self);
    // Clears a focus request left from the earlier showing. Otherwise a kept item would make the
    // list scroll to it again when it is reused.
    _isFocused->set_value(false);
    IStoreAgentItemViewModel::Resume();
}

// Touches no value itself; it only tells the base that the bindings have something to look at
// again.
void StoreAgentItemViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

// The readers use the upsell and its agent without tests because New refuses an item that lacks
// either.
ferrox::StringRef StoreAgentItemViewModel::ReadName() {
    return OrEmpty(_upsell->agentRef->get_name());
}
ferrox::StringRef StoreAgentItemViewModel::ReadIconId() {
    return OrEmpty(_upsell->agentRef->icon);
}
// Serves as both the level and the training level, so an offered agent is shown, and its stats are
// worked out, as at level 1 with training level 1.
std::int32_t StoreAgentItemViewModel::ReadOne() {
    return 1;
}
std::int32_t StoreAgentItemViewModel::ReadLevelMax() {
    return PlayRules::GetAgentMaxXpLevel(_upsell->agentRef.Get(), ReadOne());
}
// Defense and offense each ask the rules for the stats at level 1, and an agent without stats
// shows 0.
std::int32_t StoreAgentItemViewModel::ReadDefense() {
    auto stats = PlayRules::GetAgentStats(_upsell->agentRef.Get(), ReadOne(), ReadOne());
    return stats ? stats->GetValue(CoreStat::Defense, 0) : 0;
}
std::int32_t StoreAgentItemViewModel::ReadOffense() {
    auto stats = PlayRules::GetAgentStats(_upsell->agentRef.Get(), ReadOne(), ReadOne());
    return stats ? stats->GetValue(CoreStat::Offense, 0) : 0;
}
// The same figure is shown on the item and passed to the spend dialog by ClickBuy, so the two
// agree.
std::int32_t StoreAgentItemViewModel::ReadPrice() {
    return _upsell->agentRef->cost_HC;
}
// Asks the rules for the present count, while the most comes fixed from the upsell. With a
// maxCount of 3 and 2 owned the item shows 2 and 3; one more purchase reaches the most, and the
// agent is no longer offered.
std::int32_t StoreAgentItemViewModel::ReadPossessionCur() {
    return Rules(_playInfo).GetOwnedAgentCount(_upsell->agentRef.Get());
}
std::int32_t StoreAgentItemViewModel::ReadPossesionMax() {
    return _upsell->maxCount;
}
// With ReadZero this fixes the sale values of every agent item: showSale is false and
// saleTimeRemaining is zero.
bool StoreAgentItemViewModel::ReadFalse() {
    return false;
}
bool StoreAgentItemViewModel::Always() {
    return true;
}
System::TimeSpan StoreAgentItemViewModel::ReadZero() {
    return System::TimeSpan::Zero();
}
ferrox::StringRef StoreAgentItemViewModel::ReadDescription() {
    return OrEmpty(_upsell->agentRef->get_description());
}
ferrox::StringRef StoreAgentItemViewModel::ReadFactionIcon() {
    // An agent may have no faction, in which case the icon id is empty.
    const auto& faction = _upsell->agentRef->factionRef;
    return faction ? OrEmpty(faction->smallIcon) : ferrox::NewString("");
}
Rarity StoreAgentItemViewModel::ReadRarity() {
    return _upsell->agentRef->rarity;
}

VORN_ITEM_CACHED(StoreAgentItemViewModel, ferrox::StringRef, name, ReadName)
VORN_ITEM_CACHED(StoreAgentItemViewModel, ferrox::StringRef, iconId, ReadIconId)
VORN_ITEM_STATIC(StoreAgentItemViewModel, std::int32_t, trainingLevel, ReadOne)
VORN_ITEM_STATIC(StoreAgentItemViewModel, std::int32_t, level, ReadOne)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, levelMax, ReadLevelMax)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, defense, ReadDefense)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, offense, ReadOffense)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, price, ReadPrice)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, possessionCur, ReadPossessionCur)
VORN_ITEM_CACHED(StoreAgentItemViewModel, std::int32_t, possesionMax, ReadPossesionMax)
VORN_ITEM_STATIC(StoreAgentItemViewModel, bool, showSale, ReadFalse)
VORN_ITEM_STATIC(StoreAgentItemViewModel, System::TimeSpan, saleTimeRemaining, ReadZero)
VORN_ITEM_CACHED(StoreAgentItemViewModel, ferrox::StringRef, description, ReadDescription)
VORN_ITEM_CACHED(StoreAgentItemViewModel, ferrox::StringRef, factionIcon, ReadFactionIcon)
VORN_ITEM_CACHED(StoreAgentItemViewModel, Rarity, rarity, ReadRarity)

void StoreAgentItemViewModel::ClickBuy() {
    // The reference holds the item during the call and is what Purchase is bound to. No order is
    // sent here: the dialog receives the price and the action, and the order waits until the
    // dialog runs that action.
    const ferrox::Ref<StoreAgentItemViewModel> keep(this);
    _spendDialog->Invoke(ReadPrice(),
                         System::Action<>::Create<&StoreAgentItemViewModel::Purchase>(keep));
}

void StoreAgentItemViewModel::Purchase() {
    // Only the agent's id is sent, so the price shown in the dialog is not part of the order.
    Orders(_orders).PurchaseAgent(_upsell->agentRef->id);
}

void StoreAgentItemViewModel::ClickDetails() {
    ShowLevels(_msgDlgCmd, "IDS_THIS_AGENT_IS_ONLY_AVAILABLE_TO_PURCHASE_ON_LEVELS",
               _upsell->minLevel, _upsell->maxLevel);
}

// Gear upsell

FERROX_DESCRIBE(StoreGearItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREGEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickDetails);
    FERROX_METHOD(builder, ClickBuy);
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<StoreGearItemViewModel>
StoreGearItemViewModel::New(ObjectRef info, ObjectRef orders, GearUpsellRefPtr upsell,
                            ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog,
                            ferrox::Ref<Common::MessageDialogCommand> msgDlgCmd) {
    // The gear must be present as well as the upsell, because the readers and Purchase use gearRef
    // without testing it.
    if (!upsell || !upsell->gearRef)
        ferrox::corlib::ThrowArgumentNull("upsell");
    auto vm = MakeItem<StoreGearItemViewModel>(std::move(info), std::move(orders),
                                               std::move(spendDialog));
    vm->_gearUpsell = std::move(upsell);
    vm->_msgDlgCmd = std::move(msgDlgCmd);
    // Comes after the upsell is stored, for the same reason as in the agent item: the handler may
    // run as soon as it is added.
    Follow(vm);
    return vm;
}

void StoreGearItemViewModel::OnDestroyed() {
    // Skips the removal when Suspend has already done it.
    if (!IsSuspended())
        Unfollow(this);
    IStoreGearItemViewModel::OnDestroyed();
}

void StoreGearItemViewModel::Suspend() {
    if (IsSuspended())
        return;
    Unfollow(this);
    IStoreGearItemViewModel::Suspend();
}

void StoreGearItemViewModel::Resume() {
    if (!IsSuspended())
        return;
    const ferrox::Ref<StoreGearItemViewModel> self(this);
    Follow(self);
    // Focus is the one thing reset; the upsell, the orders and the dialogs stay as New set them.
    _isFocused->set_value(false);
    IStoreGearItemViewModel::Resume();
}

void StoreGearItemViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

ferrox::StringRef StoreGearItemViewModel::ReadName() {
    return OrEmpty(_gearUpsell->gearRef->get_name());
}
ferrox::StringRef StoreGearItemViewModel::ReadIconId() {
    return OrEmpty(_gearUpsell->gearRef->icon);
}
// Gear stats are the plain boosts of the reference, with no level applied, unlike the agent's.
std::int32_t StoreGearItemViewModel::ReadDefense() {
    return _gearUpsell->gearRef->statBoostDefence;
}
std::int32_t StoreGearItemViewModel::ReadOffense() {
    return _gearUpsell->gearRef->statBoostAttack;
}
std::int32_t StoreGearItemViewModel::ReadPrice() {
    return _gearUpsell->gearRef->priceHC;
}
// Asked of the rules on each read, so it follows purchases, while ReadPossesionMax stays at the
// upsell's fixed limit.
std::int32_t StoreGearItemViewModel::ReadPossession() {
    return Rules(_info).GetSpecificGearCount(_gearUpsell->gearRef.Get());
}
std::int32_t StoreGearItemViewModel::ReadPossesionMax() {
    return _gearUpsell->maxCount;
}

// A delivery counts when its item is the very same reference object as the upsell's gear; the
// comparison is by pointer, not by id. Empty entries are skipped.
bool StoreGearItemViewModel::ReadIsWaitingForDelivery() {
    using Tarnwick::Game::Model::State::Activities::Delivery;
    for (const auto& delivery : Rules(_info).GetOngoingDurables<Delivery>())
        if (delivery && delivery->item.Get() == _gearUpsell->gearRef.Get())
            return true;
    return false;
}

// Takes the first matching delivery in the rules' order, so with two of the same gear under way
// the first listed decides, even if the other ends sooner. A delivery with 90 seconds left gives
// one minute thirty, and no delivery gives zero.
System::TimeSpan StoreGearItemViewModel::GetRemainingTime() {
    using Tarnwick::Game::Model::State::Activities::Delivery;
    PlayRules& rules = Rules(_info);
    for (const auto& delivery : rules.GetOngoingDurables<Delivery>())
        if (delivery && delivery->item.Get() == _gearUpsell->gearRef.Get())
            return System::TimeSpan::FromSeconds(
                static_cast<double>(rules.GetActivityRemainingSeconds(delivery.Get())));
    return System::TimeSpan::Zero();
}

ferrox::StringRef StoreGearItemViewModel::ReadDescription() {
    return OrEmpty(_gearUpsell->gearRef->get_description());
}
Rarity StoreGearItemViewModel::ReadRarity() {
    return _gearUpsell->gearRef->rarity;
}

// Here saleTimeRemaining carries the time left on the gear's delivery, read by GetRemainingTime.
// It is the one volatile value of the gear item, since it falls without any state change.
VORN_ITEM_CACHED(StoreGearItemViewModel, ferrox::StringRef, name, ReadName)
VORN_ITEM_CACHED(StoreGearItemViewModel, ferrox::StringRef, iconId, ReadIconId)
VORN_ITEM_CACHED(StoreGearItemViewModel, std::int32_t, defense, ReadDefense)
VORN_ITEM_CACHED(StoreGearItemViewModel, std::int32_t, offense, ReadOffense)
VORN_ITEM_CACHED(StoreGearItemViewModel, std::int32_t, price, ReadPrice)
VORN_ITEM_CACHED(StoreGearItemViewModel, std::int32_t, possession, ReadPossession)
VORN_ITEM_CACHED(StoreGearItemViewModel, std::int32_t, possesionMax, ReadPossesionMax)
VORN_ITEM_VOLATILE(StoreGearItemViewModel, System::TimeSpan, saleTimeRemaining, GetRemainingTime)
VORN_ITEM_CACHED(StoreGearItemViewModel, bool, isWaitingForDelivery, ReadIsWaitingForDelivery)
VORN_ITEM_CACHED(StoreGearItemViewModel, ferrox::StringRef, description, ReadDescription)
VORN_ITEM_CACHED(StoreGearItemViewModel, Rarity, rarity, ReadRarity)

void StoreGearItemViewModel::ClickBuy() {
    // As with the agent, the click only opens the dialog, and Purchase is the action it is given.
    const ferrox::Ref<StoreGearItemViewModel> keep(this);
    _spendDialog->Invoke(ReadPrice(),
                         System::Action<>::Create<&StoreGearItemViewModel::Purchase>(keep));
}

void StoreGearItemViewModel::Purchase() {
    // The order takes a map from gear to count, so buying a single piece means a map with one
    // entry of count 1.
    auto gears = Plexa::Collections::Generic::LinqDictionary<ferrox::Ref<R::Gear::GearRef>,
                                                             std::int32_t>::New();
    gears->set_Item(_gearUpsell->gearRef, 1);
    Orders(_orders).PurchaseGearOrder(gears, true);
}

void StoreGearItemViewModel::ClickDetails() {
    ShowLevels(_msgDlgCmd, "IDS_THIS_GEAR_IS_ONLY_AVAILABLE_TO_PURCHASE_ON_LEVELS",
               _gearUpsell->minLevel, _gearUpsell->maxLevel);
}

// Energy refill

FERROX_DESCRIBE(StoreEnergyItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_STOREENERGYITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickFill);
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<StoreEnergyItemViewModel>
StoreEnergyItemViewModel::New(ObjectRef reference, ObjectRef info, ObjectRef orders,
                              StoreItemRefPtr storeItem, CoreStat coreStat,
                              ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog) {
    // The raw pointer stays valid throughout because the reference parameter is held, and not
    // moved, until the function returns.
    auto* entities = dynamic_cast<ClientKit::Reference::IReference*>(reference.Get());
    if (!entities)
        ferrox::corlib::ThrowArgumentNull("reference");
    if (!storeItem)
        ferrox::corlib::ThrowArgumentNull("storeItem");
    auto vm = MakeItem<StoreEnergyItemViewModel>(std::move(info), std::move(orders),
                                                 std::move(spendDialog));
    vm->_storeItem = std::move(storeItem);
    vm->_coreStat = coreStat;
    // Looked up once and kept for the item's life. It may be null, which ReadRefillAmount allows
    // for.
    vm->_gameRef = entities->Get<R::Game::GameRef>(ferrox::NewString("default"));
    // The store item, the stat and the game entity are all in place before the first state change
    // can arrive.
    Follow(vm);
    return vm;
}

void StoreEnergyItemViewModel::OnDestroyed() {
    // A suspended refill has no handler left to remove.
    if (!IsSuspended())
        Unfollow(this);
    IStoreEnergyItemViewModel::OnDestroyed();
}

void StoreEnergyItemViewModel::Suspend() {
    if (IsSuspended())
        return;
    Unfollow(this);
    IStoreEnergyItemViewModel::Suspend();
}

void StoreEnergyItemViewModel::Resume() {
    if (!IsSuspended())
        return;
    const ferrox::Ref<StoreEnergyItemViewModel> self(this);
    Follow(self);
    // A reused refill starts without focus, whatever was asked of it when it was last shown.
    _isFocused->set_value(false);
    IStoreEnergyItemViewModel::Resume();
}

void StoreEnergyItemViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

// The stat chosen in New decides which energy this and ReadCap report, so one class serves both
// refills.
std::int32_t StoreEnergyItemViewModel::ReadCurrent() {
    return Rules(_info).GetEffectiveCoreCurStat(_coreStat);
}
std::int32_t StoreEnergyItemViewModel::ReadCap() {
    return Rules(_info).GetEffectiveCoreMaxStat(_coreStat);
}
std::int32_t StoreEnergyItemViewModel::ReadFillPrice() {
    return _storeItem->price_HC;
}
// Uses at least rather than equal, so energy above the cap also counts as full. At 10 of 10 or 12
// of 10 the item is full and ReadShowTimer is false; at 7 of 10 it is the other way round. The two
// tests must stay exact opposites.
bool StoreEnergyItemViewModel::ReadIsFull() {
    return ReadCurrent() >= ReadCap();
}
// How many of this refill the player already holds; ClickFill uses it to choose between using one
// and buying one.
std::int32_t StoreEnergyItemViewModel::ReadAmount() {
    return Rules(_info).GetInventoryItemCount(_storeItem.Get());
}
bool StoreEnergyItemViewModel::ReadShowTimer() {
    return ReadCurrent() < ReadCap();
}
// Exposed through the volatile getter because the seconds run down between state changes.
System::TimeSpan StoreEnergyItemViewModel::ReadFullTimeRemaining() {
    return System::TimeSpan::FromSeconds(
        static_cast<double>(Rules(_info).GetEnergyRefillRemainingSeconds(_coreStat)));
}
// Every stat other than EPvE gives false, so the PvP refill is recognised by not being PvE.
bool StoreEnergyItemViewModel::ReadIsPve() {
    return _coreStat == CoreStat::EPvE;
}
ferrox::StringRef StoreEnergyItemViewModel::ReadItemName() {
    return OrEmpty(_storeItem->get_name());
}
ferrox::StringRef StoreEnergyItemViewModel::ReadItemDescription() {
    return OrEmpty(_storeItem->get_description());
}
ferrox::StringRef StoreEnergyItemViewModel::ReadRefillAmount() {
    // A reference without the game entity "default" offers no points.
    const std::int32_t points = _gameRef ? _gameRef->energyRefillMax : 0;
    // The bracketed codes are the label's colour markup, opened before the refill word and closed
    // after it, so the number and the unit keep the label's own colour. With 50 points the text
    // reads as the coloured word, then 50, then the localized unit.
    return ferrox::NewString(("[00f990]" + Localized("IDS_REFILL") + "[-] " +
                              std::to_string(points) + " " + Localized("IDS_PTS"))
                                 .c_str());
}

VORN_ITEM_CACHED(StoreEnergyItemViewModel, std::int32_t, current, ReadCurrent)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, std::int32_t, cap, ReadCap)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, std::int32_t, fillPrice, ReadFillPrice)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, bool, isFull, ReadIsFull)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, std::int32_t, amount, ReadAmount)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, bool, showTimer, ReadShowTimer)
VORN_ITEM_VOLATILE(StoreEnergyItemViewModel, System::TimeSpan, fullTimeRemaining,
                   ReadFullTimeRemaining)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, bool, isPve, ReadIsPve)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, ferrox::StringRef, itemName, ReadItemName)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, ferrox::StringRef, itemDescription, ReadItemDescription)
VORN_ITEM_CACHED(StoreEnergyItemViewModel, ferrox::StringRef, refillAmount, ReadRefillAmount)

void StoreEnergyItemViewModel::ClickFill() {
    const ferrox::Ref<StoreEnergyItemViewModel> keep(this);
    // The count is read afresh at the click. With none held, the dialog is opened with the price
    // and Purchase as its action; with one or more, the refill is used at once and no dialog
    // appears.
    if (ReadAmount() < 1) {
        _spendDialog->Invoke(ReadFillPrice(),
                             System::Action<>::Create<&StoreEnergyItemViewModel::Purchase>(keep));
        return;
    }
    Orders(_orders).UseStoreItem(_storeItem->id);
}

void StoreEnergyItemViewModel::Purchase() {
    // Buys a single refill; ClickFill hands this to the dialog only when the player holds none.
    Orders(_orders).BuyStoreItem(_storeItem->id, 1, true);
}

#undef VORN_ITEM_CACHED
#undef VORN_ITEM_STATIC
#undef VORN_ITEM_VOLATILE

// --- the factory

VORN_DESCRIBE_SHELL_DELEGATE(SpecialStoreItemViewModelFactory)

namespace StoreItemsRegistration {

void Register(DI::Container* container) {
    using CRef = ferrox::Ref<DI::Container>;
    // Registration only binds the container. The rules, orders and dialogs are resolved each time
    // an item is made, so they need not be registered before this runs.
    container->Register<SpecialStoreItemViewModelFactory>([](CRef c) {
        return SpecialStoreItemViewModelFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<StoreItem> record) -> ferrox::Ref<IStoreItemViewModel> {
                ObjectRef info(from->Resolve<PlayRules>());
                ObjectRef orders = from->Resolve<IPlayOrders>();
                auto spend = from->Resolve<Common::SpendGoldDialogCommand>();
                // The three record classes are sealed siblings, so at most one cast succeeds and
                // the order of the tests does not matter. The message dialog is only tried for, so
                // a container without one still yields a working item whose details click does
                // nothing.
                if (auto* agent = dynamic_cast<StoreAgentItem*>(record.Get()))
                    return StoreAgentItemViewModel::New(
                        info, orders, agent->agentUpsellRef, spend,
                        from->TryResolve<Common::MessageDialogCommand>());
                if (auto* gear = dynamic_cast<StoreGearItem*>(record.Get()))
                    return StoreGearItemViewModel::New(
                        info, orders, gear->gearUpsell, spend,
                        from->TryResolve<Common::MessageDialogCommand>());
                // The entity reference is resolved only for a refill, so agent and gear items can
                // be made without it.
                if (auto* energy = dynamic_cast<StoreEnergyItem*>(record.Get()))
                    return StoreEnergyItemViewModel::New(
                        from->Resolve<ClientKit::Reference::IReference>(), info, orders,
                        energy->storeItemRef, energy->coreStat, spend);
                // A null record fails all three casts and ends here too, reported as null; any
                // other record is reported by its class name. A new kind of record needs its own
                // branch above.
                ferrox::Throw<System::NotImplementedException>(
                    std::string("SpecialStoreItemViewModelFactory: ") +
                    (record ? record->GetClass()->name : "null"));
            });
    });
}

} // namespace StoreItemsRegistration

// Base classes are listed ahead of those derived from them, and every class described above has
// its line here, along with the factory delegate.
void RegisterStoreItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<StoreItem>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreAgentItem>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreEnergyItem>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreGearItem>(image, kStoreNamespace);
    ferrox::RegisterClass<IStoreItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<IStoreAgentItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<IStoreGearItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<IStoreEnergyItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreAgentItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreGearItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<StoreEnergyItemViewModel>(image, kStoreNamespace);
    ferrox::RegisterClass<SpecialStoreItemViewModelFactory>(image, kStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
