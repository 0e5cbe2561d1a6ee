/*
 * Builds the list of agents that can be trained and carries out the training of a chosen one. The
 * tab view model reads the candidates from the play rules, sorts them and hands them to a cached
 * collection, which turns each into an entry view model through the injected factory. Both view
 * models subscribe to the rules' state change in New and unsubscribe in OnDestroyed, so the two
 * must stay in step. A click on an entry sends the order, compares the owned copies before and
 * after, and reports success through a callback.
 */
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViewModels.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining {

using EntryList = System::Collections::Generic::List<ferrox::Ref<AgentToTrain>>;
using TrainingRef = ferrox::Ref<AgentTrainingViewModel>;
using ItemRef = ferrox::Ref<AgentForTrainingItemViewModel>;

namespace {
// Given to the collection as its remover, so an entry that leaves the list is destroyed and drops
// its subscription to the rules. A null entry is passed over.
void DestroyEntry(EntryRef entry) {
    if (entry)
        entry->Destroy();
}
// A missing agent or id yields an empty string, so the sort below can compare such pairs without
// dereferencing null; they come first.
std::string IdOf(const ferrox::Ref<AgentRef>& agent) {
    return agent && agent->id ? agent->id->ToUtf8() : std::string();
}
} // namespace

// This delegate is declared in the AgentTraining namespace and is described there; the two
// factories of the outer namespace are described at the end.
VORN_DESCRIBE_SHELL_DELEGATE(AgentFactory)

FERROX_DESCRIBE(AgentToTrain){
    // Records the same list that declares the fields in the class, so the description cannot miss
    // a field that the list contains.
    VORN_AGENTTOTRAIN_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IAgentForTrainingItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAgentTrainingViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentTrainingViewModel) {
    // Besides the fields, ShowHelp is the one method recorded here; the agents collection and its
    // helpers are reached from C++.
    VORN_AGENTTRAININGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}
FERROX_DESCRIBE(AgentForTrainingItemViewModel) {
    VORN_AGENTFORTRAININGITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

// Accepts a null agent without complaint; the check comes in AgentForTrainingItemViewModel::New.
ferrox::Ref<AgentToTrain> AgentToTrain::New(ferrox::Ref<AgentRef> agent, std::int32_t level) {
    ferrox::Ref<AgentToTrain> entry = ferrox::New<AgentToTrain>();
    entry->agentRef = std::move(agent);
    entry->trainingLevel = level;
    return entry;
}

// ReadEntries makes new objects on each run, so comparing the entries' own pointers would make all
// of them look new. Two nulls are equal and one null is not; the same agent at levels 1 and 2
// gives two different entries.
bool AgentToTrain::Same(ferrox::Ref<AgentToTrain> a, ferrox::Ref<AgentToTrain> b) {
    if (!a || !b)
        return a.Get() == b.Get();
    return a->agentRef.Get() == b->agentRef.Get() && a->trainingLevel == b->trainingLevel;
}

// ---- the tab

TrainingRef AgentTrainingViewModel::New(ferrox::Ref<System::Object> info,
                                        ferrox::Ref<AgentFactory> factory,
                                        ferrox::Ref<System::Action<>> showHelp) {
    // Runs before anything is created, so a refused argument leaves no half-built view model
    // subscribed to the rules.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    TrainingRef vm = ferrox::New<AgentTrainingViewModel>();
    vm->_info = std::move(info);
    vm->_agentsFactory = std::move(factory);
    vm->_showHelp = std::move(showHelp);
    // Comes after the fields are set, because a change signalled from here on makes the view
    // model's values be read through them.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentTrainingViewModel::HandleChanged>(vm));
    return vm;
}

void AgentTrainingViewModel::OnDestroyed() {
    // Holds the object while its handler is taken off, in case that releases the last other
    // reference, and serves as the target of the delegate.
    TrainingRef keep(this);
    // The delegate is made anew, so the removal relies on delegates matching by target and method.
    // The check covers an object whose _info was not set by New.
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentTrainingViewModel::HandleChanged>(keep));
    IAgentTrainingViewModel::OnDestroyed();
}

ferrox::Ref<EntryList> AgentTrainingViewModel::ReadEntries() {
    auto pairs = RulesOf(_info).GetAgentsToTrain();
    // Orders by id, then level: (b,1), (a,2), (a,1) becomes (a,1), (a,2), (b,1). Ids compare as
    // text, so "a10" stands before "a2".
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        const std::string x = IdOf(a.agentRef), y = IdOf(b.agentRef);
        if (x != y)
            return x < y;
        return a.trainingLevel < b.trainingLevel;
    });
    ferrox::Ref<EntryList> list = EntryList::New();
    for (const auto& pair : pairs)
        list->Add(AgentToTrain::New(pair.agentRef, pair.trainingLevel));
    return list;
}

EntryRef AgentTrainingViewModel::MakeEntry(ferrox::Ref<AgentToTrain> entry) {
    return _agentsFactory->Invoke(std::move(entry));
}

// Hands the collection its four parts: the query for the current pairs, the test for an unchanged
// pair, the maker of new entries and the remover of old ones. Entries whose pair Same recognises
// can thus outlive a state change.
ferrox::Ref<EntryCollection> AgentTrainingViewModel::agents() {
    return CacheCollection<ferrox::Ref<AgentToTrain>, EntryRef>(
        EntryCollection::Query::Create<&AgentTrainingViewModel::ReadEntries>(TrainingRef(this)),
        EntryCollection::Comparer::Static(&AgentToTrain::Same),
        EntryCollection::Factory::Create<&AgentTrainingViewModel::MakeEntry>(TrainingRef(this)),
        EntryCollection::Remover::Static(&DestroyEntry));
}

void AgentTrainingViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// ---- one entry

ItemRef AgentForTrainingItemViewModel::New(ferrox::Ref<System::Object> info,
                                           ferrox::Ref<System::Object> orders,
                                           ferrox::Ref<AgentToTrain> agent,
                                           ferrox::Ref<TrainedAction> onTrained) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    // The pointer cast gives null both for a missing object and for one of another type, so both
    // end in the same exception. Click relies on this check.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    // An entry without an agent is refused as well, since the readers and Click dereference
    // agentRef unchecked.
    if (!agent || !agent->agentRef)
        ferrox::corlib::ThrowArgumentNull("agent");
    if (!onTrained)
        ferrox::corlib::ThrowArgumentNull("onTrained");
    ItemRef vm = ferrox::New<AgentForTrainingItemViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_agent = std::move(agent);
    vm->_onTrained = std::move(onTrained);
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentForTrainingItemViewModel::HandleChanged>(vm));
    return vm;
}

void AgentForTrainingItemViewModel::OnDestroyed() {
    ItemRef keep(this);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentForTrainingItemViewModel::HandleChanged>(keep));
    IAgentForTrainingItemViewModel::OnDestroyed();
}

// Pairs a getter with its reader: name, for example, becomes a cached readable whose value comes
// from ReadName. The macro is undefined after its last use.
#define VORN_TRAININGITEM_CACHED(Type_, Getter_, Reader_)                                          \
    Readable<Type_> AgentForTrainingItemViewModel::Getter_() {                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentForTrainingItemViewModel::Reader_>(ItemRef(this)));  \
    }
VORN_TRAININGITEM_CACHED(ferrox::StringRef, name, ReadName)
VORN_TRAININGITEM_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_TRAININGITEM_CACHED(ferrox::StringRef, background, ReadBackground)
VORN_TRAININGITEM_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_TRAININGITEM_CACHED(std::int32_t, count, ReadCount)
VORN_TRAININGITEM_CACHED(Rarity, rarity, ReadRarity)
VORN_TRAININGITEM_CACHED(ferrox::StringRef, factionIcon, ReadFactionIcon)
#undef VORN_TRAININGITEM_CACHED

ferrox::StringRef AgentForTrainingItemViewModel::ReadName() {
    return _agent->agentRef->get_name();
}
ferrox::StringRef AgentForTrainingItemViewModel::ReadPhoto() {
    return _agent->agentRef->icon;
}
ferrox::StringRef AgentForTrainingItemViewModel::ReadBackground() {
    return _agent->agentRef->backgroundImage;
}
std::int32_t AgentForTrainingItemViewModel::ReadTrainingLevel() {
    return _agent->trainingLevel;
}
// Asked of the rules at each reading, not stored, since training changes the number of copies.
std::int32_t AgentForTrainingItemViewModel::ReadCount() {
    return RulesOf(_info).GetOwnedAgentsCountAtGivenTrainingLevel(_agent->agentRef.Get(),
                                                                  _agent->trainingLevel);
}
Rarity AgentForTrainingItemViewModel::ReadRarity() {
    return _agent->agentRef->rarity;
}
// An agent without a faction gives a null string, so the view must cope with a missing icon.
ferrox::StringRef AgentForTrainingItemViewModel::ReadFactionIcon() {
    const auto& faction = _agent->agentRef->factionRef;
    return faction ? faction->smallIcon : ferrox::StringRef();
}

void AgentForTrainingItemViewModel::Click() {
    // The order may signal a state change that removes this entry from the tab and destroys it
    // while Click is still running; the reference keeps the object alive until the callback has
    // been made.
    ItemRef keep(this);
    PlayRules& rules = RulesOf(_info);
    AgentRef* agentRef = _agent->agentRef.Get();
    // Without a state for the agent there is no passport to send, so the click does nothing.
    auto state = rules.GetAgentState(agentRef->id);
    if (!state)
        return;
    const std::int32_t level = _agent->trainingLevel;
    // Must be read before the order. With a click at level 2 and one copy at level 3, before is 1;
    // a training that succeeds makes it 2, and the callback gets level 3. If it stays 1, nothing
    // is reported.
    const std::int32_t before = rules.GetOwnedAgentsCountAtGivenTrainingLevel(agentRef, level + 1);
    // The reference cast would throw on a wrong type, which New has already ruled out.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).TrainAgent(state->passport, level);
    // The order runs locally at once: a refused training leaves no new copy a level up, and then
    // no success is shown.
    if (rules.GetOwnedAgentsCountAtGivenTrainingLevel(agentRef, level + 1) <= before)
        return;
    _onTrained->Invoke(level + 1, _agent->agentRef);
}

// Each interface goes in ahead of the class that derives from it. The last two delegates belong to
// the outer Agents namespace and so take kAgentsNamespace.
void RegisterAgentTrainingViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentToTrain>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<AgentFactory>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<IAgentForTrainingItemViewModel>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<IAgentTrainingViewModel>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<AgentTrainingViewModel>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<AgentForTrainingItemViewModel>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<Agents::AgentTrainingViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<Agents::AgentTrainingItemViewModelFactory>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining

namespace Vorn::Tarnwick::UIIoC::Game::Agents {
// Stands in the outer namespace because the two delegates are declared there.
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingItemViewModelFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
