#include "SamplePvePrefabs.h"

#include "SampleViewParts.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"
#include "UI/Screens/Pve/PveDialogViews.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"

#include <cstring>
#include <iterator>

namespace sample_content {

// Kinds the sample has no part for stand as empty references: the view does without them.
#define SAMPLE_PVE_EMPTY(type_)                                                                    \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_PVE_EMPTY(ferrox::Ref<Vorn::UIAnimation::UIAnimationTypingTextShuffle>)
SAMPLE_PVE_EMPTY(ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeAgentView>)
// A region map's areas are written after the prefab is laid out (SpliceRegionAreas).
template <>
struct ViewPartOf<ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Map::MapArea>>> {
    static constexpr ViewPart value = ViewPart::EmptyList;
};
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
// A region map's stored fields (its lookups are not stored).
#define SAMPLE_REGIONMAP_FIELDS(F)                                                                 \
    F(ferrox::ArrayRef<ferrox::Ref<map::MapArea>>, areas, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UITexture>, mapTexture, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::Transform>, areaRoot, ferrox::kFieldPublic)
// The map screen's: its header, its zoom and glide settings and its entry curves.
#define SAMPLE_MAPVIEW_FIELDS(F)                                                                   \
    VORN_MAPVIEW_WIDGETS(F) VORN_MAPVIEW_TUNING(F) VORN_MAPVIEW_ENTRY(F)

const std::vector<ViewPrefabDeclaration>& SamplePvePrefabDeclarations() {
    // The heal dialog is the small one the shell slides up to the screen's centre.
    static const std::vector<ViewPrefabDeclaration> declarations = WithCentredSlides(
        WithDialogs(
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
                                  operations::kSecretOperationNamespace,
                                  VORN_PVEMISSIONITEMVIEW_FIELDS, 260.0f, 320.0f, false),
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
                SAMPLE_PVE_PREFAB("ObjectivesView", "ObjectivesView",
                                  objectives::kObjectivesNamespace, VORN_OBJECTIVESVIEW_FIELDS,
                                  1280.0f, 720.0f, true),
                SAMPLE_PVE_PREFAB("ObjectivesItemView", "ObjectivesItemView",
                                  objectives::kObjectivesNamespace, VORN_OBJECTIVESITEMVIEW_FIELDS,
                                  900.0f, 160.0f, false),
                SAMPLE_PVE_PREFAB("ObjectiveCompleteView", "ObjectiveCompleteView",
                                  objectives::kObjectivesNamespace,
                                  VORN_OBJECTIVECOMPLETEVIEW_FIELDS, 680.0f, 400.0f, true),
                SAMPLE_PVE_PREFAB("Map2DView", "MapView", map::kMapNamespace, SAMPLE_MAPVIEW_FIELDS,
                                  1280.0f, 720.0f, false),
                SAMPLE_PVE_PREFAB(kSampleRegionMap, "Map", map::kMapNamespace,
                                  SAMPLE_REGIONMAP_FIELDS, 1280.0f, 720.0f, false),
                SAMPLE_PVE_PREFAB("MapItemView", "MapItemView", map::kMapNamespace,
                                  VORN_MAPITEMVIEW_WIDGETS, 300.0f, 200.0f, false),
                SAMPLE_PVE_PREFAB("MapSecretOperationItemView", "MapSecretOperationItemView",
                                  map::kMapNamespace, VORN_MAPSECRETOPERATIONITEMVIEW_WIDGETS,
                                  300.0f, 200.0f, false),
                SAMPLE_PVE_PREFAB("NarrativeDialogView", "NarrativeDialogView",
                                  pve::NarrativeDialog::kNarrativeDialogNamespace,
                                  VORN_NARRATIVEDIALOGVIEW_WIDGETS, 1100.0f, 560.0f, true),
            },
            // Opened by the shell as dialogs: they carry its slide.
            {"PveSecretOperationDialog", "SecretOperationResultView", "HealLeaderDialog",
             "LoyaltyGainedView", "PveRequirementsDialog", "ObjectiveCompleteView",
             "NarrativeDialogView"}),
        {"HealLeaderDialog"});
    return declarations;
}
#undef SAMPLE_PVEVIEW_FIELDS
#undef SAMPLE_MAPVIEW_FIELDS
#undef SAMPLE_REGIONMAP_FIELDS
#undef SAMPLE_PVE_PREFAB

namespace {

#define SAMPLE_MAPBUILDING_FIELDS(F)                                                               \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, sprite, ferrox::kFieldPublic)

struct SampleArea {
    const char* id;
    LayoutPosition at;
};
// The sample regions' areas: two missions and a secret operation.
constexpr SampleArea kSampleAreas[] = {
    {"a", {-320.0f, 120.0f, 0.0f}}, {"b", {260.0f, -80.0f, 0.0f}}, {"s", {40.0f, 260.0f, 0.0f}}};

std::string Under(const std::string& prefix, const std::string& node) {
    return node.empty() ? prefix : prefix + "/" + node;
}
void Reroot(LayoutNode& node, const std::string& prefix) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            reference.node = Under(prefix, reference.node);
    for (LayoutNode& child : node.children)
        Reroot(child, prefix);
}
LayoutNode* ChildNamed(LayoutNode& node, const std::string& name) {
    for (LayoutNode& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// Gives the laid-out region map its areas: per area an object under the area root holding its
// building (the tappable button and the frame), the Map's list of (id, object) records, and a
// map picture of 2048 x 1536 units.
bool SpliceRegionAreas(ViewPrefab& region, const LayoutClassFields& kit, std::string& error) {
    LayoutNode* areaRoot = ChildNamed(region.root, "areaRoot");
    LayoutNode* picture = ChildNamed(region.root, "mapTexture");
    if (!areaRoot || !picture || region.root.components.empty()) {
        error = "sample region map: no area root, picture or Map";
        return false;
    }
    // The picture and the areas centred on the map's root (the layout places fields apart).
    areaRoot->position = {};
    picture->position = {};
    for (LayoutComponent& widget : picture->components)
        if (std::string(widget.className) == "UITexture") {
            widget.fields.clear();
            FieldRecord record(widget.fields);
            WidgetLook look;
            look.width = 2048;
            look.height = 1536;
            look.depth = -5;
            look.color = {0.18f, 0.27f, 0.3f, 1.0f};
            WidgetLookFields(record, look);
            TextureWidgetPictureFields(record);
        }
    LayoutClassFields classes = kit;
    const ViewPrefabDeclaration building{
        "Building",
        "MapBuilding",
        map::kMapNamespace,
        {SAMPLE_MAPBUILDING_FIELDS(SAMPLE_VIEW_PART_FIELD)},
        StoredFieldNames({SAMPLE_MAPBUILDING_FIELDS(SAMPLE_VIEW_DECLARED_FIELD)}),
        240.0f,
        160.0f,
        false};
    classes[building.className] = building.storedNames;
    // The list of areas replaces the empty one the layout wrote first.
    LayoutComponent& mapBehaviour = region.root.components.front();
    std::vector<uint8_t> head;
    AppendInt32(head, static_cast<uint32_t>(std::size(kSampleAreas)));
    std::vector<LayoutReference> objects;
    for (const SampleArea& area : kSampleAreas) {
        AppendString(head, area.id);
        AppendInt32(head, 0);
        objects.push_back(
            {head.size(), Under("areaRoot", area.id), 0, false, LayoutObject::GameObject});
        AppendInt32(head, 0);
        ViewPrefab made;
        if (!BuildViewPrefab(building, classes, made, error))
            return false;
        LayoutNode node;
        node.name = area.id;
        node.position = area.at;
        made.root.name = "Building";
        made.root.position = {};
        Reroot(made.root, Under("areaRoot", std::string(area.id) + "/Building"));
        node.children.push_back(std::move(made.root));
        areaRoot->children.push_back(std::move(node));
    }
    const size_t grown = head.size() - 4;
    head.insert(head.end(), mapBehaviour.fields.begin() + 4, mapBehaviour.fields.end());
    mapBehaviour.fields = std::move(head);
    for (LayoutReference& reference : mapBehaviour.references)
        reference.pathIDAt += grown;
    mapBehaviour.references.insert(mapBehaviour.references.begin(), objects.begin(), objects.end());
    return true;
}
#undef SAMPLE_MAPBUILDING_FIELDS

// The map screen's zoom limit and glide damping (the layout writes its floats as 0).
bool TuneMapView(ViewPrefab& view, std::string& error) {
    LayoutComponent& behaviour = view.root.components.front();
    for (const LayoutReference& reference : behaviour.references)
        if (reference.node == "NarrativeButton") {
            // The two floats follow the last widget's reference (file index, path ID).
            const size_t at = reference.pathIDAt + 4;
            uint32_t bits = 0;
            const float maxScale = 2.0f, damp = 0.9f;
            std::memcpy(&bits, &maxScale, sizeof bits);
            SetInt32At(behaviour.fields, at, bits);
            std::memcpy(&bits, &damp, sizeof bits);
            SetInt32At(behaviour.fields, at + 4, bits);
            return true;
        }
    error = "sample map view: no narrative button before its settings";
    return false;
}

} // namespace

bool SamplePvePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
        if (declared.path == kSampleRegionMap &&
            !SpliceRegionAreas(prefabs.back(), ViewPrefabKitClassFields(), error))
            return false;
        if (declared.path == "Map2DView" && !TuneMapView(prefabs.back(), error))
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
