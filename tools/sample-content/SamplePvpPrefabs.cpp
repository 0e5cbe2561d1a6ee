#include "SamplePvpPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"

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

// Lists of labels (the bonus chances) are stored with no entries: the views fill what there is.
ViewPrefabDeclaration WithNoLabelLists(ViewPrefabDeclaration declared,
                                       std::initializer_list<const char*> lists) {
    for (ViewPartField& field : declared.fields)
        for (const char* name : lists)
            if (std::strcmp(field.name, name) == 0)
                field.part = ViewPart::EmptyList;
    return declared;
}

constexpr const char* kBattlePrefab = "PvpBattleScreen";
constexpr const char* kStepCardPrefab = "PvpStepCard";
constexpr const char* kCardField = "CardPrefabStep";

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

// The step card completes its reveal when tapped: a button beside the view's fields, laid out as
// a view's one field would be (its face refers to the card's own atlas node of the same name).
bool AddCardButton(ViewPrefab& card, const LayoutClassFields& classes, std::string& error) {
    static const char* const kButton = "CardButton";
    const ViewPrefabDeclaration declared{
        kButton, kButton, "", {{kButton, ViewPart::Button}}, {kButton}};
    ViewPrefab holder;
    if (!BuildViewPrefab(declared, classes, holder, error))
        return false;
    for (LayoutNode& child : holder.root.children)
        if (child.name == kButton) {
            card.root.children.push_back(std::move(child));
            return true;
        }
    error = std::string(kStepCardPrefab) + " got no " + kButton;
    return false;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SamplePvpPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            WithEmpty(SAMPLE_PVP_PREFAB("PvpBattleScreen", "PvpBattleView", pvp::kPvpNamespace,
                                        VORN_PVPBATTLEVIEW_FIELDS, 1280.0f, 720.0f, true),
                      {"PlayerHealthSlider", "OpponentHealthSlider", "EquipmentScrollView",
                       "CurvesBackgroundIn"}),
            SAMPLE_PVP_PREFAB("PvpAgentGroup", "AgentGroupView", pvp::kPvpNamespace,
                              VORN_AGENTGROUPVIEW_FIELDS, 640.0f, 420.0f, false),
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
            WithNoLabelLists(SAMPLE_PVP_PREFAB("ExecutionItem", "MoveView",
                                               pvp::Execution::kExecutionNamespace,
                                               VORN_MOVEVIEW_FIELDS, 300.0f, 420.0f, false),
                             {"BonusChanceLabels"}),
            WithNoLabelLists(SAMPLE_PVP_PREFAB("PvpExecutionResultDialog", "ResultView",
                                               pvp::Execution::kExecutionNamespace,
                                               VORN_RESULTVIEW_FIELDS, 1000.0f, 600.0f, true),
                             {"BonusChanceLabels"}),
            // The step card the battle deals (its reward materials are the sample's none).
            WithEmpty(SAMPLE_PVP_PREFAB(kStepCardPrefab, "PvpStepCardView",
                                        pvp::StepCards::kStepCardsNamespace,
                                        VORN_PVPSTEPCARDVIEW_FIELDS, 420.0f, 560.0f, false),
                      {"RewardMaterial", "RewardMaterialText"}),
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
        if (declared.path == kStepCardPrefab && !AddCardButton(prefabs.back(), classes, error))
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
