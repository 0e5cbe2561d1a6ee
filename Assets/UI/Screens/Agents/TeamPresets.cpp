/*
 * Presents a team preset with its slots and carries out the taps on them. A preset lists its slot
 * keys and has a factory make one item for each; an item reads its values from the rules by preset
 * index and slot. Both item types subscribe HandleChanged to the rules' change event in New and
 * take it off in OnDestroyed, and the slot item also listens to the shared list mode. A change
 * makes them signal, so that cached values are read again through the Read methods. Taps leave as
 * orders through IPlayOrders, as a new list mode or through the actions given to New.
 */
#include "UI/Screens/Agents/TeamPresets.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace M = Tarnwick::Game::Model;
using M::State::Agents::AgentState;
using UIIoC::Common::ViewModels::ReadableRef;
using PresetRef = ferrox::Ref<TeamPresetItemViewModel>;
using SlotRef = ferrox::Ref<TeamSlotItemViewModel>;
using SlotList = System::Collections::Generic::List<TeamSlot>;

namespace {
// Lets the slot collection tell whether two keys stand for the same item.
bool SameSlot(TeamSlot a, TeamSlot b) {
    return a == b;
}
// The collection's remover. Destroying an item is what takes its listeners off the rules and the
// list mode, so dropping the reference alone would leave them subscribed. A null item is skipped.
void DestroySlot(SlotItemRef slot) {
    if (slot)
        slot->Destroy();
}
// The orders are stored as a plain object, so the interface is found by a cast at each use. A null
// object and one of the wrong type both end in the null reference error.
Tarnwick::Game::Play::IPlayOrders& OrdersOf(const ferrox::Ref<System::Object>& orders) {
    auto* facade = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get());
    if (!facade)
        ferrox::RaiseNullReference();
    return *facade;
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(TeamSlotItemViewModelFactory)

FERROX_DESCRIBE(ITeamSlotItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ITeamPresetItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(TeamPresetItemViewModel) {
    VORN_TEAMPRESETITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ActivateTeamPreset);
}
FERROX_DESCRIBE(TeamSlotItemViewModel) {
    VORN_TEAMSLOTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, ShowEffectDescription);
}

// ---- preset

PresetRef TeamPresetItemViewModel::New(ferrox::Ref<System::Object> info,
                                       ferrox::Ref<System::Object> orders, std::int32_t teamIndex,
                                       ferrox::Ref<SlotFactory> slotFactory) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    // The same cast that OrdersOf makes later, so wrong orders fail here and not at the first tap.
    // A null object fails it as well.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!slotFactory)
        ferrox::corlib::ThrowArgumentNull("slotFactory");
    PresetRef vm = ferrox::New<TeamPresetItemViewModel>();
    vm->_playInfo = std::move(info);
    vm->_playOrders = std::move(orders);
    vm->_teamIndex = teamIndex;
    vm->_teamSlotItemViewModelFactory = std::move(slotFactory);
    // Subscribed after the fields are set, so that a change event finds a complete item.
    RulesOf(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&TeamPresetItemViewModel::HandleChanged>(vm));
    return vm;
}

// The delegate made here equals the one added in New, since delegates compare by target and
// method. The local reference keeps the object alive while the subscription, which also refers to
// it, is taken away. The base class is told last.
void TeamPresetItemViewModel::OnDestroyed() {
    PresetRef keep(this);
    if (IsRules(_playInfo))
        RulesOf(_playInfo).remove_OnSomeStateChanged(
            System::Action<>::Create<&TeamPresetItemViewModel::HandleChanged>(keep));
    ITeamPresetItemViewModel::OnDestroyed();
}

// Gives the same five keys in the same order on each call. Locked slots are in the list too; their
// items report State::Locked.
ferrox::Ref<SlotList> TeamPresetItemViewModel::ReadSlots() {
    ferrox::Ref<SlotList> slots = SlotList::New();
    for (TeamSlot slot :
         {TeamSlot::Slot1, TeamSlot::Slot2, TeamSlot::Slot3, TeamSlot::Slot4, TeamSlot::Slot5})
        slots->Add(slot);
    return slots;
}

// The factory is told only the slot, so the preset index and the list mode have to be bound into
// it beforehand.
SlotItemRef TeamPresetItemViewModel::MakeSlot(TeamSlot slot) {
    return _teamSlotItemViewModelFactory->Invoke(slot);
}

// The four delegates are the key list, the key comparison, the maker and the remover. Because
// ReadSlots returns a new list with equal keys, matching has to go by SameSlot and not by the list
// object.
ferrox::Ref<SlotCollection> TeamPresetItemViewModel::teamSlots() {
    return CacheCollection<TeamSlot, SlotItemRef>(
        SlotCollection::Query::Create<&TeamPresetItemViewModel::ReadSlots>(PresetRef(this)),
        SlotCollection::Comparer::Static(&SameSlot),
        SlotCollection::Factory::Create<&TeamPresetItemViewModel::MakeSlot>(PresetRef(this)),
        SlotCollection::Remover::Static(&DestroySlot));
}

ReadableRef<bool> TeamPresetItemViewModel::isActive() {
    return Cache<bool>(
        System::Func<bool>::Create<&TeamPresetItemViewModel::ReadActive>(PresetRef(this)));
}

// Asked by index, so a preset needs no knowledge of the others to know whether it is the active
// one.
bool TeamPresetItemViewModel::ReadActive() {
    return RulesOf(_playInfo).IsTeamPresetActive(_teamIndex);
}

void TeamPresetItemViewModel::ActivateTeamPreset() {
    // Sent also for the preset already active.
    OrdersOf(_playOrders).SetTeamPresetActive(_teamIndex);
}

// ---- slot

SlotRef TeamSlotItemViewModel::New(ferrox::Ref<System::Object> info,
                                   ferrox::Ref<System::Object> orders, std::int32_t teamIndex,
                                   TeamSlot slot, ferrox::Ref<System::Object> listMode,
                                   ferrox::Ref<System::Action<>> showSlotBonus,
                                   ferrox::Ref<HealAgentAction> showHealAgent) {
    // The checks come before any subscription, so a failing call leaves no listener behind.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    // Only null is refused here; what the object holds is read later through ReadAgentMode.
    if (!listMode)
        ferrox::corlib::ThrowArgumentNull("listMode");
    if (!showSlotBonus)
        ferrox::corlib::ThrowArgumentNull("showSlotBonus");
    if (!showHealAgent)
        ferrox::corlib::ThrowArgumentNull("showHealAgent");
    SlotRef vm = ferrox::New<TeamSlotItemViewModel>();
    vm->_playInfo = std::move(info);
    vm->_playOrders = std::move(orders);
    vm->_teamSlot = slot;
    vm->_teamIndex = teamIndex;
    vm->_listMode = std::move(listMode);
    vm->_showSlotBonus = std::move(showSlotBonus);
    vm->_showHealAgent = std::move(showHealAgent);
    // One handler serves both sources: the mode changes the shade, the rules change the agent,
    // lock and injury values.
    auto changed = System::Action<>::Create<&TeamSlotItemViewModel::HandleChanged>(vm);
    AddModeListener(vm->_listMode.Get(), changed);
    RulesOf(vm->_playInfo).add_OnSomeStateChanged(changed);
    return vm;
}

void TeamSlotItemViewModel::OnDestroyed() {
    SlotRef keep(this);
    // Equal to the delegate added in New, so it removes the listeners from both sources. Leaving
    // either out would keep signalling a destroyed item.
    auto changed = System::Action<>::Create<&TeamSlotItemViewModel::HandleChanged>(keep);
    RemoveModeListener(_listMode.Get(), changed);
    if (IsRules(_playInfo))
        RulesOf(_playInfo).remove_OnSomeStateChanged(changed);
    ITeamSlotItemViewModel::OnDestroyed();
}

// Looked up afresh on each call and null for an empty slot, so callers test the result or have
// already ruled that case out.
ferrox::Ref<AgentState> TeamSlotItemViewModel::GetAgentState() {
    return RulesOf(_playInfo).GetAgentStateAtSlot(_teamIndex, _teamSlot);
}

// An empty slot counts as not incapacitated. A true result therefore also means that there is an
// agent, which Open relies on.
bool TeamSlotItemViewModel::IsIncapacitated() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && RulesOf(_playInfo).IsAgentIncapacitated(agent.Get());
}

#define VORN_TEAMSLOT_CACHED(Type_, Getter_, Reader_)                                              \
    ReadableRef<Type_> TeamSlotItemViewModel::Getter_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&TeamSlotItemViewModel::Reader_>(SlotRef(this)));          \
    }
// Each getter binds its reader to this item and hands it to Cache, as the preset's isActive does
// by hand.
VORN_TEAMSLOT_CACHED(State, state, ReadState)
VORN_TEAMSLOT_CACHED(ferrox::StringRef, slotName, ReadSlotName)
VORN_TEAMSLOT_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_TEAMSLOT_CACHED(ferrox::StringRef, effect, ReadEffect)
VORN_TEAMSLOT_CACHED(bool, isShaded, ReadShaded)
#undef VORN_TEAMSLOT_CACHED

ReadableRef<bool> TeamSlotItemViewModel::isIncapacitated() {
    // Made on first use and kept in a field, so that the countdown's condition and its reader
    // consult one and the same value.
    if (!_cachedIsIncapacitated)
        _cachedIsIncapacitated = Cache<bool>(
            System::Func<bool>::Create<&TeamSlotItemViewModel::IsIncapacitated>(SlotRef(this)));
    return _cachedIsIncapacitated;
}

ReadableRef<System::TimeSpan> TeamSlotItemViewModel::injuryCountdown() {
    // Without a timer the countdown is an ordinary cached value, read again when the item signals.
    // With one it is volatile: the first delegate says whether the time is running, the second
    // reads it.
    if (!timer())
        return Cache<System::TimeSpan>(
            System::Func<System::TimeSpan>::Create<&TeamSlotItemViewModel::ReadCountdown>(
                SlotRef(this)));
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&TeamSlotItemViewModel::ReadCachedIncapacitated>(SlotRef(this)),
        System::Func<System::TimeSpan>::Create<&TeamSlotItemViewModel::ReadCountdown>(
            SlotRef(this)));
}

// The order decides: a locked slot reports Locked even if an agent is found there, and the injury
// is looked at only once an agent is known. An open slot with a healthy agent gives
// NormalAssigned.
State TeamSlotItemViewModel::ReadState() {
    if (RulesOf(_playInfo).IsTeamSlotLocked(_teamSlot))
        return State::Locked;
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return State::Empty;
    return RulesOf(_playInfo).IsAgentIncapacitated(agent.Get()) ? State::InjuredAssigned
                                                                : State::NormalAssigned;
}

ferrox::StringRef TeamSlotItemViewModel::ReadSlotName() {
    return RulesOf(_playInfo).GetSlotName(_teamSlot);
}

// Null when the slot is empty or its agent has no reference record.
ferrox::StringRef TeamSlotItemViewModel::ReadPhoto() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && agent->agentRef ? agent->agentRef->icon : ferrox::StringRef();
}

ferrox::StringRef TeamSlotItemViewModel::ReadEffect() {
    // A locked slot shows this fixed word in place of its bonus.
    if (RulesOf(_playInfo).IsTeamSlotLocked(_teamSlot))
        return ferrox::NewString("Locked");
    return RulesOf(_playInfo).GetSlotBonusDescription(_teamSlot);
}

bool TeamSlotItemViewModel::ReadShaded() {
    ferrox::Ref<AgentMode> mode = ReadAgentMode(_listMode.Get());
    // While an agent is being chosen for a slot, the other slots are shaded: with currentSlot at
    // Slot2, Slot3 is shaded and Slot2 is not.
    if (auto* agentMode = dynamic_cast<AssignAgentMode*>(mode.Get()))
        return agentMode->currentSlot != _teamSlot;
    // While a slot is being chosen for an agent, the test does not look at the slot: if that agent
    // leads this preset, its five slots are shaded together. Open refuses the same placement.
    if (auto* slotMode = dynamic_cast<AssignSlotMode*>(mode.Get())) {
        ferrox::Ref<AgentState> leader = RulesOf(_playInfo).GetTeamLeader(_teamIndex);
        return leader && leader->agentRef.Get() == slotMode->currentAgent.Get();
    }
    // In the default mode nothing is shaded.
    return false;
}

bool TeamSlotItemViewModel::ReadCachedIncapacitated() {
    return isIncapacitated()->get_value();
}

System::TimeSpan TeamSlotItemViewModel::ReadCountdown() {
    // Zero time stands for no injury. The agent is tested again below, because the cached flag can
    // be older than the state and the slot may have been emptied since.
    if (!ReadCachedIncapacitated())
        return System::TimeSpan();
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return System::TimeSpan();
    return Seconds(RulesOf(_playInfo).GetIncapacitationActivityRemainingSeconds(agent.Get()));
}

// What a tap does depends on the list mode: it completes an assignment, opens healing or starts an
// assignment. The local reference keeps the item alive, since orders and mode changes call out to
// listeners that might let go of it.
void TeamSlotItemViewModel::Open() {
    SlotRef keep(this);
    PlayRules& rules = RulesOf(_playInfo);
    ferrox::Ref<AgentMode> mode = ReadAgentMode(_listMode.Get());
    if (auto* slotMode = dynamic_cast<AssignSlotMode*>(mode.Get())) {
        if (!slotMode->currentAgent)
            return;
        // The mode holds a reference record; the order needs the player's own agent, found by id.
        // Without one, or if the agent leads this preset, the tap does nothing and the mode stays.
        ferrox::Ref<AgentState> agent = rules.GetAgentState(slotMode->currentAgent->id);
        if (!agent || rules.GetTeamLeader(_teamIndex).Get() == agent.Get())
            return;
        // The agent is named by its passport here, not by the id used for the lookup.
        OrdersOf(_playOrders)
            .SetTeamPresetSlot(_teamIndex, static_cast<std::int32_t>(_teamSlot), agent->passport);
        // The order goes out first, then the mode returns to default, which ends the assignment
        // and clears the shades.
        WriteAgentMode(_listMode.Get(), AgentMode::GetDefaultMode());
        return;
    }
    // In another mode, such as an agent already being chosen for a slot, the tap is ignored.
    if (!AgentMode::IsDefault(mode.Get()))
        return;
    // An injured agent leads to healing instead of a replacement. The state is read directly and
    // not from the cache, so GetAgentState on the next line finds the agent.
    if (IsIncapacitated()) {
        _showHealAgent->Invoke(GetAgentState()->agentRef);
        return;
    }
    // Records slot and preset, so that the agent picked next can be sent to this place.
    WriteAgentMode(_listMode.Get(), AssignAgentMode::New(_teamSlot, _teamIndex));
}

void TeamSlotItemViewModel::ShowEffectDescription() {
    _showSlotBonus->Invoke();
}

// The enum and the abstract bases come before the classes that use them.
void RegisterTeamPresetClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<State>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamSlotItemViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<ITeamSlotItemViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<ITeamPresetItemViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamPresetItemViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamSlotItemViewModel>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
