/*
 * Ranks the agents and gear the player owns into lists of seven slots, and reports and uses the
 * player's energy refills. Each public getter wraps a Read method in a cached value or collection,
 * so the Read methods hold the logic and the getters only bind it. The two larger view models
 * subscribe to the state change event of PlayRules when created, pass each change on through
 * HandleChanged, and unsubscribe in OnDestroyed. Rules, orders and the colour mapper are stored as
 * plain System::Object references and cast back where they are used.
 */
#include "UI/Screens/APDistribution/TopInventory.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
using M::Enums::CoreStat;
using M::Enums::StoreItemType;
using M::Reference::Items::StoreItemRef;
using M::Rules::PlayRules;
using InfoList = System::Collections::Generic::List<ferrox::Ref<AgentInfo>>;
using GearList = System::Collections::Generic::List<ProfileGearRef>;
using TopRef = ferrox::Ref<TopInventoryViewModel>;
using RechargersRef = ferrox::Ref<RechargersViewModel>;
using RarityMapper = UIIoC::Game::Common::Mappers::RarityToColor;

namespace {

// A failed cast covers both a null reference and an object of another type, so either one raises a
// null reference error here and callers can use the result unchecked.
PlayRules& TopRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A null name becomes an empty string, so it can be compared and sorts ahead of every named entry
// with the same sum.
std::string NameText(const ferrox::StringRef& name) {
    return name ? name->ToUtf8() : std::string();
}

// Compares by content because GetAgents allocates new AgentInfo objects on every read; comparing
// the pointers would make each filled slot look changed each time. The training level is part of
// the key, so an agent going from level 3 to 4 counts as a different slot. Two nulls are equal,
// while a null and an object are not.
bool SameInfo(ferrox::Ref<AgentInfo> a, ferrox::Ref<AgentInfo> b) {
    if (!a || !b)
        return a.Get() == b.Get();
    return a->agentRef.Get() == b->agentRef.Get() && a->trainingLevel == b->trainingLevel;
}
// Identity is enough for gear, since the list holds the references themselves. Two copies of one
// piece compare equal, and so do two empty slots.
bool SameGear(ProfileGearRef a, ProfileGearRef b) {
    return a.Get() == b.Get();
}
// Shared by the agent and gear collections as their remover; a null slot is skipped.
template <class VM> void DestroySlot(VM vm) {
    if (vm)
        vm->Destroy();
}

// The first store item of the type; none (logged) when the store has none.
ferrox::Ref<StoreItemRef> RefillOf(PlayRules& rules, StoreItemType type) {
    if (ClientKit::Reference::IReference* reference = rules.GetReference()) {
        auto items = reference->GetAll<StoreItemRef>();
        // The null test on the list sits in the loop condition, so a missing list simply ends the
        // search. With several items of the type, the first in list order wins.
        for (std::int32_t i = 0; items && i < items->Count(); ++i)
            if ((*items)[i] && (*items)[i]->type == type)
                return (*items)[i];
    }
    // Reached when there is no reference data, no item list or no match; the log shows the number
    // of the enum value, not its name.
    OndraEngine::Debug::LogWarning(
        ferrox::NewString(("APDistribution: the store has no refill of type " +
                           std::to_string(static_cast<int>(type)))
                              .c_str())
            .Get());
    return nullptr;
}

} // namespace

// The view model interfaces have pure virtual members and cannot be created, so their runtime
// descriptions are marked abstract to agree with that.
FERROX_DESCRIBE(ITopInventoryViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IRechargersViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Records the fields from the same macro list that declares them in the header, so a field added
// to the list reaches both places.
FERROX_DESCRIBE(AgentItemViewModel){VORN_PROFILEAGENTITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IGearItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(GearItemViewModel){
    VORN_GEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentInfo){
    VORN_AGENTINFO_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TopInventoryViewModel){
    VORN_TOPINVENTORYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(RechargersViewModel) {
    VORN_RECHARGERSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickUseEnergy);
    // Of the view models described here, this is the one that records methods as well as fields:
    // its two click handlers.
    FERROX_METHOD(builder, ClickUseStamina);
}
VORN_DESCRIBE_SHELL_DELEGATE(GearItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentItemViewModelFactory)

// ---- the items

ferrox::Ref<AgentItemViewModel> AgentItemViewModel::New(ProfileAgentRef agent,
                                                        std::int32_t trainingLevel) {
    // The agent may be null, which stands for an empty slot; the training level is kept as given.
    ferrox::Ref<AgentItemViewModel> vm = ferrox::New<AgentItemViewModel>();
    vm->_agent = std::move(agent);
    vm->_trainingLevel = trainingLevel;
    return vm;
}
// The cached value is computed by ReadIcon, bound to this view model through a Ref; the other
// simple getters follow the same pattern.
Readable<ferrox::StringRef> AgentItemViewModel::iconId() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AgentItemViewModel::ReadIcon>(
            ferrox::Ref<AgentItemViewModel>(this)));
}
Readable<std::int32_t> AgentItemViewModel::trainingLevel() {
    return Cache<std::int32_t>(System::Func<std::int32_t>::Create<&AgentItemViewModel::ReadLevel>(
        ferrox::Ref<AgentItemViewModel>(this)));
}
// An empty slot and an agent without an icon both give an empty string, so the reader never
// receives null.
ferrox::StringRef AgentItemViewModel::ReadIcon() {
    return _agent && _agent->icon ? _agent->icon : ferrox::NewString("");
}

ferrox::Ref<GearItemViewModel> GearItemViewModel::New(ferrox::Ref<System::Object> info,
                                                      ProfileGearRef gear,
                                                      ferrox::Ref<System::Object> rarityToColor) {
    ferrox::Ref<GearItemViewModel> vm = ferrox::New<GearItemViewModel>();
    vm->_info = std::move(info);
    vm->_gear = std::move(gear);
    vm->_rarityToColor = std::move(rarityToColor);
    return vm;
}
Readable<ferrox::StringRef> GearItemViewModel::iconId() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&GearItemViewModel::ReadIcon>(
            ferrox::Ref<GearItemViewModel>(this)));
}
Readable<OndraEngine::Color> GearItemViewModel::rarityColor() {
    return Cache<OndraEngine::Color>(
        System::Func<OndraEngine::Color>::Create<&GearItemViewModel::FrameColor>(
            ferrox::Ref<GearItemViewModel>(this)));
}
// Same rule as for agents: no gear or no icon reads as an empty string.
ferrox::StringRef GearItemViewModel::ReadIcon() {
    return _gear && _gear->icon ? _gear->icon : ferrox::NewString("");
}
OndraEngine::Color GearItemViewModel::FrameColor() {
    // The mapper is optional. A null or an object of another type gives a null pointer here, and
    // the frame falls back to opaque white, as it does when there is no gear.
    auto* mapper = dynamic_cast<RarityMapper*>(_rarityToColor.Get());
    if (!_gear || !mapper)
        return OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return mapper->Invoke(_gear->rarity);
}

// ---- the top inventory

TopRef TopInventoryViewModel::New(ferrox::Ref<System::Object> info,
                                  ferrox::Ref<GearItemViewModelFactory> gear,
                                  ferrox::Ref<AgentItemViewModelFactory> agents) {
    // The arguments are checked before anything is created or subscribed, so a rejected call
    // leaves nothing behind. The cast rejects a null as well as an object that is not a PlayRules.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!gear || !agents)
        ferrox::corlib::ThrowArgumentNull("factories");
    TopRef vm = ferrox::New<TopInventoryViewModel>();
    vm->_info = std::move(info);
    vm->_gearViewModelFactory = std::move(gear);
    vm->_agentViewModelFactory = std::move(agents);
    // Subscribing comes last, so the handler can only run on a view model whose fields are filled.
    // The rules are reached through the field because the parameter has already been moved from.
    TopRules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&TopInventoryViewModel::HandleChanged>(vm));
    return vm;
}

void TopInventoryViewModel::OnDestroyed() {
    // Serves as the target of the delegate below and holds a reference to this object until the
    // base call has finished.
    TopRef keep(this);
    // A plain cast is used instead of TopRules so that missing rules do not raise an error and the
    // base clean-up still runs. The delegate is built anew from the same method and target as in
    // New, so the removal relies on delegates matching by those two.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&TopInventoryViewModel::HandleChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// Gathers all owned agents first and cuts to the count only after sorting; stopping earlier could
// drop a stronger agent that comes late in the owned list.
ferrox::Ref<InfoList> TopInventoryViewModel::GetAgents(std::int32_t count) {
    PlayRules& rules = TopRules(_info);
    struct Entry {
        ferrox::Ref<M::State::Agents::AgentState> state;
        std::int32_t sum;
        std::string name;
    };
    // The sum and name are worked out once per agent and stored, so the sort does not ask the
    // rules again at each comparison.
    std::vector<Entry> entries;
    if (auto owned = rules.GetAgents())
        for (std::int32_t i = 0; i < owned->get_Count(); ++i) {
            auto state = owned->get_Item(i);
            if (!state || !state->agentRef)
                continue;
            auto stats = rules.GetAgentStats(state.Get());
            // Both start at 0, so an agent without stats still takes part and ranks with a sum of
            // 0.
            std::int32_t offense = 0, defense = 0;
            if (stats) {
                stats->TryGetValue(CoreStat::Offense, &offense);
                stats->TryGetValue(CoreStat::Defense, &defense);
            }
            entries.push_back({state, offense + defense, NameText(state->agentRef->get_name())});
        }
    // Highest sum first, then name in byte order. For example, Bo 120, Al 150 and Cy 120 become
    // Al, Bo, Cy. The stable sort keeps entries with equal sum and name in their owned order, so
    // repeated reads of the same list give the same result.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sum != b.sum)
            return a.sum > b.sum;
        return a.name < b.name;
    });
    ferrox::Ref<InfoList> list = InfoList::New();
    for (const Entry& e : entries) {
        // Tested before adding, so a count of zero or less gives an empty list.
        if (list->get_Count() >= count)
            break;
        ferrox::Ref<AgentInfo> info = ferrox::New<AgentInfo>();
        info->agentRef = e.state->agentRef;
        info->trainingLevel = PlayRules::GetTrainingLevel(e.state.Get());
        list->Add(std::move(info));
    }
    // One empty object fills all the remaining slots: with three agents and a count of seven it is
    // added four times. It must therefore not be changed afterwards. It has to be an object and
    // not null, because MakeAgent reads its fields without a check.
    ferrox::Ref<AgentInfo> empty = ferrox::New<AgentInfo>();
    while (list->get_Count() < count)
        list->Add(empty);
    return list;
}

ferrox::Ref<GearList> TopInventoryViewModel::GetGearType(GearClass gearClass, std::int32_t count) {
    std::vector<ProfileGearRef> owned;
    for (const ProfileGearRef& gear : TopRules(_info).GetOwnedGear())
        if (gear && gear->gearClass == gearClass)
            owned.push_back(gear);
    // Ranks by attack plus defence, then by name: 25 + 20 = 45 comes before 30 + 10 = 40. Null
    // entries were left out above, so the comparison can read both sides directly.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const ProfileGearRef& a, const ProfileGearRef& b) {
                         const std::int32_t x = a->statBoostAttack + a->statBoostDefence;
                         const std::int32_t y = b->statBoostAttack + b->statBoostDefence;
                         if (x != y)
                             return x > y;
                         return NameText(a->get_name()) < NameText(b->get_name());
                     });
    ferrox::Ref<GearList> list = GearList::New();
    for (const ProfileGearRef& gear : owned) {
        if (list->get_Count() >= count)
            break;
        list->Add(gear);
    }
    // Empty gear slots are plain nulls, unlike the agents' empty object, because SameGear and
    // MakeGear never look inside the reference.
    while (list->get_Count() < count)
        list->Add(nullptr);
    return list;
}

// Supplies the fixed slot count, since the collection's query takes no arguments.
ferrox::Ref<InfoList> TopInventoryViewModel::ReadAgents() {
    return GetAgents(kSlots);
}

// For an empty slot this passes a null agent on, so the factory given to New has to accept one.
// The info itself must not be null.
AgentSlotRef TopInventoryViewModel::MakeAgent(ferrox::Ref<AgentInfo> info) {
    return _agentViewModelFactory->Invoke(info->agentRef, info->trainingLevel);
}

GearSlotRef TopInventoryViewModel::MakeGear(ProfileGearRef gear) {
    return _gearViewModelFactory->Invoke(std::move(gear));
}

// The collection is given four parts: a query for the current keys, a comparer for them, a factory
// that turns a key into a slot and a remover that destroys a slot. The query and factory are bound
// to this view model; the comparer and remover need no state and are static.
ferrox::Ref<AgentSlotCollection> TopInventoryViewModel::agents() {
    return CacheCollection<ferrox::Ref<AgentInfo>, AgentSlotRef>(
        AgentSlotCollection::Query::Create<&TopInventoryViewModel::ReadAgents>(TopRef(this)),
        AgentSlotCollection::Comparer::Static(&SameInfo),
        AgentSlotCollection::Factory::Create<&TopInventoryViewModel::MakeAgent>(TopRef(this)),
        AgentSlotCollection::Remover::Static(&DestroySlot<AgentSlotRef>));
}

// Defines a reader and its getter for one gear class. The names must match the pairs declared in
// the header; only the class differs between the readers.
#define VORN_TOPINVENTORY_GEAR_BODY(Getter_, Reader_, Class_)                                      \
    ferrox::Ref<GearList> TopInventoryViewModel::Reader_() {                                       \
        return GetGearType(GearClass::Class_, kSlots);                                             \
    }                                                                                              \
    ferrox::Ref<GearSlotCollection> TopInventoryViewModel::Getter_() {                             \
        return CacheCollection<ProfileGearRef, GearSlotRef>(                                       \
            GearSlotCollection::Query::Create<&TopInventoryViewModel::Reader_>(TopRef(this)),      \
            GearSlotCollection::Comparer::Static(&SameGear),                                       \
            GearSlotCollection::Factory::Create<&TopInventoryViewModel::MakeGear>(TopRef(this)),   \
            GearSlotCollection::Remover::Static(&DestroySlot<GearSlotRef>));                       \
    }
// The getter name need not match the class: gearOutfits reads GearClass::Clothes.
VORN_TOPINVENTORY_GEAR_BODY(gearGadgets, ReadGadgets, Gadgets)
VORN_TOPINVENTORY_GEAR_BODY(gearOutfits, ReadOutfits, Clothes)
VORN_TOPINVENTORY_GEAR_BODY(gearVehicles, ReadVehicles, Vehicles)
VORN_TOPINVENTORY_GEAR_BODY(gearMelee, ReadMelee, Melee)
VORN_TOPINVENTORY_GEAR_BODY(gearHandguns, ReadHandguns, Handguns)
VORN_TOPINVENTORY_GEAR_BODY(gearSpecial, ReadSpecial, Special)
#undef VORN_TOPINVENTORY_GEAR_BODY

// ---- the rechargers

RechargersRef RechargersViewModel::New(ferrox::Ref<System::Object> info,
                                       ferrox::Ref<System::Object> orders) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // The orders are stored untyped, so this check is what lets the click handlers cast them
    // without testing again.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    RechargersRef vm = ferrox::New<RechargersViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    PlayRules& rules = TopRules(vm->_info);
    // The refills are looked up once, before the subscription, and not again on later changes. One
    // that is absent now stays absent for the life of this view model.
    vm->_pveRefill = RefillOf(rules, StoreItemType::PveEnergyRefill);
    vm->_pvpRefill = RefillOf(rules, StoreItemType::PvpEnergyRefill);
    rules.add_OnSomeStateChanged(System::Action<>::Create<&RechargersViewModel::HandleChanged>(vm));
    return vm;
}

// Undoes the subscription made in New, in the same way as the top inventory does.
void RechargersViewModel::OnDestroyed() {
    RechargersRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&RechargersViewModel::HandleChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// Each getter differs only in its value type and its reader, so the macro binds the reader and
// caches the result.
#define VORN_RECHARGERS_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> RechargersViewModel::Getter_() {                                               \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&RechargersViewModel::Reader_>(RechargersRef(this)));      \
    }
// Energy means the PvE refill and stamina the PvP refill throughout this class.
VORN_RECHARGERS_CACHED(std::int32_t, energyOwned, ReadEnergy)
VORN_RECHARGERS_CACHED(std::int32_t, staminaOwned, ReadStamina)
VORN_RECHARGERS_CACHED(bool, canUseEnergy, ReadCanEnergy)
VORN_RECHARGERS_CACHED(bool, canUseStamina, ReadCanStamina)
VORN_RECHARGERS_CACHED(bool, hasEnergyRefill, ReadHasEnergy)
VORN_RECHARGERS_CACHED(bool, hasStaminaRefill, ReadHasStamina)
#undef VORN_RECHARGERS_CACHED

std::int32_t RechargersViewModel::ReadEnergy() {
    // Without a refill item there is nothing to count, so the rules are not asked and the answer
    // is 0.
    return _pveRefill ? TopRules(_info).GetInventoryItemCount(_pveRefill.Get()) : 0;
}
std::int32_t RechargersViewModel::ReadStamina() {
    return _pvpRefill ? TopRules(_info).GetInventoryItemCount(_pvpRefill.Get()) : 0;
}
// Needs at least one refill held and energy below its maximum. With two held, 80 of 100 gives
// true, while 100 of 100 or 110 of 100 gives false. A refill missing from the store counts as 0
// held and stops at the first test.
bool RechargersViewModel::ReadCanEnergy() {
    if (ReadEnergy() < 1)
        return false;
    PlayRules& rules = TopRules(_info);
    const std::int32_t current = rules.GetEffectiveCoreCurStat(CoreStat::EPvE);
    return current < rules.GetEffectiveCoreMaxStat(CoreStat::EPvE);
}
// The same two tests as for energy, on the PvP refill and the EPvP stat.
bool RechargersViewModel::ReadCanStamina() {
    if (ReadStamina() < 1)
        return false;
    PlayRules& rules = TopRules(_info);
    const std::int32_t current = rules.GetEffectiveCoreCurStat(CoreStat::EPvP);
    return current < rules.GetEffectiveCoreMaxStat(CoreStat::EPvP);
}
void RechargersViewModel::ClickUseEnergy() {
    // A refill the store does not have is never used.
    if (_pveRefill)
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).UseStoreItem(_pveRefill->id);
}
void RechargersViewModel::ClickUseStamina() {
    // Casting to a reference throws on a wrong type instead of giving null; New has already made
    // sure the orders have the right type. The item is passed by its id.
    if (_pvpRefill)
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).UseStoreItem(_pvpRefill->id);
}

// Each interface is registered ahead of the class that derives from it, and the two factory
// delegates come last. A new runtime class in this file needs a line here as well as its
// description above.
void RegisterTopInventoryClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAgentItemViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<AgentItemViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IGearItemViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GearItemViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<AgentInfo>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<ITopInventoryViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<TopInventoryViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IRechargersViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<RechargersViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GearItemViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<AgentItemViewModelFactory>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
