#include "SampleAgentsPrefabs.h"

#include "SampleCaptions.h"
#include "SampleGridScrolledLists.h"
#include "SampleTextInputs.h"
#include "SampleViewParts.h"
#include "ScriptFieldBytes.h"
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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sample_content {

// What these prefabs give the agent views' other field types: no object for the kit parts the
// sample has no layout of (the views go without them), no element for the lists and an empty
// text.
#define SAMPLE_AGENTS_PART(type_, part_)                                                           \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::part_; };
SAMPLE_AGENTS_PART(ferrox::Ref<UICenteredTable>, Asset)
// The success dialogs' portraits: texture widgets, made their own kinds once built
// (SuccessPortraits below).
SAMPLE_AGENTS_PART(ferrox::Ref<Vorn::UIAnimation::UITextureCustom>, Texture)
SAMPLE_AGENTS_PART(ferrox::Ref<UITextureDistortion>, Texture)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, EmptyList)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Transform>>, EmptyList)
SAMPLE_AGENTS_PART(ferrox::ArrayRef<ferrox::Ref<UIToggle>>, EmptyList)
SAMPLE_AGENTS_PART(
    ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Agents::TeamSlotItemView>>, EmptyList)
SAMPLE_AGENTS_PART(
    ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Agents::AgentForEvolutionSlotView>>,
    EmptyList)
SAMPLE_AGENTS_PART(ferrox::StringRef, Text)
// The carousel's centring: the assign view adds its own on the presets' grid.
SAMPLE_AGENTS_PART(ferrox::Ref<UICenterOnChild>, Asset)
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

// `field` as `count` places items are made under, `step` units apart.
ViewPrefabDeclaration WithPlaces(ViewPrefabDeclaration declared, const char* field, int count,
                                 float step) {
    for (ViewPartField& part : declared.fields)
        if (std::string(part.name) == field) {
            part.part = ViewPart::Transforms;
            part.count = count;
            part.step = step;
        }
    return declared;
}

// The agents list's rows: three cards of 240 x 230 units, 246 apart.
constexpr float kCardPitch = 246.0f;
constexpr int32_t kRowHeight = 236;
// The carousel's slots: 150 x 160 units, 160 apart.
constexpr float kSlotPitch = 160.0f;

// A preset: its five slots in a row and the activate button at its right, inside the
// carousel's 1080-unit window (at 480 its right end was cut off by the window; the carousel that
// shows the presets is the buy and assign tab's layout file's, layouts/AgentAssignView.layout).
constexpr float kPresetWidth = 900.0f;
constexpr int32_t kPresetHeight = 180;

// The training tab's entries, one a line below the main bar, each its own height: the list's
// content hangs a line below its scroll view's origin, as the buy and assign tab's does. The
// anchor the view pins to the agents screen's container draws nothing (it showed as a white box
// in the corner, under the success dialog); the evolution tab's the same.
constexpr int32_t kTrainingEntryHeight = 300;
std::vector<PlacedField> TrainingPlaces() {
    return {
        {"AnchoringRoot", 0.0f, 0.0f, 10, 10, LookPivot::Center, 20, 0, 2, "Clear"},
        {"VisibilityProvider", 0.0f, kTrainingEntryHeight - 10.0f, 1200, kTrainingEntryHeight},
        {"ItemsRoot", 0.0f, 0.0f, 1200, kTrainingEntryHeight},
        // At the panel's top right, clear of the entries' train buttons.
        {"HelpButton", 520.0f, 186.0f, 140, 44},
    };
}

// A team slot about its centre: its name on the frame's bar, the slot's button as the
// portrait's frame reading "Assign" under the portrait (the portrait keeps its picture's
// proportions, 76 wide and about 58 high, clear of the bar and the caption), the countdown over the
// portrait while the agent is injured, the padlock over that frame while the slot is locked, and
// the bonus text on its button at the bottom.
std::shared_ptr<const ViewPrefabDeclaration> TeamSlotDeclaration() {
    ViewPrefabDeclaration declared = WithPlaced(
        SAMPLE_AGENTS_PREFAB("TeamSlot", "TeamSlotItemView", agents::kAgentsNamespace,
                             VORN_TEAMSLOTITEMVIEW_FIELDS, 150.0f, 160.0f, false),
        {
            {"SlotBackground", 0.0f, 0.0f, 146, 156, LookPivot::Center, 20, 0, 2, "Panel"},
            {"Frame", 0.0f, 64.0f, 146, 28, LookPivot::Center, 20, 0, 2, "Bar"},
            {"SlotNameLabel", 0.0f, 64.0f, 136, 22, LookPivot::Center, 16},
            {.field = "SlotButton",
             .y = 8.0f,
             .width = 124,
             .height = 84,
             .sprite = "Bar",
             .sizesButton = true},
            {"AgentPhoto", 0.0f, 21.0f, 76, 56},
            {"InjuredGroup", 0.0f, 0.0f, 10, 10},
            {"InjuryTimerLabel", 0.0f, 38.0f, 100, 18, LookPivot::Center, 12, 0, 2, "",
             "InjuredGroup"},
            {"SlotEffectButton", 0.0f, -56.0f},
            {"EffectLabel", 0.0f, -56.0f, 136, 22, LookPivot::Center, 14},
            {"LockedGroup", 0.0f, 8.0f, 10, 10},
        });
    // The slot's tap assigns an agent to it (the agents screen's assign mode): the assign
    // buttons' caption.
    const ButtonCaption assign = CaptionOfField("AssignButton");
    declared.captions = {{"SlotButton", assign.key, assign.english, 0.0f, -30.0f, 110, 18, 14}};
    // A locked slot takes no tap: its group covers the portrait's frame and its caption with a
    // plate of its own under a padlock (the bonus text below reads "LOCKED").
    declared.icons = {{"LockedGroup", "Panel", 0.0f, 0.0f, 124, 84, 13},
                      {"LockedGroup", "ui_icons_MIS_unavailable", 0.0f, 0.0f, 44, 44, 14}};
    declared.hidden = {"LockedGroup"};
    return std::make_shared<const ViewPrefabDeclaration>(std::move(declared));
}

// An evolution slot about its centre: its frame, name, the slot's button as the portrait's frame
// reading "Choose" under the portrait, the training level on a plate over the portrait's corner
// (its group shown only while an agent is in the slot, so stored hidden: the slots start empty),
// the description under it. The slot's name and description are the evolution tab's captions
// (each slot its own, layouts/AgentEvolutionView.layout).
std::shared_ptr<const ViewPrefabDeclaration> EvolutionSlotDeclaration() {
    ViewPrefabDeclaration declared = WithPlaced(
        SAMPLE_AGENTS_PREFAB("AgentForEvolutionSlot", "AgentForEvolutionSlotView",
                             agents::kAgentsNamespace, VORN_AGENTFOREVOLUTIONSLOTVIEW_FIELDS,
                             180.0f, 220.0f, false),
        {
            {"FrameSprite", 0.0f, 0.0f, 176, 216, LookPivot::Center, 20, 0, 2, "Panel"},
            {"SlotNameLabel", 0.0f, 90.0f, 160, 24, LookPivot::Center, 18},
            {.field = "itemButton",
             .y = 16.0f,
             .width = 128,
             .height = 128,
             .sprite = "Bar",
             .sizesButton = true},
            // Over the button's face and its caption.
            {.field = "agentImage", .y = 16.0f, .width = 120, .height = 120, .depth = 14},
            {"trainigLevelGroup", 52.0f, 66.0f, 10, 10},
            {"trainingLevelLabel", 0.0f, 0.0f, 32, 24, LookPivot::Center, 18, 0, 2, "",
             "trainigLevelGroup", 16},
            {"DescriptionLabel", 0.0f, -76.0f, 160, 44, LookPivot::Center, 14},
        });
    const ButtonCaption choose = CaptionOfField("ChooseButton");
    declared.captions = {{"itemButton", choose.key, choose.english, 0.0f, 0.0f, 120, 24, 18}};
    declared.icons = {{"trainigLevelGroup", "ButtonRed", 0.0f, 0.0f, 32, 26, 15}};
    declared.hidden = {"trainigLevelGroup"};
    return std::make_shared<const ViewPrefabDeclaration>(std::move(declared));
}

// What the shell opens as dialogs over the agents screen and the profile.
const std::vector<std::string>& AgentsDialogPaths() {
    static const std::vector<std::string> paths = {
        "AgentsDossierView",         "GearEffectDetailsDialog", "HealAgentDialog",
        "SlotBonusDialog",           "AgentChoicesDialog",      "AgentTrainingSuccessView",
        "AgentEvolutionSuccessView", "StatEffectsDialog",       "InGameDistributionDialog"};
    return paths;
}

// A dialog draws after the screen under it, its lists (drawn after the screen's widgets from the
// first list queue) included: its root gets a panel of its own drawing from past those lists,
// and its own lists' panels draw after it.
constexpr int32_t kDialogQueue = 3300;
constexpr int32_t kDialogListQueueStep = 300;

void ShiftListQueues(LayoutNode& node) {
    for (LayoutComponent& component : node.components)
        if (std::strcmp(component.className, "UIPanel") == 0 && component.fields.size() >= 4) {
            // The first queue is the record's last field.
            uint32_t queue = 0;
            std::memcpy(&queue, component.fields.data() + component.fields.size() - 4, 4);
            queue += kDialogListQueueStep;
            std::memcpy(component.fields.data() + component.fields.size() - 4, &queue, 4);
        }
    for (LayoutNode& child : node.children)
        ShiftListQueues(child);
}

void DrawOverTheScreen(ViewPrefab& prefab) {
    // The general builder gives its dialogs their panel already.
    for (const LayoutComponent& component : prefab.root.components)
        if (std::strcmp(component.className, "UIPanel") == 0)
            return;
    ShiftListQueues(prefab.root);
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                kDialogQueue);
    prefab.root.components.push_back(std::move(panel));
}

// The success dialogs' portraits are built as the kit's plain texture widgets: they become the
// overridable kind (the evolution) or the strip-distorting kind (the training) with the same
// stored fields, the latter followed by its own: twenty strips jittered sideways by up to 1 unit
// either way (a portrait that flickers but stays in its place), each reaching a little into its
// neighbours (the same negative squeeze for every strip): a squeeze leaves a gap between two
// strips, and a gap over a row of pixel centres drew a seam across the portrait.
struct SuccessPortraits {
    const char* path;
    const char* className;
    const char* nameSpace;
    std::vector<const char*> fields;
};
const std::vector<SuccessPortraits>& SuccessPortraitKinds() {
    static const std::vector<SuccessPortraits> kinds = {
        {"AgentEvolutionSuccessView",
         "UITextureCustom",
         Vorn::UIAnimation::kUIAnimationNamespace,
         {"AgentIcon0", "AgentIcon1", "AgentIcon2"}},
        {"AgentTrainingSuccessView", "UITextureDistortion", "", {"AgentIcon0", "AgentIcon1"}},
    };
    return kinds;
}

constexpr float kPortraitJitter = 2.0f;
// At randomness 0 every strip's squeeze is half the delta: -0.02 units at its top and bottom.
constexpr float kStripOverlap = -0.04f;

void DistortionFields(FieldRecord& record) {
    record.Int("SegmentsX", 1);
    record.Int("SegmentsY", 20);
    record.Bool("KeepVerticalSign", false);
    record.Bool("UpdateVerticalOverlay", true);
    record.Float("VerticalOverlayDelta", kStripOverlap);
    record.Float("VerticalOverlayRandomness", 0.0f);
    record.Bool("KeepHorizontalSign", false);
    record.Bool("UpdateHorizontalOffset", true);
    record.Float("HorizontalOffsetDelta", kPortraitJitter);
    record.Float("HorizontalOffsetRandomness", 1.0f);
}

LayoutNode* ChildNamed(LayoutNode& node, const std::string& name) {
    for (LayoutNode& child : node.children) {
        if (child.name == name)
            return &child;
        if (LayoutNode* below = ChildNamed(child, name))
            return below;
    }
    return nullptr;
}

bool MakeSuccessPortraits(ViewPrefab& prefab, std::string& error) {
    for (const SuccessPortraits& kind : SuccessPortraitKinds()) {
        if (prefab.path != kind.path)
            continue;
        for (const char* field : kind.fields) {
            LayoutNode* node = ChildNamed(prefab.root, field);
            auto widget = node ? std::find_if(node->components.begin(), node->components.end(),
                                              [](const LayoutComponent& c) {
                                                  return std::strcmp(c.className, "UITexture") == 0;
                                              })
                               : std::vector<LayoutComponent>::iterator{};
            if (!node || widget == node->components.end()) {
                error = std::string(kind.path) + ": no texture widget for " + field;
                return false;
            }
            widget->className = kind.className;
            widget->nameSpace = kind.nameSpace;
            if (std::strcmp(kind.className, "UITextureDistortion") != 0)
                continue;
            FieldRecord record(widget->fields);
            DistortionFields(record);
            const std::vector<std::string> own =
                StoredFieldNames({VORN_UITEXTUREDISTORTION_FIELDS(SAMPLE_VIEW_DECLARED_FIELD)});
            if (!SameFields("UITextureDistortion", record.Names(), own, error))
                return false;
        }
    }
    return true;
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
    // The agents list's rows lie under its grid scroll, whose panel draws them.
    static const std::vector<ViewPrefabDeclaration> declarations = WithScrolledContent(
        WithDialogs(
            {
                // The screen and its buy and assign tab are laid out by their layout files
                // (layouts/AgentsScreenView.layout, layouts/AgentAssignView.layout).
                SAMPLE_AGENTS_PREFAB("AgentsScreenView", "AgentsScreenView",
                                     agents::kAgentsNamespace, VORN_AGENTSSCREENVIEW_FIELDS,
                                     1280.0f, 720.0f, true),
                SAMPLE_AGENTS_PREFAB("AgentAssignView", "AgentAssignView", agents::kAgentsNamespace,
                                     VORN_AGENTASSIGNVIEW_FIELDS, 1200.0f, 600.0f, false),
                WithPlaced(WithPlaces(SAMPLE_AGENTS_PREFAB("AgentGroupView", "AgentGroupView",
                                                           agents::kAgentsNamespace,
                                                           VORN_AGENTGROUPVIEW_FIELDS, 740.0f,
                                                           static_cast<float>(kRowHeight), false),
                                      "AgentRoots", 3, kCardPitch),
                           {{"AgentRoots", -kCardPitch, 0.0f}}),
                // A card: laid out by its layout file (layouts/AgentItemView.layout).
                SAMPLE_AGENTS_PREFAB("AgentItemView", "AgentItemView", agents::kAgentsNamespace,
                                     VORN_AGENTITEMVIEW_FIELDS, 240.0f, 230.0f, false),
                WithNested(WithPlaced(SAMPLE_AGENTS_PREFAB(
                                          "TeamPresetItemView", "TeamPresetItemView",
                                          agents::kAgentsNamespace, VORN_TEAMPRESETITEMVIEW_FIELDS,
                                          kPresetWidth, static_cast<float>(kPresetHeight), false),
                                      {{"slotViews", -2.0f * kSlotPitch, 0.0f},
                                       {"activateButton", 466.0f, -50.0f, 130, 44}}),
                           {{"slotViews", TeamSlotDeclaration(), 5, kSlotPitch}}),
                *TeamSlotDeclaration(),
                WithPlaced(SAMPLE_AGENTS_PREFAB("AgentTrainingView", "AgentTrainingView",
                                                agents::AgentTraining::kAgentTrainingNamespace,
                                                VORN_AGENTTRAININGVIEW_FIELDS, 1200.0f, 600.0f,
                                                false),
                           TrainingPlaces()),
                SAMPLE_AGENTS_PREFAB("AgentForTrainingItemView", "AgentForTrainingItemView",
                                     agents::AgentTraining::kAgentTrainingNamespace,
                                     VORN_AGENTFORTRAININGITEMVIEW_FIELDS, 280.0f,
                                     static_cast<float>(kTrainingEntryHeight), false),
                WithNested(WithPlaced(SAMPLE_AGENTS_PREFAB(
                                          "AgentEvolutionView", "AgentEvolutionView",
                                          agents::kAgentsNamespace, VORN_AGENTEVOLUTIONVIEW_FIELDS,
                                          1200.0f, 600.0f, false),
                                      {{"AnchoringRoot", 0.0f, 0.0f, 10, 10, LookPivot::Center, 20,
                                        0, 2, "Clear"},
                                       {"AgentSlots", -220.0f, 100.0f}}),
                           {{"AgentSlots", EvolutionSlotDeclaration(), 3, 220.0f}}),
                SAMPLE_AGENTS_PREFAB("AgentsDossierView", "AgentsDossierView",
                                     agents::kAgentsNamespace, VORN_AGENTSDOSSIERVIEW_FIELDS,
                                     1200.0f, 340.0f, true),
                // Laid out by its layout file (layouts/AgentsDossierView.layout). A gear item, a
                // quarter of the dossier's gear window: its icon big in its rarity's frame at the
                // top, the item's button under them, clear of the icon.
                WithPlaced(SAMPLE_AGENTS_PREFAB("AgentGearView", "GearView",
                                                agents::kAgentsNamespace, VORN_GEARVIEW_FIELDS,
                                                100.0f, 150.0f, false),
                           {{"RarityFrame", 0.0f, 20.0f, 92, 92},
                            {"Icon", 0.0f, 20.0f, 80, 80},
                            {"OpenButton", 0.0f, -52.0f, 96, 32}}),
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
                                     stats::kStatEffectsNamespace, VORN_STATEFFECTSVIEW_FIELDS,
                                     680.0f, 560.0f, true),
                SAMPLE_AGENTS_PREFAB("InGameDistributionDialog", "InGameDistributionView",
                                     points::kAPDistributionNamespace,
                                     VORN_INGAMEDISTRIBUTIONVIEW_FIELDS, 680.0f, 560.0f, true),
                SAMPLE_AGENTS_PREFAB("InGameStatItem", "StatView", points::kAPDistributionNamespace,
                                     VORN_STATVIEW_FIELDS, 640.0f, 90.0f, false),
                // Laid out by its layout file (layouts/DistributionDialog.layout), which also puts
                // the table in its scroll view.
                SAMPLE_AGENTS_PREFAB("DistributionDialog", "DistributionView",
                                     points::kAPDistributionNamespace, VORN_DISTRIBUTIONVIEW_FIELDS,
                                     1280.0f, 720.0f, true),
                SAMPLE_AGENTS_PREFAB("GeneralPlayerInfoItem", "GeneralPlayerInfoView",
                                     points::kAPDistributionNamespace,
                                     VORN_GENERALPLAYERINFOVIEW_FIELDS, 640.0f, 400.0f, false),
                SAMPLE_AGENTS_PREFAB("StatItem", "StatView", points::kAPDistributionNamespace,
                                     VORN_STATVIEW_FIELDS, 640.0f, 90.0f, false),
                SAMPLE_AGENTS_PREFAB("StatisticItem", "StatisticView",
                                     points::kAPDistributionNamespace, VORN_STATISTICVIEW_FIELDS,
                                     640.0f, 200.0f, false),
                SAMPLE_AGENTS_PREFAB("RechargersItem", "RechargersView",
                                     points::kAPDistributionNamespace, VORN_RECHARGERSVIEW_FIELDS,
                                     640.0f, 90.0f, false),
                WithSlots(SAMPLE_AGENTS_PREFAB(
                    "TopInventoryItem", "TopInventoryView", points::kAPDistributionNamespace,
                    VORN_TOPINVENTORYVIEW_FIELDS, 640.0f, 600.0f, false)),
            },
            // What the shell opens as dialogs: they carry its slide.
            AgentsDialogPaths()),
        {{"AgentAssignView", "ItemsRoot", "ItemsScrollGrid"},
         {"AgentTrainingView", "ItemsRoot", "VisibilityProvider"}});
    return declarations;
}

#undef SAMPLE_AGENTS_PREFAB

LayoutClassFields SampleAgentsClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleAgentsPrefabDeclarations())
        AddDeclaredClassFields(declared, classes);
    return classes;
}

bool SampleAgentsPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleAgentsClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleAgentsPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !MakeSuccessPortraits(prefabs.back(), error) ||
            !ScrollTheGridsList(prefabs.back(), error))
            return false;
        // The motto's field takes a tap and shows what is typed into it; its button sends it.
        if (declared.path == "GeneralPlayerInfoItem") {
            ShowInputsOnTheirLabels(prefabs.back().root, "");
            if (!MakeInputsFocusable(prefabs.back(), declared, error) ||
                !SubmitInputOnClick(prefabs.back(), "mottoSubmitButton", "mottoInput", error))
                return false;
        }
        const std::vector<std::string>& dialogs = AgentsDialogPaths();
        if (std::find(dialogs.begin(), dialogs.end(), declared.path) != dialogs.end())
            DrawOverTheScreen(prefabs.back());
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
