// The hit packet order on the host: refusals in order (first failure wins, every count below 1
// refused), a packet replayed on the store with its broadcasts to both alliances, war points
// and push revisions, a wiped-out side, the client's predicted taps against the host's replay,
// and two attackers' packets on threads against one store.
#include "WarfareOrdersTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayState.h"

#include <thread>

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Warfare::HitSoldierAdditionalInfo;

// Equal soldiers, no randomness: every exchange is a win dealing `deal`, taking 1.
std::string Fixed(int deal) {
    // Minimum and maximum are the same number, so the damage range has zero width: Fixed(1000)
    // yields aw_damage_min="1000" aw_damage_max="1000". The quote marks around the number sit
    // inside the raw strings on either side of it, and the later pieces begin with a space or a
    // quote so that the attributes stay apart when joined.
    const std::string d = std::to_string(deal);
    return R"(aw_stat_random_roll="1" aw_damage_min=")" + d + R"(" aw_damage_max=")" + d +
           R"(" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0")"
           R"( aw_crit_chance="0" aw_unalerted_player_damage_coef="1")"
           R"( aw_unalerted_player_counter_coef="1")";
}

// e1 and e2 share str_4 while e3 stands in str_5, so a hit on e1 can be checked against a
// neighbour in the same structure. Soldiers are posted before Launch, and Launch comes before
// Start.
void SetUpWar(WarWorld& w) {
    w.Post(false, "p1", "str_1", true);
    w.Post(false, "p2", "str_2");
    w.Post(true, "e1", "str_4", true);
    w.Post(true, "e2", "str_4");
    w.Post(true, "e3", "str_5");
    w.Launch();
    w.Start();
}

// The cast gives an empty Ref if the run answered with another response type. Refused runs are
// read through it too, so they must also answer with a PacketHitSoldierOrderResponse.
ferrox::Ref<PacketHitSoldierOrderResponse> Reply(const HostRun& run) {
    return ferrox::Ref<PacketHitSoldierOrderResponse>(
        dynamic_cast<PacketHitSoldierOrderResponse*>(run.response.Get()));
}

TEST_F(WarfareOrdersTest, PacketRefusalsComeInOrderAndChangeNothing) {
    // Rows that leave off the last three fields aim at e1 on the opponent's side with no class
    // power, so a row spells these out only when one of them is what gets refused.
    struct Case {
        const char* label;
        bool noPlayer, noAlliance, noOpponent, notAtWar;
        int hits;
        ValidationResult code;
        const char* target = "e1";
        bool opponent = true;
        bool forgedPower = false;
    };
    // The first four rows break several conditions at once, and the code they expect shows which
    // check runs first. "no opponent" also has a finished war and zero hits, yet must report
    // TargetIsNotInAlliance; "not at war" still has zero hits, yet must report AllianceIsNotAtWar.
    // Later rows break one thing each. Counts of 0 and -3 share PacketHitCountZero, while
    // kMaxPacketHits + 1, the smallest count over the limit, is InvalidArgs.
    const Case cases[] = {
        {"no player", true, true, true, true, 0, ValidationResult::PlayerNotFound},
        {"no alliance", false, true, true, true, 0, ValidationResult::RequesterIsNotInAlliance},
        {"no opponent before not at war", false, false, true, true, 0,
         ValidationResult::TargetIsNotInAlliance},
        {"not at war before the count", false, false, false, true, 0,
         ValidationResult::AllianceIsNotAtWar},
        {"zero hits", false, false, false, false, 0, ValidationResult::PacketHitCountZero},
        {"negative hits", false, false, false, false, -3, ValidationResult::PacketHitCountZero},
        {"more hits than a packet carries", false, false, false, false,
         PacketHitSoldierOrder::kMaxPacketHits + 1, ValidationResult::InvalidArgs},
        {"the largest count", false, false, false, false, std::numeric_limits<std::int32_t>::max(),
         ValidationResult::InvalidArgs},
        {"a target who stands nowhere", false, false, false, false, 1,
         ValidationResult::InvalidArgs, "nobody"},
        {"no target", false, false, false, false, 1, ValidationResult::InvalidArgs, ""},
        {"an opponent's soldier looked for on one's own side", false, false, false, false, 1,
         ValidationResult::InvalidArgs, "e1", false},
        {"a class power the attacker does not hold", false, false, false, false, 1,
         ValidationResult::InvalidArgs, "e1", true, true},
        {"one hit", false, false, false, false, 1, ValidationResult::Passed},
    };
    for (const Case& c : cases) {
        // A fresh host for each row, because the rows alter the war state in place.
        WarHost h;
        SetUpWar(h.W());
        if (c.noPlayer)
            h.host->SetRequester("p1", nullptr);
        auto war = h.W().A().GetWarState();
        if (c.noOpponent)
            war->opponentId = nullptr;
        if (c.notAtWar)
            war->warResult = Model::Warfare::AllianceWarResult::Finished;
        // Taken after the setup's own store traffic, so the later comparison sees only what the
        // order did.
        const auto stored = h.store.Operations().size();
        ClassPowerRef power;
        // The power is complete enough to have an ability, but it is created here and never given
        // to the attacker.
        if (c.forgedPower) {
            power = ferrox::New<Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>();
            power->abilityRef = ferrox::New<Reference::PlayerClasses::PlayerClassAbilityRef>();
        }
        auto order = PacketHitSoldierOrder::New(c.opponent, S(c.noAlliance ? "nope" : "abc"),
                                                S(c.target), c.hits, power);
        HostRun run = h.Run(order);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        EXPECT_EQ(run.validated, c.code == ValidationResult::Passed) << c.label;
        // The same three states are requested in the same order in every row, even with no player,
        // so the refusal is decided after the loads and does not cut them short.
        EXPECT_EQ(run.steps,
                  (std::vector<std::string>{"RequesterStateManifest", "MyAllianceStateManifest",
                                            "AllianceStateManifest"}))
            << c.label;
        // The accepted row does write and broadcast, so the checks for an untouched store do not
        // apply to it.
        if (c.code == ValidationResult::Passed)
            continue;
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"}) << c.label;
        EXPECT_EQ(h.store.Operations().size(), stored) << c.label;
        EXPECT_FALSE(Reply(run)->pushRevisions) << c.label;
        EXPECT_FALSE(Reply(run)->hitSoldierResult) << c.label;
    }
}

TEST_F(WarfareOrdersTest, PacketIsReplayedOnTheStoreAndBroadcastToBothAlliances) {
    WarHost h;
    SetUpWar(h.W());
    auto order = PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 3);
    HostRun run = h.Run(order);
    ASSERT_TRUE(run.validated);
    auto reply = Reply(run);
    ASSERT_TRUE(reply->hitSoldierResult);
    EXPECT_EQ(reply->hitSoldierResult->numAttacks, 3);
    // Only an upper bound is checked, since this host runs without Fixed and the damage is not
    // pinned to one number. Store keys are built as alliance, soldier, then field.
    EXPECT_LT(std::stoi(*h.store.Get("xyz_e1_hp")), 100);
    ASSERT_TRUE(order->states.dynamicsPush);
    ASSERT_TRUE(reply->pushRevisions);
    // Three hits still give one push, so the reply carries a single revision rather than one for
    // each hit.
    ASSERT_EQ(reply->pushRevisions->Count(), 1);
    EXPECT_EQ(reply->pushRevisions->get_Item(0), order->states.dynamicsPush->revision);
    // Compares addresses: the attacker's own client push must be the very object that is
    // broadcast, not an equal copy.
    EXPECT_EQ(order->affilates->clientPushes->get_Item(S("p1")).Get(),
              static_cast<ClientKit::Pushes::ClientPush*>(order->states.dynamicsPush.Get()));
    std::vector<std::string> expected{"BroadcastNotificationManifest",
                                      "BroadcastNotificationManifest"};
    // The leaderboard entry appears only when points were earned, and then sits between the
    // broadcasts and the response. That fixes its index at 2 in the checks below.
    if (order->states.warPointsEarned > 0)
        expected.push_back("ApplyDeltaToLeaderboardEntryManifest");
    expected.push_back("ResponseManifest");
    EXPECT_EQ(TargetNames(run), expected);
    EXPECT_EQ(Param(run, 0, "groupId"), "AllianceNotifications@abc");
    EXPECT_EQ(Param(run, 1, "groupId"), "AllianceNotifications@xyz");
    EXPECT_EQ(run.targets[0].parameters->get(S("notification")).Get(),
              static_cast<System::Object*>(order->states.dynamicsPush.Get()));
    if (order->states.warPointsEarned > 0) {
        EXPECT_EQ(Param(run, 2, "leaderboard"), "abcWarPoints");
        EXPECT_EQ(Param(run, 2, "delta"), std::to_string(order->states.warPointsEarned));
        EXPECT_EQ(Param(run, 2, "playerId"), "p1");
        EXPECT_EQ(Param(run, 2, "groupId"), "<absent>");
    }
    EXPECT_EQ(run.targets.back().parameters->get(S("payload")).Get(),
              static_cast<System::Object*>(run.response.Get()));
    // Nobody's side was wiped out here, so the dynamics push goes out alone.
    EXPECT_FALSE(order->states.syncPush);
}

TEST_F(WarfareOrdersTest, PacketThatWipesOutTheOpponentBroadcastsASyncToBoth) {
    WarHost h(Fixed(1000));
    h.W().Post(false, "p1", "str_1", true);
    // e1 is the only soldier posted for the opponent, so its fall leaves that side empty.
    h.W().Post(true, "e1", "str_4", true);
    h.W().Launch();
    h.W().Start();
    auto order = PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 5);
    HostRun run = h.Run(order);
    ASSERT_TRUE(run.validated);
    ASSERT_TRUE(order->states.syncPush);
    EXPECT_EQ(U(order->states.syncPush->allianceId), "abc");
    EXPECT_EQ(order->states.syncPush->revision, 1000);
    // Five is the least possible: two dynamics broadcasts, two sync broadcasts and the response,
    // with room for a leaderboard entry. The assertion also ends the test before the fixed indexes
    // below could read past the end.
    ASSERT_GE(run.targets.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(run.targets[i].manifest, "BroadcastNotificationManifest") << i;
    EXPECT_EQ(Param(run, 0, "groupId"), "AllianceNotifications@abc");
    EXPECT_EQ(Param(run, 1, "groupId"), "AllianceNotifications@xyz");
    EXPECT_EQ(Param(run, 2, "groupId"), "AllianceNotifications@abc");
    EXPECT_EQ(Param(run, 3, "groupId"), "AllianceNotifications@xyz");
    EXPECT_EQ(run.targets[2].parameters->get(S("notification")).Get(),
              static_cast<System::Object*>(order->states.syncPush.Get()));
    EXPECT_EQ(run.targets.back().manifest, "ResponseManifest");
}

TEST_F(WarfareOrdersTest, ClientPredictedTapsEqualTheHostsReplay) {
    for (int seed : {3, 91, 2718}) {
        WarWorld client;
        WarHost h;
        // Both worlds need the same soldiers and the same seed, or their rolls would differ from
        // the first tap on.
        for (WarWorld* w : {&client, &h.W()}) {
            SetUpWar(*w);
            w->Player().GetPlayState()->seed = seed;
        }
        constexpr int kTaps = 4;
        // The client applies four separate taps, while the host gets one packet with a count of 4;
        // both must end in the same state.
        for (int i = 0; i < kTaps; ++i)
            client.rules->HitSoldierClient(true, S("p1"), S("e1"), nullptr);
        HostRun run = h.Run(PacketHitSoldierOrder::New(true, S("abc"), S("e1"), kTaps));
        auto result = Reply(run)->hitSoldierResult;
        ASSERT_TRUE(result) << seed;
        EXPECT_EQ(result->numAttacks, kTaps) << seed;
        // The seed left behind must match as well as the health, so that the next packet also
        // starts in step.
        EXPECT_EQ(h.W().Player().GetPlayState()->seed, client.Player().GetPlayState()->seed)
            << seed;
        // Covers the target, its structure, and e2, who was not aimed at but stands in the same
        // structure.
        for (const char* key : {"e1_hp", "str_4_hp", "e2_hp"})
            EXPECT_EQ(*h.store.Get(std::string("xyz_") + key), std::to_string(client.Opp(key)))
                << seed << " " << key;
        EXPECT_EQ(*h.store.Get("abc_p1_hp"), std::to_string(client.Own("p1_hp"))) << seed;
        EXPECT_EQ(h.W().Player().GetPlayState()->warPoints,
                  client.Player().GetPlayState()->warPoints)
            << seed;
    }
}

// The order adds no store exchange to the replay itself: a packet on the host makes as many
// as HitSoldierServer alone over the same store.
TEST_F(WarfareOrdersTest, PacketMakesNoStoreExchangeBeyondTheReplay) {
    for (int hits : {1, 3}) {
        WarHost h;
        SetUpWar(h.W());
        const auto before = h.store.Operations().size();
        // Must be accepted, since a refused packet leaves the store alone and its count would say
        // nothing about the replay.
        ASSERT_TRUE(h.Run(PacketHitSoldierOrder::New(true, S("abc"), S("e1"), hits)).validated);
        const auto byOrder = h.store.Operations().size() - before;

        // Declared before the world that uses it, so it is destroyed after that world.
        MemoryDynamicsStore store;
        WarWorld alone("", "", StoreProvider(store));
        SetUpWar(alone);
        const auto start = store.Operations().size();
        alone.rules->HitSoldierServer(true, S("p1"), S("e1"), hits, nullptr);
        EXPECT_EQ(byOrder, store.Operations().size() - start) << hits;
        // Leaves the measured counts in the test report as storeExchanges1 and storeExchanges3.
        RecordProperty("storeExchanges" + std::to_string(hits), static_cast<int>(byOrder));
    }
}

// Packets of one hit each, so that every reply's damage is the whole packet's.
TEST_F(WarfareOrdersTest, TwoAttackersPacketsOnThreadsLoseNoDamage) {
    MemoryDynamicsStore store;
    WarWorld first("", "", StoreProvider(store));
    WarWorld second("", "", StoreProvider(store));
    for (WarWorld* w : {&first, &second}) {
        w->Post(false, "p1", "str_1", true);
        w->Post(false, "p2", "str_2");
        w->Post(true, "e1", "str_4", true);
        w->Launch();
    }
    // Gives the second attacker a seed of its own.
    second.Player().GetPlayState()->seed = 5000;
    first.Start();
    // Set after Start so that these values stand. A million is enough for all 60 hits unless they
    // average more than 16,666 each, so health running out does not distort the sums.
    store.Set("xyz_e1_hp", "1000000");
    store.Set("xyz_str_4_hp", "1000000");
    OrderHost one(&store), two(&store);
    // Each host gets its own world, rules and alliance objects; the store is what the two have in
    // common.
    for (auto [host, world, player] :
         {std::tuple{&one, &first, "p1"}, std::tuple{&two, &second, "p2"}}) {
        host->SetReference(world->world.player.reference.Get());
        host->SetRequester(player, world->world.player.rules);
        host->AddAlliance("abc", world->world.alliance);
        host->AddAlliance("xyz", world->opponent);
    }
    // One tally for each thread, so the counting needs no lock.
    struct Dealt {
        long long target = 0, structure = 0;
        int refused = 0;
    };
    auto attack = [](OrderHost& host, Dealt& dealt) {
        for (int i = 0; i < 30; ++i) {
            HostRun run = host.Run(PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 1));
            auto reply = Reply(run);
            // Failures are counted here and asserted on the main thread after the joins.
            if (!run.validated || !reply->hitSoldierResult) {
                ++dealt.refused;
                continue;
            }
            dealt.target += reply->hitSoldierResult->damageDealt;
            dealt.structure += reply->hitSoldierResult->structureDamageDealt;
        }
    };
    Dealt a, b;
    std::thread t1([&] { attack(one, a); });
    std::thread t2([&] { attack(two, b); });
    // Both joins must come before the tallies are read, and before the hosts and tallies captured
    // by reference go out of scope.
    t1.join();
    t2.join();
    EXPECT_EQ(a.refused + b.refused, 0);
    // Both attackers must have landed damage, or the sums below could hold without the two ever
    // competing.
    EXPECT_GT(a.target, 0);
    EXPECT_GT(b.target, 0);
    // With 900 dealt by one and 600 by the other, the store must hold 998500. If one thread
    // overwrote the other's subtraction, the stored health would be higher than that.
    EXPECT_EQ(*store.Get("xyz_e1_hp"), std::to_string(1000000 - a.target - b.target));
    EXPECT_EQ(*store.Get("xyz_str_4_hp"), std::to_string(1000000 - a.structure - b.structure));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
