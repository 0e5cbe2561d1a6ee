// The loopback backend's alliance war on the order host with the warfare orders: a member's
// sync in a running debug slot launches the war against the backend's opponent (its soldiers'
// counters written on the store), hits on its soldiers pass, the host refuses what a client may
// not send, and an opening that cannot be made changes nothing.
#include "AllianceProcessors.h"
#include "LoopbackWar.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "MemoryDynamicsStore.h"
#include "OrdersTestSupport.h"
#include "WarfareTestSupport.h"

#include <memory>
#include <string>
#include <vector>

void RegisterOrdersTestClasses(ferrox::Image& image);

// The warfare rules' fixtures are shared with their own tests, whose store classes this program
// does not build.
void RegisterWarfareRedisTestClasses(ferrox::Image&) {}

void RegisterLoopbackWarTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Orders::Warfare::PacketHitSoldierOrder;
using Model::Orders::Warfare::SyncWarfareOrder;
using Model::Orders::Warfare::SyncWarfareOrderResponse;
using Model::Terms::ValidationResult;
using ::Tarnwick::LoopbackBackend::LoopbackWar;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

// Every hit deals 10 and takes 1, no roll, no critical hit; a new player's team preset.
constexpr const char* kFixedHits =
    R"(aw_stat_random_roll="1" aw_damage_min="10" aw_damage_max="10" aw_damage_coeff="0")"
    R"( aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0" aw_crit_chance="0")"
    R"( aw_unalerted_player_damage_coef="1" aw_unalerted_player_counter_coef="1")"
    R"( team_presets_count="1")";

const std::vector<LoopbackWar::Soldier> kSoldiers = {{"raven-1", "Rook"}, {"raven-2", "Jackdaw"}};

// The requester p1 leads "abc" and stands in its bastion with a keycard; "abc" is on the host
// with the backend's alliance processors (the requester's own alliance found by membership),
// and the backend opens its war against "Ravens".
class LoopbackWarTest : public WarfareTest {
public:
    void SetUp() override {
        WarfareTest::SetUp();
        war = std::make_unique<WarWorld>(kFixedHits, "", StoreProvider(store));
        war->A().GetState()->roster->Add(
            Alliances::Tests::Ally("p1", Alliances::Terms::AllyRank::Leader));
        war->Post(false, "p1", "str_1", true);
        host = std::make_unique<Host::OrderHost>(&store);
        host->SetReference(war->world.player.reference.Get());
        host->SetRequester("p1", war->world.player.rules);
        Host::InstallAllianceProcessors(*host, alliances);
        alliances.AddAlliance(*host, "abc", war->world.alliance).groupSize = 1;
        At(12, 0, 30);
    }
    void TearDown() override {
        host.reset();
        war.reset();
    }
    bool Open(const std::string& alliance, const std::string& opponent,
              const std::vector<LoopbackWar::Soldier>& soldiers, std::string& error,
              const LoopbackWar::Placement& place = {}) {
        bool opened = false;
        const std::string raised = MessageOf([&] {
            opened = loopback.Open(*host, *war->world.player.reference, alliance, opponent,
                                   soldiers, error, place);
        });
        EXPECT_EQ(raised, "");
        return opened;
    }
    void At(int hour, int minute, int second) {
        war->world.player.clock->now = Model::Rules::Tests::At(2026, 3, 1, hour, minute, second);
    }
    ferrox::Ref<SyncWarfareOrderResponse> Sync() {
        lastSync = host->Run(SyncWarfareOrder::New(S("abc")));
        EXPECT_TRUE(lastSync.validated);
        return ferrox::Ref<SyncWarfareOrderResponse>(
            dynamic_cast<SyncWarfareOrderResponse*>(lastSync.response.Get()));
    }
    std::string Stored(const std::string& key) {
        auto value = store.Get(key);
        return value ? *value : "<none>";
    }

    MemoryDynamicsStore store;
    Host::AllianceHostData alliances;
    std::unique_ptr<WarWorld> war;
    std::unique_ptr<Host::OrderHost> host;
    LoopbackWar loopback;
    Host::HostRun lastSync;
};

ValidationResult CodeOf(const Host::HostRun& run) {
    auto* validated = dynamic_cast<Model::Orders::ValidatedResponse*>(run.response.Get());
    return validated ? validated->validationResult : ValidationResult::Passed;
}

TEST_F(LoopbackWarTest, AMembersSyncInARunningSlotLaunchesTheWarWhoseSoldiersTakeHits) {
    // Placed as the backend places it: an alliance the processors know, under Rook's name.
    std::string error, placedUnder;
    ASSERT_TRUE(
        Open("abc", "Ravens", kSoldiers, error,
             [&](ferrox::Ref<AR::AllianceRules> rules, const std::string& nickname, std::string&) {
                 alliances.AddAlliance(*host, "Ravens", std::move(rules));
                 placedUnder = nickname;
                 return true;
             }))
        << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(placedUnder, "Rook");
    EXPECT_EQ(alliances.AllianceOf(*host, "raven-2"), "Ravens");
    EXPECT_EQ(loopback.Alliances(), std::vector<std::string>{"abc"});
    EXPECT_EQ(war->A().GetTimeGridMode(), TimeGrid::Debug_Mode);
    ASSERT_TRUE(host->Alliance("Ravens"));
    EXPECT_EQ(host->Alliance("Ravens")->groupSize, 2);
    // Both soldiers stand in the opponent's bastion with a keycard, loadable on the host.
    AR::AllianceRules& ravens = *host->Alliance("Ravens")->rules;
    for (const auto& soldier : kSoldiers) {
        ASSERT_TRUE(host->Player(soldier.playerId)) << soldier.playerId;
        auto posted = ravens.GetSoldier(S(soldier.playerId.c_str()));
        ASSERT_TRUE(posted) << soldier.playerId;
        EXPECT_TRUE(posted->hasKeycard) << soldier.playerId;
    }
    EXPECT_EQ(ravens.GetKeycardCount(), 2);

    // The 12:00 debug slot runs: the sync launches the war against the backend's opponent.
    auto reply = Sync();
    ASSERT_TRUE(reply && reply->warState);
    EXPECT_TRUE(reply->newWarStarted);
    EXPECT_EQ(reply->warState->warResult, AllianceWarResult::Pending);
    EXPECT_EQ(U(reply->warState->opponentId), "Ravens");
    EXPECT_EQ(LoopbackWar::Outcome(lastSync), "launched against Ravens");
    EXPECT_EQ(Stored("Ravens_playersLive"), "2");
    // A second sync in the same slot launches nothing.
    At(12, 1, 0);
    reply = Sync();
    ASSERT_TRUE(reply && reply->warState);
    EXPECT_FALSE(reply->newWarStarted);
    EXPECT_EQ(LoopbackWar::Outcome(lastSync), "");
    const int hp = std::stoi(Stored("Ravens_raven-1_hp"));
    EXPECT_GT(hp, 10);

    // A packet of two hits on Rook passes and is replayed on the store.
    Host::HostRun hit = host->Run(PacketHitSoldierOrder::New(true, S("abc"), S("raven-1"), 2));
    ASSERT_TRUE(hit.validated) << Alliances::Tests::Name(CodeOf(hit));
    EXPECT_LT(std::stoi(Stored("Ravens_raven-1_hp")), hp);
    EXPECT_EQ(Stored("Ravens_playersLive"), "2");
}

// After the slot's end a member's sync closes the war; a member who hit in it is rewarded once
// (the reward in the sync's answer), one who did not is not.
void ExpectRewardAfterTheWarsEnd(LoopbackWarTest& t, bool hit) {
    std::string error;
    ASSERT_TRUE(t.Open("abc", "Ravens", kSoldiers, error)) << error;
    ASSERT_TRUE(t.Sync()->newWarStarted);
    if (hit) {
        t.At(12, 1, 0);
        ASSERT_TRUE(
            t.host->Run(PacketHitSoldierOrder::New(true, S("abc"), S("raven-1"), 1)).validated);
    }
    // The 12:00 debug slot ended at 12:02.
    t.At(12, 2, 10);
    auto reply = t.Sync();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->newWarStarted);
    ASSERT_TRUE(reply->warResult) << "the war is closed either way";
    EXPECT_EQ(static_cast<bool>(reply->reward), hit);
    if (hit) {
        EXPECT_EQ(U(reply->reward->opponentDisplayName), "Ravens");
        EXPECT_EQ(reply->reward->victory, reply->warResult->victory);
        EXPECT_EQ(LoopbackWar::Outcome(t.lastSync), "rewarded for the war against Ravens");
    } else {
        EXPECT_EQ(LoopbackWar::Outcome(t.lastSync), "");
    }
    // A later sync rewards nothing more.
    t.At(12, 3, 0);
    reply = t.Sync();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->reward);
    EXPECT_EQ(LoopbackWar::Outcome(t.lastSync), "");
}

TEST_F(LoopbackWarTest, TheSyncAfterTheWarsEndRewardsAMemberWhoHitOnce) {
    ExpectRewardAfterTheWarsEnd(*this, true);
}

TEST_F(LoopbackWarTest, TheSyncAfterTheWarsEndRewardsNoMemberWhoDidNotHit) {
    ExpectRewardAfterTheWarsEnd(*this, false);
}

TEST_F(LoopbackWarTest, TheHostRefusesHitsAClientMayNotSend) {
    std::string error;
    ASSERT_TRUE(Open("abc", "Ravens", kSoldiers, error)) << error;
    struct Case {
        const char* label;
        bool synced;
        const char* requester;
        const char* target;
        int hits;
        ValidationResult code;
    };
    const Case cases[] = {
        // No opponent is known before the launch.
        {"before the war's launch", false, "p1", "raven-1", 1,
         ValidationResult::TargetIsNotInAlliance},
        // The opponent's soldiers are in no alliance the processors know as a member's.
        {"from a soldier of the opponent", true, "raven-2", "raven-1", 1,
         ValidationResult::RequesterIsNotInAlliance},
        {"a player who is no soldier of the opponent", true, "p1", "loopback-founder", 1,
         ValidationResult::InvalidArgs},
        {"no hit", true, "p1", "raven-2", 0, ValidationResult::PacketHitCountZero},
    };
    bool synced = false;
    for (const Case& c : cases) {
        if (c.synced && !synced) {
            Sync();
            synced = true;
        }
        const std::string before = Stored("Ravens_raven-1_hp") + Stored("Ravens_raven-2_hp");
        host->SetRequester(c.requester, host->Player(c.requester));
        Host::HostRun run =
            host->Run(PacketHitSoldierOrder::New(true, S("abc"), S(c.target), c.hits));
        host->SetRequester("p1", war->world.player.rules);
        EXPECT_FALSE(run.validated) << c.label;
        EXPECT_EQ(Alliances::Tests::Name(CodeOf(run)), Alliances::Tests::Name(c.code)) << c.label;
        EXPECT_EQ(Stored("Ravens_raven-1_hp") + Stored("Ravens_raven-2_hp"), before) << c.label;
    }
}

TEST_F(LoopbackWarTest, AnOpeningThatCannotBeMadeChangesNothing) {
    struct Case {
        const char* label;
        const char* alliance;
        const char* opponent;
        std::vector<LoopbackWar::Soldier> soldiers;
    };
    const Case cases[] = {
        {"an alliance not on the host", "nope", "Ravens", kSoldiers},
        {"no opponent id", "abc", "", kSoldiers},
        {"the alliance itself as opponent", "abc", "abc", kSoldiers},
        {"no soldier", "abc", "Ravens", {}},
        {"a soldier without an id", "abc", "Ravens", {{"", "Rook"}}},
        {"a soldier without a nickname", "abc", "Ravens", {{"raven-1", ""}}},
        {"a soldier who is a player of the host", "abc", "Ravens", {{"p1", "Rook"}}},
        {"one soldier twice", "abc", "Ravens", {{"raven-1", "Rook"}, {"raven-1", "Crow"}}},
        {"two soldiers of one nickname",
         "abc",
         "Ravens",
         {{"raven-1", "Rook"}, {"raven-2", "Rook"}}},
    };
    const TimeGrid grid = war->A().GetTimeGridMode();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Open(c.alliance, c.opponent, c.soldiers, error)) << c.label;
        EXPECT_NE(error, "") << c.label;
        EXPECT_FALSE(host->Alliance("Ravens")) << c.label;
        EXPECT_FALSE(host->Player("raven-1")) << c.label;
        EXPECT_EQ(war->A().GetTimeGridMode(), grid) << c.label;
    }
    // A placement the world refuses leaves the host as it was.
    std::string error;
    EXPECT_FALSE(Open("abc", "Ravens", kSoldiers, error,
                      [](ferrox::Ref<AR::AllianceRules>, const std::string&, std::string& why) {
                          why = "the group name is taken";
                          return false;
                      }));
    EXPECT_EQ(error, "the group name is taken");
    EXPECT_FALSE(host->Alliance("Ravens"));
    EXPECT_FALSE(host->Player("raven-1"));
    EXPECT_EQ(war->A().GetTimeGridMode(), grid);
    EXPECT_TRUE(loopback.Alliances().empty());
    // No opponent is scripted for "abc": a sync in a running slot finds none.
    auto reply = Sync();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->newWarStarted);
    EXPECT_EQ(LoopbackWar::Outcome(lastSync), "");
}

// The opponent and its soldiers read the clock the backend gives them (its game server's, which
// a group moves), and keep reading it as it moves; without one, or with an object that is no
// clock, they read the machine's.
TEST_F(LoopbackWarTest, TheOpponentAndItsSoldiersReadTheBackendsClock) {
    struct Case {
        const char* name;
        ferrox::ObjectRef clock;
        bool followsTheWorld; // reads the test world's clock (2026-03-01), else the machine's
    };
    const std::vector<Case> cases = {
        {"the world's clock", ferrox::ObjectRef(war->world.player.clock.Get()), true},
        {"no clock", {}, false},
        {"no clock object", ferrox::ObjectRef(ferrox::New<System::Object>().Get()), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        LoopbackWar opened;
        opened.UseClock(c.clock);
        const std::string opponent = "Ravens" + std::to_string(n);
        const std::vector<LoopbackWar::Soldier> soldiers = {
            {"raven-a" + std::to_string(n), "Rook" + std::to_string(n)}};
        ++n;
        std::string error;
        bool done = false;
        EXPECT_EQ(MessageOf([&] {
                      done = opened.Open(*host, *war->world.player.reference, "abc", opponent,
                                         soldiers, error);
                  }),
                  "")
            << c.name;
        ASSERT_TRUE(done) << c.name << ": " << error;
        ASSERT_TRUE(host->Alliance(opponent)) << c.name;
        AR::AllianceRules& rules = *host->Alliance(opponent)->rules;
        auto soldier = host->Player(soldiers.front().playerId);
        ASSERT_TRUE(soldier) << c.name;
        for (const auto& [hour, minute] : {std::pair{12, 1}, std::pair{12, 3}}) {
            At(hour, minute, 30);
            const System::DateTime world = war->world.player.clock->now;
            EXPECT_EQ(rules.DateTimeUtcNow() == world, c.followsTheWorld) << c.name;
            EXPECT_EQ(soldier->DateTimeUtcNow() == world, c.followsTheWorld) << c.name;
            if (!c.followsTheWorld)
                EXPECT_GT(rules.DateTimeUtcNow().Year(), 2020) << c.name;
        }
    }
}

// The opponent's roster shows each soldier as the game's ally: with the leader agent the
// soldier's player leads with (its portrait on the attack screen's slot) and that agent's
// training level.
TEST_F(LoopbackWarTest, TheOpponentsAlliesCarryTheirSoldiersLeaderAgents) {
    std::string error;
    ASSERT_TRUE(Open("abc", "Ravens", kSoldiers, error)) << error;
    ASSERT_TRUE(host->Alliance("Ravens"));
    AR::AllianceRules& rules = *host->Alliance("Ravens")->rules;
    for (const LoopbackWar::Soldier& soldier : kSoldiers) {
        SCOPED_TRACE(soldier.playerId);
        auto player = host->Player(soldier.playerId);
        ASSERT_TRUE(player);
        auto ally = rules.GetAllyState(ferrox::NewString(soldier.playerId));
        ASSERT_TRUE(ally);
        const auto text = [](const ferrox::StringRef& s) { return s ? s->ToUtf8() : "<none>"; };
        EXPECT_EQ(text(ally->teamLeaderRefId), text(player->GetTeamLeaderRefId()));
        EXPECT_EQ(ally->teamLeaderTrainingLevel, player->GetTeamLeaderTrainingLevel());
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests
