// The navigation commands that whoever drives the interface from outside (the headless player)
// may run by name, as a screen or a button would: only commands without arguments, such as
// "NavigateToFacilitiesCommand". Nothing is kept or run until the runner is enabled; the
// navigation offers its container when it is built. Main thread only.
#pragma once

#include "ferrox/runtime/Ref.h"

#include <string_view>

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner {

// Enabled, the container last offered is kept; disabling forgets it.
void SetEnabled(bool enabled);
// The container whose commands run (kept only while enabled).
void Offer(const ferrox::Ref<DI::Container>& container);

// NotRegistered: a command of that name, but the container resolves none.
enum class RunResult { Ran, NoContainer, UnknownCommand, NotRegistered, Failed };
// Resolves the named command from the offered container and invokes it. A script exception
// raised by the command is reported on standard error and gives Failed.
RunResult Run(std::string_view name);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
