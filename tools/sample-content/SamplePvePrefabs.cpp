#include "SamplePvePrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"
#include "UI/Screens/Pve/PveDialogViews.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"

namespace sample_content {

// Kinds the sample has no part for stand as empty references: the view does without them.
#define SAMPLE_PVE_EMPTY(type_)                                                                    \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_PVE_EMPTY(ferrox::Ref<Vorn::UIAnimation::UIAnimationTypingTextShuffle>)
SAMPLE_PVE_EMPTY(ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeAgentView>)
// The narrative panels' shade materials: without them the panels are drawn unshaded.
SAMPLE_PVE_EMPTY(ferrox::Ref<OndraEngine::Material>)
#undef SAMPLE_PVE_EMPTY

namespace pve = Vorn::Tarnwick::UIIoC::Game::Pve;
namespace objectives = Vorn::Tarnwick::UIIoC::Game::Objectives;
namespace operations = Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation;
namespace map = Vorn::Tarnwick::UIIoC::Game::Map;
constexpr const char* kRowsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.Requirements";

#define SAMPLE_PVE_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)          \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

// The mission view's stored fields: its widgets and the entry curves (its own state is not).
#define SAMPLE_PVEVIEW_FIELDS(F) VORN_PVEVIEW_WIDGETS(F) VORN_PVEVIEW_ENTRY(F)
// The map screen's: its header, its zoom and glide settings and its entry curves.
#define SAMPLE_MAPVIEW_FIELDS(F)                                                                   \
    VORN_MAPVIEW_WIDGETS(F) VORN_MAPVIEW_TUNING(F) VORN_MAPVIEW_ENTRY(F)

const std::vector<ViewPrefabDeclaration>& SamplePvePrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            SAMPLE_PVE_PREFAB("PveDialog", "PveView", pve::kPveNamespace, SAMPLE_PVEVIEW_FIELDS,
                              1280.0f, 720.0f, true),
            SAMPLE_PVE_PREFAB("AgentRequirementItem", "AgentRequirementView", kRowsNamespace,
                              VORN_AGENTREQUIREMENTVIEW_FIELDS, 120.0f, 120.0f, false),
            SAMPLE_PVE_PREFAB("GearRequirementItem", "GearRequirementView", kRowsNamespace,
                              VORN_GEARREQUIREMENTVIEW_FIELDS, 120.0f, 120.0f, false),
            SAMPLE_PVE_PREFAB("PveSecretOperationDialog", "PveSecretOperationView",
                              operations::kSecretOperationNamespace,
                              VORN_PVESECRETOPERATIONVIEW_FIELDS, 900.0f, 640.0f, true),
            SAMPLE_PVE_PREFAB("PveMissionItemView", "PveMissionItemView",
                              operations::kSecretOperationNamespace, VORN_PVEMISSIONITEMVIEW_FIELDS,
                              260.0f, 320.0f, false),
            SAMPLE_PVE_PREFAB("SecretOperationResultView", "SecretOperationResultView",
                              operations::kSecretOperationNamespace,
                              VORN_SECRETOPERATIONRESULTVIEW_FIELDS, 560.0f, 360.0f, true),
            SAMPLE_PVE_PREFAB("HealLeaderDialog", "HealLeaderView",
                              pve::HealLeader::kHealLeaderNamespace, VORN_HEALLEADERVIEW_FIELDS,
                              560.0f, 360.0f, true),
            SAMPLE_PVE_PREFAB("LoyaltyGainedView", "LoyaltyGainedView",
                              pve::LoyaltyGained::kLoyaltyGainedNamespace,
                              VORN_LOYALTYGAINEDVIEW_FIELDS, 680.0f, 400.0f, true),
            SAMPLE_PVE_PREFAB("PveRequirementsDialog", "PveRequirementsView",
                              pve::GearRequirement::kGearRequirementNamespace,
                              VORN_PVEREQUIREMENTSVIEW_FIELDS, 680.0f, 560.0f, true),
            SAMPLE_PVE_PREFAB("PveGearItem", "PveGearItemView",
                              pve::GearRequirement::kGearRequirementNamespace,
                              VORN_PVEGEARITEMVIEW_FIELDS, 640.0f, 120.0f, false),
            SAMPLE_PVE_PREFAB("PveAgentItem", "PveAgentItemView",
                              pve::GearRequirement::kGearRequirementNamespace,
                              VORN_PVEAGENTITEMVIEW_FIELDS, 640.0f, 120.0f, false),
            SAMPLE_PVE_PREFAB("ObjectivesView", "ObjectivesView", objectives::kObjectivesNamespace,
                              VORN_OBJECTIVESVIEW_FIELDS, 1280.0f, 720.0f, true),
            SAMPLE_PVE_PREFAB("ObjectivesItemView", "ObjectivesItemView",
                              objectives::kObjectivesNamespace, VORN_OBJECTIVESITEMVIEW_FIELDS,
                              900.0f, 160.0f, false),
            SAMPLE_PVE_PREFAB("ObjectiveCompleteView", "ObjectiveCompleteView",
                              objectives::kObjectivesNamespace, VORN_OBJECTIVECOMPLETEVIEW_FIELDS,
                              680.0f, 400.0f, true),
            SAMPLE_PVE_PREFAB("Map2DView", "MapView", map::kMapNamespace, SAMPLE_MAPVIEW_FIELDS,
                              1280.0f, 720.0f, false),
            SAMPLE_PVE_PREFAB("MapItemView", "MapItemView", map::kMapNamespace,
                              VORN_MAPITEMVIEW_WIDGETS, 300.0f, 200.0f, false),
            SAMPLE_PVE_PREFAB("MapSecretOperationItemView", "MapSecretOperationItemView",
                              map::kMapNamespace, VORN_MAPSECRETOPERATIONITEMVIEW_WIDGETS, 300.0f,
                              200.0f, false),
            SAMPLE_PVE_PREFAB("NarrativeDialogView", "NarrativeDialogView",
                              pve::NarrativeDialog::kNarrativeDialogNamespace,
                              VORN_NARRATIVEDIALOGVIEW_WIDGETS, 1100.0f, 560.0f, true),
        },
        // Opened by the shell as dialogs: they carry its slide.
        {"PveSecretOperationDialog", "SecretOperationResultView", "HealLeaderDialog",
         "LoyaltyGainedView", "PveRequirementsDialog", "ObjectiveCompleteView",
         "NarrativeDialogView"});
    return declarations;
}
#undef SAMPLE_PVEVIEW_FIELDS
#undef SAMPLE_MAPVIEW_FIELDS
#undef SAMPLE_PVE_PREFAB

bool SamplePvePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddPvePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SamplePvePrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
