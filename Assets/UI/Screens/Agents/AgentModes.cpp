/*
 * Implements the agents list modes and the dispatch of the dossier's events. A mode is an object
 * whose type says what a tap does; it sits in a value object that travels as a plain
 * System::Object, which NewAgentModeValue makes and ReadAgentMode and WriteAgentMode cast back.
 * Register puts the two dossier delegates into a container, and calling one sends a newly built
 * event through Common::Dispatch, the show event carrying the opener's mode value along. The
 * describe blocks and RegisterAgentModeClasses hand the same types to the ferrox runtime, so a new
 * mode follows the pattern in both places.
 */
#include "UI/Screens/Agents/AgentModes.h"

#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ModeRef = ferrox::Ref<AgentMode>;
using ModeValue = UIIoC::Common::ViewModels::IBidirectionalValue<ModeRef>;
} // namespace

FERROX_DESCRIBE(AgentMode) {
    FERROX_METHOD(builder, GetDefaultMode);
    FERROX_METHOD(builder, IsDefault);
}
FERROX_DESCRIBE(BuyAgentMode) {
    builder.AddFlags(ferrox::kClassSealed);
}
FERROX_DESCRIBE(OverviewAgentMode) {
    builder.AddFlags(ferrox::kClassSealed);
}
FERROX_DESCRIBE(AssignSlotMode) {
    builder.AddFlags(ferrox::kClassSealed);
    // The list that declares the fields in the header is expanded again here with a recorder, so a
    // field added to the list is declared and recorded together.
    VORN_ASSIGNSLOTMODE_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(AssignAgentMode) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ASSIGNAGENTMODE_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtShowAgentsDossier) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWAGENTSDOSSIER_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitFromShowAgentsDossier) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowAgentsDossier)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowAgentsDossier)

ferrox::Ref<AgentMode> AgentMode::GetDefaultMode() {
    return ferrox::New<BuyAgentMode>();
}

// Tests the type and not the identity: GetDefaultMode makes a new object on each call, so
// comparing references would not recognise a default.
bool AgentMode::IsDefault(const AgentMode* mode) {
    return dynamic_cast<const BuyAgentMode*>(mode) != nullptr;
}

ferrox::Ref<AssignSlotMode> AssignSlotMode::New(ferrox::Ref<AgentRef> agent) {
    ferrox::Ref<AssignSlotMode> mode = ferrox::New<AssignSlotMode>();
    mode->currentAgent = std::move(agent);
    return mode;
}

ferrox::Ref<AssignAgentMode> AssignAgentMode::New(TeamSlot slot, std::int32_t presetIndex) {
    ferrox::Ref<AssignAgentMode> mode = ferrox::New<AssignAgentMode>();
    mode->currentSlot = slot;
    mode->currentPresetIndex = presetIndex;
    return mode;
}

// A null result can mean no value object, an object of another kind, or a value that holds none;
// WriteAgentMode's return value is what tells a usable value object apart.
ferrox::Ref<AgentMode> ReadAgentMode(System::Object* listMode) {
    auto* value = dynamic_cast<ModeValue*>(listMode);
    return value ? value->get_value() : nullptr;
}

bool WriteAgentMode(System::Object* listMode, ferrox::Ref<AgentMode> mode) {
    auto* value = dynamic_cast<ModeValue*>(listMode);
    if (!value)
        return false;
    value->set_value(std::move(mode));
    return true;
}

ferrox::Ref<System::Object> NewAgentModeValue(ferrox::Ref<AgentMode> mode) {
    return UIIoC::Common::ViewModels::ValueHolder<ModeRef>::New(std::move(mode));
}

namespace AgentsDossierDispatchers {

void Register(const CRef& container) {
    container->Register<ShowAgentsDossier>([](CRef c) {
        return ShowAgentsDossier::Bind(
            c, [](DI::Container* c, ferrox::Ref<AgentRef> agent, ferrox::Ref<System::Object> mode) {
                // Built inside the call, so each opening has its own event, and filled before
                // Dispatch so that a receiver sees both fields set.
                ferrox::Ref<EvtShowAgentsDossier> evt = ferrox::New<EvtShowAgentsDossier>();
                evt->agentRef = std::move(agent);
                evt->listMode = std::move(mode);
                Common::Dispatch(CRef(c), evt);
            });
    });
    container->Register<ExitFromShowAgentsDossier>([](CRef c) {
        return ExitFromShowAgentsDossier::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromShowAgentsDossier>());
        });
    });
}

} // namespace AgentsDossierDispatchers

void RegisterAgentModeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<BuyAgentMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<OverviewAgentMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<AssignSlotMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<AssignAgentMode>(image, kAgentsNamespace);
    ferrox::RegisterEnum<DossierMode>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtShowAgentsDossier>(image, kAgentsNamespace);
    ferrox::RegisterClass<EvtExitFromShowAgentsDossier>(image, kAgentsNamespace);
    ferrox::RegisterClass<ShowAgentsDossier>(image, kAgentsNamespace);
    ferrox::RegisterClass<ExitFromShowAgentsDossier>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
