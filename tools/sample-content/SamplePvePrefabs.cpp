#include "SamplePvePrefabs.h"

#include "SampleArt.h"
#include "SampleGridScrolledLists.h"
#include "SampleViewParts.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"
#include "UI/Screens/Pve/PveDialogViews.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "UI/Widgets/UIWidget.h"

#include "Shaders/Shader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sample_content {

// Kinds the sample has no part for stand as empty references: the view does without them.
#define SAMPLE_PVE_EMPTY(type_)                                                                    \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_PVE_EMPTY(ferrox::Ref<Vorn::UIAnimation::UIAnimationTypingTextShuffle>)
// The mission screen's narrative agent panel is nested (NarrativeAgentPanel): its field's part is
// not used.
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

constexpr const char* kStepCardPrefab = "PveStepCard";
constexpr const char* kShadeMaterialField = "RewardMaterial";

// The card's shade material is laid out as a bare object first (the layout then gives its field
// a reference to follow), replaced by the card's own material once the card is laid out.
ViewPrefabDeclaration WithShadeMaterial(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (std::strcmp(field.name, kShadeMaterialField) == 0)
            field.part = ViewPart::Object;
    return declared;
}

#define SAMPLE_PVE_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)          \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

#define SAMPLE_PVE_CARD(path_, class_, fields_)                                                    \
    SAMPLE_PVE_PREFAB(path_, class_, pve::StepCards::kStepCardsNamespace, fields_, 400.0f, 500.0f, \
                      true)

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

namespace {
// The loyalty choice's group (shown only while the choice is due).
constexpr const char* kChoiceGroup = "ChoiceStepGroup";
// The narrative agent panel about its centre: the backdrop picture, the portrait under its root
// (the view scales both to the screen's shape), the name and speciality below it; the required
// mark under its root, which the view moves out of the panel's way (it shows only while the
// agent is missing).
std::shared_ptr<const ViewPrefabDeclaration> NarrativeAgentPanel() {
    PlacedField icon{"Icon", 0.0f, 0.0f, 150, 150};
    icon.under = "IconRoot";
    PlacedField required{"RequiredGroup", 0.0f, 0.0f};
    required.under = "RequiredRoot";
    return std::make_shared<const ViewPrefabDeclaration>(WithPlaced(
        SAMPLE_PVE_PREFAB("NarrativeAgentPanel", "NarrativeAgentView", pve::kPveNamespace,
                          VORN_NARRATIVEAGENTVIEW_FIELDS, 240.0f, 300.0f, false),
        {
            {"CenterTexture", 0.0f, 0.0f, 240, 300},
            {"Root", 0.0f, 0.0f},
            {"IconRoot", 0.0f, 30.0f},
            icon,
            {"AgentName", 0.0f, -90.0f, 220, 28, LookPivot::Center, 20},
            {"AgentSpeciality", 0.0f, -120.0f, 220, 22, LookPivot::Center, 14},
            {"RequiredRoot", 0.0f, 0.0f},
            required,
        }));
}
} // namespace

const std::vector<ViewPrefabDeclaration>& SamplePvePrefabDeclarations() {
    // The heal dialog is the small one the shell slides up to the screen's centre; the loyalty,
    // objective-complete and narrative pop-ups it opens with their plain tweened appearance, so
    // they carry the pop instead of the slide. The secret operation's mission items are laid
    // out by its grid, inside its scroll view's panel.
    static const std::vector<ViewPrefabDeclaration> declarations = WithScrolledContent(
        WithCentredSlides(
            WithPopDialogs(
                WithDialogs(
                    {
                        // The mission screen is laid out by its layout file.
                        WithNested(SAMPLE_PVE_PREFAB("PveDialog", "PveView", pve::kPveNamespace,
                                                     SAMPLE_PVEVIEW_FIELDS, 1280.0f, 720.0f, true),
                                   {{"NarrativeAgentView", NarrativeAgentPanel()}}),
                        SAMPLE_PVE_PREFAB("AgentRequirementItem", "AgentRequirementView",
                                          kRowsNamespace, VORN_AGENTREQUIREMENTVIEW_FIELDS, 120.0f,
                                          120.0f, false),
                        SAMPLE_PVE_PREFAB("GearRequirementItem", "GearRequirementView",
                                          kRowsNamespace, VORN_GEARREQUIREMENTVIEW_FIELDS, 120.0f,
                                          120.0f, false),
                        // Laid out by its layout file.
                        SAMPLE_PVE_PREFAB("PveSecretOperationDialog", "PveSecretOperationView",
                                          operations::kSecretOperationNamespace,
                                          VORN_PVESECRETOPERATIONVIEW_FIELDS, 900.0f, 640.0f, true),
                        SAMPLE_PVE_PREFAB("PveMissionItemView", "PveMissionItemView",
                                          operations::kSecretOperationNamespace,
                                          VORN_PVEMISSIONITEMVIEW_FIELDS, 260.0f, 320.0f, false),
                        SAMPLE_PVE_PREFAB("SecretOperationResultView", "SecretOperationResultView",
                                          operations::kSecretOperationNamespace,
                                          VORN_SECRETOPERATIONRESULTVIEW_FIELDS, 560.0f, 360.0f,
                                          true),
                        SAMPLE_PVE_PREFAB("HealLeaderDialog", "HealLeaderView",
                                          pve::HealLeader::kHealLeaderNamespace,
                                          VORN_HEALLEADERVIEW_FIELDS, 560.0f, 360.0f, true),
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
                                          objectives::kObjectivesNamespace,
                                          VORN_OBJECTIVESVIEW_FIELDS, 1280.0f, 720.0f, true),
                        SAMPLE_PVE_PREFAB("ObjectivesItemView", "ObjectivesItemView",
                                          objectives::kObjectivesNamespace,
                                          VORN_OBJECTIVESITEMVIEW_FIELDS, 900.0f, 160.0f, false),
                        SAMPLE_PVE_PREFAB("ObjectiveCompleteView", "ObjectiveCompleteView",
                                          objectives::kObjectivesNamespace,
                                          VORN_OBJECTIVECOMPLETEVIEW_FIELDS, 680.0f, 400.0f, true),
                        SAMPLE_PVE_PREFAB("Map2DView", "MapView", map::kMapNamespace,
                                          SAMPLE_MAPVIEW_FIELDS, 1280.0f, 720.0f, false),
                        SAMPLE_PVE_PREFAB(kSampleRegionMap, "Map", map::kMapNamespace,
                                          SAMPLE_REGIONMAP_FIELDS, 1280.0f, 720.0f, false),
                        SAMPLE_PVE_PREFAB("MapItemView", "MapItemView", map::kMapNamespace,
                                          VORN_MAPITEMVIEW_WIDGETS, 300.0f, 200.0f, false),
                        SAMPLE_PVE_PREFAB("MapSecretOperationItemView",
                                          "MapSecretOperationItemView", map::kMapNamespace,
                                          VORN_MAPSECRETOPERATIONITEMVIEW_WIDGETS, 300.0f, 200.0f,
                                          false),
                        SAMPLE_PVE_PREFAB("NarrativeDialogView", "NarrativeDialogView",
                                          pve::NarrativeDialog::kNarrativeDialogNamespace,
                                          VORN_NARRATIVEDIALOGVIEW_WIDGETS, 1100.0f, 560.0f, true),
                        WithShadeMaterial(SAMPLE_PVE_PREFAB(
                            kStepCardPrefab, "StepCardView", pve::StepCards::kStepCardsNamespace,
                            VORN_STEPCARDVIEW_FIELDS, 400.0f, 500.0f, true)),
                        // The cards that follow the step card in a mission's outcomes, each the
                        // size of the step card.
                        SAMPLE_PVE_CARD("PveMissionCompleteCard", "MissionCompleteCardView",
                                        VORN_MISSIONCOMPLETECARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveChoiceCard", "ChoiceCardView",
                                        VORN_CHOICECARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveMissionUnlockedCard", "MissionUnlockedCardView",
                                        VORN_MISSIONUNLOCKEDCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveRegionUnlockedCard", "RegionUnlockedCardView",
                                        VORN_REGIONUNLOCKEDCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveAgentLevelUpCard", "AgentLevelUpCardView",
                                        VORN_AGENTLEVELUPCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveAgentWoundedCard", "AgentWoundedCardView",
                                        VORN_AGENTWOUNDEDCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveAgentUnlockedCard", "AgentUnlockedCardView",
                                        VORN_AGENTUNLOCKEDCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveAgentGainedCard", "AgentGainedCardView",
                                        VORN_AGENTGAINEDCARDVIEW_FIELDS),
                        SAMPLE_PVE_CARD("PveItemGainedCard", "ItemGainedCardView",
                                        VORN_ITEMGAINEDCARDVIEW_FIELDS),
                    },
                    // Opened by the shell as dialogs: they carry its slide.
                    {"PveSecretOperationDialog", "SecretOperationResultView", "HealLeaderDialog",
                     "PveRequirementsDialog"}),
                {"LoyaltyGainedView", "ObjectiveCompleteView", "NarrativeDialogView"}),
            {"HealLeaderDialog"}),
        {{"PveSecretOperationDialog", "ItemsRoot", "ItemsScroll"}});
    return declarations;
}
#undef SAMPLE_PVEVIEW_FIELDS
#undef SAMPLE_MAPVIEW_FIELDS
#undef SAMPLE_REGIONMAP_FIELDS
#undef SAMPLE_PVE_CARD
#undef SAMPLE_PVE_PREFAB

namespace {

#define SAMPLE_MAPBUILDING_FIELDS(F)                                                               \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, sprite, ferrox::kFieldPublic)

struct SampleArea {
    const char* id;
    LayoutPosition at;
};
// The sample regions' areas: three missions and a secret operation. The map opens zoomed in,
// centred on a mission's area: about "a" or "c" (the tutorial's two missions) every marker with
// its labels stays between the bars and clear of the map's header.
constexpr SampleArea kSampleAreas[] = {{"a", {-300.0f, 120.0f, 0.0f}},
                                       {"b", {260.0f, -80.0f, 0.0f}},
                                       {"s", {-60.0f, 140.0f, 0.0f}},
                                       {"c", {-80.0f, 0.0f, 0.0f}}};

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

// The region map and the map screen's header draw under the layout's panel, where the main bar
// draws (its calls numbered from 3000): the map with its markers first, in a panel of its own,
// then the header over it, so a marker scrolled under the bars or the header is drawn behind
// them and the tap there goes to what is drawn on top.
constexpr int32_t kRegionMapQueue = 2800;
constexpr int32_t kMapHeaderQueue = 2900;
void DrawUnderTheBars(ViewPrefab& prefab, int32_t startingRenderQueue) {
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                startingRenderQueue);
    prefab.root.components.push_back(std::move(panel));
}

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

constexpr const char* kCardShadeShaderFileName = "CardShade.shader";
constexpr const char* kCardShadeShaderText = R"shader(Shader "Tarnwick/UI/Card Shade" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
        _Factor ("Shade", Float) = 1
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Fog { Mode Off }
            Offset -1, -1
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _Factor;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main() {
    lowp vec4 colour = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
    gl_FragColor = vec4(colour.rgb * clamp(_Factor, 0.0, 1.0), colour.a);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform highp float _Factor;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragData;
void main() {
    lowp vec4 colour = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
    _glesFragData = vec4(colour.rgb * clamp(_Factor, 0.0, 1.0), colour.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
)shader";

// The widget kit's sprites and textures of the card as their overridable kinds (the card puts
// its shade material over them): the same stored fields (the override is not stored).
void MakeOverridable(LayoutNode& node) {
    for (LayoutComponent& component : node.components) {
        const std::string name = component.className;
        if (component.nativeClassID != 0 || (name != "UISprite" && name != "UITexture"))
            continue;
        component.className = name == "UISprite" ? "UISpriteCustom" : "UITextureCustom";
        component.nameSpace = Vorn::UIAnimation::kUIAnimationNamespace;
    }
    for (LayoutNode& child : node.children)
        MakeOverridable(child);
}

// The layout gives every texture a small cell of its own: the objectives screen's background
// fills the frame behind its other widgets instead, the portrait stands at its left, clear of
// the back button above it and the mini chat's strip below it (the rows' window beside it is
// placed by the screen's layout file). The background hangs a little below the screen's top, so
// the moon in its top right corner shows whole below the main bar's lower edge (it still covers
// the screen but for a strip behind the top bar); its foot goes under the bottom bar.
bool FrameObjectivesPictures(ViewPrefab& screen, std::string& error) {
    struct Picture {
        const char* field;
        LayoutPosition at;
        int32_t width, height, depth;
        // The background is dimmed so that the rows' words read over it.
        float shade;
    };
    constexpr float kBackgroundDrop = 60.0f;
    constexpr Picture kPictures[] = {
        {"BackTexture", {0.0f, -kBackgroundDrop, 0.0f}, 1280, 720, -5, 0.45f},
        {"PersonTexture", {-470.0f, 30.0f, 0.0f}, 240, 300, -4, 1.0f}};
    for (const Picture& picture : kPictures) {
        LayoutNode* node = ChildNamed(screen.root, picture.field);
        const auto widget = node ? std::find_if(node->components.begin(), node->components.end(),
                                                [](const LayoutComponent& c) {
                                                    return std::string(c.className) == "UITexture";
                                                })
                                 : std::vector<LayoutComponent>::iterator();
        if (!node || widget == node->components.end()) {
            error = std::string("sample objectives screen: no texture ") + picture.field;
            return false;
        }
        node->position = picture.at;
        widget->fields.clear();
        FieldRecord record(widget->fields);
        WidgetLook look;
        look.width = picture.width;
        look.height = picture.height;
        look.depth = picture.depth;
        look.color = {picture.shade, picture.shade, picture.shade, 1.0f};
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
    }
    return true;
}

// Gives the laid-out card its shade material (on its root, over the shade shader) in place of
// the bare object its field was laid out as, and makes its widgets overridable.
bool ShadeStepCard(ViewPrefab& card, std::string& error) {
    if (card.root.components.empty()) {
        error = std::string(kStepCardPrefab) + " has no view";
        return false;
    }
    LayoutComponent& view = card.root.components.front();
    for (LayoutReference& reference : view.references)
        if (reference.node == kShadeMaterialField) {
            reference.node.clear();
            reference.component = 0;
            reference.material = true;
            reference.object = LayoutObject::Listed;
            auto& children = card.root.children;
            children.erase(
                std::remove_if(children.begin(), children.end(),
                               [](const LayoutNode& n) { return n.name == kShadeMaterialField; }),
                children.end());
            card.root.materials.push_back({"PveCardShade", kCardShadeShaderLocalID});
            MakeOverridable(card.root);
            return true;
        }
    error = std::string(kStepCardPrefab) + " has no " + kShadeMaterialField + " reference";
    return false;
}

// The mission screen copies each of its outcome cards from the object its card field names. The
// step card is copied with a frame holding it (the screen finds the card in the frame): that frame
// stands under the field's own object, which is kept inactive so the template itself is neither
// shown nor woken, while the frame is active so that its copies are. Each other card's field names
// the root of that card's own prefab (the first object of its block in the same file): nested in
// the mission screen, the nine cards would take more path IDs than the screen's block holds.
constexpr const char* kStepCardField = "CardPrefabStep";
constexpr int32_t kCardsQueue = 3100;
constexpr const char* kStepCardFrame = "StepCardFrame";
struct CardField {
    const char* field;
    const char* prefab;
};
constexpr CardField kFollowUpCardFields[] = {
    {"MissionCompleteCardViewPrefab", "PveMissionCompleteCard"},
    {"ChoiceCardViewPrefab", "PveChoiceCard"},
    {"AgentWoundedCardViewPrefab", "PveAgentWoundedCard"},
    {"MissionUnlockedCardViewPrefab", "PveMissionUnlockedCard"},
    {"RegionUnlockedCardViewPrefab", "PveRegionUnlockedCard"},
    {"AgentLevelUpCardViewPrefab", "PveAgentLevelUpCard"},
    {"AgentUnlockedCardViewPrefab", "PveAgentUnlockedCard"},
    {"AgentGainedCardViewPrefab", "PveAgentGainedCard"},
    {"ItemGainedCardViewPrefab", "PveItemGainedCard"},
};

// The step card's parts the show uses after the card itself has gone.
const std::string kFrameParts[] = {"CurvesPositionIn", "CurvesRotate0",       "CurvesFlipPosition0",
                                   "CurvesRotate1",    "CurvesFlipPosition1", "SpawnOtherRoot"};

// The references of a moved subtree to its own nodes, from their old path to the new one.
void RenameReferences(LayoutNode& node, const std::string& from, const std::string& to) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            if (reference.node == from || reference.node.rfind(from + "/", 0) == 0)
                reference.node = to + reference.node.substr(from.size());
    for (LayoutNode& child : node.children)
        RenameReferences(child, from, to);
}

bool NestStepCard(ViewPrefab& dialog, ViewPrefab card, std::string& error) {
    LayoutNode* holder = ChildNamed(dialog.root, kStepCardField);
    if (!holder || dialog.root.components.empty()) {
        error = dialog.path + " has no view or no " + kStepCardField + " object";
        return false;
    }
    const std::string copied = Under(kStepCardField, kStepCardFrame);
    for (LayoutReference& reference : dialog.root.components.front().references)
        if (reference.node == kStepCardField)
            reference.node = copied;
    const std::string cardPath = Under(copied, kStepCardPrefab);
    PrefixViewReferences(card.root, cardPath);
    card.root.name = kStepCardPrefab;
    card.root.position = {};
    // The show replaces the step card by each card that follows it, while it still flips, moves
    // out and spawns those cards with the step card's curves and spawn root: these stand in the
    // frame beside the card, so that they outlive it.
    LayoutNode frameNode;
    frameNode.name = kStepCardFrame;
    auto& parts = card.root.children;
    for (auto part = parts.begin(); part != parts.end();) {
        if (std::find(std::begin(kFrameParts), std::end(kFrameParts), part->name) ==
            std::end(kFrameParts)) {
            ++part;
            continue;
        }
        const std::string from = Under(cardPath, part->name);
        const std::string to = Under(copied, part->name);
        for (LayoutComponent& component : card.root.components)
            for (LayoutReference& reference : component.references)
                if (reference.node == from)
                    reference.node = to;
        RenameReferences(*part, from, to);
        frameNode.children.push_back(std::move(*part));
        part = parts.erase(part);
    }
    frameNode.children.push_back(std::move(card.root));
    // The cards fly in over the mission screen: the frame's panel draws after the screen's own
    // widgets, so none of the screen's labels shows through a card.
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                kCardsQueue);
    frameNode.components.push_back(std::move(panel));
    holder->children.push_back(std::move(frameNode));
    holder->active = false;
    return true;
}

// Gives a card field of the mission screen the path ID of the root of the card's prefab, the
// resource of block `block`, in place of the bare object the layout made for it.
bool ReferToCardPrefab(ViewPrefab& dialog, const CardField& named, size_t block,
                       std::string& error) {
    LayoutComponent& view = dialog.root.components.front();
    const auto reference =
        std::find_if(view.references.begin(), view.references.end(),
                     [&](const LayoutReference& r) { return r.node == named.field; });
    if (reference == view.references.end() || reference->pathIDAt + 4 > view.fields.size()) {
        error = dialog.path + " has no " + named.field + " reference";
        return false;
    }
    SetInt32At(view.fields, reference->pathIDAt, static_cast<uint32_t>(CardPrefabPathID(block)));
    view.references.erase(reference);
    auto& children = dialog.root.children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const LayoutNode& n) { return n.name == named.field; }),
                   children.end());
    return true;
}

// The path IDs a laid-out tree takes (a game object and its transform, one per component and
// one more for a behaviour's or a sphere's asset, one per material and one more for its own
// texture): a resource has a block of kResourceObjectPathIDs.
int32_t PathIDsOf(const LayoutNode& node) {
    int32_t count = 2;
    for (const LayoutComponent& component : node.components)
        count += component.nativeClassID == 0 || component.sphereRings > 0 ? 2 : 1;
    for (const LayoutMaterial& material : node.materials)
        count += material.pixels.empty() ? 1 : 2;
    for (const LayoutNode& child : node.children)
        count += PathIDsOf(child);
    return count;
}

} // namespace

void AddBuiltinCardShadeShader(data_folder_writer::DataFolderSpec& spec) {
    spec.builtinObjects.emplace_back(kCardShadeShaderLocalID, Shader::kClassID,
                                     kCardShadeShaderFileName, kCardShadeShaderText);
}

int32_t CardPrefabPathID(size_t block) {
    return data_folder_writer::kFirstResourceObjectPathID +
           static_cast<int32_t>(block) * data_folder_writer::kResourceObjectPathIDs;
}

bool SamplePvePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error, size_t firstBlock) {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations())
        AddDeclaredClassFields(declared, classes);
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SamplePvePrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !ScrollTheGridsList(prefabs.back(), error))
            return false;
        if (declared.path == kSampleRegionMap &&
            (!SpliceRegionAreas(prefabs.back(), ViewPrefabKitClassFields(), error) ||
             !ShowPictureOnChild(prefabs.back().root, "mapTexture", RegionMapPicture(), error)))
            return false;
        if (declared.path == kSampleRegionMap)
            DrawUnderTheBars(prefabs.back(), kRegionMapQueue);
        if (declared.path == "Map2DView") {
            if (!TuneMapView(prefabs.back(), error))
                return false;
            DrawUnderTheBars(prefabs.back(), kMapHeaderQueue);
        }
        if (declared.path == kStepCardPrefab && !ShadeStepCard(prefabs.back(), error))
            return false;
        if (declared.path == "ObjectivesView" && !FrameObjectivesPictures(prefabs.back(), error))
            return false;
    }
    auto named = [&](const std::string& path) {
        return std::find_if(prefabs.begin(), prefabs.end(),
                            [&](const ViewPrefab& p) { return p.path == path; });
    };
    const auto dialog = named("PveDialog");
    const auto stepCard = named(kStepCardPrefab);
    if (dialog == prefabs.end() || stepCard == prefabs.end()) {
        error = "sample PvE prefabs: no mission screen or step card";
        return false;
    }
    if (!NestStepCard(*dialog, *stepCard, error))
        return false;
    // The choice's group is stored hidden: the view shows it once the choice is due.
    LayoutNode* choices = ChildNamed(dialog->root, kChoiceGroup);
    if (!choices) {
        error = "sample PvE prefabs: the mission screen has no " + std::string(kChoiceGroup);
        return false;
    }
    choices->active = false;
    for (const CardField& field : kFollowUpCardFields) {
        const auto card = named(field.prefab);
        if (card == prefabs.end()) {
            error = std::string("sample PvE prefabs: no card ") + field.prefab;
            return false;
        }
        const size_t block = firstBlock + static_cast<size_t>(card - prefabs.begin());
        if (!ReferToCardPrefab(*dialog, field, block, error))
            return false;
    }
    // The writer makes no object past a resource's block: a tree over it would be written with
    // references to objects that are not there.
    for (const ViewPrefab& prefab : prefabs)
        if (const int32_t ids = PathIDsOf(prefab.root);
            ids > data_folder_writer::kResourceObjectPathIDs) {
            error = "sample PvE prefabs: " + prefab.path + " takes " + std::to_string(ids) +
                    " path IDs, more than a resource's block";
            return false;
        }
    return true;
}

bool AddPvePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    // Resource objects take blocks of path IDs in their order in the list.
    std::vector<ViewPrefab> prefabs;
    return SamplePvePrefabs(prefabs, error, resources.size()) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
