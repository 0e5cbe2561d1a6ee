/*
 * Wires the picker into the navigation from two sides: a hook that puts the picker's state on a
 * super-dialog machine, and a command that asks for the picker. The two never call each other;
 * they meet in EvtStartAgentPicking, which the command builds and the machine's transition
 * answers. OfferToNavigation has to run before either can be reached through the navigation.
 */
#include "UI/Screens/Common/Agents/AgentPicker/AgentPickerHosting.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Shell/Navigation/UINavigation.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker {

namespace FsmNs = UIIoC::Common::Fsm;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using ObjectRef = ferrox::Ref<System::Object>;

void HostInSuperDialogs(DI::Container* c, FsmNs::Fsm* machine, ferrox::Ref<System::Action<>> hide) {
    const ObjectRef state =
        ScreenReport::Watch(ferrox::NewString("AgentPickerUIState"),
                            c->Resolve<AgentPickerUIStateFactory>()->Invoke(std::move(hide)));
    // The start event enters the state, then starts it (the startable dialog reads the query
    // and the choice's continuation from it).
    machine->InAny()->On<EvtStartAgentPicking>()->TransitTo(state)->Execute(
        FsmNs::Reaction<EvtStartAgentPicking>::Bind(
            Capture(state), [](Closure* captured, ferrox::Ref<EvtStartAgentPicking> evt) {
                // Slot 0 is the state captured above; the event is passed on unchanged.
                FsmNs::AsState(captured->Get<System::Object>(0)).Dispatch(evt);
            }));
}

bool ShowPickerOverPlayersAgents(DI::Container* c) {
    ObjectRef info = c->TryResolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    // One check covers both failures: a container with no IPlayInfo and one whose IPlayInfo is not
    // a PlayRules each leave this null.
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules(
        dynamic_cast<Tarnwick::Game::Model::Rules::PlayRules*>(info.Get()));
    if (!rules)
        return false;
    auto evt = ferrox::New<EvtStartAgentPicking>();
    evt->queryAgents = QueryAgentsDelegate::Bind(
        rules, [](Tarnwick::Game::Model::Rules::PlayRules* from) -> ferrox::Ref<AgentStateList> {
            // A new list for each call, filled from what the rules hold at that moment; when
            // GetAgents gives null the caller still gets a list, an empty one.
            ferrox::Ref<AgentStateList> offered = AgentStateList::New();
            if (auto agents = from->GetAgents())
                for (std::int32_t i = 0; i < agents->Count(); ++i)
                    offered->Add((*agents)[i]);
            return offered;
        });
    evt->onSelected = System::Action<AgentStateRef>::Static([](AgentStateRef) {});
    Common::Dispatch(ferrox::Ref<DI::Container>(c), evt);
    return true;
}

void OfferToNavigation() {
    UINavigationRegistration::AddSuperDialog(
        [](DI::Container* c, FsmNs::Fsm* machine, ferrox::Ref<System::Action<>> hide) {
            HostInSuperDialogs(c, machine, std::move(hide));
        });
    CommandRunner::AddScreenCommand("ShowAgentPicker", &ShowPickerOverPlayersAgents);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker
