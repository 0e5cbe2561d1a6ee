#include "SamplePvpPrefabs.h"

#include "SamplePvePrefabs.h"
#include "SampleViewParts.h"
#include "ScriptFieldBytes.h"
#include "Shaders/Shader.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cstring>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace pvp = Vorn::Tarnwick::UIIoC::Game::Pvp;

namespace {

#define SAMPLE_PVP_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)          \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

// The fields of kinds the sample has no part for (the smooth bars, the equipment's scroll view
// and the cards' curves) are stored empty: the views leave out what they lack.
ViewPrefabDeclaration WithEmpty(ViewPrefabDeclaration declared,
                                std::initializer_list<const char*> empty) {
    for (ViewPartField& field : declared.fields)
        for (const char* name : empty)
            if (std::strcmp(field.name, name) == 0)
                field.part = ViewPart::Asset;
    return declared;
}

// Lists of labels (the bonus chances) hold one label: laid out as an array of localized labels,
// whose localization is then dropped (the views write the chance into the label itself).
constexpr const char* kBonusChanceLabels = "BonusChanceLabels";
ViewPrefabDeclaration WithLabelList(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (std::strcmp(field.name, kBonusChanceLabels) == 0)
            field.part = ViewPart::LocalizedLabels;
    return declared;
}

// The list's elements refer to their labels, which keep no localization of their own.
bool MakeLabelListPlain(ViewPrefab& prefab, std::string& error) {
    LayoutComponent& view = prefab.root.components.front();
    const std::string prefix = std::string(kBonusChanceLabels) + "/";
    int plain = 0;
    for (LayoutReference& reference : view.references) {
        if (reference.node.rfind(prefix, 0) != 0)
            continue;
        for (LayoutNode& holder : prefab.root.children)
            if (holder.name == kBonusChanceLabels)
                for (LayoutNode& element : holder.children)
                    if (element.name == reference.node.substr(prefix.size()) &&
                        element.components.size() == 2) {
                        element.components.pop_back();
                        reference.component = 0;
                        ++plain;
                    }
    }
    if (plain > 0)
        return true;
    error = prefab.path + " has no " + kBonusChanceLabels + " label";
    return false;
}

constexpr const char* kCardShadeTextShaderFileName = "CardShadeText.shader";
constexpr const char* kCardShadeTextShaderText = R"shader(Shader "Tarnwick/UI/Card Shade Text" {
    Properties {
        _MainTex ("Alpha (A)", 2D) = "white" {}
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
    lowp float coverage = texture2D(_MainTex, xlv_TEXCOORD0).a;
    gl_FragColor = vec4(xlv_COLOR.rgb * clamp(_Factor, 0.0, 1.0), xlv_COLOR.a * coverage);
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
    lowp float coverage = texture(_MainTex, xlv_TEXCOORD0).a;
    _glesFragData = vec4(xlv_COLOR.rgb * clamp(_Factor, 0.0, 1.0), xlv_COLOR.a * coverage);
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

constexpr const char* kBattlePrefab = "PvpBattleScreen";
constexpr const char* kStepCardPrefab = "PvpStepCard";
constexpr const char* kCardField = "CardPrefabStep";
constexpr const char* kRewardMaterialField = "RewardMaterial";

constexpr const char* kRewardTextMaterialField = "RewardMaterialText";

// The card's reward materials (its widgets' and its labels') are laid out as bare objects first
// (the layout then gives their fields references to follow), replaced by the card's own
// materials once the card is laid out.
ViewPrefabDeclaration WithRewardMaterial(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (std::strcmp(field.name, kRewardMaterialField) == 0 ||
            std::strcmp(field.name, kRewardTextMaterialField) == 0)
            field.part = ViewPart::Object;
    return declared;
}

// The widget kit's sprites, textures and labels of the card as their overridable kinds (the
// card puts copies of its reward materials over them): the same stored fields.
void MakeOverridable(LayoutNode& node) {
    for (LayoutComponent& component : node.components) {
        const std::string name = component.className;
        if (component.nativeClassID != 0 ||
            (name != "UISprite" && name != "UITexture" && name != "UILabel"))
            continue;
        component.className = name == "UISprite"    ? "UISpriteCustom"
                              : name == "UITexture" ? "UITextureCustom"
                                                    : "UILabelCustom";
        component.nameSpace = Vorn::UIAnimation::kUIAnimationNamespace;
    }
    for (LayoutNode& child : node.children)
        MakeOverridable(child);
}

// Gives the laid-out card its reward materials (on its root, in place of the bare objects their
// fields were laid out as): its widgets' over the step cards' shade shader, its labels' over the
// shader's text variant (a font's texture holds alpha only, so the labels take their colour from
// their vertices), both darkened by the battle's card animation through "_Factor"; and makes its
// widgets overridable.
bool ShadeStepCard(ViewPrefab& card, std::string& error) {
    if (card.root.components.empty()) {
        error = std::string(kStepCardPrefab) + " has no view";
        return false;
    }
    struct Shaded {
        const char* field;
        const char* material;
        int32_t shader;
    };
    const Shaded shaded[] = {
        {kRewardMaterialField, "PvpCardReward", kCardShadeShaderLocalID},
        {kRewardTextMaterialField, "PvpCardRewardText", kCardShadeTextShaderLocalID}};
    LayoutComponent& view = card.root.components.front();
    for (const Shaded& s : shaded) {
        auto reference = std::find_if(view.references.begin(), view.references.end(),
                                      [&](const LayoutReference& r) { return r.node == s.field; });
        if (reference == view.references.end()) {
            error = std::string(kStepCardPrefab) + " has no " + s.field + " reference";
            return false;
        }
        reference->node.clear();
        reference->component = card.root.materials.size();
        reference->material = true;
        reference->object = LayoutObject::Listed;
        auto& children = card.root.children;
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [&](const LayoutNode& n) { return n.name == s.field; }),
                       children.end());
        card.root.materials.push_back({s.material, s.shader});
    }
    MakeOverridable(card.root);
    return true;
}

// The battle deals its cards from the step card's prefab: its card field names that prefab's
// root (the first object of the block `index` among the resources), not a child of its own.
bool ReferToStepCard(ViewPrefab& battle, int32_t cardBlock, std::string& error) {
    LayoutComponent& view = battle.root.components.front();
    for (auto it = view.references.begin(); it != view.references.end(); ++it)
        if (it->node == kCardField) {
            SetInt32At(
                view.fields, it->pathIDAt,
                static_cast<uint32_t>(data_folder_writer::kFirstResourceObjectPathID +
                                      cardBlock * data_folder_writer::kResourceObjectPathIDs));
            view.references.erase(it);
            auto& children = battle.root.children;
            children.erase(std::remove_if(children.begin(), children.end(),
                                          [](const LayoutNode& n) { return n.name == kCardField; }),
                           children.end());
            return true;
        }
    error = std::string(kBattlePrefab) + " has no " + kCardField + " reference";
    return false;
}

// The card's tap area is the card itself: its ground spans the card's frame (the layout file's)
// under the card's picture and gains, with the duel's mark at its foot, below the gains, so the
// card shows on its button from the frame it is dealt on, before its gains fade in.
constexpr int32_t kCardWidth = 280, kCardHeight = 340;
constexpr LayoutPosition kCardMarkPlace{0.0f, -140.0f, 0.0f};

// The step card completes its reveal when tapped: a button beside the view's fields, laid out as
// a view's one field would be (its face refers to the card's own atlas node of the same name).
bool AddCardButton(ViewPrefab& card, const LayoutClassFields& classes, std::string& error) {
    static const char* const kButton = "CardButton";
    static const char* const kMark = "CardMark";
    PlacedField ground{kButton,           0.0f, 0.0f, kCardWidth, kCardHeight,
                       LookPivot::Center, 20,   0,    2,          "PanelLight"};
    ground.sizesButton = true;
    ground.depth = 0;
    PlacedField mark{kMark, 0.0f, 0.0f, 32, 32, LookPivot::Center, 20, 0, 2, "IconPvpEnergy"};
    mark.depth = 1;
    const ViewPrefabDeclaration declared =
        WithPlaced({kButton,
                    kButton,
                    "",
                    {{kButton, ViewPart::Button}, {kMark, ViewPart::Sprite}},
                    {kButton, kMark}},
                   {ground, mark});
    ViewPrefab holder;
    if (!BuildViewPrefab(declared, classes, holder, error))
        return false;
    auto& made = holder.root.children;
    auto named = [&made](const char* name) {
        return std::find_if(made.begin(), made.end(),
                            [name](const LayoutNode& n) { return n.name == name; });
    };
    const auto button = named(kButton);
    const auto markNode = named(kMark);
    if (button == made.end() || markNode == made.end()) {
        error = std::string(kStepCardPrefab) + " got no " + kButton;
        return false;
    }
    button->position = {};
    markNode->position = kCardMarkPlace;
    button->children.push_back(std::move(*markNode));
    card.root.children.push_back(std::move(*button));
    return true;
}

// A squad group shows both sides, each a grid with its visibility provider, which finds its
// panel when enabled: the builder nests the first side's provider under its grid, and this nests
// the second side's likewise. The group carries a panel of its own (it is spawned outside the
// screen's, then put under the battle's table), so both grids are stored shown.
// Each grid's component is stored disabled, as a grid is between its repositions: a grid that is
// enabled and not yet started only marks a reposition for its first frame, while a disabled one
// places its items as soon as the group's binding asks. So the items stand in their rows before
// the battle measures its table and resets its window, which would otherwise measure them at
// the grid's origin.
// The squad groups' panels draw after the battle screen's own widgets.
constexpr int32_t kGroupQueue = 3100;

// The tutorial's arrow points at a finishing move's card by its marker: the marker stands on the
// card's execute button, so a tap where the arrow's tip rests performs the move.
bool PutArrowMarkerOnExecuteButton(ViewPrefab& item, std::string& error) {
    LayoutNode* marker = nullptr;
    const LayoutNode* button = nullptr;
    for (LayoutNode& child : item.root.children) {
        if (child.name == "TutorialArrowDummy")
            marker = &child;
        else if (child.name == "ExecuteButton")
            button = &child;
    }
    if (!marker || !button) {
        error = item.path + " has no TutorialArrowDummy or no ExecuteButton";
        return false;
    }
    marker->position = button->position;
    return true;
}

bool NestTheirVisibilityUnderGrid(ViewPrefab& group, std::string& error) {
    static const char* const kProvider = "TheirVisibilityProvider";
    static const char* const kGrid = "TheirGrid";
    auto& children = group.root.children;
    auto named = [&children](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [name](const LayoutNode& n) { return n.name == name; });
    };
    auto moved = named(kProvider);
    if (moved == children.end() || named(kGrid) == children.end() ||
        group.root.components.empty()) {
        error = group.path + " has no " + kProvider + " beside its " + kGrid;
        return false;
    }
    LayoutNode node = std::move(*moved);
    children.erase(moved);
    node.position = {};
    LayoutNode& grid = *named(kGrid);
    grid.active = false;
    grid.children.push_back(std::move(node));
    for (LayoutReference& reference : group.root.components.front().references)
        if (reference.node == kProvider)
            reference.node = std::string(kGrid) + "/" + kProvider;
    for (LayoutNode& child : children)
        if (child.name == "OurGrid" || child.name == kGrid) {
            child.active = true;
            for (LayoutComponent& component : child.components)
                if (std::string(component.className) == "UIVirtualGrid")
                    component.enabled = false;
        }
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                kGroupQueue);
    group.root.components.push_back(std::move(panel));
    return true;
}

} // namespace

void AddBuiltinCardShadeTextShader(data_folder_writer::DataFolderSpec& spec) {
    spec.builtinObjects.emplace_back(kCardShadeTextShaderLocalID, Shader::kClassID,
                                     kCardShadeTextShaderFileName, kCardShadeTextShaderText);
}

const std::vector<ViewPrefabDeclaration>& SamplePvpPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            WithEmpty(SAMPLE_PVP_PREFAB("PvpBattleScreen", "PvpBattleView", pvp::kPvpNamespace,
                                        VORN_PVPBATTLEVIEW_FIELDS, 1280.0f, 720.0f, true),
                      {"PlayerHealthSlider", "OpponentHealthSlider", "CurvesBackgroundIn"}),
            SAMPLE_PVP_PREFAB("PvpAgentGroup", "AgentGroupView", pvp::kPvpNamespace,
                              VORN_PVPAGENTGROUPVIEW_FIELDS, 640.0f, 420.0f, false),
            SAMPLE_PVP_PREFAB("PvpGearGroup", "GearGroupView", pvp::kPvpNamespace,
                              VORN_GEARGROUPVIEW_FIELDS, 640.0f, 420.0f, false),
            SAMPLE_PVP_PREFAB("PvpAgentItem", "PvpAgentItemView", pvp::kPvpNamespace,
                              VORN_PVPAGENTITEMVIEW_FIELDS, 200.0f, 280.0f, false),
            SAMPLE_PVP_PREFAB("PvpGearItem", "PvpGearItemView", pvp::kPvpNamespace,
                              VORN_PVPGEARITEMVIEW_FIELDS, 200.0f, 280.0f, false),
            SAMPLE_PVP_PREFAB("ExecutionDialog", "ExecutionView",
                              pvp::Execution::kExecutionNamespace, VORN_EXECUTIONVIEW_FIELDS,
                              1000.0f, 600.0f, true),
            SAMPLE_PVP_PREFAB("PvpMatchmakingScreen", "MatchmakingView", pvp::kPvpNamespace,
                              VORN_MATCHMAKINGVIEW_FIELDS, 1280.0f, 720.0f, true),
            WithEmpty(SAMPLE_PVP_PREFAB("PvpOpponentItem", "PvpOpponentItemView",
                                        pvp::kPvpNamespace, VORN_PVPOPPONENTITEMVIEW_FIELDS, 600.0f,
                                        200.0f, false),
                      {"BrightnessCurve", "AlphaCurve", "PositionCurve"}),
            SAMPLE_PVP_PREFAB("PvpRankItem", "PvpRankItemView", pvp::kPvpNamespace,
                              VORN_PVPRANKITEMVIEW_FIELDS, 600.0f, 120.0f, false),
            // A finishing move's card in the dialog, and the move's result.
            WithLabelList(SAMPLE_PVP_PREFAB("ExecutionItem", "MoveView",
                                            pvp::Execution::kExecutionNamespace,
                                            VORN_MOVEVIEW_FIELDS, 300.0f, 420.0f, false)),
            WithLabelList(SAMPLE_PVP_PREFAB("PvpExecutionResultDialog", "ResultView",
                                            pvp::Execution::kExecutionNamespace,
                                            VORN_RESULTVIEW_FIELDS, 1000.0f, 600.0f, true)),
            // The step card the battle deals: its reward materials over the shade shader and
            // its text variant.
            WithRewardMaterial(SAMPLE_PVP_PREFAB(
                kStepCardPrefab, "PvpStepCardView", pvp::StepCards::kStepCardsNamespace,
                VORN_PVPSTEPCARDVIEW_FIELDS, 420.0f, 560.0f, false)),
        },
        {"ExecutionDialog", "PvpExecutionResultDialog"});
    return declarations;
}
#undef SAMPLE_PVP_PREFAB

LayoutClassFields SamplePvpClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SamplePvpPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SamplePvpPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SamplePvpClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SamplePvpPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
        // The card's widgets draw through its reward material; its tap area, added after, not.
        if (declared.path == kStepCardPrefab && (!ShadeStepCard(prefabs.back(), error) ||
                                                 !AddCardButton(prefabs.back(), classes, error)))
            return false;
        if ((declared.path == "PvpAgentGroup" || declared.path == "PvpGearGroup") &&
            !NestTheirVisibilityUnderGrid(prefabs.back(), error))
            return false;
        if ((declared.path == "ExecutionItem" || declared.path == "PvpExecutionResultDialog") &&
            !MakeLabelListPlain(prefabs.back(), error))
            return false;
        if (declared.path == "ExecutionItem" &&
            !PutArrowMarkerOnExecuteButton(prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddPvpPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    if (!SamplePvpPrefabs(prefabs, error))
        return false;
    // Resource objects take blocks of path IDs in their order in the list.
    int32_t cardBlock = -1;
    ViewPrefab* battle = nullptr;
    for (size_t i = 0; i < prefabs.size(); ++i) {
        if (prefabs[i].path == kStepCardPrefab)
            cardBlock = static_cast<int32_t>(resources.size() + i);
        if (prefabs[i].path == kBattlePrefab)
            battle = &prefabs[i];
    }
    if (battle == nullptr || cardBlock < 0) {
        error = "the PvP prefabs lack the battle or its step card";
        return false;
    }
    return ReferToStepCard(*battle, cardBlock, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
