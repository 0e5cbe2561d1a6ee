// The events that open and close the dialogs over the agents screen (slot bonus, heal, agent
// choices, training and evolution success), the delegates that dispatch them to "UINavigation",
// and the state factories of the two success dialogs.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, as the header only names Image by reference in
// RegisterAgentScreenEventClasses.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// The events that carry no data, as a list to be expanded with a macro X. It is used three times:
// below to declare the classes, and in the source file to describe and to register them. Adding a
// name here covers all three, but a delegate that sends the new event still has to be declared,
// described, bound and registered by hand.
#define VORN_AGENTS_PLAIN_EVENTS(X)                                                                \
    X(EvtExitFromShowSlotBonus)                                                                    \
    X(EvtExitFromShowHealAgent)                                                                    \
    X(EvtExitAgentChoices)                                                                         \
    X(EvtExitFromAgentTrainingSuccess)                                                             \
    X(EvtExitFromAgentEvolutionSuccess)

// Turns one name of the list into a sealed class with a default constructor. The semicolon is part
// of the macro because the list puts no separator between its entries.
#define VORN_AGENTS_PLAIN_EVENT(Name_)                                                             \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
// Declares the five classes; X(EvtExitAgentChoices), for one, becomes a final class
// EvtExitAgentChoices derived from System::Object.
VORN_AGENTS_PLAIN_EVENTS(VORN_AGENTS_PLAIN_EVENT)
#undef VORN_AGENTS_PLAIN_EVENT

#define VORN_EVTSHOWSLOTBONUS_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, slot, ferrox::kFieldPublic)
class EvtShowSlotBonus final : public System::Object {
    FERROX_CLASS(EvtShowSlotBonus, System::Object)
public:
    // Expands the field list as members: its single entry gives the public field slot of type
    // TeamSlot. The source file expands the same list to record the field, and the types are
    // spelled from the global namespace so that they mean the same in both places.
    VORN_EVTSHOWSLOTBONUS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowSlotBonus() = default;
};

// agent: the injured agent; teamIndex and slot: where the tap came from; listMode: the list mode.
#define VORN_EVTSHOWHEALAGENT_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agent,              \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, teamIndex, ferrox::kFieldPublic)                                               \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, slot, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)
// Sent by ShowHealAgent, whose parameters follow the order of these fields. listMode is the shared
// value object and not a copy of the mode, so a receiver can read the current mode with
// ReadAgentMode, change it with WriteAgentMode or listen to it with AddModeListener.
class EvtShowHealAgent final : public System::Object {
    FERROX_CLASS(EvtShowHealAgent, System::Object)
public:
    VORN_EVTSHOWHEALAGENT_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowHealAgent() = default;
};

// The field is typed as a plain System::Object, so a receiver has to cast it to the kind it
// expects and allow for none.
#define VORN_EVTPICKAGENTSTOCONSUMEFOREVOLUTION_FIELDS(F)                                          \
    F(ferrox::Ref<System::Object>, mode, ferrox::kFieldPublic)
// Opens the choice of agents to consume; EvtExitAgentChoices is its counterpart, sent by
// ExitPickAgentsToConsumeForEvolution.
class EvtPickAgentsToConsumeForEvolution final : public System::Object {
    FERROX_CLASS(EvtPickAgentsToConsumeForEvolution, System::Object)
public:
    VORN_EVTPICKAGENTSTOCONSUMEFOREVOLUTION_FIELDS(FERROX_DECLARE_FIELD)
    EvtPickAgentsToConsumeForEvolution() = default;
};

// trainingLevel: the level the agent has reached.
#define VORN_EVTSHOWAGENTTRAININGSUCCESS_FIELDS(F)                                                 \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, trainingAgent,      \
      ferrox::kFieldPublic)
// The level travels in the event next to the agent, so a receiver can show it without working it
// out from the agent. ExitFromAgentTrainingSuccess sends the counterpart that closes the dialog.
class EvtShowAgentTrainingSuccess final : public System::Object {
    FERROX_CLASS(EvtShowAgentTrainingSuccess, System::Object)
public:
    VORN_EVTSHOWAGENTTRAININGSUCCESS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowAgentTrainingSuccess() = default;
};

// The consumed agents are two separate fields and not a list, so the event has room for exactly
// two. A third would mean changing this list, the signature of ShowAgentEvolutionSuccess and the
// lambda that fills the event.
#define VORN_EVTSHOWAGENTEVOLUTIONSUCCESS_FIELDS(F)                                                \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, evolutionAgent,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, consumeAgent1,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, consumeAgent2,      \
      ferrox::kFieldPublic)
// Uses the name trainingLevel for its level just as EvtShowAgentTrainingSuccess does, but the two
// classes share no base beyond System::Object, so a receiver has to handle each type on its own.
class EvtShowAgentEvolutionSuccess final : public System::Object {
    FERROX_CLASS(EvtShowAgentEvolutionSuccess, System::Object)
public:
    VORN_EVTSHOWAGENTEVOLUTIONSUCCESS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowAgentEvolutionSuccess() = default;
};

// Each dispatches its event to "UINavigation".
VORN_SHELL_DELEGATE(ShowSlotBonus, void, ::Vorn::Tarnwick::Game::Model::Enums::TeamSlot)
VORN_SHELL_DELEGATE(ShowHealAgent, void,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,
                    std::int32_t, ::Vorn::Tarnwick::Game::Model::Enums::TeamSlot,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(ShowAgentTrainingSuccess, void, std::int32_t,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>)
VORN_SHELL_DELEGATE(ShowAgentEvolutionSuccess, void, std::int32_t,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>)
VORN_SHELL_DELEGATE(ExitFromShowSlotBonus, void)
VORN_SHELL_DELEGATE(ExitFromShowHealAgent, void)
VORN_SHELL_DELEGATE(ExitPickAgentsToConsumeForEvolution, void)
VORN_SHELL_DELEGATE(ExitFromAgentTrainingSuccess, void)
VORN_SHELL_DELEGATE(ExitFromAgentEvolutionSuccess, void)

// The success dialogs' states (a new one per call).
VORN_SHELL_DELEGATE(AgentTrainingSuccessUIStateFactory, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(AgentEvolutionSuccessUIStateFactory, ferrox::Ref<System::Object>)

namespace AgentScreenDispatchers {
// The show and exit delegates above, each a dispatcher to "UINavigation".
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentScreenDispatchers

// Registers the types of this header with the image, all under kAgentsNamespace: five plain
// events, five events with fields and eleven delegates, the two state factories among them. It is
// separate from AgentScreenDispatchers::Register, which fills a container and not an image.
void RegisterAgentScreenEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
