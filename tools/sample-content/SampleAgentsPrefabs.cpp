#include "SampleAgentsPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/InGameDistributionView.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Screens/APDistribution/TopInventoryViews.h"
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentEvolutionViews.h"
#include "UI/Screens/Agents/AgentSuccess/SuccessDialogs.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViews.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/Agents/GearEffectDetails/GearEffectDetails.h"
#include "UI/Screens/Agents/SlotBonus.h"
#include "UI/Screens/StatEffects/StatEffectsDialog.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"

#include <algorithm>

namespace sample_content {

// What these prefabs give the agent views' other field types: no object for the kit parts the
// sample has no layout of (the views go without them), no element for the lists and an empty
// text.
#define SAMPLE_AGENTS_PART(type_, part_)                                                           \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::part_; };
SAMPLE_AGENTS_PART(ferrox::Ref<UICenteredTable>, Asset)
SAMPLE_AGENTS_PART(ferrox::Ref<Vorn::UIAnimation::UITextureCustom>, Asset)
SAMPLE_AGENTS_PART(ferrox::Ref<UITextureDistortion>, Asset)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, EmptyList)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Transform>>, EmptyList)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<UIToggle>>, EmptyList)
SAMPLE_AGENTS_PART(
    ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Agents::TeamSlotItemView>>, EmptyList)
SAMPLE_AGENTS_PART(
    ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Agents::AgentForEvolutionSlotView>>,
    EmptyList)
SAMPLE_AGENTS_PART(ferrox::StringRef, Text)
#undef SAMPLE_AGENTS_PART

namespace agents = Vorn::Tarnwick::UIIoC::Game::Agents;
namespace stats = Vorn::Tarnwick::UIIoC::Game::StatEffects;
namespace points = Vorn::Tarnwick::UIIoC::Game::APDistribution;

#define SAMPLE_AGENTS_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)       \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

// The top inventory's rows: seven slot roots each.
ViewPrefabDeclaration WithSlots(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (field.part == ViewPart::Objects)
            field.count = points::TopInventoryViewModel::kSlots;
    return declared;
}

// The item templates of the top inventory, stored under its prefab fields (not resources).
struct Graft {
    const char* host;
    const char* field;
    ViewPrefabDeclaration item;
};
const std::vector<Graft>& AgentsGrafts() {
    static const std::vector<Graft> grafts = {
        {"TopInventoryItem", "AgentPrefab",
         SAMPLE_AGENTS_PREFAB("ProfileAgentItem", "AgentItemView", points::kAPDistributionNamespace,
                              VORN_PROFILEAGENTITEMVIEW_FIELDS, 80.0f, 100.0f, false)},
        {"TopInventoryItem", "GearPrefab",
         SAMPLE_AGENTS_PREFAB("ProfileGearItem", "GearItemView", points::kAPDistributionNamespace,
                              VORN_GEARITEMVIEW_FIELDS, 80.0f, 80.0f, false)},
    };
    return grafts;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleAgentsPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            SAMPLE_AGENTS_PREFAB("AgentsScreenView", "AgentsScreenView", agents::kAgentsNamespace,
                                 VORN_AGENTSSCREENVIEW_FIELDS, 1280.0f, 720.0f, true),
            SAMPLE_AGENTS_PREFAB("AgentAssignView", "AgentAssignView", agents::kAgentsNamespace,
                                 VORN_AGENTASSIGNVIEW_FIELDS, 1200.0f, 600.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentGroupView", "AgentGroupView", agents::kAgentsNamespace,
                                 VORN_AGENTGROUPVIEW_FIELDS, 900.0f, 300.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentItemView", "AgentItemView", agents::kAgentsNamespace,
                                 VORN_AGENTITEMVIEW_FIELDS, 280.0f, 300.0f, false),
            SAMPLE_AGENTS_PREFAB("TeamPresetItemView", "TeamPresetItemView",
                                 agents::kAgentsNamespace, VORN_TEAMPRESETITEMVIEW_FIELDS, 900.0f,
                                 200.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentTrainingView", "AgentTrainingView",
                                 agents::AgentTraining::kAgentTrainingNamespace,
                                 VORN_AGENTTRAININGVIEW_FIELDS, 1200.0f, 600.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentForTrainingItemView", "AgentForTrainingItemView",
                                 agents::AgentTraining::kAgentTrainingNamespace,
                                 VORN_AGENTFORTRAININGITEMVIEW_FIELDS, 280.0f, 300.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentEvolutionView", "AgentEvolutionView",
                                 agents::kAgentsNamespace, VORN_AGENTEVOLUTIONVIEW_FIELDS, 1200.0f,
                                 600.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentsDossierView", "AgentsDossierView", agents::kAgentsNamespace,
                                 VORN_AGENTSDOSSIERVIEW_FIELDS, 900.0f, 640.0f, true),
            SAMPLE_AGENTS_PREFAB("AgentGearView", "GearView", agents::kAgentsNamespace,
                                 VORN_GEARVIEW_FIELDS, 120.0f, 120.0f, false),
            SAMPLE_AGENTS_PREFAB("GearEffectDetailsDialog", "GearEffectDetailsView",
                                 agents::GearEffectDetails::kGearEffectDetailsNamespace,
                                 VORN_GEAREFFECTDETAILSVIEW_FIELDS, 680.0f, 480.0f, true),
            SAMPLE_AGENTS_PREFAB("HealAgentDialog", "HealAgentView", agents::kAgentsNamespace,
                                 VORN_HEALAGENTVIEW_FIELDS, 640.0f, 400.0f, true),
            SAMPLE_AGENTS_PREFAB("SlotBonusDialog", "SlotBonusView", agents::kAgentsNamespace,
                                 VORN_SLOTBONUSVIEW_FIELDS, 640.0f, 400.0f, true),
            SAMPLE_AGENTS_PREFAB("AgentChoicesDialog", "AgentChoicesListView",
                                 agents::AgentChoicesList::kAgentChoicesListNamespace,
                                 VORN_AGENTCHOICESLISTVIEW_FIELDS, 900.0f, 600.0f, true),
            SAMPLE_AGENTS_PREFAB("AgentForEvolutionItemView", "AgentForEvolutionItemView",
                                 agents::AgentChoicesList::kAgentChoicesListNamespace,
                                 VORN_AGENTFOREVOLUTIONITEMVIEW_FIELDS, 240.0f, 300.0f, false),
            SAMPLE_AGENTS_PREFAB("AgentTrainingSuccessView", "AgentTrainingSuccessView",
                                 agents::AgentTrainingSuccess::kNamespace,
                                 VORN_AGENTTRAININGSUCCESSVIEW_FIELDS, 900.0f, 600.0f, true),
            SAMPLE_AGENTS_PREFAB("AgentEvolutionSuccessView", "AgentEvolutionSuccessView",
                                 agents::AgentEvolutionSuccess::kNamespace,
                                 VORN_AGENTEVOLUTIONSUCCESSVIEW_FIELDS, 900.0f, 600.0f, true),
            SAMPLE_AGENTS_PREFAB("StatEffectsDialog", "StatEffectsView",
                                 stats::kStatEffectsNamespace, VORN_STATEFFECTSVIEW_FIELDS, 680.0f,
                                 560.0f, true),
            SAMPLE_AGENTS_PREFAB("InGameDistributionDialog", "InGameDistributionView",
                                 points::kAPDistributionNamespace,
                                 VORN_INGAMEDISTRIBUTIONVIEW_FIELDS, 680.0f, 560.0f, true),
            SAMPLE_AGENTS_PREFAB("InGameStatItem", "StatView", points::kAPDistributionNamespace,
                                 VORN_STATVIEW_FIELDS, 640.0f, 90.0f, false),
            SAMPLE_AGENTS_PREFAB("DistributionDialog", "DistributionView",
                                 points::kAPDistributionNamespace, VORN_DISTRIBUTIONVIEW_FIELDS,
                                 1280.0f, 720.0f, true),
            SAMPLE_AGENTS_PREFAB("GeneralPlayerInfoItem", "GeneralPlayerInfoView",
                                 points::kAPDistributionNamespace,
                                 VORN_GENERALPLAYERINFOVIEW_FIELDS, 640.0f, 400.0f, false),
            SAMPLE_AGENTS_PREFAB("StatItem", "StatView", points::kAPDistributionNamespace,
                                 VORN_STATVIEW_FIELDS, 640.0f, 90.0f, false),
            SAMPLE_AGENTS_PREFAB("StatisticItem", "StatisticView", points::kAPDistributionNamespace,
                                 VORN_STATISTICVIEW_FIELDS, 640.0f, 200.0f, false),
            SAMPLE_AGENTS_PREFAB("RechargersItem", "RechargersView",
                                 points::kAPDistributionNamespace, VORN_RECHARGERSVIEW_FIELDS,
                                 640.0f, 90.0f, false),
            WithSlots(SAMPLE_AGENTS_PREFAB("TopInventoryItem", "TopInventoryView",
                                           points::kAPDistributionNamespace,
                                           VORN_TOPINVENTORYVIEW_FIELDS, 640.0f, 600.0f, false)),
        },
        // What the shell opens as dialogs: they carry its slide.
        {"AgentsDossierView", "GearEffectDetailsDialog", "HealAgentDialog", "SlotBonusDialog",
         "AgentChoicesDialog", "AgentTrainingSuccessView", "AgentEvolutionSuccessView",
         "StatEffectsDialog", "InGameDistributionDialog"});
    return declarations;
}

#undef SAMPLE_AGENTS_PREFAB

LayoutClassFields SampleAgentsClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleAgentsPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleAgentsPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleAgentsClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleAgentsPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    for (const Graft& graft : AgentsGrafts()) {
        // Checked against their own lists: the profile's agent item shares its class name with
        // the agents screen's card.
        LayoutClassFields itemClasses = ViewPrefabKitClassFields();
        itemClasses[graft.item.className] = graft.item.storedNames;
        ViewPrefab item;
        if (!BuildViewPrefab(graft.item, itemClasses, item, error))
            return false;
        auto host = std::find_if(prefabs.begin(), prefabs.end(),
                                 [&](const ViewPrefab& p) { return p.path == graft.host; });
        if (host == prefabs.end()) {
            error = std::string("no prefab ") + graft.host;
            return false;
        }
        if (!GraftViewPrefab(*host, graft.field, std::move(item), error))
            return false;
    }
    return true;
}

bool AddAgentsPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleAgentsPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
