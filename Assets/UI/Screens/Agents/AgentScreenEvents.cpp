/*
 * Describes the events and delegates of the dialogs over the agents screen to the ferrox runtime
 * and binds the delegates to a container. A screen resolves a delegate and calls it; the bound
 * function packs the arguments into a new event and passes it to Common::Dispatch with the
 * container. Events without fields go through one shared template, DispatchNew, and events with
 * fields have a lambda each that fills them first. The two state factories are described and
 * registered as classes here, but Register gives them no binding.
 */
#include "UI/Screens/Agents/AgentScreenEvents.h"

#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ARef = ferrox::Ref<AgentRef>;

// Has the shape Bind takes for a delegate without arguments, a function of the container alone, so
// its address stands where the show delegates need a lambda. E must be default constructible, and
// since it has no fields to fill, its type is the whole message.
template <class E> void DispatchNew(DI::Container* c) {
    Common::Dispatch(CRef(c), ferrox::New<E>());
}
} // namespace

// Expanded once per name in VORN_AGENTS_PLAIN_EVENTS. These events have no field list to record,
// so being sealed is all there is to describe.
#define VORN_AGENTS_DESCRIBE_PLAIN(Name_)                                                          \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassSealed);                                                    \
    }
VORN_AGENTS_PLAIN_EVENTS(VORN_AGENTS_DESCRIBE_PLAIN)
#undef VORN_AGENTS_DESCRIBE_PLAIN

FERROX_DESCRIBE(EvtShowSlotBonus) {
    builder.AddFlags(ferrox::kClassSealed);
    // Records slot from the same list that declared it in the class, which keeps the recorded
    // fields and the real ones in step.
    VORN_EVTSHOWSLOTBONUS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtShowHealAgent) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWHEALAGENT_FIELDS(FERROX_RECORD_FIELD)
}
// Register below binds no delegate that sends this event; only the matching exit,
// EvtExitAgentChoices, is sent from there.
FERROX_DESCRIBE(EvtPickAgentsToConsumeForEvolution) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTPICKAGENTSTOCONSUMEFOREVOLUTION_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtShowAgentTrainingSuccess) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWAGENTTRAININGSUCCESS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtShowAgentEvolutionSuccess) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWAGENTEVOLUTIONSUCCESS_FIELDS(FERROX_RECORD_FIELD)
}

// Each line pairs with a VORN_SHELL_DELEGATE in the header. The last two are factories that return
// a state object and send no event.
VORN_DESCRIBE_SHELL_DELEGATE(ShowSlotBonus)
VORN_DESCRIBE_SHELL_DELEGATE(ShowHealAgent)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAgentTrainingSuccess)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAgentEvolutionSuccess)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowSlotBonus)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowHealAgent)
VORN_DESCRIBE_SHELL_DELEGATE(ExitPickAgentsToConsumeForEvolution)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAgentTrainingSuccess)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAgentEvolutionSuccess)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingSuccessUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentEvolutionSuccessUIStateFactory)

namespace AgentScreenDispatchers {

// The outer lambda receives the container and binds the delegate to it; the inner one runs on each
// call and gets that container as a raw pointer, which it wraps in a CRef again for Dispatch. None
// of the lambdas captures anything: what they need comes in through the parameters.
void Register(const CRef& container) {
    container->Register<ShowSlotBonus>([](CRef c) {
        return ShowSlotBonus::Bind(c, [](DI::Container* c, TeamSlot slot) {
            ferrox::Ref<EvtShowSlotBonus> evt = ferrox::New<EvtShowSlotBonus>();
            evt->slot = slot;
            Common::Dispatch(CRef(c), evt);
        });
    });
    container->Register<ShowHealAgent>([](CRef c) {
        return ShowHealAgent::Bind(c, [](DI::Container* c, ARef agent, std::int32_t teamIndex,
                                         TeamSlot slot, ferrox::Ref<System::Object> listMode) {
            // Agent and list mode arrive by value and are moved on into the event, while the team
            // index and slot are plain copies. All four are set before Dispatch hands the event
            // over.
            ferrox::Ref<EvtShowHealAgent> evt = ferrox::New<EvtShowHealAgent>();
            evt->agent = std::move(agent);
            evt->teamIndex = teamIndex;
            evt->slot = slot;
            evt->listMode = std::move(listMode);
            Common::Dispatch(CRef(c), evt);
        });
    });
    container->Register<ShowAgentTrainingSuccess>([](CRef c) {
        return ShowAgentTrainingSuccess::Bind(c,
                                              [](DI::Container* c, std::int32_t level, ARef agent) {
                                                  ferrox::Ref<EvtShowAgentTrainingSuccess> evt =
                                                      ferrox::New<EvtShowAgentTrainingSuccess>();
                                                  // The level comes first in the delegate's signature,
                                                  // ahead of the agent.
                                                  evt->trainingLevel = level;
                                                  evt->trainingAgent = std::move(agent);
                                                  Common::Dispatch(CRef(c), evt);
                                              });
    });
    container->Register<ShowAgentEvolutionSuccess>([](CRef c) {
        // The three agents have the same type, so the compiler does not notice a swap: the
        // evolving agent comes first, then the two consumed ones, in the order of the event's
        // fields.
        return ShowAgentEvolutionSuccess::Bind(
            c, [](DI::Container* c, std::int32_t level, ARef agent, ARef first, ARef second) {
                ferrox::Ref<EvtShowAgentEvolutionSuccess> evt =
                    ferrox::New<EvtShowAgentEvolutionSuccess>();
                evt->trainingLevel = level;
                evt->evolutionAgent = std::move(agent);
                evt->consumeAgent1 = std::move(first);
                evt->consumeAgent2 = std::move(second);
                Common::Dispatch(CRef(c), evt);
            });
    });
    container->Register<ExitFromShowSlotBonus>([](CRef c) {
        return ExitFromShowSlotBonus::Bind(c, &DispatchNew<EvtExitFromShowSlotBonus>);
    });
    container->Register<ExitFromShowHealAgent>([](CRef c) {
        return ExitFromShowHealAgent::Bind(c, &DispatchNew<EvtExitFromShowHealAgent>);
    });
    container->Register<ExitPickAgentsToConsumeForEvolution>([](CRef c) {
        // The one exit whose event is not named after its delegate: leaving the pick dialog sends
        // EvtExitAgentChoices.
        return ExitPickAgentsToConsumeForEvolution::Bind(c, &DispatchNew<EvtExitAgentChoices>);
    });
    container->Register<ExitFromAgentTrainingSuccess>([](CRef c) {
        return ExitFromAgentTrainingSuccess::Bind(c, &DispatchNew<EvtExitFromAgentTrainingSuccess>);
    });
    container->Register<ExitFromAgentEvolutionSuccess>([](CRef c) {
        return ExitFromAgentEvolutionSuccess::Bind(c,
                                                   &DispatchNew<EvtExitFromAgentEvolutionSuccess>);
    });
}

} // namespace AgentScreenDispatchers

// Registers the plain events through their list, then the events with fields and the delegates one
// by one. A name added to VORN_AGENTS_PLAIN_EVENTS is therefore picked up by itself, while a new
// event with fields or a new delegate needs its own line.
void RegisterAgentScreenEventClasses(ferrox::Image& image) {
#define VORN_AGENTS_REGISTER_PLAIN(Name_) ferrox::RegisterClass<Name_>(image, kAgentsNamespace);
    VORN_AGENTS_PLAIN_EVENTS(VORN_AGENTS_REGISTER_PLAIN)
#undef VORN_AGENTS_REGISTER_PLAIN
    ferrox::RegisterClass<EvtShowSlotBonus>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtShowHealAgent>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtPickAgentsToConsumeForEvolution>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtShowAgentTrainingSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtShowAgentEvolutionSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowSlotBonus>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowHealAgent>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowAgentTrainingSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowAgentEvolutionSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitFromShowSlotBonus>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitFromShowHealAgent>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitPickAgentsToConsumeForEvolution>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitFromAgentTrainingSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitFromAgentEvolutionSuccess>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessUIStateFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentEvolutionSuccessUIStateFactory>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
