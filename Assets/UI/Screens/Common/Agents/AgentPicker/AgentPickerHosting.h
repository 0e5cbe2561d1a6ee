// Where the picker lives in the navigation: the super-dialog machine holds its state
// ("AgentPickerUIState"), entered on EvtStartAgentPicking from any dialog or none and left by the
// machine's hide. Beside it, "ShowAgentPicker", a command whoever drives the interface from
// outside may run by name: it opens the picker over the player's agents, as a screen that asks
// for an agent would, and takes no choice further.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Ref.h"

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Common::Fsm {
class Fsm;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker {

// Adds the picker's state and its start transition to a super-dialog machine.
void HostInSuperDialogs(DI::Container* c, UIIoC::Common::Fsm::Fsm* machine,
                        ferrox::Ref<System::Action<>> hide);

// Dispatches EvtStartAgentPicking on "UINavigation" with the player's agents as the query;
// false when the container has no player rules.
bool ShowPickerOverPlayersAgents(DI::Container* c);

// Adds both to the navigation (the hook and the command); called with the picker's classes.
void OfferToNavigation();

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker
