// The navigation commands that whoever drives the interface from outside (the headless player)
// may run by name, as a screen or a button would: commands without arguments, such as
// "NavigateToFacilitiesCommand", and a fixed few whose one argument is the key of a record the
// runner looks up (TakesArgument): the store's tabs with a focus item ("None", "EnergyRefill",
// "MoneyRefill", "IntelRefill"), the help at a topic ("Gear": a help link some help text of the
// loaded reference carries), the mission map of a location record, the deployment of a
// structure of the player's bastion. Beside them, two dialogs the screens open with an event:
// "ShowAgentsCheck" (no argument) and "ShowMysteryBox" with the id of a mystery box record of
// the loaded reference, as the store's box list raises it. An argument is never more than a
// key: what is run is the command, with the record found. Nothing is kept or run until the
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

// The commands that take their one argument (and need it): a fixed set, known before any
// library is registered, so that a command line can be checked before the game starts.
bool TakesArgument(std::string_view name);
// Whether the argument could be a key at all: 1 to 64 letters, digits and underscores.
bool IsRecordKey(std::string_view key);

// The check of a structure id that the war screens' library owns (the shell does not read the
// war): it answers whether the player's own bastion holds the structure, the headquarters
// (hq true) or another one. Unset, the deployment commands are not registered.
using StructureCheck = bool (*)(DI::Container*, std::string_view structureId, bool hq);
void SetStructureCheck(StructureCheck check);

// Enabled, the container last offered is kept; disabling forgets it.
void SetEnabled(bool enabled);
// The container whose commands run (kept only while enabled).
void Offer(const ferrox::Ref<DI::Container>& container);

// NotRegistered: a command of that name, but the container resolves none. BadArgument: an
// argument given to a command that takes none, none given to one that needs it, or a key that
// names no record.
enum class RunResult { Ran, NoContainer, UnknownCommand, NotRegistered, Failed, BadArgument };
// Resolves the named command from the offered container and invokes it (with `argument`, for a
// command that takes one). A script exception raised by the command is reported on standard
// error and gives Failed.
RunResult Run(std::string_view name, std::string_view argument = {});

// A command with a record's key whose screen library stands above the shell: the factions
// screen's "ShowRewardDetails" (the key of a gear reward, while the rewards list shows). Its
// name is in the fixed set (TakesArgument); the library sets the runner when it registers, which
// looks the record up and answers Ran, BadArgument or NotRegistered. Unset, it is not registered.
using RecordCommand = RunResult (*)(DI::Container*, std::string_view key);
void SetRecordCommand(std::string_view name, RecordCommand run);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
