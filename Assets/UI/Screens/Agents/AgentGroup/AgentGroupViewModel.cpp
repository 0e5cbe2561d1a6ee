/*
 * Turns a slice of the agents returned by a query delegate into a live collection of cards. New
 * checks its arguments and subscribes HandleChanged to the play rules, and that handler signals
 * that something changed. The collection from agents() is given ReadWindow for its contents,
 * MakeCard to build a card, SameAgent to compare entries and DestroyCard to dispose of one.
 * OnDestroyed ends the subscription.
 */
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup {

using GroupRef = ferrox::Ref<AgentGroupViewModel>;

namespace {
bool SameAgent(ferrox::Ref<AgentRef> a, ferrox::Ref<AgentRef> b) {
    // Compares object identity, so two distinct AgentRef objects count as different agents even if
    // their contents match.
    return a.Get() == b.Get();
}
void DestroyCard(ItemViewModelRef card) {
    if (card)
        card->Destroy();
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(AgentQuery)
VORN_DESCRIBE_SHELL_DELEGATE(AgentFactory)

FERROX_DESCRIBE(IAgentGroupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentGroupViewModel){VORN_AGENTGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

GroupRef AgentGroupViewModel::New(ferrox::Ref<System::Object> info,
                                  ferrox::Ref<System::Object> listMode,
                                  ferrox::Ref<AgentQuery> query, ferrox::Ref<AgentFactory> factory,
                                  std::int32_t startIndex, std::int32_t count) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!listMode)
        ferrox::corlib::ThrowArgumentNull("listMode");
    if (!query)
        ferrox::corlib::ThrowArgumentNull("query");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    GroupRef vm = ferrox::New<AgentGroupViewModel>();
    vm->_info = std::move(info);
    vm->_listMode = std::move(listMode);
    vm->_agentQuery = std::move(query);
    vm->_agentFactory = std::move(factory);
    // Negative input is clamped separately for each value: start -2 with count 3 gives positions 0
    // to 2, not a shortened window.
    vm->_startAgentIndex = startIndex < 0 ? 0 : startIndex;
    vm->_agentCount = count < 0 ? 0 : count;
    // Subscribed last, so a change can't reach a half-filled object.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AgentGroupViewModel::HandleChanged>(vm));
    return vm;
}

void AgentGroupViewModel::OnDestroyed() {
    // Keeps this object alive to the end of the method, even if removing the handler drops another
    // reference.
    GroupRef keep(this);
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&AgentGroupViewModel::HandleChanged>(keep));
    IAgentGroupViewModel::OnDestroyed();
}

ferrox::Ref<AgentList> AgentGroupViewModel::ReadWindow() {
    ferrox::Ref<AgentList> all = _agentQuery->Invoke();
    ferrox::Ref<AgentList> window = AgentList::New();
    // A null query result gives an empty list, so callers need no null check.
    if (!all)
        return window;
    const std::int32_t total = all->get_Count();
    // Start 4 and count 4 over 6 agents gives positions 4 and 5; start 8 gives none. Comparing the
    // difference avoids the overflow that start plus count could cause.
    for (std::int32_t i = _startAgentIndex; i < total && i - _startAgentIndex < _agentCount; ++i)
        window->Add(all->get_Item(i));
    return window;
}

ItemViewModelRef AgentGroupViewModel::MakeCard(ferrox::Ref<AgentRef> agent) {
    return _agentFactory->Invoke(std::move(agent), _listMode);
}

ferrox::Ref<AgentCollection> AgentGroupViewModel::agents() {
    return CacheCollection<ferrox::Ref<AgentRef>, ItemViewModelRef>(
        AgentCollection::Query::Create<&AgentGroupViewModel::ReadWindow>(GroupRef(this)),
        AgentCollection::Comparer::Static(&SameAgent),
        AgentCollection::Factory::Create<&AgentGroupViewModel::MakeCard>(GroupRef(this)),
        AgentCollection::Remover::Static(&DestroyCard));
}

void RegisterAgentGroupClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentQuery>(image, kAgentGroupNamespace);
    ferrox::RegisterClass<AgentFactory>(image, kAgentGroupNamespace);
    ferrox::RegisterClass<IAgentGroupViewModel>(image, kAgentGroupNamespace);
    ferrox::RegisterClass<AgentGroupViewModel>(image, kAgentGroupNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup
