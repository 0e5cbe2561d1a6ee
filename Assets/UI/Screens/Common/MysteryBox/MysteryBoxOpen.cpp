/*
 * Drives the screen that opens mystery boxes, from the board of tiles to the carousel of agents
 * won and further purchases. New fills the view model and subscribes it to game state changes. Buy
 * goes through the spend-gold command and Open goes directly, and both reach PerformBuy, which
 * empties the agent lists, blocks the screen and sends the order. OnObtain refills the lists when
 * the package arrives, while a refused order gets the old contents back. A set _obtain marks a
 * purchase in progress and holds back refreshes. The lists are changed in place because the tile
 * factory is handed references to them.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Utilities/Random.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

namespace {
namespace Purchase = MysteryBoxPurchase;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;
using PackageItemsHandler = Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler;

// Turns the untyped reference into PlayRules. Null or an object of another type raises a null
// reference error, so callers use the result without testing it.
PlayRules& OpenRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

OndraEngine::Color White() {
    return OndraEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Replaces the contents of one list while keeping the list object itself, so holders of a
// reference see the new entries. The two must be different lists: clearing the target first would
// otherwise empty the source.
void CopyInto(AgentList& from, AgentList& to) {
    to.Clear();
    for (std::int32_t i = 0; i < from.Count(); ++i)
        to.Add(from[i]);
}

} // namespace

// Rebuilds the board with new ItemInfo objects instead of resetting the old ones. SameSlot
// compares by identity, so no slot of the previous board matches one of the new board, even at the
// same place with the same reward.
void UpdateItemsRandomizer(ItemInfoList& slots, std::int32_t rewards) {
    slots.Clear();
    for (std::int32_t i = 0; i < kTileCount; ++i) {
        ferrox::Ref<ItemInfo> slot = ferrox::New<ItemInfo>();
        slot->ItemIndex = i;
        slot->RewardIndex = -1;
        slots.Add(slot);
    }
    std::vector<std::int32_t> pool;
    for (std::int32_t i = 0; i < kTileCount; ++i)
        pool.push_back(i);
    // With 3 rewards, nine slots keep -1. With 15, twelve are placed and rewards 12 to 14 get no
    // tile. Zero rewards leave the whole board without one.
    const std::int32_t placed = std::min(kTileCount, rewards);
    for (std::int32_t i = 0; i < placed; ++i) {
        // p is a position in the pool of free slots, not a slot number. If the first draw gives p
        // = 4, it takes slot 4; the pool is then 0, 1, 2, 3, 5 and so on, so a second p = 4 takes
        // slot 5.
        const std::int32_t p =
            OndraEngine::Random::RangeInt(0, static_cast<std::int32_t>(pool.size()));
        const std::int32_t slot = pool[static_cast<std::size_t>(p)];
        // Removing the slot from the pool keeps two rewards off the same tile and avoids drawing
        // again on a collision. The pool cannot run empty, as at most twelve draws are made from
        // twelve slots.
        pool.erase(pool.begin() + p);
        slots[slot]->RewardIndex = i;
    }
}

// ---- the screen

FERROX_DESCRIBE(ItemInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ITEMINFO_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(IMysteryBoxOpenItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMysteryBoxFanfareItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMysteryBoxOpenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MysteryBoxOpenViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXOPENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Buy);
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, OnDatabaseAnimationFinished);
    FERROX_METHOD(builder, OnAgentChanged);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, OnObtain);
    FERROX_METHOD(builder, BuyNow);
    FERROX_METHOD(builder, NoGold);
    FERROX_METHOD(builder, QueryItems);
    FERROX_METHOD(builder, QueryAgents);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, MakeFanfareItem);
    FERROX_METHOD(builder, SameSlot);
    FERROX_METHOD(builder, SameAgent);
    FERROX_METHOD(builder, DestroyItem);
    FERROX_METHOD(builder, DestroyFanfareItem);
    FERROX_METHOD(builder, ReadInventoryCount);
    FERROX_METHOD(builder, ReadAgentName);
    FERROX_METHOD(builder, ReadAgentDefense);
    FERROX_METHOD(builder, ReadAgentOffense);
    FERROX_METHOD(builder, ReadAgentRarityColor);
    FERROX_METHOD(builder, ReadBuyPrice1);
    FERROX_METHOD(builder, ReadBuyPrice3);
    FERROX_METHOD(builder, ReadBuyPrice10);
    FERROX_METHOD(builder, ReadHasPack10);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Rejects a missing PlayRules or mystery box at once. The other arguments are not checked here: a
// missing tile factory or spend command raises an error when it is first needed, and the remaining
// ones have a fallback or are skipped.
ferrox::Ref<MysteryBoxOpenViewModel> MysteryBoxOpenViewModel::New(const Args& args) {
    if (!dynamic_cast<PlayRules*>(args.playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!args.mysteryBox)
        ferrox::corlib::ThrowArgumentNull("mysteryBox");
    using UIIoC::Common::ViewModels::ValueHolder;
    ferrox::Ref<MysteryBoxOpenViewModel> vm = ferrox::New<MysteryBoxOpenViewModel>();
    vm->_state = ValueHolder<MysteryBoxOpenState>::New();
    vm->_price = ValueHolder<ferrox::Ref<IPricedViewModel>>::New();
    vm->_itemsRandomizer = ItemInfoList::New();
    // An empty handler gives the event a value before the first subscriber. SetState and OnObtain
    // still test for null before invoking it.
    vm->OnStateChanged = StateChangedHandler::Static([](MysteryBoxOpenState) {});
    vm->_playInfo = args.playInfo;
    vm->_orders = args.orders;
    vm->_mysteryBoxItemFactory = args.itemFactory;
    vm->_mysteryBoxFanfareItemFactory = args.fanfareItemFactory;
    vm->_enableScreen = args.enableScreen;
    vm->_rarityToColor = args.rarityToColor;
    vm->_spendMoney = args.spendMoney;
    // PerformBuy later clears and refills these same list objects, so a caller that keeps its own
    // reference sees the contents change.
    vm->_allAgents = args.allAgents ? args.allAgents : AgentList::New();
    vm->_agents = args.rewards ? args.rewards : AgentList::New();
    vm->_mysteryBox = args.mysteryBox;
    vm->_onNotEnoughGold = args.onNotEnoughGold;
    vm->_onClose = args.onClose;
    // The delegate is stored so that OnDestroyed can remove the same one it added.
    vm->_stateChanged = System::Action<>::Create<&MysteryBoxOpenViewModel::HandleStateChanged>(vm);
    OpenRules(vm->_playInfo).add_OnSomeStateChanged(vm->_stateChanged);
    vm->_state->set_value(MysteryBoxOpenState::Open);
    vm->_price->set_value(Store::MysteryBoxStore::PricedViewModel::New(args.mysteryBox));
    // The rewards must be in place by now, since their count decides how many slots carry one.
    UpdateItemsRandomizer(*vm->_itemsRandomizer, vm->_agents->Count());
    return vm;
}

void MysteryBoxOpenViewModel::add_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) {
    OnStateChanged = ferrox::corlib::Combine(OnStateChanged, handler);
}
void MysteryBoxOpenViewModel::remove_OnStateChanged(ferrox::Ref<StateChangedHandler> handler) {
    OnStateChanged = ferrox::corlib::Remove(OnStateChanged, handler);
}

// The holder is updated before the handlers run, so a handler that reads state() sees the new
// value. The local reference keeps the handler chain alive even if a handler unsubscribes during
// the call.
void MysteryBoxOpenViewModel::SetState(MysteryBoxOpenState state) {
    _state->set_value(state);
    if (ferrox::Ref<StateChangedHandler> handlers = OnStateChanged)
        handlers->Invoke(state);
}

void MysteryBoxOpenViewModel::HandleStateChanged() {
    // The purchase's own changes (gold spent, agents granted) arrive before its opened package,
    // while the lists stand emptied: re-reading then would drop every card, and an agent won
    // again would lose its card. OnObtain re-reads once the package is in.
    if (_obtain)
        return;
    SignalStuffThatChanged();
}

ferrox::Ref<ItemInfoList> MysteryBoxOpenViewModel::QueryItems() {
    return _itemsRandomizer;
}
ferrox::Ref<AgentList> MysteryBoxOpenViewModel::QueryAgents() {
    return _agents;
}
ferrox::Ref<IMysteryBoxOpenItemViewModel>
MysteryBoxOpenViewModel::MakeItem(ferrox::Ref<ItemInfo> slot) {
    if (!_mysteryBoxItemFactory)
        ferrox::RaiseNullReference();
    // The tile receives the shared lists but a plain copy of the index. That is enough, because a
    // later shuffle creates new slots instead of changing this one.
    return _mysteryBoxItemFactory->Invoke(_allAgents, _agents, slot->RewardIndex);
}
ferrox::Ref<IMysteryBoxFanfareItemViewModel>
MysteryBoxOpenViewModel::MakeFanfareItem(ferrox::Ref<AgentRef> agent) {
    if (!_mysteryBoxFanfareItemFactory)
        ferrox::RaiseNullReference();
    return _mysteryBoxFanfareItemFactory->Invoke(std::move(agent));
}
bool MysteryBoxOpenViewModel::SameSlot(ferrox::Ref<ItemInfo> a, ferrox::Ref<ItemInfo> b) {
    return a.Get() == b.Get();
}
// Agents match by object identity, so two rewards that refer to the same AgentRef object compare
// as equal.
bool MysteryBoxOpenViewModel::SameAgent(ferrox::Ref<AgentRef> a, ferrox::Ref<AgentRef> b) {
    return a.Get() == b.Get();
}
void MysteryBoxOpenViewModel::DestroyItem(ferrox::Ref<IMysteryBoxOpenItemViewModel> vm) {
    if (vm)
        vm->Destroy();
}
void MysteryBoxOpenViewModel::DestroyFanfareItem(ferrox::Ref<IMysteryBoxFanfareItemViewModel> vm) {
    if (vm)
        vm->Destroy();
}

// The four delegates give the collection its current slots, the match between old and new slots,
// the making of a tile and its disposal. The query and the factory are bound to this instance
// because they read its fields; the other two need no instance.
ferrox::Ref<ItemCollection> MysteryBoxOpenViewModel::items() {
    const ferrox::Ref<MysteryBoxOpenViewModel> self(this);
    return CacheCollection<ferrox::Ref<ItemInfo>, ferrox::Ref<IMysteryBoxOpenItemViewModel>>(
        ItemCollection::Query::Create<&MysteryBoxOpenViewModel::QueryItems>(self),
        ItemCollection::Comparer::Static(&MysteryBoxOpenViewModel::SameSlot),
        ItemCollection::Factory::Create<&MysteryBoxOpenViewModel::MakeItem>(self),
        ItemCollection::Remover::Static(&MysteryBoxOpenViewModel::DestroyItem));
}

// Built like items(), but over the agents won, so the cards follow the order of _agents after
// sorting.
ferrox::Ref<FanfareCollection> MysteryBoxOpenViewModel::fanfareItems() {
    const ferrox::Ref<MysteryBoxOpenViewModel> self(this);
    return CacheCollection<ferrox::Ref<AgentRef>, ferrox::Ref<IMysteryBoxFanfareItemViewModel>>(
        FanfareCollection::Query::Create<&MysteryBoxOpenViewModel::QueryAgents>(self),
        FanfareCollection::Comparer::Static(&MysteryBoxOpenViewModel::SameAgent),
        FanfareCollection::Factory::Create<&MysteryBoxOpenViewModel::MakeFanfareItem>(self),
        FanfareCollection::Remover::Static(&MysteryBoxOpenViewModel::DestroyFanfareItem));
}

std::int32_t MysteryBoxOpenViewModel::ReadInventoryCount() {
    return OpenRules(_playInfo).GetFreeMboxCount();
}
ferrox::StringRef MysteryBoxOpenViewModel::ReadAgentName() {
    return _agentRef ? _agentRef->get_name() : ferrox::NewString("");
}
// FreshStats returns a pair with the offense first and the defense second; the two readers must
// keep to that order.
std::int32_t MysteryBoxOpenViewModel::ReadAgentDefense() {
    return Purchase::FreshStats(_agentRef.Get()).second;
}
std::int32_t MysteryBoxOpenViewModel::ReadAgentOffense() {
    return Purchase::FreshStats(_agentRef.Get()).first;
}
// White is used while no agent is centred, as during a purchase, and when no colour mapper was
// given.
OndraEngine::Color MysteryBoxOpenViewModel::ReadAgentRarityColor() {
    if (!_agentRef || !_rarityToColor)
        return White();
    return _rarityToColor->Invoke(_agentRef->rarity);
}
// The three price readers show the box's own fields, while Buy takes the amount to charge from
// Purchase::PriceOf. A change to how prices are chosen has to cover both.
std::int32_t MysteryBoxOpenViewModel::ReadBuyPrice1() {
    return _mysteryBox->price_HC;
}
std::int32_t MysteryBoxOpenViewModel::ReadBuyPrice3() {
    return _mysteryBox->price_HC3;
}
std::int32_t MysteryBoxOpenViewModel::ReadBuyPrice10() {
    return _mysteryBox->price_HC10;
}
bool MysteryBoxOpenViewModel::ReadHasPack10() {
    return _mysteryBox->hasPack10;
}

// Defines one accessor that wraps a reader of this instance in a cached value. The readers see
// current fields, but a change to _agentRef or the lists needs SignalStuffThatChanged before the
// cached values are read anew.
#define VORN_OPEN_CACHED(Type_, Member_, Reader_)                                                  \
    Readable<Type_> MysteryBoxOpenViewModel::Member_() {                                           \
        return Cache<Type_>(System::Func<Type_>::Create<&MysteryBoxOpenViewModel::Reader_>(        \
            ferrox::Ref<MysteryBoxOpenViewModel>(this)));                                          \
    }
VORN_OPEN_CACHED(std::int32_t, inventoryCount, ReadInventoryCount)
VORN_OPEN_CACHED(ferrox::StringRef, agentName, ReadAgentName)
VORN_OPEN_CACHED(std::int32_t, agentDefense, ReadAgentDefense)
VORN_OPEN_CACHED(std::int32_t, agentOffense, ReadAgentOffense)
VORN_OPEN_CACHED(OndraEngine::Color, agentRarityColor, ReadAgentRarityColor)
VORN_OPEN_CACHED(std::int32_t, buyPrice1, ReadBuyPrice1)
VORN_OPEN_CACHED(std::int32_t, buyPrice3, ReadBuyPrice3)
VORN_OPEN_CACHED(std::int32_t, buyPrice10, ReadBuyPrice10)
VORN_OPEN_CACHED(bool, hasPack10, ReadHasPack10)
#undef VORN_OPEN_CACHED

Readable<MysteryBoxOpenState> MysteryBoxOpenViewModel::state() {
    // State and price are value holders and are returned directly. They change through set_value,
    // not through the re-reading that the cached values above depend on.
    return _state;
}
Readable<ferrox::Ref<IPricedViewModel>> MysteryBoxOpenViewModel::price() {
    return _price;
}

void MysteryBoxOpenViewModel::BuyNow(std::int32_t count) {
    PerformBuy(count, true);
}

// Close runs the owner's callback, which may drop the last outside reference to this view model.
// The local reference keeps it alive until _onNotEnoughGold has been read and invoked.
void MysteryBoxOpenViewModel::NoGold() {
    const ferrox::Ref<MysteryBoxOpenViewModel> keep(this);
    Close();
    if (ferrox::Ref<System::Action<>> noGold = _onNotEnoughGold)
        noGold->Invoke();
}

// Places no order itself. It hands the price and two continuations to the spend command: BuyNow
// for going ahead and NoGold for too little gold.
void MysteryBoxOpenViewModel::Buy(std::int32_t count) {
    if (!_spendMoney)
        ferrox::RaiseNullReference();
    const std::int32_t price = Purchase::PriceOf(_mysteryBox.Get(), count);
    using System::Runtime::CompilerServices::Closure;
    // The count is boxed because the closure stores object references. The indices used inside
    // follow the order of capture: 0 is the view model, 1 the boxed count.
    auto onSpend = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(
            ferrox::Ref<MysteryBoxOpenViewModel>(this),
            ferrox::Ref<System::Object>(ferrox::Box<std::int32_t>(count))),
        [](Closure* captured) {
            captured->Get<MysteryBoxOpenViewModel>(0)->BuyNow(
                ferrox::UnboxAs<std::int32_t>(captured->Get<System::Object>(1)));
        });
    _spendMoney->Invoke(price, onSpend,
                        System::Action<>::Create<&MysteryBoxOpenViewModel::NoGold>(
                            ferrox::Ref<MysteryBoxOpenViewModel>(this)));
}

// Orders a single box without the spend-gold command, allowing a free one to be used.
void MysteryBoxOpenViewModel::Open() {
    PerformBuy(1, true);
}

// May be called when nothing is subscribed: the cast of a null _obtain gives null and no handler
// is removed. Clearing _obtain also lets HandleStateChanged refresh the screen again.
void MysteryBoxOpenViewModel::StopListening() {
    if (auto* handler = dynamic_cast<PackageItemsHandler*>(_obtain.Get()))
        OpenRules(_playInfo).remove_OnMysteryBoxOpened(ferrox::Ref<PackageItemsHandler>(handler));
    _obtain = nullptr;
}

void MysteryBoxOpenViewModel::PerformBuy(std::int32_t amount, bool canUseFree) {
    // The order, the state handlers and OnObtain run inside this call and may release the view
    // model. This reference keeps its fields valid to the end.
    const ferrox::Ref<MysteryBoxOpenViewModel> keep(this);
    // What the carousel held, for an order that is refused.
    ferrox::Ref<AgentList> shown = AgentList::New();
    ferrox::Ref<AgentList> shownAll = AgentList::New();
    // The contents are copied, not the references, because both lists are cleared in place just
    // below.
    CopyInto(*_agents, *shown);
    CopyInto(*_allAgents, *shownAll);
    const ferrox::Ref<AgentRef> centred = _agentRef;
    _agentRef = nullptr;
    _agents->Clear();
    _allAgents->Clear();
    m_Block = _enableScreen ? ScreenBlock::Take(_enableScreen) : ScreenBlock();
    SetState(MysteryBoxOpenState::Thinking);
    // Drops the handler of an earlier purchase that is still waiting, so one package is not
    // delivered to two handlers.
    StopListening();
    auto handler = PackageItemsHandler::Create<&MysteryBoxOpenViewModel::OnObtain>(keep);
    // Set before the order goes out, for two reasons: state changes raised during the order are
    // held back, and OnObtain can signal success by clearing it.
    _obtain = handler;
    OpenRules(_playInfo).add_OnMysteryBoxOpened(handler);
    // Without an IPlayOrders nothing is sent, _obtain stays set and the code below treats the
    // purchase as refused.
    auto* orders = dynamic_cast<IPlayOrders*>(_orders.Get());
    if (orders)
        orders->BuyStoreItem(_mysteryBox->id, amount, canUseFree);
    // A null _obtain means that OnObtain has already run inside the order and left the screen in
    // its new state, so nothing may be restored.
    if (!_obtain)
        return;
    // Orders run locally at once: one that returned without opening the box was refused.
    StopListening();
    m_Block.Release();
    CopyInto(*shown, *_agents);
    CopyInto(*shownAll, *_allAgents);
    // Restored before the signal, so the name, stats and colour are read for the agent that was
    // centred before the order.
    _agentRef = centred;
    // Whatever the refused order changed is read now, over the lists as they were.
    SignalStuffThatChanged();
    OndraEngine::Debug::LogError(
        ferrox::NewString("MysteryBoxOpen: the purchase of " + std::to_string(amount) + " of '" +
                          ferrox::ToUtf8(_mysteryBox->id.Get()) +
                          "' opened nothing (the order was refused); back to the rewards")
            .Get());
    SetState(MysteryBoxOpenState::Fanfare);
}

// Takes in the opened package, usually while PerformBuy is still on the stack. The order of steps
// matters: the lists are completed and sorted, then the board is dealt, then the cached values are
// refreshed, and the state handlers come last.
void MysteryBoxOpenViewModel::OnObtain(
    ::Vorn::ClientKit::Reference::EntityList<PackageItemRef> opened) {
    const ferrox::Ref<MysteryBoxOpenViewModel> keep(this);
    // PerformBuy emptied _agents, so after this append it holds just the new package's agents.
    Purchase::AppendAgents(opened, *_agents);
    m_Block.Release();
    // Besides unsubscribing, this clears _obtain, which PerformBuy tests after the order returns.
    StopListening();
    Purchase::FillAllAgents(_mysteryBox.Get(), *_allAgents);
    // Sorting has to come before the board is dealt, because a slot stores a position in this
    // list. With 15 agents, the twelve strongest get the tiles.
    Purchase::SortStrongestFirst(*_agents);
    // SetState is not used here because it would call the handlers at once, before the slots and
    // cached values match the new package.
    _state->set_value(MysteryBoxOpenState::Open);
    UpdateItemsRandomizer(*_itemsRandomizer, _agents->Count());
    SignalStuffThatChanged();
    if (ferrox::Ref<StateChangedHandler> handlers = OnStateChanged)
        handlers->Invoke(MysteryBoxOpenState::Open);
}

void MysteryBoxOpenViewModel::OnDatabaseAnimationFinished() {
    SetState(MysteryBoxOpenState::Fanfare);
}

// With three agents, 0 to 2 select one; -1 or 3 leaves none centred, so the name, stats and colour
// fall back. The signal is sent in both cases.
void MysteryBoxOpenViewModel::OnAgentChanged(std::int32_t index) {
    _agentRef = index >= 0 && index < _agents->Count() ? (*_agents)[index] : nullptr;
    SignalStuffThatChanged();
}

// Only notifies the owner. Unsubscribing and releasing the screen block happen in OnDestroyed.
void MysteryBoxOpenViewModel::Close() {
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// The price block is a view model of its own and needs the timer separately.
void MysteryBoxOpenViewModel::UseTimer(ferrox::Ref<System::Object> timer) {
    Setup(timer);
    if (ferrox::Ref<IPricedViewModel> price = _price->get_value())
        price->Setup(timer);
}

// Undoes what New and a pending purchase set up, before the base class cleans up. The null tests
// cover an instance whose fields New did not fill.
void MysteryBoxOpenViewModel::OnDestroyed() {
    StopListening();
    m_Block.Release();
    if (_playInfo && _stateChanged)
        OpenRules(_playInfo).remove_OnSomeStateChanged(_stateChanged);
    // The price view model was created in New for this screen, so it is destroyed along with it.
    if (_price)
        if (ferrox::Ref<IPricedViewModel> price = _price->get_value())
            price->Destroy();
    IMysteryBoxOpenViewModel::OnDestroyed();
}

// ---- a tile and a card

FERROX_DESCRIBE(MysteryBoxOpenItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXOPENITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadAllAgents);
    FERROX_METHOD(builder, ReadRewards);
    FERROX_METHOD(builder, ReadRewardIndex);
}

// Stores the lists by reference, so the tile sees later changes to their contents, while its
// reward index stays fixed.
ferrox::Ref<MysteryBoxOpenItemViewModel>
MysteryBoxOpenItemViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<AgentList> allAgents,
                                 ferrox::Ref<AgentList> rewards, std::int32_t rewardIndex) {
    ferrox::Ref<MysteryBoxOpenItemViewModel> vm = ferrox::New<MysteryBoxOpenItemViewModel>();
    vm->_info = std::move(info);
    vm->_allAgents = std::move(allAgents);
    vm->_rewards = std::move(rewards);
    vm->_rewardIndex = rewardIndex;
    return vm;
}
ferrox::Ref<AgentList> MysteryBoxOpenItemViewModel::ReadAllAgents() {
    return _allAgents;
}
ferrox::Ref<AgentList> MysteryBoxOpenItemViewModel::ReadRewards() {
    return _rewards;
}
std::int32_t MysteryBoxOpenItemViewModel::ReadRewardIndex() {
    return _rewardIndex;
}

// Same pattern as the accessor macro of the screen, with the class as a parameter so that it
// serves both the tile and the card.
#define VORN_ITEM_CACHED(Class_, Type_, Member_, Reader_)                                          \
    Readable<Type_> Class_::Member_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
VORN_ITEM_CACHED(MysteryBoxOpenItemViewModel, ferrox::Ref<AgentList>, allAgents, ReadAllAgents)
VORN_ITEM_CACHED(MysteryBoxOpenItemViewModel, ferrox::Ref<AgentList>, rewards, ReadRewards)
VORN_ITEM_CACHED(MysteryBoxOpenItemViewModel, std::int32_t, rewardIndex, ReadRewardIndex)

FERROX_DESCRIBE(MysteryBoxFanfareItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXFANFAREITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadIconId);
    FERROX_METHOD(builder, ReadBackIconId);
    FERROX_METHOD(builder, ReadOne);
    FERROX_METHOD(builder, ReadRarityColor);
    FERROX_METHOD(builder, ReadLevelMax);
}

ferrox::Ref<MysteryBoxFanfareItemViewModel>
MysteryBoxFanfareItemViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<AgentRef> agent,
                                    ferrox::Ref<RarityToColor> rarityToColor) {
    // The card's readers use the agent without testing it, so a missing one is refused here. A
    // missing colour mapper is accepted and gives white.
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agentRef");
    ferrox::Ref<MysteryBoxFanfareItemViewModel> vm = ferrox::New<MysteryBoxFanfareItemViewModel>();
    vm->_info = std::move(info);
    vm->_agentRef = std::move(agent);
    vm->_rarityToColor = std::move(rarityToColor);
    return vm;
}
ferrox::StringRef MysteryBoxFanfareItemViewModel::ReadIconId() {
    return _agentRef->icon;
}
ferrox::StringRef MysteryBoxFanfareItemViewModel::ReadBackIconId() {
    return _agentRef->backgroundImage;
}
// Supplies both the level and the training level: a card shows its agent at 1 for each. It is
// static, so the delegates need no instance.
std::int32_t MysteryBoxFanfareItemViewModel::ReadOne() {
    return 1;
}
OndraEngine::Color MysteryBoxFanfareItemViewModel::ReadRarityColor() {
    return _rarityToColor ? _rarityToColor->Invoke(_agentRef->rarity) : White();
}
// The maximum is worked out for the training level the card itself shows, so the two values cannot
// drift apart if that level's source changes.
std::int32_t MysteryBoxFanfareItemViewModel::ReadLevelMax() {
    return PlayRules::GetAgentMaxXpLevel(_agentRef.Get(), trainingLevel()->get_value());
}
Readable<std::int32_t> MysteryBoxFanfareItemViewModel::trainingLevel() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Static(&MysteryBoxFanfareItemViewModel::ReadOne));
}
Readable<std::int32_t> MysteryBoxFanfareItemViewModel::level() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Static(&MysteryBoxFanfareItemViewModel::ReadOne));
}
VORN_ITEM_CACHED(MysteryBoxFanfareItemViewModel, ferrox::StringRef, iconId, ReadIconId)
VORN_ITEM_CACHED(MysteryBoxFanfareItemViewModel, ferrox::StringRef, backIconId, ReadBackIconId)
VORN_ITEM_CACHED(MysteryBoxFanfareItemViewModel, OndraEngine::Color, rarityColor, ReadRarityColor)
VORN_ITEM_CACHED(MysteryBoxFanfareItemViewModel, std::int32_t, levelMax, ReadLevelMax)
#undef VORN_ITEM_CACHED

void RegisterMysteryBoxOpenClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<MysteryBoxOpenState>(image, kNamespace);
    ferrox::RegisterClass<ItemInfo>(image, kNamespace);
    // The abstract bases are registered ahead of the view models that derive from them.
    ferrox::RegisterClass<IMysteryBoxOpenItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IMysteryBoxFanfareItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IMysteryBoxOpenViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxOpenViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxOpenItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxFanfareItemViewModel>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
