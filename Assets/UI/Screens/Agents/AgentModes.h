// What a tap means in the agents list at the moment (the list mode the list, its cards, its team
// slots, the dossier and the heal dialog share), the dossier's own mode, and the delegates and
// events through which any screen opens and closes an agent's dossier.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

inline constexpr const char* kAgentsNamespace = "Vorn.Tarnwick.UIIoC.Game.Agents";

using AgentRef = Tarnwick::Game::Model::Reference::Agents::AgentRef;
using TeamSlot = Tarnwick::Game::Model::Enums::TeamSlot;

// The base of the list modes; it carries nothing.
class AgentMode : public System::Object {
    FERROX_CLASS(AgentMode, System::Object)
public:
    AgentMode() = default;
    // A new BuyAgentMode.
    static ferrox::Ref<AgentMode> GetDefaultMode();
    // True exactly for a BuyAgentMode (false for none).
    static bool IsDefault(const AgentMode* mode);
};

// Normal browsing: a card opens its dossier, a slot heals or starts an assignment.
class BuyAgentMode final : public AgentMode {
    FERROX_CLASS(BuyAgentMode, AgentMode)
public:
    BuyAgentMode() = default;
};

// A read-only look at agents (the mystery box dialog's dossiers).
class OverviewAgentMode final : public AgentMode {
    FERROX_CLASS(OverviewAgentMode, AgentMode)
public:
    OverviewAgentMode() = default;
};

// Picking the team slot for currentAgent.
#define VORN_ASSIGNSLOTMODE_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, currentAgent,       \
      ferrox::kFieldPublic)

class AssignSlotMode final : public AgentMode {
    FERROX_CLASS(AssignSlotMode, AgentMode)
public:
    VORN_ASSIGNSLOTMODE_FIELDS(FERROX_DECLARE_FIELD)
    AssignSlotMode() = default;
    static ferrox::Ref<AssignSlotMode> New(ferrox::Ref<AgentRef> agent);
};

// Picking the agent for currentSlot of preset currentPresetIndex.
#define VORN_ASSIGNAGENTMODE_FIELDS(F)                                                             \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, currentSlot, ferrox::kFieldPublic)           \
    F(std::int32_t, currentPresetIndex, ferrox::kFieldPublic)

class AssignAgentMode final : public AgentMode {
    FERROX_CLASS(AssignAgentMode, AgentMode)
public:
    VORN_ASSIGNAGENTMODE_FIELDS(FERROX_DECLARE_FIELD)
    AssignAgentMode() = default;
    static ferrox::Ref<AssignAgentMode> New(TeamSlot slot, std::int32_t presetIndex);
};

// Which buttons and marks a dossier shows.
enum class DossierMode : std::int32_t { Overview = 0, Buy = 1 };
FERROX_ENUM(DossierMode);

// The list mode value (an object that is an IBidirectionalValue and an IReadableValue of
// Ref<AgentMode>, such as a ValueHolder): its current mode, none when the object is none or of
// another kind.
ferrox::Ref<AgentMode> ReadAgentMode(System::Object* listMode);
// Writes `mode` into the list mode value; false (nothing written) when it is none or of another
// kind.
bool WriteAgentMode(System::Object* listMode, ferrox::Ref<AgentMode> mode);
// A new list mode value holding `mode`.
ferrox::Ref<System::Object> NewAgentModeValue(ferrox::Ref<AgentMode> mode);

// agentRef: the agent shown; listMode: the list mode value of the opener (see ReadAgentMode).
#define VORN_EVTSHOWAGENTSDOSSIER_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agentRef,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)

class EvtShowAgentsDossier final : public System::Object {
    FERROX_CLASS(EvtShowAgentsDossier, System::Object)
public:
    VORN_EVTSHOWAGENTSDOSSIER_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowAgentsDossier() = default;
};

class EvtExitFromShowAgentsDossier final : public System::Object {
    FERROX_CLASS(EvtExitFromShowAgentsDossier, System::Object)
public:
    EvtExitFromShowAgentsDossier() = default;
};

// (agentRef, listMode): dispatches a new EvtShowAgentsDossier to "UINavigation".
VORN_SHELL_DELEGATE(ShowAgentsDossier, void,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,
                    ferrox::Ref<System::Object>)
// Dispatches a new EvtExitFromShowAgentsDossier to "UINavigation".
VORN_SHELL_DELEGATE(ExitFromShowAgentsDossier, void)

namespace AgentsDossierDispatchers {
// ShowAgentsDossier and ExitFromShowAgentsDossier, each a dispatcher to "UINavigation".
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentsDossierDispatchers

void RegisterAgentModeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
