#include "SamplePvpPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"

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

// The fields of kinds the sample has no part for (the smooth bars, the kit's scroll view and the
// cards' curves) are stored empty: the views leave out what they lack.
ViewPrefabDeclaration WithEmpty(ViewPrefabDeclaration declared,
                                std::initializer_list<const char*> empty) {
    for (ViewPartField& field : declared.fields)
        for (const char* name : empty)
            if (std::strcmp(field.name, name) == 0)
                field.part = ViewPart::Asset;
    return declared;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SamplePvpPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = {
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
        SAMPLE_PVP_PREFAB("ExecutionDialog", "ExecutionView", pvp::Execution::kExecutionNamespace,
                          VORN_EXECUTIONVIEW_FIELDS, 1000.0f, 600.0f, true),
        WithEmpty(SAMPLE_PVP_PREFAB("PvpMatchmakingScreen", "MatchmakingView", pvp::kPvpNamespace,
                                    VORN_MATCHMAKINGVIEW_FIELDS, 1280.0f, 720.0f, true),
                  {"ScrollView", "OpponentsGrid", "RanksGrid"}),
        WithEmpty(SAMPLE_PVP_PREFAB("PvpOpponentItem", "PvpOpponentItemView", pvp::kPvpNamespace,
                                    VORN_PVPOPPONENTITEMVIEW_FIELDS, 600.0f, 200.0f, false),
                  {"BrightnessCurve", "AlphaCurve", "PositionCurve"}),
        SAMPLE_PVP_PREFAB("PvpRankItem", "PvpRankItemView", pvp::kPvpNamespace,
                          VORN_PVPRANKITEMVIEW_FIELDS, 600.0f, 120.0f, false),
    };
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
    }
    return true;
}

bool AddPvpPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SamplePvpPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
