// The game's action log over real play rules and the real file logger on a temporary file: the
// exact header, the line layout, the mission tap totals, the gathered PvP attacks and the
// events reaching the logger through the play rules.
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/Logger/GameLogger.h"
#include "RulesTestSupport.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

// Drives the logger inside a small test world, then reads the semicolon-separated file back and
// mostly compares whole lines. LogWorld ties the play rules, a file writer and the logger
// together, and its Line() builds each expected line from the same clock that stamps the real one.
// Most tests call the logger's handlers directly; one goes through the play rules, and the last
// takes its writer from the service container. Call order matters in the mission and PvP tests,
// because the logger holds totals between calls and writes them later.
void RegisterGameLoggerTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Logger::RegisterGameLoggerClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Logger::Tests {
namespace {

using Enums::CoreStat;
using Enums::Resource;
using Rules::Tests::S;
using Rules::Tests::U;
using State::Objectives::WardogRole;

const char* kAgents =
    R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="cheap" cost_MON="30" rate_OFF="2" rate_DEF="1" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="GearRef" id="knife"/>
    <r refClass="PveMissionRef" id="m7"/>)";

// Five empty team slots.
const std::string kNoAgents = R"("";0|0;"";0|0;"";0|0;"";0|0;"";0|0)";
// The bound player of the rules' test world: level 1, money 100, HC 20, influence 0, rank 0,
// no income, EPvE 50, EPvP 20, offence 5, defence 5, HP 100; no facilities.
const std::string kPlayer = "1;100;20;0;0;0;50;20;5;5;100;";

struct LogWorld : Rules::Tests::World {
    LogWorld() : World(kAgents) {
        // The process id keeps parallel test processes apart and the serial keeps worlds within
        // one process apart. The writer appends, so a shared path would mix the lines of two
        // tests.
        path = (std::filesystem::temp_directory_path() /
                ("gameLog-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".csv"))
                   .string();
        writer = ClientKit::Orders::FileOrderReponseLogger::New(path, true);
        // Creating the logger writes the header; the writer alone writes nothing. The base World
        // is built first, so rules already exists here.
        logger = GameLogger::New(rules, writer.Get());
    }
    ~LogWorld() {
        // Drops only the world's own reference. Members are destroyed after this body, so logger
        // still exists when the file is removed, which POSIX allows even for an open file.
        writer = nullptr;
        std::filesystem::remove(path);
    }
    // Opens the file afresh on each call while the writer is still alive, so the tests also depend
    // on every line having reached the file when the logger call returns.
    std::vector<std::string> Lines() const {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines after the header.
    std::vector<std::string> Written() const {
        auto lines = Lines();
        // Needs at least one line in the file, which the header written during construction
        // provides.
        return std::vector<std::string>(lines.begin() + 1, lines.end());
    }
    // Read when the expectation is built, after the events, so it matches only while the test
    // clock stands still.
    std::string Stamp() const { return U(clock->now.ToString()); }
    // A full line of the test world's player.
    std::string Line(const std::string& event, const std::string& entity, const std::string& aux,
                     const std::string& pve, const std::string& agents = kNoAgents,
                     const std::string& player = kPlayer) const {
        // Only the stamp and the event are quoted here; the other parts go in verbatim, so callers
        // bring their own quotes. Entity fills four columns (item_id to spent_hc), aux three
        // (delta_sc to gained_xp) and pve three (mission_id to intel_gathered).
        return "\"" + Stamp() + "\";\"" + event + "\";" + entity + ";" + aux + ";" + pve + ";" +
               agents + ";" + player;
    }
    static inline int serial = 0;
    std::string path;
    ferrox::Ref<ClientKit::Orders::FileOrderReponseLogger> writer;
    ferrox::Ref<GameLogger> logger;
};

ferrox::Ref<State::Pve::PveMissionState> Mission(int rewardIntel) {
    auto mission = ferrox::New<State::Pve::PveMissionState>();
    mission->lastOutcome = ferrox::New<Reference::Pve::PveStepOutcome>();
    mission->lastOutcome->rewardIntel = rewardIntel;
    return mission;
}

class GameLoggerTest : public Rules::Tests::RulesTest {};

TEST_F(GameLoggerTest, EveryRunStartsWithTheExactHeader) {
    LogWorld w;
    const std::string header =
        "timestamp; event; item_id; quantity; spent_sc; spent_hc; delta_sc; gained_hc; "
        "gained_xp; mission_id; actions_count; intel_gathered; agent_1_id; agent_1_level|stars; "
        "agent_2_id; agent_2_level|stars; agent_3_id; agent_3_level|stars; agent_4_id; "
        "agent_4_level|stars; agent_5_id; agent_5_level|stars;player_level; player_sc; "
        "player_hc; pvp_influence; pvp_rank; income_per_hour; energy; stamina; attack; defense; "
        "hp; facilities";
    EXPECT_EQ(w.Lines(), std::vector<std::string>{header});
    // A second run appends: the file grows, with a header at the start of each run.
    auto again = ClientKit::Orders::FileOrderReponseLogger::New(w.path, true);
    // No GameLogger is made for this second run, so the header has to be written explicitly.
    GameLogger::WriteHeader(again.Get());
    again = nullptr;
    EXPECT_EQ(w.Lines(), (std::vector<std::string>{header, header}));
}

TEST_F(GameLoggerTest, EntityAndCurrencyEventsWriteTheirParts) {
    LogWorld w;
    // Two stars, level 4. Neither shows in the expected lines, because the agent is never seated
    // in a team slot.
    auto agent = w.AddAgent("cheap", 2, 4);
    auto facility = ferrox::New<State::FacilityState>();
    auto heal = Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    heal->Add(Resource::Money, 12);
    w.logger->OnAgentPurchased(agent, 30);
    w.logger->OnGearPurchased(w.Get<Reference::Gear::GearRef>("knife"), 3, 45);
    // The facility has no reference set, so its item_id column is expected to be empty.
    w.logger->OnFacilityUpgradePurchased(facility, 7);
    w.logger->OnCosumeAttributePoints(2);
    w.logger->OnFacilityIncomeCollected(80);
    w.logger->OnHcSpent(S("speedup|x"), 4);
    w.logger->OnHealAgent(agent, heal);
    w.logger->OnAgentWounded(agent);
    w.logger->OnPlayerLevelup();
    const std::string none = "0;0;0", noPve = "\"\";0;0";
    // The handlers only report: after a purchase of 30 the player columns still show 100 money.
    // Costs land in spent_sc or spent_hc, collected income in delta_sc.
    EXPECT_EQ(w.Written(), (std::vector<std::string>{
                               w.Line("AGENT OBTAINED", "cheap;1;30;0", none, noPve),
                               w.Line("GEAR PURCHASED", "knife;3;45;0", none, noPve),
                               w.Line("FACILITY UPGRADE PURCHASED", ";0;7;0", none, noPve),
                               w.Line("STAT POINTS SPENT", ";2;0;0", none, noPve),
                               w.Line("SC COLLECTED", ";0;0;0", "80;0;0", noPve),
                               w.Line("HC SPENT", "speedup|x;0;0;4", none, noPve),
                               w.Line("AGENT HEALED", "cheap;0;12;0", none, noPve),
                               w.Line("AGENT WOUNDED", "cheap;0;0;0", none, noPve),
                               w.Line("PLAYER LEVEL UP", ";0;0;0", none, noPve),
                           }));
}

TEST_F(GameLoggerTest, MissionTapsAreTotalledPerMission) {
    LogWorld w;
    const std::string none = ";0;0;0";
    // First mission: one tap that gains 7 money, 2 HC and 15 XP.
    w.logger->OnPveMissionStarted(Mission(0));
    // Takes the starting values for the tap; the call after it adds the differences: 107 - 100 = 7
    // money, 22 - 20 = 2 HC and 15 - 0 = 15 XP.
    w.logger->OnRightBeforePveTap();
    w.state->resources->set_Item(Resource::Money, 107);
    w.state->resources->set_Item(Resource::HC, 22);
    w.state->playerXP = 15;
    w.logger->OnRightAfterPveTap();
    // A second mission starts without the first finishing: the first's line is written.
    w.logger->OnPveMissionStarted(Mission(0));
    // The second finishes with one more action (the finishing tap) and no intel.
    w.logger->OnRightBeforePveTap();
    // Finishing closes the tap opened just before it, so one action is counted without an
    // OnRightAfterPveTap call. Nothing changed in between, hence 0;0;0.
    w.logger->OnPveMissionFinished(Mission(0));
    // A third, tapped before it starts, finishes with intel.
    w.logger->OnRightBeforePveTap();
    // Money falls from 107 to 100 within the tap, so the total is signed and the line shows -7.
    w.state->resources->set_Item(Resource::Money, 100);
    // A non-zero intel reward adds a separate INTEL GAINED line after the mission's own line.
    w.logger->OnPveMissionFinished(Mission(3));
    // Finishing with nothing pending writes nothing.
    w.logger->OnPveMissionFinished(Mission(3));
    // With no tap opened before it, this call writes nothing.
    w.logger->OnRightAfterPveTap();
    const std::string after = "1;107;22;0;0;0;50;20;5;5;100;";
    const std::string third = "1;100;22;0;0;0;50;20;5;5;100;";
    EXPECT_EQ(w.Written(),
              (std::vector<std::string>{
                  w.Line("MISSION TAPPED", none, "7;2;15", "\"\";1;0", kNoAgents, after),
                  w.Line("MISSION TAPPED", none, "0;0;0", "\"\";1;0", kNoAgents, after),
                  w.Line("MISSION TAPPED", none, "-7;0;0", "\"\";1;0", kNoAgents, third),
                  w.Line("INTEL GAINED", none, "0;0;0", "\"\";0;0", kNoAgents, third),
              }));
}

TEST_F(GameLoggerTest, PvpAttacksAreGatheredUntilTheWinnerChanges) {
    LogWorld w;
    const std::string none = ";0;0;0";
    // The first role is the player's side and the second the winner. Three wins of 10 and 5 are
    // held back and summed: 30 in gained_xp, 15 in delta_sc, 3 actions.
    for (int i = 0; i < 3; ++i)
        w.logger->OnPvpAttackPerformed(WardogRole::Attacker, WardogRole::Attacker, 10, 5);
    // The winner changes, so the three gathered wins are written now and this loss starts a new
    // group.
    w.logger->OnPvpAttackPerformed(WardogRole::Attacker, WardogRole::Defender, 1, 0);
    // Defending is written at once and leaves the gathered attacks alone.
    w.logger->OnPvpAttackPerformed(WardogRole::Defender, WardogRole::Defender, 2, 9);
    // Writes the pending loss. It therefore comes after the defence in the file, although it was
    // fought earlier.
    w.logger->OnPvpMissionFinished();
    w.logger->OnPvpMissionCancelled(); // nothing gathered: nothing written
    w.logger->OnPvpAttackPerformed(WardogRole::Attacker, WardogRole::Defender, 4, 0);
    // Cancelling writes gathered attacks just as finishing does.
    w.logger->OnPvpMissionCancelled();
    w.logger->OnPvpAttackPerformed(WardogRole::Defender, WardogRole::Attacker, 0, 0);
    EXPECT_EQ(w.Written(), (std::vector<std::string>{
                               w.Line("PVP VICTORY", none, "15;0;30", "\"\";3;0"),
                               w.Line("PVP VICTORY", none, "9;0;2", "\"\";1;0"),
                               w.Line("PVP DEFEAT", none, "0;0;1", "\"\";1;0"),
                               w.Line("PVP DEFEAT", none, "0;0;4", "\"\";1;0"),
                               w.Line("PVP DEFEAT", none, "0;0;0", "\"\";1;0"),
                           }));
}

TEST_F(GameLoggerTest, SnapshotsReadTheTeamTheLastMissionAndTheFacilities) {
    LogWorld w;
    auto agent = w.AddAgent("cheap", 3, 6);
    w.Seat(2, agent->passport);
    auto agents = GameLogger::GetAgentsStatus(*w.rules);
    // An assertion that stops the test, because the next lines index into the vector.
    ASSERT_EQ(agents.size(), 5u);
    EXPECT_EQ(U(agents[2].id), "cheap");
    EXPECT_EQ(agents[2].level, 6);
    EXPECT_EQ(agents[2].stars, 3);
    // An unseated slot has a null id, which the log line shows as "" with 0|0.
    EXPECT_FALSE(agents[0].id);
    auto player = GameLogger::GetPlayerStatus(*w.rules);
    EXPECT_EQ(player.coreStat->Count(), 7);
    EXPECT_EQ(player.facilities->Count(), 0);
    EXPECT_FALSE(GameLogger::GetPveStatus(*w.rules).missionId);
    w.logger->OnTeamSlotChanged();
    const auto lines = w.Written();
    ASSERT_EQ(lines.size(), 1u);
    // The surrounding semicolons pin all five slots in order. The column reads level|stars, so the
    // agent added with (3, 6) appears as 6|3.
    EXPECT_NE(lines[0].find(R"(;"";0|0;"";0|0;"cheap";6|3;"";0|0;"";0|0;)"), std::string::npos)
        << lines[0];
}

TEST_F(GameLoggerTest, ThePlayRulesEventsReachTheLogger) {
    LogWorld w;
    // No handler is called by hand: the line appears because the logger listens to these rules.
    // Money goes from 100 to 105, with 5 in delta_sc.
    w.rules->GainResource(Resource::Money, 5, nullptr);
    // Consuming zero HP is expected to add no line.
    w.rules->ConsumeStat(CoreStat::HP, 0);
    EXPECT_EQ(w.Written(),
              (std::vector<std::string>{w.Line("MISC. RESOURCES", ";0;0;0", "5;0;0", "\"\";0;0",
                                               kNoAgents, "1;105;20;0;0;0;50;20;5;5;100;")}));
}

// The services' "gameLogger" writer: "/gameLog.csv" in the temporary-cache folder, appended
// across runs, each run starting with the header.
TEST_F(GameLoggerTest, TheRegisteredGameLogFileGrowsAcrossRuns) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() /
                            ("gamelog-" + std::to_string(::getpid()) + "-" +
                             std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears leftovers of an earlier run; the writer appends, so old lines would break the count
    // below.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const Diagnostics::EngineLog saved = Diagnostics::GetEngineLog();
    Diagnostics::EngineLog log = saved;
    log.temporaryCachePath = [folder] { return folder.string(); };
    // Must be in place before the writer is resolved, since the log's folder comes from
    // temporaryCachePath. The saved settings are put back afterwards for the other tests.
    Diagnostics::SetEngineLog(log);
    Rules::Tests::World w;
    for (int run = 0; run < 2; ++run) {
        // A fresh container for each run stands for a restart: the second run gets its own writer
        // on the same file.
        auto container = DI::Container::New();
        ClientKit::Orders::RegisterOrderLoggerServices(container.Get());
        auto writer = container->Resolve<IFileOrderReponseLogger>(S("gameLogger"));
        auto logger =
            GameLogger::New(w.rules, dynamic_cast<IFileOrderReponseLogger*>(writer.Get()));
        logger->OnInfluenceRankUp();
        container->Dispose();
    }
    Diagnostics::SetEngineLog(saved);
    std::ifstream in(folder / "gameLog.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Cleans up before the assertions, so a failing ASSERT cannot leave the folder behind.
    fs::remove_all(folder);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], GameLogger::HEADER);
    EXPECT_EQ(lines[2], GameLogger::HEADER);
    // The event must begin right after the first semicolon, as the second column. If it is
    // missing, find gives npos and the comparison fails.
    EXPECT_EQ(lines[1].find("\"PVP RANK UP\";"), lines[1].find(';') + 1) << lines[1];
    // Clock and player state do not change between the runs, so both event lines are identical,
    // stamp included.
    EXPECT_EQ(lines[3], lines[1]);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Logger::Tests
