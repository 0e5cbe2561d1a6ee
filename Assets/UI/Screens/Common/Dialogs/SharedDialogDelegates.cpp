/*
 * Describes to the ferrox runtime the delegates and event objects that the shared dialogs
 * exchange, and enters them in an image. The work has two halves: the describe macros state what
 * each type consists of, and RegisterSharedDialogDelegateClasses registers the same types under
 * their dialogs' namespace strings, so a type described here has a line in both places. The one
 * piece of ordinary logic is AgentCheckInfo::New, which fills the record for one agent.
 */
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"

#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace Agents::AgentPicker {
VORN_DESCRIBE_SHELL_DELEGATE(QueryAgentsDelegate)
VORN_DESCRIBE_SHELL_DELEGATE(AgentPickerUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToAgentDossier)
VORN_DESCRIBE_SHELL_DELEGATE(ExitAgentDossier)
FERROX_DESCRIBE(EvtStartAgentPicking) {
    builder.AddFlags(ferrox::kClassSealed);
    // The header expands the same field list with FERROX_DECLARE_FIELD, so a field added to the
    // macro is both declared and recorded.
    VORN_EVTSTARTAGENTPICKING_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtStartAgentDossier) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSTARTAGENTDOSSIER_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitAgentDossier) {
    // No field list follows, because this event carries no data and its type alone is the message.
    builder.AddFlags(ferrox::kClassSealed);
}
} // namespace Agents::AgentPicker

namespace AgentsCheck {
FERROX_DESCRIBE(AgentCheckInfo) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_AGENTCHECKINFO_FIELDS(FERROX_RECORD_FIELD)
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowAgentsCheck)

ferrox::Ref<AgentCheckInfo> AgentCheckInfo::New(ferrox::StringRef icon, ferrox::StringRef name) {
    // Neither string is checked, so a null icon or name is stored as it is.
    ferrox::Ref<AgentCheckInfo> info = ferrox::New<AgentCheckInfo>();
    info->icon = std::move(icon);
    info->name = std::move(name);
    return info;
}
} // namespace AgentsCheck

namespace BundleDialog {
FERROX_DESCRIBE(EvtShowBundle) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWBUNDLE_FIELDS(FERROX_RECORD_FIELD)
}
VORN_DESCRIBE_SHELL_DELEGATE(BundleUIStateFactory)
} // namespace BundleDialog

namespace MysteryBoxOpen {
FERROX_DESCRIBE(EvtShowMysteryBoxOpen) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWMYSTERYBOXOPEN_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitFromMysteryBoxOpen) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxOpenUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowMysteryBoxOpen)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromMysteryBoxOpen)
} // namespace MysteryBoxOpen

namespace NotEnoughMoney {
VORN_DESCRIBE_SHELL_DELEGATE(SpendMoneyDialogCommand)
} // namespace NotEnoughMoney

void RegisterSharedDialogDelegateClasses(ferrox::Image& image) {
    {
        using namespace Agents::AgentPicker;
        // The dialog namespaces each declare a kNamespace. The using directive is confined to this
        // block so that the bare name means the picker's; a second such directive in the same
        // scope would make it ambiguous.
        ferrox::RegisterClass<QueryAgentsDelegate>(image, kNamespace);
        ferrox::RegisterClass<AgentPickerUIStateFactory>(image, kNamespace);
        ferrox::RegisterClass<NavigateToAgentDossier>(image, kNamespace);
        ferrox::RegisterClass<ExitAgentDossier>(image, kNamespace);
        ferrox::RegisterClass<EvtStartAgentPicking>(image, kNamespace);
        ferrox::RegisterClass<EvtStartAgentDossier>(image, kNamespace);
        ferrox::RegisterClass<EvtExitAgentDossier>(image, kNamespace);
    }
    ferrox::RegisterClass<AgentsCheck::AgentCheckInfo>(image, AgentsCheck::kNamespace);
    ferrox::RegisterClass<AgentsCheck::ShowAgentsCheck>(image, AgentsCheck::kNamespace);
    ferrox::RegisterClass<BundleDialog::EvtShowBundle>(image, BundleDialog::kNamespace);
    ferrox::RegisterClass<BundleDialog::BundleUIStateFactory>(image, BundleDialog::kNamespace);
    {
        using namespace MysteryBoxOpen;
        ferrox::RegisterClass<EvtShowMysteryBoxOpen>(image, kNamespace);
        ferrox::RegisterClass<EvtExitFromMysteryBoxOpen>(image, kNamespace);
        ferrox::RegisterClass<MysteryBoxOpenUIStateFactory>(image, kNamespace);
        ferrox::RegisterClass<ShowMysteryBoxOpen>(image, kNamespace);
        ferrox::RegisterClass<ExitFromMysteryBoxOpen>(image, kNamespace);
    }
    // The command below takes a Resource, not a MoneyType, so its signature does not depend on
    // this entry.
    ferrox::RegisterEnum<NotEnoughMoney::MoneyType>(image, NotEnoughMoney::kNamespace);
    ferrox::RegisterClass<NotEnoughMoney::SpendMoneyDialogCommand>(image,
                                                                   NotEnoughMoney::kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
