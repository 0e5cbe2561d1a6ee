#include "SampleBastionPrefabs.h"

#include "SampleGridScrolledLists.h"
#include "SampleScreenLayouts.h"
#include "SampleViewParts.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace sample_content {

// The screen's sub-views, the sub-views' map, the attack slot's following health bar and the
// attack screen's centring behaviour are parts the layout builder does not make: the sample
// stores them as empty references (each view skips an unassigned part), the sub-views and the
// map being prefabs of their own.
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionPreparationView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionWarView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <> struct ViewPartOf<ferrox::Ref<OndraEngine::FerroxBehaviour>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
// The deployment slots' centring: the list adds its own on its grid.
template <> struct ViewPartOf<ferrox::Ref<UICenterOnChild>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
// The deployment screens' two tab lists, likewise.
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureSlotsListView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureUpgradesListView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;

#define SAMPLE_BASTION_PREFAB(path_, class_, fields_, width_, height_, backdrop_)                  \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, bastion::kAllianceBastionNamespace, {fields_(SAMPLE_VIEW_PART_FIELD)},      \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

std::shared_ptr<const ViewPrefabDeclaration> Shared(ViewPrefabDeclaration declared) {
    return std::make_shared<const ViewPrefabDeclaration>(std::move(declared));
}

// How many structures a side's map has places for (the sample bastion's headquarters and its
// nine warehouses), and how far apart their markers stand.
constexpr int kMapAnchors = 10;
constexpr float kMarkerStep = 150.0f;

// A structure's marker (its places in its layout file): the marker is its button, the
// building's pictures on its face, its name on a strip below.
ViewPrefabDeclaration Marker() {
    return SAMPLE_BASTION_PREFAB("BastionMapItemView", "BastionMapItemView",
                                 VORN_BASTIONMAPITEMVIEW_FIELDS, 200.0f, 200.0f, false);
}

// The render queue a sub-view's map's clip panel starts at (after the screen's widgets).
constexpr int32_t kMapQueue = 3100;
// The field whose widget is the view a sub-view's map shows in (its place in the sub-view's
// layout file), and the map's own.
constexpr const char* kMapWindowField = "bastionViewParent";
constexpr const char* kMapField = "bastionView";

// The place of the view a sub-view's map shows in, or null.
const PlacedField* MapWindow(const ViewPrefabDeclaration& subView) {
    for (const PlacedField& place : subView.placed)
        if (place.field == kMapWindowField)
            return &place;
    return nullptr;
}

// The map shown in a view of that size: its ground (eight fifths of the view, both ways, so that
// it shows zoomed out to the view with every marker inside it, and zooms in from there) holding
// a row of places for the own structures below a row for the opponent's.
ViewPrefabDeclaration Map(int32_t windowWidth, int32_t windowHeight) {
    const int32_t groundWidth = windowWidth * 8 / 5;
    const int32_t groundHeight = windowHeight * 8 / 5;
    ViewPrefabDeclaration map = WithPlaced(
        SAMPLE_BASTION_PREFAB("BastionMapView", "BastionMapView", VORN_BASTIONMAPVIEW_FIELDS,
                              1280.0f, 560.0f, false),
        {{"rootWidget", 0.0f, 0.0f, groundWidth, groundHeight, LookPivot::Center, 20, 0, 2, "Plate",
          "", -2},
         {"ourStructureTransforms", -(kMapAnchors - 1) * kMarkerStep / 2.0f, -100.0f, 100, 40,
          LookPivot::Center, 20, 0, 2, "", "rootWidget", kPartsOwnDepth, kMarkerStep},
         {"opponentStructureTransforms", -(kMapAnchors - 1) * kMarkerStep / 2.0f, 100.0f, 100, 40,
          LookPivot::Center, 20, 0, 2, "", "rootWidget", kPartsOwnDepth, kMarkerStep},
         {"delayCall", 0.0f, 0.0f}});
    for (ViewPartField& field : map.fields)
        if (field.part == ViewPart::Objects)
            field.count = kMapAnchors;
    // Zoomed in up to twice its size; a flick slows by a tenth a step.
    map.numbers = {{"maxScale", 2.0f}, {"dampCoef", 0.9f}};
    return map;
}

// A layout file of a nested view that does not read: the prefabs' writing fails with it.
std::string& NestedLayoutError() {
    static std::string error;
    return error;
}

// A sub-view of the base screen, laid out in the screen's frame by its layout file: its
// header's widgets in rows under the screen's buttons, the map in the window below them (drawn
// over its dark ground, under the map's own).
ViewPrefabDeclaration SubView(ViewPrefabDeclaration declared) {
    std::string error;
    if (!ApplyScreenLayout(declared, error) && NestedLayoutError().empty())
        NestedLayoutError() = error;
    const PlacedField* window = MapWindow(declared);
    if (!window) {
        if (NestedLayoutError().empty())
            NestedLayoutError() = declared.path + " places no " + kMapWindowField;
        return declared;
    }
    declared.nested = {{kMapField, Shared(Map(window->width, window->height))}};
    return declared;
}

// The base screen (its places in its layout file): its title and buttons on its top line,
// both sub-views (one shown at a time) below it, in the screen's frame.
ViewPrefabDeclaration BaseScreen() {
    ViewPrefabDeclaration screen =
        SAMPLE_BASTION_PREFAB("AllianceBastionScreenView", "AllianceBastionScreenView",
                              VORN_ALLIANCEBASTIONSCREENVIEW_FIELDS, 1280.0f, 720.0f, true);
    screen.nested = {{"bastionPreparationView",
                      Shared(SubView(SAMPLE_BASTION_PREFAB(
                          "BastionPreparationView", "BastionPreparationView",
                          VORN_BASTIONPREPARATIONVIEW_FIELDS, 1280.0f, 720.0f, false)))},
                     {"bastionWarView", Shared(SubView(SAMPLE_BASTION_PREFAB(
                                            "BastionWarView", "BastionWarView",
                                            VORN_BASTIONWARVIEW_FIELDS, 1280.0f, 720.0f, false)))}};
    return screen;
}

// The map on its own, as the preparation sub-view shows it.
ViewPrefabDeclaration StandaloneMap() {
    const ViewPrefabDeclaration subView =
        SubView(SAMPLE_BASTION_PREFAB("BastionPreparationView", "BastionPreparationView",
                                      VORN_BASTIONPREPARATIONVIEW_FIELDS, 1280.0f, 720.0f, false));
    const PlacedField* window = MapWindow(subView);
    return window ? Map(window->width, window->height) : Map(1280, kUIHeight);
}

// A deployment screen's tab list: its row of slots in a window scrolled sideways, the two
// arrows above its ends.
constexpr int32_t kTabListWidth = 1240;
constexpr int32_t kTabListHeight = 280;
ViewPrefabDeclaration SlotsList() {
    return WithPlaced(
        SAMPLE_BASTION_PREFAB("StructureSlotsListView", "StructureSlotsListView",
                              VORN_STRUCTURESLOTSLISTVIEW_FIELDS, kTabListWidth, kTabListHeight,
                              false),
        {{"moveLeftButton", -555.0f, 95.0f, 120, 40},
         {"itemsScroll", 0.0f, 0.0f, 1000, kTabListHeight, LookPivot::Center, 20, 0, 2, "", "",
          kPartsOwnDepth, 0.0f, true, true},
         {"itemsRoot", -370.0f, 0.0f, 100, 40, LookPivot::Center, 20, 0, 2, "", "itemsScroll"},
         {"moveRightButton", 555.0f, 95.0f, 120, 40},
         {"delayCall", 0.0f, 0.0f}});
}
ViewPrefabDeclaration UpgradesList() {
    return WithPlaced(SAMPLE_BASTION_PREFAB("StructureUpgradesListView",
                                            "StructureUpgradesListView",
                                            VORN_STRUCTUREUPGRADESLISTVIEW_FIELDS, kTabListWidth,
                                            kTabListHeight, false),
                      {{"itemsWidget", 0.0f, 0.0f, kTabListWidth, kTabListHeight, LookPivot::Center,
                        20, 0, 2, "Backdrop", "", -3},
                       {"itemsRoot", -330.0f, 0.0f},
                       {"delayCall", 0.0f, 0.0f}});
}

// A deployment screen with its tab lists (placed by its layout file, in its lower part).
ViewPrefabDeclaration Deployment(ViewPrefabDeclaration screen, bool withSlots) {
    screen.nested = {{"structureUpgradesListView", Shared(UpgradesList())}};
    if (withSlots)
        screen.nested.push_back({"structureSlotsListView", Shared(SlotsList())});
    return screen;
}

// The structure attack screen (its places in its layout file): its slots' row in its scroll
// view in the middle, the result sidebar's lines in a column at the right, from a line template
// it holds hidden.
ViewPrefabDeclaration AttackScreen() {
    ViewPrefabDeclaration screen =
        SAMPLE_BASTION_PREFAB("StructureAttackView", "StructureAttackView",
                              VORN_STRUCTUREATTACKVIEW_FIELDS, 1280.0f, 720.0f, true);
    screen.nested = {
        {"sidebarItemPrefab",
         Shared(WithPlaced(
             SAMPLE_BASTION_PREFAB("AttackResultSidebarView", "AttackResultSidebarView",
                                   VORN_ATTACKRESULTSIDEBARVIEW_FIELDS, 220.0f, 40.0f, false),
             {{"text", 0.0f, 0.0f, 220, 30, LookPivot::Center, 18}}))}};
    return screen;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleBastionPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = {
        BaseScreen(),
        SAMPLE_BASTION_PREFAB("BastionPreparationView", "BastionPreparationView",
                              VORN_BASTIONPREPARATIONVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("BastionWarView", "BastionWarView", VORN_BASTIONWARVIEW_FIELDS,
                              1280.0f, 720.0f, true),
        StandaloneMap(),
        Marker(),
        SAMPLE_BASTION_PREFAB("ScheduleDialog", "ScheduleDialog", VORN_SCHEDULEDIALOG_FIELDS,
                              680.0f, 560.0f, true),
        SAMPLE_BASTION_PREFAB("ScheduleSlotView", "ScheduleSlotView", VORN_SCHEDULESLOTVIEW_FIELDS,
                              600.0f, 80.0f, false),
        SAMPLE_BASTION_PREFAB("AssignSoldierView", "AssignSoldierView",
                              VORN_ASSIGNSOLDIERVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("SoldierSlotView", "SoldierSlotView", VORN_SOLDIERSLOTVIEW_FIELDS,
                              640.0f, 120.0f, false),
        SAMPLE_BASTION_PREFAB("AssignKeycardView", "AssignKeycardView",
                              VORN_ASSIGNKEYCARDVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("KeycardSlotView", "KeycardSlotView", VORN_KEYCARDSLOTVIEW_FIELDS,
                              640.0f, 100.0f, false),
        // Opened by the shell's dialog appearance: its root carries the slide.
        WithDialogs({SAMPLE_BASTION_PREFAB("SelectAttackView", "SelectAttackView",
                                           VORN_SELECTATTACKVIEW_FIELDS, 680.0f, 560.0f, true)},
                    {"SelectAttackView"})
            .front(),
        SAMPLE_BASTION_PREFAB("AttackItemView", "AttackItemView", VORN_ATTACKITEMVIEW_FIELDS,
                              600.0f, 120.0f, false),
        AttackScreen(),
        SAMPLE_BASTION_PREFAB("StructureAttackSlotView", "StructureAttackSlotView",
                              VORN_STRUCTUREATTACKSLOTVIEW_FIELDS, 300.0f, 400.0f, false),
        Deployment(SAMPLE_BASTION_PREFAB("StructureDeploymentView", "StructureDeploymentView",
                                         VORN_STRUCTUREDEPLOYMENTVIEW_FIELDS, 1280.0f, 720.0f,
                                         true),
                   true),
        Deployment(SAMPLE_BASTION_PREFAB("HQDeploymentView", "HQDeploymentView",
                                         VORN_HQDEPLOYMENTVIEW_FIELDS, 1280.0f, 720.0f, true),
                   false),
        SAMPLE_BASTION_PREFAB("SoldierDeploymentSlotView", "SoldierDeploymentSlotView",
                              VORN_SOLDIERDEPLOYMENTSLOTVIEW_FIELDS, 300.0f, 400.0f, false),
        SAMPLE_BASTION_PREFAB("StructureUpgradeSlotView", "StructureUpgradeSlotView",
                              VORN_STRUCTUREUPGRADESLOTVIEW_FIELDS, 640.0f, 120.0f, false),
        SAMPLE_BASTION_PREFAB("StructureUpgradeDialog", "StructureUpgradeView",
                              VORN_STRUCTUREUPGRADEVIEW_FIELDS, 680.0f, 560.0f, true),
        SAMPLE_BASTION_PREFAB("StructureUpgradeNotificationDialog",
                              "StructureUpgradeNotificationView",
                              VORN_STRUCTUREUPGRADENOTIFICATIONVIEW_FIELDS, 680.0f, 400.0f, true),
        SAMPLE_BASTION_PREFAB("PostAttackDialog", "PostAttackDialog", VORN_POSTATTACKDIALOG_FIELDS,
                              680.0f, 560.0f, true),
    };
    return declarations;
}
#undef SAMPLE_BASTION_PREFAB

LayoutClassFields SampleBastionClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleBastionPrefabDeclarations())
        AddDeclaredClassFields(declared, classes);
    return classes;
}

namespace {
// The node at a path of names below `root`, or null.
LayoutNode* NodeAt(LayoutNode& root, const std::string& path) {
    LayoutNode* at = &root;
    size_t begin = 0;
    while (at != nullptr && begin < path.size()) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        LayoutNode* found = nullptr;
        for (LayoutNode& child : at->children)
            if (child.name == name && found == nullptr)
                found = &child;
        at = found;
        begin = end + 1;
    }
    return at;
}
} // namespace

bool SampleBastionPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleBastionClassFields();
    prefabs.clear();
    if (!NestedLayoutError().empty()) {
        error = NestedLayoutError();
        return false;
    }
    for (const ViewPrefabDeclaration& declared : SampleBastionPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !ScrollTheGridsList(prefabs.back(), error))
            return false;
    }
    // Stored hidden: the attack screen's sidebar line (the template its lines are copied from),
    // and the part a screen shows only on a switch (the war sub-view until a war, the upgrades
    // tab until chosen), so that the screen as stored shows one of each.
    const std::pair<const char*, const char*> hidden[] = {
        {"StructureAttackView", "sidebarItemPrefab"},
        {"AllianceBastionScreenView", "bastionWarView"},
        {"StructureDeploymentView", "structureUpgradesListView"},
    };
    for (ViewPrefab& prefab : prefabs)
        for (const auto& [path, node] : hidden)
            if (prefab.path == path)
                if (LayoutNode* part = NodeAt(prefab.root, node))
                    part->active = false;
    // Each sub-view's map clips to the view it shows in (its parent's backdrop, about the map's
    // centre): zoomed in or panned, it never draws over the header. Its panel draws after the
    // screen's widgets, over that backdrop.
    for (ViewPrefab& prefab : prefabs) {
        if (prefab.path != "AllianceBastionScreenView")
            continue;
        for (const ViewPrefabDeclaration& declared : SampleBastionPrefabDeclarations()) {
            if (declared.path != prefab.path)
                continue;
            for (const NestedViewPrefab& subView : declared.nested) {
                const PlacedField* window = MapWindow(*subView.declared);
                LayoutNode* node = NodeAt(prefab.root, subView.field + "/" + kMapField);
                if (!window || !node) {
                    error = prefab.path + ": no map in " + subView.field;
                    return false;
                }
                const float width = static_cast<float>(window->width);
                const float height = static_cast<float>(window->height);
                LayoutComponent panel;
                panel.className = "UIPanel";
                panel.nameSpace = "";
                FieldRecord record(panel.fields);
                PanelFields(record, SoftClipWindow(-width / 2.0f, height / 2.0f, width, height),
                            static_cast<int32_t>(UIPanelRenderQueue::StartAt), kMapQueue);
                node->components.push_back(std::move(panel));
            }
        }
    }
    return true;
}

bool AddBastionPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleBastionPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
