// One row of the agents list: the cards of a window (first position, count) of the agents the
// list's query gives, re-read on every state change; a card whose agent leaves the window is
// destroyed.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup {

inline constexpr const char* kAgentGroupNamespace = "Vorn.Tarnwick.UIIoC.Game.Agents.AgentGroup";

using AgentList = System::Collections::Generic::List<ferrox::Ref<AgentRef>>;
using ItemViewModelRef = ferrox::Ref<AgentItem::IAgentItemViewModel>;
using AgentCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentRef>, ItemViewModelRef>;

// The agents of the whole list, in list order.
VORN_SHELL_DELEGATE(AgentQuery,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentList>)
// (agent, list mode): the card of an agent.
VORN_SHELL_DELEGATE(AgentFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::ItemViewModelRef,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,
                    ferrox::Ref<System::Object>)

class IAgentGroupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentGroupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentGroupViewModel() = default;
    virtual ferrox::Ref<AgentCollection> agents() = 0;
};

#define VORN_AGENTGROUPVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _listMode, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentQuery>, _agentQuery,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentFactory>, _agentFactory, \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _startAgentIndex, ferrox::kFieldPrivate)                                       \
    F(std::int32_t, _agentCount, ferrox::kFieldPrivate)

class AgentGroupViewModel final : public IAgentGroupViewModel {
    FERROX_CLASS(AgentGroupViewModel, IAgentGroupViewModel)
public:
    // The delegates live at namespace level (as the script image registers them).
    using AgentQuery = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentQuery;
    using AgentFactory = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup::AgentFactory;
    VORN_AGENTGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentGroupViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<AgentGroupViewModel> New(ferrox::Ref<System::Object> info,
                                                ferrox::Ref<System::Object> listMode,
                                                ferrox::Ref<AgentQuery> query,
                                                ferrox::Ref<AgentFactory> factory,
                                                std::int32_t startIndex, std::int32_t count);
    ferrox::Ref<AgentCollection> agents() override;

    ferrox::Ref<AgentList> ReadWindow();
    ItemViewModelRef MakeCard(ferrox::Ref<AgentRef> agent);
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterAgentGroupClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroup
