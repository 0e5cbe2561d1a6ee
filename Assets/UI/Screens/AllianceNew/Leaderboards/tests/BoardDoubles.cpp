/*
 * Supplies the reference data, the prefab double and the class registration that the leaderboard
 * tests run on. The reference text goes into the test world, so the expected board names, dates
 * and reward lines in the tests follow from its ids and amounts. BoardPrefabs builds bare objects
 * by name and logs each CreateInstance call in one static list that the tests compare.
 */
#include "BoardDoubles.h"

#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing {

// Three leagues listed out of index order, and a season that ends on 10 March 2026 with a
// reward for the top ten of one league and one for every alliance of each league.
const char* const kBoardLeagues =
    R"(<r refClass="AWLeagueRef" id="amber" nameId="Amber" leagueIndex="2" icon="league_amber"/>
    <r refClass="AWLeagueRef" id="bronze" nameId="Bronze" leagueIndex="1" icon="league_bronze"/>
    <r refClass="AWLeagueRef" id="gold" nameId="Gold" leagueIndex="3" icon="league_gold"/>
    <r refClass="RewardRef" id="members" rewardHC="50"/>
    <r refClass="AllianceRewardRef" id="top" allianceFunds="40" allianceXP="0" membersRewardId="members"/>
    <r refClass="AllianceRewardRef" id="all" allianceXP="4"/>
    <r refClass="SeasonRewardRef" id="top10" competitionTypeId="AW" leagueId="amber" leaderboardPositionHighest="1" leaderboardPositionLowest="10" allianceRewardId="top"/>
    <r refClass="SeasonRef" id="s1" startDate="2026-02-01 00:00:00" endDate="2026-03-10 00:00:00" seasonRewardIds="top10" leagueAllianceRewardIds="amber:all,bronze:all,gold:all"/>)";

FERROX_DESCRIBE(HeldOperation) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperation>());
}
FERROX_DESCRIBE(BoardDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
}
FERROX_DESCRIBE(ForeignRewardLine) {}
FERROX_DESCRIBE(BoardOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

FERROX_DESCRIBE(BoardPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// The list is shared by every BoardPrefabs and outlives them, so a test has to clear it before it
// counts requests.
std::vector<std::string>& BoardPrefabs::Asked() {
    static std::vector<std::string> asked;
    return asked;
}

ferrox::Ref<OndraEngine::GameObject> BoardPrefabs::CreatePrefab(System::String* name) {
    auto go = OndraEngine::GameObject::New(name);
    // Only this name gets a view component, which the registered row factory's caller looks for.
    // Any other name yields a bare object.
    if (ferrox::ToUtf8(name) == "AllianceLeaderboardSortItemView")
        go->AddComponent<AllianceLeaderboardSortItemView>();
    return go;
}

ferrox::Ref<OndraEngine::GameObject> BoardPrefabs::CreateInstance(System::String* name,
                                                                  OndraEngine::Transform* parent) {
    auto go = CreatePrefab(name);
    go->get_transform()->SetParent(parent, false);
    // A row made without a parent is logged as "AllianceLeaderboardSortItemView@-"; under an
    // object named UI2D it would end in "@UI2D".
    Asked().push_back(ferrox::ToUtf8(name) + "@" +
                      (parent ? ferrox::ToUtf8(parent->get_gameObject()->get_name().Get()) : "-"));
    return go;
}

// Hands back the prefab itself: nothing is copied, the parent is ignored and the log stays
// unchanged. Two calls with one prefab give the same object.
ferrox::Ref<OndraEngine::GameObject>
BoardPrefabs::InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) {
    return ferrox::Ref<OndraEngine::GameObject>(prefab);
}

void RegisterBoardTestClasses(ferrox::Image& image) {
    // The doubles share a namespace of their own, which keeps them apart from the classes they
    // stand beside.
    const char* ns = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards.BoardTesting";
    ferrox::RegisterClass<HeldOperation>(image, ns);
    ferrox::RegisterClass<BoardDigest>(image, ns);
    ferrox::RegisterClass<BoardOrders>(image, ns);
    ferrox::RegisterClass<ForeignRewardLine>(image, ns);
    ferrox::RegisterClass<BoardPrefabs>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing
