/*
 * Builds the items shown for the two sides of a PvP mission. A group's query collects one side's
 * model objects, its MakeItem passes one of them to the injected factory, and CacheCollection
 * receives both, together with an identity comparer and a remover that destroys an item. An item
 * wraps one model object: its getters hand small reader methods to Cache, and its Open calls an
 * optional callback. The play rules arrive as a plain Object and are cast wherever they are
 * checked or used. A gear item also keeps a handler on the rules from New until OnDestroyed.
 */
#include "UI/Screens/Pvp/TeamGroupViewModels.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace M = Tarnwick::Game::Model;
using M::Rules::PlayRules;
using M::State::Pvp::WardogRole;
using AgentList = System::Collections::Generic::List<AgentStateRef>;
using GearList = System::Collections::Generic::List<GroupGearRef>;

VORN_DESCRIBE_SHELL_DELEGATE(PvpAgentItemFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PvpGearItemFactory)

namespace {

// The cast gives null both for an empty reference and for an object of another type, so either one
// raises the null reference error. The result is a plain reference: the caller's info has to
// outlive it.
PlayRules& GroupRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Compares identity, not content: two state objects with equal fields count as different agents,
// and two null references count as the same.
bool SameAgent(AgentStateRef a, AgentStateRef b) {
    return a.Get() == b.Get();
}
bool SameGear(GroupGearRef a, GroupGearRef b) {
    return a.Get() == b.Get();
}
void DropAgent(ferrox::Ref<IPvpAgentItemViewModel> vm) {
    if (vm)
        vm->Destroy();
}
// A gear item's handler stays on the rules until its OnDestroyed runs, so an item that leaves the
// collection has to be destroyed, not just released.
void DropGear(ferrox::Ref<IPvpGearItemViewModel> vm) {
    if (vm)
        vm->Destroy();
}

} // namespace

FERROX_DESCRIBE(IPvpAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IPvpGearItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAgentGroupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IGearGroupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// ---- an agent

FERROX_DESCRIBE(PvpAgentItemViewModel) {
    // Expands the same list that declares the members in the header, so a field added there is
    // declared and recorded together.
    VORN_PVPAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

ferrox::Ref<PvpAgentItemViewModel>
PvpAgentItemViewModel::New(ferrox::Ref<System::Object> info, AgentStateRef agent,
                           ferrox::Ref<AgentOpenAction> onClick) {
    // An object that is not a PlayRules is reported as a null info too, as the cast cannot tell
    // the two apart.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // The readers and Open dereference _agent->agentRef with no check of their own; this test is
    // what lets them.
    if (!agent || !agent->agentRef)
        ferrox::corlib::ThrowArgumentNull("agent");
    auto vm = ferrox::New<PvpAgentItemViewModel>();
    vm->_info = std::move(info);
    vm->_agent = std::move(agent);
    vm->_onClick = std::move(onClick);
    return vm;
}

// Each getter binds its reader to this object and passes it to Cache, so the model is read through
// the reader and not in the getter itself. Create takes the reader as a template argument, which
// is why the readers are named methods and not lambdas.
#define VORN_AGENTITEM_CACHED(Type_, Getter_, Reader_)                                             \
    GroupReadable<Type_> PvpAgentItemViewModel::Getter_() {                                        \
        return Cache<Type_>(System::Func<Type_>::Create<&PvpAgentItemViewModel::Reader_>(          \
            ferrox::Ref<PvpAgentItemViewModel>(this)));                                            \
    }
VORN_AGENTITEM_CACHED(ferrox::StringRef, name, ReadName)
VORN_AGENTITEM_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_AGENTITEM_CACHED(GroupRarity, rarity, ReadRarity)
VORN_AGENTITEM_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
#undef VORN_AGENTITEM_CACHED

ferrox::StringRef PvpAgentItemViewModel::ReadName() {
    return _agent->agentRef->get_name();
}
ferrox::StringRef PvpAgentItemViewModel::ReadPhoto() {
    return _agent->agentRef->icon;
}
GroupRarity PvpAgentItemViewModel::ReadRarity() {
    return _agent->agentRef->rarity;
}
// Takes the agent's state, unlike the other readers, which use the reference behind it. The rule
// is static, so no rules object is needed.
std::int32_t PvpAgentItemViewModel::ReadTrainingLevel() {
    return PlayRules::GetTrainingLevel(_agent.Get());
}
// Hands the callback the agent's reference, not its state. Without a callback the call does
// nothing.
void PvpAgentItemViewModel::Open() {
    if (_onClick)
        _onClick->Invoke(_agent->agentRef);
}

// ---- a gear

FERROX_DESCRIBE(PvpGearItemViewModel) {
    VORN_PVPGEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

ferrox::Ref<PvpGearItemViewModel> PvpGearItemViewModel::New(ferrox::Ref<System::Object> info,
                                                            GroupGearRef gear,
                                                            ferrox::Ref<GearOpenAction> open) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    auto vm = ferrox::New<PvpGearItemViewModel>();
    vm->_gear = std::move(gear);
    vm->_info = std::move(info);
    vm->_open = std::move(open);
    // Subscribes last, when the fields are filled, so a change signalled from here on finds a
    // complete item. The delegate carries a reference to the item. The check of info above means
    // GroupRules cannot raise here.
    GroupRules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&PvpGearItemViewModel::HandleChanged>(vm));
    return vm;
}

// Undoes the subscription made in New. The delegate is built anew from the same target and method
// instead of being stored, so the removal relies on the two comparing equal.
void PvpGearItemViewModel::OnDestroyed() {
    ferrox::Ref<PvpGearItemViewModel> keep(this);
    // Casts here instead of calling GroupRules, so that an item with no rules is still torn down
    // without raising.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PvpGearItemViewModel::HandleChanged>(keep));
    IPvpGearItemViewModel::OnDestroyed();
}

#define VORN_GEARITEM_CACHED(Type_, Getter_, Reader_)                                              \
    GroupReadable<Type_> PvpGearItemViewModel::Getter_() {                                         \
        return Cache<Type_>(System::Func<Type_>::Create<&PvpGearItemViewModel::Reader_>(           \
            ferrox::Ref<PvpGearItemViewModel>(this)));                                             \
    }
VORN_GEARITEM_CACHED(ferrox::StringRef, name, ReadName)
VORN_GEARITEM_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_GEARITEM_CACHED(GroupRarity, rarity, ReadRarity)
#undef VORN_GEARITEM_CACHED

ferrox::StringRef PvpGearItemViewModel::ReadName() {
    return _gear->get_name();
}
ferrox::StringRef PvpGearItemViewModel::ReadIcon() {
    return _gear->icon;
}
GroupRarity PvpGearItemViewModel::ReadRarity() {
    return _gear->rarity;
}
// Hands over the gear reference itself, as a gear item has no separate state object.
void PvpGearItemViewModel::Open() {
    if (_open)
        _open->Invoke(_gear);
}

// ---- the groups

FERROX_DESCRIBE(AgentGroupViewModel){VORN_PVPAGENTGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// The mission is not checked: with a null one the group is still built and both sides come out
// empty.
ferrox::Ref<AgentGroupViewModel> AgentGroupViewModel::New(
    ferrox::Ref<System::Object> info, PvpMissionRef mission,
    ferrox::Ref<PvpAgentItemFactory> agentFactory) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // MakeItem invokes the factory unchecked, so a missing one is refused here and not when the
    // first item is made.
    if (!agentFactory)
        ferrox::corlib::ThrowArgumentNull("agentFactory");
    auto vm = ferrox::New<AgentGroupViewModel>();
    vm->_info = std::move(info);
    vm->_mission = std::move(mission);
    vm->_agentFactory = std::move(agentFactory);
    return vm;
}

// Treats the player as the attacker: Our asks the rules for the attacking agents, the other side
// for the defending ones. The steps are fetch, filter, sort and copy into a new list; a null
// mission skips the fetch and gives an empty list, not null.
ferrox::Ref<AgentList> AgentGroupViewModel::QueryAgents(Ownership side) {
    std::vector<AgentStateRef> agents;
    if (_mission)
        agents = GroupRules(_info).GetPvpAgents(
            _mission, side == Ownership::Our ? WardogRole::Attacker : WardogRole::Defender);
    // An agent without its reference cannot be shown.
    agents.erase(std::remove_if(agents.begin(), agents.end(),
                                [](const AgentStateRef& a) { return !a || !a->agentRef; }),
                 agents.end());
    // Has to follow the filter above, since the comparison dereferences agentRef. Rarities 3, 1,
    // 3, 0 come out as 0, 1, 3, 3, and the agent that was first among the 3s stays ahead of the
    // other.
    std::stable_sort(
        agents.begin(), agents.end(), [](const AgentStateRef& a, const AgentStateRef& b) {
            // Compares the enum's numbers, so the display order follows the values given to
            // Rarity.
            return static_cast<int>(a->agentRef->rarity) < static_cast<int>(b->agentRef->rarity);
        });
    ferrox::Ref<AgentList> list = AgentList::New();
    for (auto& agent : agents)
        list->Add(agent);
    return list;
}

ferrox::Ref<IPvpAgentItemViewModel> AgentGroupViewModel::MakeItem(AgentStateRef agent) {
    return _agentFactory->Invoke(std::move(agent));
}

// The query fixes the side, while comparer, factory and remover are the same for both sides. A
// change to how agents are made or dropped therefore has to be made here and in theirItems.
ferrox::Ref<AgentItemCollection> AgentGroupViewModel::ourItems() {
    using C = AgentItemCollection;
    return CacheCollection<AgentStateRef, ferrox::Ref<IPvpAgentItemViewModel>>(
        C::Query::Create<&AgentGroupViewModel::QueryOur>(ferrox::Ref<AgentGroupViewModel>(this)),
        C::Comparer::Static(&SameAgent),
        C::Factory::Create<&AgentGroupViewModel::MakeItem>(ferrox::Ref<AgentGroupViewModel>(this)),
        C::Remover::Static(&DropAgent));
}

ferrox::Ref<AgentItemCollection> AgentGroupViewModel::theirItems() {
    using C = AgentItemCollection;
    return CacheCollection<AgentStateRef, ferrox::Ref<IPvpAgentItemViewModel>>(
        C::Query::Create<&AgentGroupViewModel::QueryTheir>(ferrox::Ref<AgentGroupViewModel>(this)),
        C::Comparer::Static(&SameAgent),
        C::Factory::Create<&AgentGroupViewModel::MakeItem>(ferrox::Ref<AgentGroupViewModel>(this)),
        C::Remover::Static(&DropAgent));
}

FERROX_DESCRIBE(GearGroupViewModel){VORN_GEARGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<GearGroupViewModel> GearGroupViewModel::New(
    ferrox::Ref<System::Object> info, PvpMissionRef mission,
    ferrox::Ref<PvpGearItemFactory> gearFactory) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!gearFactory)
        ferrox::corlib::ThrowArgumentNull("gearFactory");
    auto vm = ferrox::New<GearGroupViewModel>();
    vm->_info = std::move(info);
    vm->_mission = std::move(mission);
    vm->_gearFactory = std::move(gearFactory);
    return vm;
}

// Reads the mission's own lists, with no call to the rules, and keeps their order. Null entries
// are left out, so a list of sword, null, shield gives two items.
ferrox::Ref<GearList> GearGroupViewModel::QueryGear(Ownership side) {
    ferrox::Ref<GearList> list = GearList::New();
    if (!_mission)
        return list;
    // The reference is bound to the mission's list without copying it; the list itself may be
    // null, which the next test covers.
    const auto& gear = side == Ownership::Our ? _mission->attackerGear : _mission->defenderGears;
    if (gear)
        for (const GroupGearRef& g : *gear)
            if (g)
                list->Add(g);
    return list;
}

ferrox::Ref<IPvpGearItemViewModel> GearGroupViewModel::MakeItem(GroupGearRef gear) {
    return _gearFactory->Invoke(std::move(gear));
}

// Built like the agent collections, but SameGear compares references to gear definitions, so the
// same GearRef listed twice gives two entries that compare equal.
ferrox::Ref<GearItemCollection> GearGroupViewModel::ourItems() {
    using C = GearItemCollection;
    return CacheCollection<GroupGearRef, ferrox::Ref<IPvpGearItemViewModel>>(
        C::Query::Create<&GearGroupViewModel::QueryOur>(ferrox::Ref<GearGroupViewModel>(this)),
        C::Comparer::Static(&SameGear),
        C::Factory::Create<&GearGroupViewModel::MakeItem>(ferrox::Ref<GearGroupViewModel>(this)),
        C::Remover::Static(&DropGear));
}

ferrox::Ref<GearItemCollection> GearGroupViewModel::theirItems() {
    using C = GearItemCollection;
    return CacheCollection<GroupGearRef, ferrox::Ref<IPvpGearItemViewModel>>(
        C::Query::Create<&GearGroupViewModel::QueryTheir>(ferrox::Ref<GearGroupViewModel>(this)),
        C::Comparer::Static(&SameGear),
        C::Factory::Create<&GearGroupViewModel::MakeItem>(ferrox::Ref<GearGroupViewModel>(this)),
        C::Remover::Static(&DropGear));
}

// The sides stand next to each other, so the longer one sets the height. With 5 against 3 agents
// it is 5 * 300 + 73 + 32 = 1605; with none on either side the header and footer leave 105.
std::int32_t GroupBounds::Agents(std::int32_t ours, std::int32_t theirs) {
    return std::max(ours, theirs) * ItemHeight + AgentHeaderHeight + FooterHeight;
}

// Differs from Agents in the header alone: 2 against 4 pieces give 4 * 300 + 75 + 32 = 1307.
std::int32_t GroupBounds::Gear(std::int32_t ours, std::int32_t theirs) {
    return std::max(ours, theirs) * ItemHeight + GearHeaderHeight + FooterHeight;
}

// Lists the enum first and the abstract bases ahead of the classes that derive from them; the two
// factory delegates come last.
void RegisterTeamGroupViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<Ownership>(image, kPvpNamespace);
    ferrox::RegisterClass<IPvpAgentItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<IPvpGearItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<IAgentGroupViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<IGearGroupViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpAgentItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpGearItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<AgentGroupViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<GearGroupViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpAgentItemFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpGearItemFactory>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
