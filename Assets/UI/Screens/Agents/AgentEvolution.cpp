/*
 * Runs the evolve tab: slot 0 holds the agent to evolve, slots 1 and 2 the agents to use up. A
 * click on a slot raises its pick request, which the tab turns into a call to a picker with a
 * callback; the callback stores the answer in the slot and signals a change. The readable values
 * are computed from the slots and the play rules. The evolvee has to be picked first, since it
 * opens the consume slots and decides which recombinator is needed. Evolving looks up the state of
 * all three agents, sends the order, shows the success and rebuilds the slots.
 */
#include "UI/Screens/Agents/AgentEvolution.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using UIIoC::Common::ViewModels::ReadableRef;
using SlotVMRef = ferrox::Ref<AgentForEvolutionSlotViewModel>;
using EvolutionRef = ferrox::Ref<AgentEvolutionViewModel>;

FERROX_DESCRIBE(AgentEvolveState){VORN_AGENTEVOLVESTATE_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IAgentForEvolutionSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentForEvolutionSlotViewModel) {
    VORN_AGENTFOREVOLUTIONSLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
FERROX_DESCRIBE(IAgentEvolutionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Evolve and ShowHelp are entered by name in the class record. The handlers and Read methods are
// not; they are bound through member pointers.
FERROX_DESCRIBE(AgentEvolutionViewModel) {
    VORN_AGENTEVOLUTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Evolve);
    FERROX_METHOD(builder, ShowHelp);
}
VORN_DESCRIBE_SHELL_DELEGATE(PickAgentToEvolveDelegate)
VORN_DESCRIBE_SHELL_DELEGATE(PickAgentToConsumeDelegate)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAgentEvolutionSuccessInEvolve)
VORN_DESCRIBE_SHELL_DELEGATE(ShowPickEvolvee)
VORN_DESCRIBE_SHELL_DELEGATE(ShowPickAgentsToConsumeForEvolution)
VORN_DESCRIBE_SHELL_DELEGATE(AgentForEvolutionSlotViewModelFactory)

// ---- a slot

SlotVMRef AgentForEvolutionSlotViewModel::New(ferrox::Ref<System::Object> info,
                                              std::int32_t trainingLevel, std::int32_t slot) {
    // An object that is not the play rules is reported as a null argument too.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    SlotVMRef vm = ferrox::New<AgentForEvolutionSlotViewModel>();
    vm->_playInfo = std::move(info);
    vm->_trainingLevel = trainingLevel;
    vm->_slot = slot;
    // Goes through `_playInfo` because `info` was emptied by the move above. Subscribing comes
    // last, so a change signal finds the fields filled in.
    RulesOf(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&AgentForEvolutionSlotViewModel::HandleChanged>(vm));
    return vm;
}

void AgentForEvolutionSlotViewModel::OnDestroyed() {
    // Holds a reference to this object for the whole call, as removing the handler may drop
    // another one while the base class's step is still to come.
    SlotVMRef keep(this);
    // A new delegate is built for the removal; it matches the one added in New because target and
    // method are the same, not the instance.
    if (IsRules(_playInfo))
        RulesOf(_playInfo).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentForEvolutionSlotViewModel::HandleChanged>(keep));
    IAgentForEvolutionSlotViewModel::OnDestroyed();
}

void AgentForEvolutionSlotViewModel::add_onPickRequested(ferrox::Ref<PickRequestedHandler> h) {
    // Combine returns the joined delegate and leaves its arguments alone, so the result has to be
    // stored.
    onPickRequested = ferrox::corlib::Combine(onPickRequested, h);
}
void AgentForEvolutionSlotViewModel::remove_onPickRequested(ferrox::Ref<PickRequestedHandler> h) {
    onPickRequested = ferrox::corlib::Remove(onPickRequested, h);
}

// Null empties the slot. The training level is left as it was; TakeEvolvee sets it separately.
void AgentForEvolutionSlotViewModel::set_agent(EvolveAgentRef agent) {
    _agentRef = std::move(agent);
    SignalStuffThatChanged();
}

// Each use defines one getter that wraps a Read method in a Func and hands it to Cache. The Read
// methods look at plain fields, so every setter has to signal after writing or readers would keep
// the old value.
#define VORN_EVOSLOT_CACHED(Type_, Getter_, Reader_)                                               \
    ReadableRef<Type_> AgentForEvolutionSlotViewModel::Getter_() {                                 \
        return Cache<Type_>(System::Func<Type_>::Create<&AgentForEvolutionSlotViewModel::Reader_>( \
            SlotVMRef(this)));                                                                     \
    }
VORN_EVOSLOT_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_EVOSLOT_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_EVOSLOT_CACHED(bool, canAssign, ReadCanAssign)
VORN_EVOSLOT_CACHED(bool, isAssigned, ReadAssigned)
VORN_EVOSLOT_CACHED(std::int32_t, slot, ReadSlot)
#undef VORN_EVOSLOT_CACHED

ferrox::StringRef AgentForEvolutionSlotViewModel::ReadPhoto() {
    return _agentRef ? _agentRef->icon : ferrox::StringRef();
}

void AgentForEvolutionSlotViewModel::Click() {
    // The delegate is null while nobody subscribes. The slot passes itself, so one handler can
    // serve all three slots and find the index from the reference.
    if (onPickRequested)
        onPickRequested->Invoke(EvolutionSlotRef(this));
}

void AgentForEvolutionSlotViewModel::SetTrainingLevel(std::int32_t level) {
    _trainingLevel = level;
    SignalStuffThatChanged();
}

void AgentForEvolutionSlotViewModel::SetCanAssign(bool canAssign) {
    _canAssign = canAssign;
    SignalStuffThatChanged();
}

// ---- the tab

// A consume slot's pick: the slot it fills.
#define VORN_CONSUMEEPICK_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionViewModel>, owner,          \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, slot, ferrox::kFieldPublic)
// ConsumeePicked delivers only an agent, so this object remembers which slot asked. Its reference
// to `owner` keeps the tab's view model alive while a picker holds the callback.
class ConsumeePick final : public System::Object {
    FERROX_CLASS(ConsumeePick, System::Object)
public:
    VORN_CONSUMEEPICK_FIELDS(FERROX_DECLARE_FIELD)
    ConsumeePick() = default;
    void Run(EvolveAgentRef agent) { owner->TakeConsumee(slot, std::move(agent)); }
};
FERROX_DESCRIBE(ConsumeePick){VORN_CONSUMEEPICK_FIELDS(FERROX_RECORD_FIELD)}

EvolutionRef AgentEvolutionViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
    ferrox::Ref<PickAgentToEvolveDelegate> pickEvolvee,
    ferrox::Ref<PickAgentToConsumeDelegate> pickConsumee,
    ferrox::Ref<AgentForEvolutionSlotViewModelFactory> slots,
    ferrox::Ref<ShowAgentEvolutionSuccessInEvolve> showSuccess,
    ferrox::Ref<System::Action<>> showHelp) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    // A cast of a null pointer gives null, so this catches missing orders as well as an object of
    // the wrong type. Evolve relies on it when it casts to a reference.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    // Checked once here, which is why the calls to these five delegates further down have no null
    // tests.
    if (!pickEvolvee || !pickConsumee || !slots || !showSuccess || !showHelp)
        ferrox::corlib::ThrowArgumentNull("delegates");
    EvolutionRef vm = ferrox::New<AgentEvolutionViewModel>();
    vm->_agents = EvolutionSlotCollection::New();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_pickEvolvee = std::move(pickEvolvee);
    vm->_pickAgentToConsume = std::move(pickConsumee);
    vm->_agentsFactory = std::move(slots);
    vm->_showEvolutionSuccess = std::move(showSuccess);
    vm->_showHelp = std::move(showHelp);
    // Needs `_agents` and `_agentsFactory` set, and runs before the subscription so that a state
    // change finds three slots in place.
    vm->RefreshAgents();
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentEvolutionViewModel::HandleChanged>(vm));
    return vm;
}

void AgentEvolutionViewModel::OnDestroyed() {
    EvolutionRef keep(this);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentEvolutionViewModel::HandleChanged>(keep));
    // The slots have subscriptions of their own to the play rules; destroying them here releases
    // those too.
    ClearAgents();
    IAgentEvolutionViewModel::OnDestroyed();
}

void AgentEvolutionViewModel::add_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) {
    ScrollToEndNeeded = ferrox::corlib::Combine(ScrollToEndNeeded, handler);
}
void AgentEvolutionViewModel::remove_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) {
    ScrollToEndNeeded = ferrox::corlib::Remove(ScrollToEndNeeded, handler);
}

// Gives null past the end, as after ClearAgents, or when there is no collection. The index must
// not be negative.
EvolutionSlotRef AgentEvolutionViewModel::SlotAt(std::int32_t index) {
    return _agents && index < _agents->get_Count() ? _agents->get_Item(index) : nullptr;
}

void AgentEvolutionViewModel::ClearAgents() {
    if (!_agents)
        return;
    auto handler = PickRequestedHandler::Create<&AgentEvolutionViewModel::HandlePickRequested>(
        EvolutionRef(this));
    for (std::int32_t i = 0; i < _agents->get_Count(); ++i) {
        EvolutionSlotRef slot = _agents->get_Item(i);
        // Detached before Destroy, so a slot that someone still holds can no longer reach this
        // tab.
        slot->remove_onPickRequested(handler);
        slot->Destroy();
    }
    _agents->Clear();
}

// Replaces the slots with new ones instead of blanking the old, so agent, level and assignability
// all start afresh. Runs at creation and after an evolution.
void AgentEvolutionViewModel::RefreshAgents() {
    EvolutionRef keep(this);
    ClearAgents();
    auto handler =
        PickRequestedHandler::Create<&AgentEvolutionViewModel::HandlePickRequested>(keep);
    for (std::int32_t i = 0; i < 3; ++i) {
        EvolutionSlotRef slot = _agentsFactory->Invoke(nullptr, 0, i);
        slot->add_onPickRequested(handler);
        _agents->Add(slot);
    }
    // Only the main slot can be filled at first. The consume slots stay closed until TakeEvolvee
    // opens them, because their candidates depend on the evolvee.
    _agents->get_Item(0)->SetCanAssign(true);
    SignalStuffThatChanged();
}

void AgentEvolutionViewModel::HandlePickRequested(EvolutionSlotRef slot) {
    EvolutionRef keep(this);
    // Negative for a slot that is not in the collection; such a request is dropped below.
    const std::int32_t index = _agents->IndexOf(slot);
    if (index == 0) {
        _pickEvolvee->Invoke(EvolveePicked::Create<&AgentEvolutionViewModel::TakeEvolvee>(keep));
        return;
    }
    if (index < 0)
        return;
    EvolutionSlotRef main = SlotAt(0);
    auto excluded = ferrox::ArrayRef<EvolveAgentRef>::New(1);
    // The other consume slot's agent, so one agent is not offered for both: index 1 reads slot 2,
    // index 2 reads slot 1. The entry is null if that slot is empty.
    excluded[0] = SlotAt(index == 1 ? 2 : 1)->get_agent();
    ferrox::Ref<ConsumeePick> pick = ferrox::New<ConsumeePick>();
    pick->owner = keep;
    pick->slot = index;
    _pickAgentToConsume->Invoke(main->trainingLevel()->get_value(), main->get_agent(), excluded,
                                ConsumeePicked::Create<&ConsumeePick::Run>(pick));
}

void AgentEvolutionViewModel::TakeEvolvee(ferrox::Ref<AgentEvolveState> picked) {
    if (!picked)
        return;
    EvolutionSlotRef main = SlotAt(0);
    main->set_agent(picked->agent);
    main->SetTrainingLevel(picked->trainingLevel);
    // Agents chosen for the previous evolvee and level may not be allowed for the new one, so both
    // consume slots are emptied, even when the same evolvee is picked again.
    for (std::int32_t i = 1; i < 3; ++i) {
        SlotAt(i)->set_agent(nullptr);
        SlotAt(i)->SetCanAssign(true);
    }
    // The setters above signal for their slots only. The tab's own values, such as canEvolve,
    // depend on the slots and need this signal.
    SignalStuffThatChanged();
}

void AgentEvolutionViewModel::TakeConsumee(std::int32_t slot, EvolveAgentRef agent) {
    EvolutionRef keep(this);
    SlotAt(slot)->set_agent(std::move(agent));
    SignalStuffThatChanged();
    // Scrolls only once all three slots are filled: with slot 1 still empty, filling slot 2 does
    // nothing more. Replacing an agent in a full tab scrolls again.
    bool full = true;
    for (std::int32_t i = 0; i < 3; ++i)
        full = full && SlotAt(i)->get_agent();
    if (full && ScrollToEndNeeded)
        ScrollToEndNeeded->Invoke();
}

namespace {
std::int32_t RecombinatorCount(PlayRules& rules, AgentRef* agent) {
    auto recombinator = rules.GetRecombinatorNeeded(agent);
    // Zero means either that none are owned or that the rules name no recombinator for the agent;
    // canEvolve is false in both cases.
    return recombinator ? rules.GetInventoryItemCount(recombinator.Get()) : 0;
}
} // namespace

#define VORN_EVOLUTION_CACHED(Type_, Getter_, Reader_)                                             \
    ReadableRef<Type_> AgentEvolutionViewModel::Getter_() {                                        \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentEvolutionViewModel::Reader_>(EvolutionRef(this)));   \
    }
VORN_EVOLUTION_CACHED(bool, detailsVisible, ReadDetails)
VORN_EVOLUTION_CACHED(ferrox::StringRef, recombinatorName, ReadRecombinatorName)
VORN_EVOLUTION_CACHED(ferrox::StringRef, recombinatorIcon, ReadRecombinatorIcon)
VORN_EVOLUTION_CACHED(bool, anyRecombinatorsOwned, ReadAnyOwned)
VORN_EVOLUTION_CACHED(std::int32_t, recombinatorsOwned, ReadOwned)
VORN_EVOLUTION_CACHED(bool, canEvolve, ReadCanEvolve)
#undef VORN_EVOLUTION_CACHED

bool AgentEvolutionViewModel::ReadDetails() {
    // The other readers call this first, as it covers both a missing slot 0 and an empty one
    // before they use its agent.
    return SlotAt(0) && SlotAt(0)->get_agent();
}
ferrox::StringRef AgentEvolutionViewModel::ReadRecombinatorName() {
    if (!ReadDetails())
        return ferrox::NewString("");
    auto recombinator = RulesOf(_info).GetRecombinatorNeeded(SlotAt(0)->get_agent().Get());
    return recombinator ? recombinator->get_name() : ferrox::NewString("");
}
ferrox::StringRef AgentEvolutionViewModel::ReadRecombinatorIcon() {
    if (!ReadDetails())
        return ferrox::NewString("");
    auto recombinator = RulesOf(_info).GetRecombinatorNeeded(SlotAt(0)->get_agent().Get());
    return recombinator ? recombinator->icon : ferrox::NewString("");
}
std::int32_t AgentEvolutionViewModel::ReadOwned() {
    if (!ReadDetails())
        return 0;
    return RecombinatorCount(RulesOf(_info), SlotAt(0)->get_agent().Get());
}
bool AgentEvolutionViewModel::ReadAnyOwned() {
    return ReadOwned() > 0;
}
// Needs three filled slots and at least one recombinator: two agents and five recombinators still
// give false.
bool AgentEvolutionViewModel::ReadCanEvolve() {
    for (std::int32_t i = 0; i < 3; ++i)
        if (!SlotAt(i) || !SlotAt(i)->get_agent())
            return false;
    return ReadOwned() > 0;
}

void AgentEvolutionViewModel::Evolve() {
    EvolutionRef keep(this);
    PlayRules& rules = RulesOf(_info);
    // Copies of the slots' agents, needed because the success display wants them and RefreshAgents
    // discards the slots.
    EvolveAgentRef agents[3];
    ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState> states[3];
    for (std::int32_t i = 0; i < 3; ++i) {
        agents[i] = SlotAt(i) ? SlotAt(i)->get_agent() : nullptr;
        // Looked up at the moment of evolving, since an agent may have gone after it was put in
        // its slot. All three are checked before the order is sent, so it never goes out with a
        // state missing.
        states[i] = agents[i] ? rules.GetAgentState(agents[i]->id) : nullptr;
        // An agent no longer held (or an empty slot): nothing is sent, the slots stay.
        if (!states[i]) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString("Agents: evolve with a slot whose agent is not held").Get());
            return;
        }
    }
    const std::int32_t level = SlotAt(0)->trainingLevel()->get_value();
    // The order names agents by the passports of their states: the evolvee's first, then its
    // current level, then the two to be used up.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).EvolveAgent(
        states[0]->passport, level, states[1]->passport, states[2]->passport);
    // The new level is worked out here and not read back from the state: evolving from level 2
    // shows 3.
    _showEvolutionSuccess->Invoke(level + 1, agents[0], agents[1], agents[2]);
    RefreshAgents();
}

void AgentEvolutionViewModel::ShowHelp() {
    _showHelp->Invoke();
}

void RegisterAgentEvolutionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentEvolveState>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentForEvolutionSlotViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentForEvolutionSlotViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<IAgentEvolutionViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentEvolutionViewModel>(image, kAgentsNamespace);
    // Declared in this source file alone, so it has to be registered here.
    ferrox::RegisterClass<ConsumeePick>(image, kAgentsNamespace);
    ferrox::RegisterClass<PickAgentToEvolveDelegate>(image, kAgentsNamespace);
    ferrox::RegisterClass<PickAgentToConsumeDelegate>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowAgentEvolutionSuccessInEvolve>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowPickEvolvee>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowPickAgentsToConsumeForEvolution>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentForEvolutionSlotViewModelFactory>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
