// The navigation commands that whoever drives the interface from outside (the headless player)
// may run by name, as a screen or a button would: only commands without arguments, such as
// "NavigateToFacilitiesCommand". Beside them, two dialogs the screens open with an event:
// "ShowAgentsCheck" (no argument) and "ShowMysteryBox" with the id of a mystery box record of
// the loaded reference, as the store's box list raises it. Nothing is kept or run until the
// runner is enabled; the navigation offers its container when it is built. Main thread only.
#pragma once

#include "ferrox/runtime/Ref.h"

#include <string_view>

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner {

// A command of a screen library above the shell that a run may also name, without arguments
// (e.g. the settings' "ShowAbout"): it answers false when the container resolves none. Each
// library adds its own, fixed in its code, when its classes are registered; a name already
// known keeps its first command.
using ScreenCommand = bool (*)(DI::Container*);
void AddScreenCommand(std::string_view name, ScreenCommand run);

// Enabled, the container last offered is kept; disabling forgets it.
void SetEnabled(bool enabled);
// The container whose commands run (kept only while enabled).
void Offer(const ferrox::Ref<DI::Container>& container);

// NotRegistered: a command of that name, but the container resolves none. BadArgument: an
// argument given to a command that takes none, none given to one that needs it, or a record id
// the reference does not hold.
enum class RunResult { Ran, NoContainer, UnknownCommand, NotRegistered, Failed, BadArgument };
// Resolves the named command from the offered container and invokes it (with `argument`, for a
// command that takes one). A script exception raised by the command is reported on standard
// error and gives Failed.
RunResult Run(std::string_view name, std::string_view argument = {});

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
