// Each boss-event order on the order host: well-formed arguments pass validation, forged ones
// are refused before anything runs, the pipeline steps and registered targets in order with
// their parameters, the refusals during execution and the mended cases; the help mail reaches
// the members' mailboxes as the game's mail.
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/PlayState.h"
#include "InfusionOrdersTestSupport.h"
#include "Manifests/Manifests.h"

#include <clocale>
#include <functional>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::Order;
using SI::InfusionState;

// Builds a shared boss state by hand, without running the share order and without writing to the
// store or the tables. A null alliance leaves an empty reference. Every argument goes into the
// full boss id: alliance scope, "p1", "abc", 200 and "plain" give
// "abc_#playerId_p1_#shareTime_200_#infRefId_plain", so a test must build the state first and then
// seed its counters under that id.
ferrox::Ref<InfusionState> SharedState(ferrox::Ref<Reference::Infusions::InfusionRef> ref,
                                       InfusionScope scope, const char* creator,
                                       const char* alliance, std::int64_t shareTime) {
    auto state = ferrox::New<InfusionState>();
    state->eventRef = ref;
    state->scope = scope;
    state->playerId = S(creator);
    state->allianceId = alliance ? S(alliance) : ferrox::StringRef();
    state->shareTime = shareTime;
    return state;
}

// All cases share one world and run in table order, so each order meets what the earlier ones left
// behind. A new case has to be placed where its preconditions still hold.
TEST_F(InfusionOrdersTest, WellFormedOrdersPassValidationAndEachEndsWithTheResponse) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    ASSERT_TRUE(personal);
    w.BeatPersonal(); // its reward is collected only once it is beaten
    auto shared = SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", "abc", 5);
    // The shared boss runs, with a place left.
    const std::string sharedId = U(Model::Infusions::InfusionRules::GetFullBossId(shared.Get()));
    // The state text is a word followed by a time in milliseconds. Here the start lies 1000 ms
    // back, so the boss is running when the join order reads it.
    w.store.Set(sharedId + "_state", "timeStarted" + std::to_string(w.NowMS(w.p1) - 1000));
    w.store.Set(sharedId + "_participantsCount", "1");
    // One order with the pipeline steps it must go through. The steps are the manifests run before
    // and during execution, recorded apart from the targets the order registers.
    struct Case {
        const char* name;
        ferrox::Ref<Order> order;
        std::vector<std::string> steps;
    };
    const std::vector<std::string> requester{"RequesterStateManifest"};
    const std::vector<std::string> alliance{"RequesterStateManifest", "MyAllianceStateManifest"};
    // The orders are built here but run only in the loop below. They share the same personal and
    // shared state objects, so a change one order makes to a state is seen by the later ones.
    std::vector<Case> cases{
        {"fetch", FetchActiveBossesOrder::New(), requester},
        {"find",
         FindBossOrder::New(),
         {"RequesterStateManifest", "MyAllianceStateManifest", "FindBossesManifest"}},
        {"define", DefineInfusionsCreatedByPlayerOrder::New(), requester},
        {"create", CreateInfusionOrder::New(w.Boss(w.p1, "plain"), S("p1"), 1), requester},
        {"join", JoinInfusionOrder::New(shared), alliance},
        // The reward of the personal boss before the share and the clearing take it away.
        {"reward", RewardInfusionOrder::New(personal), alliance},
        {"perform", PerformInfusionOrder::New(personal, nullptr, 0, 0, 1), requester},
        // The share while the personal boss still runs (a second share finds none).
        {"share", ShareInfusionOrder::New(personal, InfusionScope::Public), alliance},
        // The help mail for the alliance boss joined above, before the clearing ends it.
        {"mail",
         SendShareInfusionMailOrder::New(S("abc"), 0.5f, 60, w.Boss(w.p1)),
         {"RequesterStateManifest", "RequesterStateManifest", "MyAllianceStateManifest"}},
        {"clear", ClearActiveInfusionsOrder::New(), requester},
        {"log",
         RequestInfusionLogAndLeaderboardOrder::New(personal),
         {"RequesterStateManifest", "MyAllianceStateManifest", "PlayerLeaderboardManifest",
          "BossOperationLogManifest"}},
        {"dynamics", RequestInfusionDynamicsOrder::New(shared), alliance},
    };
    for (Case& c : cases) {
        HostRun run = w.host1.Run(c.order);
        EXPECT_TRUE(run.validated) << c.name;
        auto result = c.order->Result<ValidatedResponse>();
        // The response is read through its base type, which suits all the different orders in the
        // table. Stopping here on null keeps the next check from dereferencing it.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->validationResult, Terms::ValidationResult::Passed) << c.name;
        EXPECT_EQ(run.steps, c.steps) << c.name;
        // This has to stop the test, since calling back() on an empty vector below would be
        // undefined.
        ASSERT_FALSE(run.targets.empty()) << c.name;
        // The response target comes last, but for the mail, whose mail follows it.
        const std::string expectedLast =
            std::string(c.name) == "mail" ? "AllianceMailManifest" : "ResponseManifest";
        EXPECT_EQ(run.targets.back().manifest, expectedLast) << c.name;
    }
}

// Runs the find order twice: first with the world's own find step, whose empty answer is checked
// at the end, then with a probe in place of that step, which notes the parameters it is given.
TEST_F(InfusionOrdersTest, FindAsksTheTablesUpToThePlayersLevel) {
    BossOrdersWorld w;
    w.p2.player.state->playerLevel = 7;
    auto order = FindBossOrder::New();
    HostRun run = w.host2.Run(order);
    EXPECT_EQ(U(order->AllianceId()), "abc");
    // The find step's parameters are not recorded as a target; read them from a probe step.
    std::vector<std::string> seen;
    // Replaces the find step on this host only. The probe captures the list by reference and
    // writes no result, so the second order serves only to show the parameters, and its response
    // is not looked at.
    w.host2.SetProcessor(
        ferrox::ClassOf<::FindBossesManifest>(),
        [&seen](OrderHost&, ClientKit::Orders::Parameters& p,
                ClientKit::Orders::DynamicProcessorContext&) {
            using P = ::FindBossesManifest::Parameters;
            seen.push_back(U(p.getAs<ferrox::StringRef>(S(P::PlayerId))));
            seen.push_back(U(p.getAs<ferrox::StringRef>(S(P::AllianceId))));
            seen.push_back(std::to_string(p.getAs<std::int32_t>(S(P::AllianceCap))));
            seen.push_back(std::to_string(p.getAs<std::int32_t>(S(P::PublicBossesCount))));
            using Attempt = ::Vorn::Tarnwick::Game::Orders::MatchmakingSearchAttempt;
            // The attempts travel as a plain object, so the cast also checks the type: a list of
            // another type gives null and ends the probe at the next line. That return leaves the
            // lambda only; the shorter list then fails the comparison below as well.
            auto* attempts =
                dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::Ref<Attempt>>*>(
                    p.get(S(P::Attempts)).Get());
            ASSERT_TRUE(attempts);
            ASSERT_EQ(attempts->Count(), 1);
            auto a = attempts->get_Item(0);
            seen.push_back(std::to_string(a->minScore) + ".." + std::to_string(a->maxScore) + "x" +
                           std::to_string(a->count));
        });
    w.host2.Run(FindBossOrder::New());
    // Player p2 with level 7 makes one search attempt from score 0 up to 7 for ten entries,
    // written as "0..7x10". The "50" and "10" before it are the alliance cap and the number of
    // public bosses.
    EXPECT_EQ(seen, (std::vector<std::string>{"p2", "abc", "50", "10", "0..7x10"}));
    auto result = order->Result<Model::Infusions::FindBossOrderResponse>();
    // Empty tables give empty lists in the response, not null ones, so the counts can be read
    // directly.
    EXPECT_EQ(result->allianceInfusionInfo->Count(), 0);
    EXPECT_EQ(result->publicInfusionInfo->Count(), 0);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
}

// Four kinds of input meet here: a boss the player already takes part in, a fresh one, a spoiled
// one and an entry in his active list. Only the fresh one may be offered, and only the spoiled one
// may be taken out of its table.
TEST_F(InfusionOrdersTest, FindSkipsJoinedAndOfferlessBossesAndRemovesTheSpoiledOnes) {
    BossOrdersWorld w;
    const std::int64_t now = w.NowMS(w.p2);
    auto mine = SharedState(w.Boss(w.p2), InfusionScope::Alliance, "p1", "abc", 100);
    auto fresh = SharedState(w.Boss(w.p2, "plain"), InfusionScope::Alliance, "p1", "abc", 200);
    auto spoiled = SharedState(w.Boss(w.p2, "rich"), InfusionScope::Public, "p3", nullptr, 300);
    const std::string mineId = U(Model::Infusions::InfusionRules::GetFullBossId(mine.Get()));
    const std::string freshId = U(Model::Infusions::InfusionRules::GetFullBossId(fresh.Get()));
    const std::string spoiledId = U(Model::Infusions::InfusionRules::GetFullBossId(spoiled.Get()));
    EXPECT_EQ(freshId, "abc_#playerId_p1_#shareTime_200_#infRefId_plain");
    EXPECT_EQ(spoiledId, "#public__#playerId_p3_#shareTime_300_#infRefId_rich");
    // The tables are filled directly with pairs of boss id and score. Alliance bosses sit in a
    // table named after their alliance, public ones in a single common table.
    w.bosses.tables["#allianceBosses_abc"] = {{mineId, 0}, {freshId, 0}};
    w.bosses.tables["#publicBosses"] = {{spoiledId, 1}};
    for (const std::string& id : {mineId, freshId})
        w.store.Set(id + "_state", "timeStarted" + std::to_string(now - 1000));
    w.store.Set(freshId + "_participantsCount", "2");
    // Started 3601 s ago: its lifetime (3600 s) is over, its cool-down runs.
    w.store.Set(spoiledId + "_state", "timeStarted" + std::to_string(now - 3601000));
    // p2 already takes part in `mine` (under another share time: the same boss event).
    auto joined = SharedState(w.Boss(w.p2), InfusionScope::Alliance, "p1", "abc", 999);
    w.p2.player.rules->AddInfusionStateToActiveList(joined);

    auto order = FindBossOrder::New();
    HostRun run = w.Run2(order);
    auto result = order->Result<Model::Infusions::FindBossOrderResponse>();
    ASSERT_EQ(result->allianceInfusionInfo->Count(), 1);
    auto info = result->allianceInfusionInfo->get_Item(0);
    EXPECT_EQ(U(info->state->eventRef->id), "plain");
    EXPECT_EQ(U(info->state->allianceId), "abc");
    EXPECT_EQ(info->state->shareTime, 200);
    EXPECT_EQ(info->participants, 2);
    EXPECT_EQ(info->timeStartedMS, now - 1000);
    // The boss was created by p1 and the finder is p2. The flag follows the creator, not the
    // alliance, which both share.
    EXPECT_FALSE(info->isCreatedByMe);
    EXPECT_EQ(result->publicInfusionInfo->Count(), 0);
    // A single removal shows that the joined boss is merely skipped: it stays in the table for
    // other players. The removal is registered ahead of the response.
    ASSERT_EQ(Manifests(run),
              (std::vector<std::string>{"RemoveFromMatchmakingManifest", "ResponseManifest"}));
    EXPECT_EQ(StringParam(run.targets[0], "participatorId"), spoiledId);
    // The removal was not only registered but also carried out on the table.
    EXPECT_TRUE(w.bosses.tables["#publicBosses"].empty());
}

// Sets up four bosses in different conditions and checks that one fetch sorts them out: the valid
// personal one stays, an orphaned local state is pruned, a shared one without state is dropped
// with its traces, and a beaten one is still listed.
TEST_F(InfusionOrdersTest, FetchDropsOverBossesPrunesLocalStatesAndReadsBestTimes) {
    BossOrdersWorld w;
    auto& rules = *w.p1.player.rules;
    auto personal = w.CreatePersonal("boss");
    ASSERT_TRUE(personal);
    // A local state whose personal entry is gone.
    w.CreatePersonal("plain");
    // The first call finds the personal state for the reference, the second the active entry that
    // holds it. Removing only that entry leaves the local state orphaned, which the fetch must
    // notice.
    auto plainEntry = rules.GetActiveInfusion(
        rules.GetPersonalActiveInfusionByRef(w.Boss(w.p1, "plain").Get()).Get());
    w.p1.player.state->activeInfusions->Remove(plainEntry);
    // A shared boss without a state in the store, and one beaten within its cool-down.
    auto gone = SharedState(w.Boss(w.p1, "rich"), InfusionScope::Public, "p3", nullptr, 7);
    auto beaten = SharedState(w.Boss(w.p1, "plain"), InfusionScope::Alliance, "p1", "abc", 8);
    rules.AddInfusionStateToActiveList(gone);
    rules.AddInfusionStateToActiveList(beaten);
    const std::int64_t now = w.NowMS(w.p1);
    const std::string beatenId = U(Model::Infusions::InfusionRules::GetFullBossId(beaten.Get()));
    // The word "timeBeaten" replaces "timeStarted" in the same text, so the start time is no
    // longer known. The response then gives -1 as the start and this time as the moment of the
    // kill.
    w.store.Set(beatenId + "_state", "timeBeaten" + std::to_string(now - 5000));
    w.store.Set(beatenId + "_participantsCount", "3");
    w.store.Set(beatenId + "_cachedProgress", "1");
    w.store.Set("infusionBestTime_boss", "4321");

    auto order = FetchActiveBossesOrder::New();
    HostRun run = w.host1.Run(order);
    auto result = order->Result<Model::Infusions::FetchActiveBossesOrderResponse>();
    ASSERT_EQ(result->activeInfusions->Count(), 2); // the personal boss and the beaten one
    // Two personal states existed before the fetch, "boss" and "plain". Only the one with an
    // active entry is left.
    EXPECT_EQ(result->personalInfusions->Count(), 1);
    ASSERT_EQ(result->activeInfusionInfo->Count(), 2);
    // The infos follow the order of the active list: the personal boss at index 0, the beaten
    // shared one at index 1.
    auto info = result->activeInfusionInfo->get_Item(1);
    EXPECT_EQ(info->timeStartedMS, -1);
    EXPECT_EQ(info->timeBeatenMS, now - 5000);
    EXPECT_EQ(info->participants, 3);
    EXPECT_FLOAT_EQ(info->progress, 1.0f);
    EXPECT_TRUE(info->isCreatedByMe);
    EXPECT_TRUE(result->activeInfusionInfo->get_Item(0)->isCreatedByMe);
    // A personal boss has no counter in the store, yet it reports one participant, its owner.
    EXPECT_EQ(result->activeInfusionInfo->get_Item(0)->participants, 1);
    EXPECT_EQ(result->bestInfusionTimeMS->get_Item(w.Boss(w.p1)), 4321);
    // A boss without a stored best time is still in the dictionary with 0, so a reader need not
    // ask whether the key exists.
    EXPECT_EQ(result->bestInfusionTimeMS->get_Item(w.Boss(w.p1, "plain")), 0);
    EXPECT_EQ(result->bestInfusionTimeMS->Count(), 4); // every entry, fought or not
    const std::string goneId = "#public__#playerId_p3_#shareTime_7_#infRefId_rich";
    // Dropping the lost boss registers three targets, all naming it by its full id: out of
    // matchmaking, out of its broadcast group and off its leaderboard. The beaten boss must not
    // appear among them.
    ASSERT_EQ(Manifests(run),
              (std::vector<std::string>{"RemoveFromMatchmakingManifest", "LeaveBroadcastManifest",
                                        "RemoveLeaderboardEntryManifest", "ResponseManifest"}));
    EXPECT_EQ(StringParam(run.targets[0], "participatorId"), goneId);
    EXPECT_EQ(StringParam(run.targets[1], "groupId"), goneId);
    EXPECT_EQ(StringParam(run.targets[2], "leaderboard"), goneId);
    EXPECT_EQ(StringParam(run.targets[2], "groupId"), "<none>");
}

// The fetch reads a shared boss's counters in the invariant culture, also in a process whose
// locale writes a decimal comma; a text that is no number of the type reads as none.
TEST_F(InfusionOrdersTest, FetchReadsCounterTextsInTheInvariantCulture) {
    // One set of stored texts with the values the fetch must make of them. Progress is read as a
    // floating-point number, the other two as 32-bit integers.
    struct Case {
        const char* label;
        const char* progress;
        const char* participants;
        const char* bestTime;
        float wantProgress;
        std::int32_t wantParticipants;
        std::int32_t wantBestTime;
    };
    // Surrounding spaces are accepted, but the whole remaining text must be a number: "0.5x" gives
    // 0, not 0.5. A value beyond the type's range also gives 0 and is not clamped, so
    // "99999999999" does not become the largest 32-bit integer.
    const Case cases[] = {
        {"decimal point", "0.25", "3", "4321", 0.25f, 3, 4321},
        {"surrounding spaces", " 0.75 ", " 4 ", " 10 ", 0.75f, 4, 10},
        {"trailing text", "0.5x", "3 players", "12s", 0.0f, 0, 0},
        {"out of range", "1e999", "99999999999", "-99999999999", 0.0f, 0, 0},
        {"not a number", "NaN", "", "abc", 0.0f, 0, 0},
    };
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name has to be copied
    // before the locale is changed.
    const std::string saved = previous ? previous : "C";
    // setlocale returns null when a locale is not installed, so the second name is tried only if
    // the first fails. The setting holds for the whole process, which is why it is put back after
    // the loop.
    const bool commaLocale =
        std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    for (const Case& c : cases) {
        BossOrdersWorld w;
        auto& rules = *w.p1.player.rules;
        auto shared = SharedState(w.Boss(w.p1, "plain"), InfusionScope::Alliance, "p1", "abc", 8);
        rules.AddInfusionStateToActiveList(shared);
        const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(shared.Get()));
        // The boss must count as running. Without a valid state text the fetch would drop it, and
        // there would be no info whose numbers could be checked.
        w.store.Set(id + "_state", "timeStarted" + std::to_string(w.NowMS(w.p1) - 1000));
        w.store.Set(id + "_participantsCount", c.participants);
        w.store.Set(id + "_cachedProgress", c.progress);
        w.store.Set("infusionBestTime_boss", c.bestTime);

        auto order = FetchActiveBossesOrder::New();
        HostRun run = w.host1.Run(order);
        auto result = order->Result<Model::Infusions::FetchActiveBossesOrderResponse>();
        ASSERT_EQ(result->activeInfusionInfo->Count(), 1) << c.label;
        auto info = result->activeInfusionInfo->get_Item(0);
        EXPECT_FLOAT_EQ(info->progress, c.wantProgress) << c.label;
        EXPECT_EQ(info->participants, c.wantParticipants) << c.label;
        EXPECT_EQ(result->bestInfusionTimeMS->get_Item(w.Boss(w.p1)), c.wantBestTime) << c.label;
        // The boss is still running: nothing is dropped.
        EXPECT_EQ(Manifests(run), (std::vector<std::string>{"ResponseManifest"})) << c.label;
    }
    std::setlocale(LC_ALL, saved.c_str());
    // The skip comes only after all cases have run and their checks have counted. It tells that
    // the comma locale, the harder half of the test, was not covered here.
    if (!commaLocale)
        GTEST_SKIP() << "no comma-decimal locale installed: read in the C locale only";
}

// An order that cannot create a boss changes nothing in the player's state. The test covers a
// level that is too low and a second creation for the same boss, then clears what was created.
TEST_F(InfusionOrdersTest, CreatingTwiceOrBelowTheLevelChangesNothing) {
    BossOrdersWorld w;
    auto& state = *w.p1.player.state;
    state.playerLevel = 0;
    w.Run1(CreateInfusionOrder::New(w.Boss(w.p1, "rich"), S("p1"), 1)); // needs level 1
    EXPECT_EQ(state.activeInfusions->Count(), 0);
    auto first = w.CreatePersonal("boss");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scope, InfusionScope::Personal);
    EXPECT_EQ(U(first->playerId), "p1");
    w.CreatePersonal("boss");
    // The second creation adds neither an active entry nor a local state. Both lists are checked,
    // since they are kept separately and must agree.
    EXPECT_EQ(state.activeInfusions->Count(), 1);
    EXPECT_EQ(state.personalInfusions->Count(), 1);
    auto clear = ClearActiveInfusionsOrder::New();
    HostRun run = w.Run1(clear);
    EXPECT_EQ(state.activeInfusions->Count(), 0);
    EXPECT_EQ(state.personalInfusions->Count(), 0);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
    EXPECT_TRUE(clear->Result<DirectiveResponse>()->resources);
}

// Clearing forgets the player's boss events only: a shared one's counters stay in the store for
// its other participants, and no group, board or table is left.
TEST_F(InfusionOrdersTest, ClearingLeavesASharedBossEventsCountersUntouched) {
    BossOrdersWorld w;
    // Sharing turns the personal boss into a shared one, so there is still exactly one active
    // entry, now with counters in the store.
    ASSERT_TRUE(w.ShareWithAlliance());
    auto& state = *w.p1.player.state;
    ASSERT_EQ(state.activeInfusions->Count(), 1);
    const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(
        state.activeInfusions->get_Item(0)->state.Get()));
    // Both texts are copied before the clearing, so the checks at the end compare against what was
    // really stored, not against a guess.
    const std::string participants = Value(w.store, id + "_participantsCount");
    const std::string started = Value(w.store, id + "_state");
    ASSERT_EQ(participants, "1");
    HostRun run = w.Run1(ClearActiveInfusionsOrder::New());
    EXPECT_EQ(state.activeInfusions->Count(), 0);
    EXPECT_EQ(state.personalInfusions->Count(), 0);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
    EXPECT_EQ(Value(w.store, id + "_participantsCount"), participants);
    EXPECT_EQ(Value(w.store, id + "_state"), started);
}

// Each case seeds a boss of p1 and lets p2 try to join it. The cap is 3 participants: with 2
// stored the join succeeds and the count becomes 3, with 3 stored it is refused.
TEST_F(InfusionOrdersTest, JoinIsRefusedAtTheParticipantCapAndWhenOver) {
    struct Case {
        const char* name;
        std::string participants;
        const char* stateWord;
        std::int64_t agoMS;
        bool joined;
    };
    // Each refused case breaks one condition only. The lifetime is 3600 s, so a boss started
    // exactly 3600000 ms ago already counts as over.
    for (const Case& c : {Case{"below the cap", "2", "timeStarted", 1000, true},
                          Case{"at the cap", "3", "timeStarted", 1000, false},
                          Case{"lifetime over", "1", "timeStarted", 3600000, false},
                          Case{"beaten", "1", "timeBeaten", 1000, false}}) {
        BossOrdersWorld w;
        auto state = SharedState(w.Boss(w.p2), InfusionScope::Alliance, "p1", "abc", 11);
        const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(state.Get()));
        w.store.Set(id + "_state", c.stateWord + std::to_string(w.NowMS(w.p2) - c.agoMS));
        w.store.Set(id + "_participantsCount", c.participants);
        auto order = JoinInfusionOrder::New(state);
        HostRun run = w.Run2(order);
        auto result = order->Result<Model::Infusions::JoinInfusionOrderResponse>();
        EXPECT_EQ(result->wasJoined, c.joined) << c.name;
        // A join that cannot be made is refused, with the reason's code.
        EXPECT_EQ(order->response->validationPassed, c.joined) << c.name;
        if (!c.joined) {
            EXPECT_EQ(result->validationResult, Terms::ValidationResult::InvalidArgs) << c.name;
            // A refused join leaves the list of active bosses null, not empty.
            EXPECT_FALSE(result->activeInfusions) << c.name;
            EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"}) << c.name;
            // The counter must be as it was. A join that raised it before being refused would use
            // up a place nobody holds.
            EXPECT_EQ(Value(w.store, id + "_participantsCount"), c.participants) << c.name;
            continue;
        }
        // Only the case that starts with 2 participants gets this far, so the literal 3 is 2 plus
        // the new one.
        EXPECT_EQ(Value(w.store, id + "_participantsCount"), "3");
        EXPECT_EQ(Manifests(run),
                  (std::vector<std::string>{"JoinBroadcastManifest", "SetLeaderboardEntryManifest",
                                            "BroadcastNotificationManifest", "ResponseManifest"}));
        EXPECT_EQ(StringParam(run.targets[0], "groupId"), id);
        // The new participant enters the boss's leaderboard with a score of 0, before any hit has
        // been made. The score is stored as a 64-bit number and must be read as one.
        EXPECT_EQ(run.targets[1].parameters->getAs<std::int64_t>(S("score")), 0);
        // The notice to the other participants carries the count after the join, so it has to be
        // filled once the counter has been raised.
        EXPECT_EQ(order->Push()->participantsCount, 3);
        EXPECT_EQ(U(order->Push()->playerId), "p2");
        EXPECT_EQ(result->activeInfusions->Count(), 1);
    }
}

// The outcome depends on the build: with cheats the flag makes one extra hit that empties the
// target, without them it is ignored. Both branches must be kept in step with the order.
TEST_F(InfusionOrdersTest, KillTargetAnywayIsHonouredOnlyWithCheats) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    auto order = PerformInfusionOrder::New(personal, nullptr, 0, 0, 1);
    // The order is built with zero attempts, so any outcome in the list can come only from this
    // flag.
    order->args->killTargetAnyway = true;
    w.Run1(order);
    auto result = order->Result<Model::Infusions::PerformInfusionOrderResponse>();
    // This is true in both builds, even where no attempt was made, so it does not tell whether any
    // damage was done.
    EXPECT_TRUE(result->wasHit);
#ifdef TARNWICK_CHEATS
    ASSERT_EQ(result->outcomeList->Count(), 1); // one free hit takes the whole target
    EXPECT_EQ(U(result->dict->get_Item(S("targetPoints_0"))), "0");
#else
    // The client's word alone takes nothing: zero attempts make no hit.
    EXPECT_EQ(result->outcomeList->Count(), 0);
    EXPECT_EQ(U(result->dict->get_Item(S("targetPoints_0"))), "30");
#endif
}

// For a personal boss the result of a hit lives in the player's local state. Log and target points
// are therefore checked there, and no broadcast, leaderboard or notice is registered.
TEST_F(InfusionOrdersTest, PersonalHitsLogIntoTheStateAndRegisterOnlyTheResponse) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    // The third argument is the number of attempts, the fourth the index of the target: two
    // attempts at target 0 give two outcomes and two log lines.
    auto order = PerformInfusionOrder::New(personal, nullptr, 2, 0, 1);
    HostRun run = w.Run1(order);
    auto result = order->Result<Model::Infusions::PerformInfusionOrderResponse>();
    ASSERT_EQ(result->outcomeList->Count(), 2);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
    auto local = w.p1.player.rules->GetInfusionLocalState(w.Boss(w.p1).Get());
    ASSERT_EQ(local->log->Count(), 2);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // leading underscore follows the empty player id.
    EXPECT_EQ(U(local->log->get_Item(0)).rfind("_0_0_", 0), 0u); // empty player id, stage 0
    // The target starts with 30 points. The damage of single hits is not capped: hits of 12 and
    // 25, for example, would leave -7, while the stored value stops at 0, hence the maximum in the
    // next check.
    const std::int32_t left = 30 - result->outcomeList->get_Item(0)->damageBoss -
                              result->outcomeList->get_Item(1)->damageBoss;
    EXPECT_EQ(U(local->dynamics->get_Item(S("targetPoints_0"))), std::to_string(std::max(left, 0)));
    EXPECT_GT(result->points, 0);
}

// The alliance is credited with the highest threshold passed, not with the points themselves: 1001
// points give 1000 and 50 give 0. A threshold has to be exceeded: 500 points give only 100, while
// 700 in the next test give 500.
TEST_F(InfusionOrdersTest, RewardThresholdsAndASecondCollectionGrantNothing) {
    struct Case {
        std::int32_t points;
        std::int32_t threshold;
    };
    for (const Case& c : {Case{500, 100}, Case{1001, 1000}, Case{50, 0}}) {
        BossOrdersWorld w;
        auto personal = w.CreatePersonal("rich");
        ASSERT_TRUE(personal);
        w.BeatPersonal("rich");
        auto& rules = *w.p1.player.rules;
        auto active = rules.GetActiveInfusion(personal.Get());
        // The points are set after the boss is beaten, so they replace whatever the beating itself
        // brought in and the threshold is known exactly.
        active->causedDamagePoints = c.points;
        // The alliance's current season names its villains leaderboard.
        auto& seasons = w.p1.alliance->GetState()->allianceSeasonState;
        if (!seasons)
            seasons = ferrox::New<Alliances::State::AllianceSeasonState>();
        // The board's name is derived from the last active season, so the season must be in place
        // before the name is read and the reward is run. The reference above makes sure a newly
        // made season state lands in the alliance itself.
        seasons->lastActiveSeason = w.p1.Get<Reference::Alliances::SeasonRef>("s1");
        const std::string board = U(w.p1.alliance->GetLastActiveSeasonLeaderboardNameVillains());
        auto order = RewardInfusionOrder::New(personal);
        HostRun run = w.Run1(order);
        EXPECT_EQ(order->CachedScore(), c.threshold) << c.points;
        EXPECT_TRUE(active->wasRewardCollected);
        // The target is registered even when the threshold is 0; the board then simply stays at 0.
        ASSERT_EQ(Manifests(run), (std::vector<std::string>{"ApplyDeltaToLeaderboardEntryManifest",
                                                            "ResponseManifest"}))
            << c.points;
        EXPECT_EQ(StringParam(run.targets[0], "groupId"), "abc");
        EXPECT_EQ(StringParam(run.targets[0], "leaderboard"), board);
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the comma inside the braces.
        EXPECT_EQ((w.bosses.groupLeaderboards[{board, "abc"}]), c.threshold);
        // Collecting again grants nothing and adds nothing.
        auto again = RewardInfusionOrder::New(personal);
        // The entry already has its collected flag set, so the second order computes a score of 0
        // and registers no change to the board, which must still show the first amount.
        HostRun second = w.Run1(again);
        EXPECT_EQ(again->CachedScore(), 0);
        EXPECT_EQ(Manifests(second), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ((w.bosses.groupLeaderboards[{board, "abc"}]), c.threshold);
    }
}

// The reward itself does not depend on an alliance: 700 points still reach the threshold of 500.
// Only the credit on the alliance's board falls away, and nothing fails for lack of one.
TEST_F(InfusionOrdersTest, RewardWithoutAnAllianceRegistersOnlyTheResponse) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal("rich");
    w.BeatPersonal("rich");
    w.p1.player.rules->GetActiveInfusion(personal.Get())->causedDamagePoints = 700;
    w.bosses.AddMember("p1", "nowhere"); // an alliance the host does not know
    auto order = RewardInfusionOrder::New(personal);
    HostRun run = w.Run1(order);
    EXPECT_EQ(order->CachedScore(), 500);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
}

// Two kinds of refusal are kept apart: an impossible request raises an error with a message, while
// a missing alliance is an ordinary outcome reported in the response.
TEST_F(InfusionOrdersTest, SharingRefusalsAndFailures) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    // MessageOf runs the lambda and gives back the text of the error it raises, or an empty text
    // if there is none. Only part of the message is compared, so further detail around it does no
    // harm.
    EXPECT_NE(MessageOf([&] {
                  w.host1.Run(ShareInfusionOrder::New(personal, InfusionScope::Personal));
              }).find("Impossible situation: we can't make boss personal back"),
              std::string::npos);
    // No alliance: nothing shared.
    w.bosses.AddMember("p1", "nowhere");
    auto order = ShareInfusionOrder::New(personal, InfusionScope::Alliance);
    HostRun run = w.Run1(order);
    // The response exists and says that nothing was shared. The state stays personal, which the
    // last check relies on, as it needs a personal boss to be refused.
    EXPECT_FALSE(order->Result<Model::Infusions::ShareInfusionOrderResponse>()->wasShared);
    EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
    EXPECT_NE(MessageOf([&] {
                  w.host1.Run(RequestInfusionDynamicsOrder::New(personal));
              }).find("Don't use this order for personal bosses"),
              std::string::npos);
}

TEST_F(InfusionOrdersTest, TheHelpMailExpiresTwoDaysAfterTheSendersNow) {
    BossOrdersWorld w;
    w.p1.player.state->nickname = S("Agent One");
    ASSERT_TRUE(w.ShareWithAlliance());
    auto order = SendShareInfusionMailOrder::New(S("abc"), 0.25f, 120, w.Boss(w.p1));
    HostRun run;
    // Comparing the message with an empty text, and not just running the order, makes an
    // unexpected error show its wording in the test output.
    ASSERT_EQ(MessageOf([&] { run = w.Run1(order); }), "");
    ASSERT_EQ(Manifests(run),
              (std::vector<std::string>{"ResponseManifest", "AllianceMailManifest"}));
    const RecordedTarget& mail = run.targets[1];
    EXPECT_EQ(StringParam(mail, "subject"), "Boss Shared for Alliance");
    EXPECT_EQ(StringParam(mail, "groupName"), "abc");
    EXPECT_EQ(StringParam(mail, "playerId"), "<none>"); // the game server's own mail
    // The expiry is reckoned from the sender's own clock, which the test controls, so it can be
    // compared exactly and not within a tolerance.
    EXPECT_EQ(mail.parameters->getAs<System::DateTime>(S("expireDate")),
              w.p1.player.clock->now.AddDays(2));
    ASSERT_TRUE(order->ShareMail());
    // Addresses are compared, not contents: the mail's body must be the very object the order
    // exposes, not an equal copy.
    EXPECT_EQ(mail.parameters->get(S("body")).Get(),
              static_cast<System::Object*>(order->ShareMail().Get()));
    EXPECT_EQ(w.bosses.allianceMails.size(), 1u);
}

TEST_F(InfusionOrdersTest, TheLogRequestKeepsFiftyLinesAndAnswersPersonalBossesWithoutBoard) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    auto local = w.p1.player.rules->GetInfusionLocalState(w.Boss(w.p1).Get());
    // Writes 51 lines numbered 0 to 50, one more than the answer may hold, so that the cut shows.
    for (int i = 0; i < 51; ++i)
        local->log->Add(S(("_0_0_1_0_" + std::to_string(i)).c_str()));
    auto order = RequestInfusionLogAndLeaderboardOrder::New(personal);
    w.Run1(order);
    auto result = order->Result<RequestInfusionLogAndLeaderboardOrderResponse>();
    ASSERT_EQ(result->operationLog->Count(), 50);
    // The last line kept is number 49, so the first fifty lines are returned and number 50 is left
    // out.
    EXPECT_EQ(U(result->operationLog->get_Item(49)), "_0_0_1_0_49");
    EXPECT_FALSE(result->leaderboard);

    // The same boss reference under public scope has another id, so its log and board come from
    // the shared data and not from the local state filled above.
    auto shared = SharedState(w.Boss(w.p1), InfusionScope::Public, "p1", nullptr, 3);
    const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(shared.Get()));
    w.bosses.operationLogs[id] = {"a", "b", "c"};
    w.bosses.leaderboards[id] = {{"p1", 10}, {"p2", 30}};
    auto sharedOrder = RequestInfusionLogAndLeaderboardOrder::New(shared);
    w.Run1(sharedOrder);
    auto sharedResult = sharedOrder->Result<RequestInfusionLogAndLeaderboardOrderResponse>();
    EXPECT_EQ(sharedResult->operationLog->Count(), 3);
    ASSERT_EQ(sharedResult->leaderboard->Count(), 2);
    // The board comes back sorted by score, highest first: p2 with 30 stands before p1 with 10,
    // although p1 was stored first.
    EXPECT_EQ(U(sharedResult->leaderboard->get_Item(0)->playerId), "p2");
}

// The board, log and counters of a boss event go only to a player who may see it: one of his
// alliance's, a public one, one he takes part in; another alliance's stay unread, whatever
// alliance the order's text claims for the requester.
TEST_F(InfusionOrdersTest, BossDataIsReadOnlyForBossesTheRequesterMaySee) {
    BossOrdersWorld w;
    // One boss with its scope and alliance, whether the requester takes part in it, and whether he
    // may see its data. The last two cases differ only in taking part, so that alone must open the
    // data.
    struct Case {
        const char* name;
        InfusionScope scope;
        const char* alliance;
        bool joined;
        bool seen;
    };
    const Case cases[] = {
        {"his alliance's", InfusionScope::Alliance, "abc", false, true},
        {"a public one", InfusionScope::Public, nullptr, false, true},
        {"another alliance's", InfusionScope::Alliance, "xyz", false, false},
        {"another alliance's he takes part in", InfusionScope::Alliance, "xyz", true, true},
    };
    // The world is shared by all cases, so each gets its own share time, 101 to 104, and with it
    // its own boss id. Data seeded for one case can then not answer for another.
    std::int64_t time = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = SharedState(w.Boss(w.p1), c.scope, "p9", c.alliance, ++time);
        const std::string id = U(Model::Infusions::InfusionRules::GetFullBossId(state.Get()));
        w.bosses.operationLogs[id] = {"secret"};
        w.bosses.leaderboards[id] = {{"p9", 10}};
        w.store.Set(id + "_participantsCount", "2");
        if (c.joined) {
            auto active = ferrox::New<SI::InfusionActiveState>();
            // The entry is put straight into the active list without a join order, so the check
            // rests on the list alone and not on a counter or group.
            active->state = state;
            w.p1.player.state->activeInfusions->Add(active);
        }
        auto log = RequestInfusionLogAndLeaderboardOrder::New(state);
        // A client's claim of the alliance is overwritten by the step.
        log->RequesterAllianceId() = S("xyz");
        HostRun logRun = w.Run1(log);
        auto logResult = log->Result<RequestInfusionLogAndLeaderboardOrderResponse>();
        auto dynamics = RequestInfusionDynamicsOrder::New(state);
        dynamics->RequesterAllianceId() = S("xyz");
        HostRun dynamicsRun = w.Run1(dynamics);
        auto dict =
            dynamics->Result<Model::Infusions::RequestInfusionDynamicsOrderResponse>()->dict;
        // Refusal happens at validation. The response is still there, but its board, log and
        // dictionary are null, which differs from the empty lists of a boss without data.
        EXPECT_EQ(logRun.validated, c.seen);
        EXPECT_EQ(dynamicsRun.validated, c.seen);
        if (c.seen) {
            ASSERT_TRUE(logResult->leaderboard);
            EXPECT_EQ(logResult->leaderboard->Count(), 1);
            ASSERT_EQ(logResult->operationLog->Count(), 1);
            ASSERT_TRUE(dict);
            EXPECT_GT(dict->Count(), 0);
        } else {
            EXPECT_FALSE(logResult->leaderboard);
            EXPECT_FALSE(logResult->operationLog);
            EXPECT_FALSE(dict);
        }
    }
}

// Of four active entries only one boss is listed: the two shared ones of p1 carry the same
// reference and are merged, the third was created by p7, and the fourth is personal and so not
// locked.
TEST_F(InfusionOrdersTest, DefineListsEachOwnSharedEntryOnce) {
    BossOrdersWorld w;
    auto& rules = *w.p1.player.rules;
    rules.AddInfusionStateToActiveList(
        SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p1", "abc", 1));
    rules.AddInfusionStateToActiveList(
        SharedState(w.Boss(w.p1), InfusionScope::Public, "p1", "abc", 2));
    rules.AddInfusionStateToActiveList(
        SharedState(w.Boss(w.p1, "plain"), InfusionScope::Alliance, "p7", "abc", 3));
    w.CreatePersonal("rich");
    auto order = DefineInfusionsCreatedByPlayerOrder::New();
    w.host1.Run(order);
    auto refs = order->Result<Model::Infusions::DefineInfusionsCreatedByPlayerOrderResponse>()
                    ->lockedInfusionRefs;
    ASSERT_EQ(refs->Count(), 1);
    EXPECT_EQ(U(refs->get_Item(0)->id), "boss");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(InfusionOrdersTest, APublicShareKeepsTheAllianceAndIsFoundUpToItsLevel) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal("rich");
    auto share = ShareInfusionOrder::New(personal, InfusionScope::Public);
    HostRun run = w.Run1(share);
    // The id is put together after the run because the share time is read from the personal state,
    // which must hold the value the order used. A public id starts with the common prefix and not
    // with the alliance, though the state keeps it.
    const std::string id = "#public__#playerId_p1_#shareTime_" +
                           std::to_string(personal->shareTime) + "_#infRefId_rich";
    EXPECT_EQ(U(share->FullBossId()), id);
    auto shared = share->Result<Model::Infusions::ShareInfusionOrderResponse>()->sharedState;
    EXPECT_EQ(shared->scope, InfusionScope::Public);
    EXPECT_EQ(U(shared->allianceId), "abc"); // the sharer's alliance, also for public scope
    ASSERT_EQ(run.targets.size(), 5u);
    using Score = ::Vorn::Tarnwick::Game::Orders::MatchmakingTableScore;
    auto* scores = dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::Ref<Score>>*>(
        run.targets[0].parameters->get(S("scores")).Get());
    ASSERT_TRUE(scores);
    EXPECT_EQ(U(scores->get_Item(0)->tableId), "#publicBosses");
    // The score in the table is the level the boss needs. A search runs from 0 up to the player's
    // level, so the boss is found only by players who could fight it.
    EXPECT_EQ(scores->get_Item(0)->score, 1);
    EXPECT_EQ(StringParam(run.targets[0], "participatorId"), id);
    EXPECT_EQ(run.targets[3].parameters->getAs<std::int64_t>(S("expirationTime")), 4200000);

    // At level 0 the search covers 0 to 0 and misses the score of 1; at level 1 it reaches it. The
    // same share serves both rounds, as finding a boss does not use it up.
    for (const auto& [level, offered] : {std::pair{0, 0}, std::pair{1, 1}}) {
        w.p2.player.state->playerLevel = level;
        auto find = FindBossOrder::New();
        w.Run2(find);
        EXPECT_EQ(
            find->Result<Model::Infusions::FindBossOrderResponse>()->publicInfusionInfo->Count(),
            offered)
            << "level " << level;
    }
}

TEST_F(InfusionOrdersTest, TheBestKillTimeKeepsTheShortest) {
    // The stored record before the kill, null for none, and the text expected after a kill that
    // takes 10000 ms.
    struct Case {
        const char* stored;
        const char* after;
    };
    // A stored "0" counts as no record; taken as a time it could never be beaten. An equal time
    // leaves the text as it is, a longer one is replaced, and a shorter one stays.
    for (const Case& c : {Case{nullptr, "10000"}, Case{"0", "10000"}, Case{"10000", "10000"},
                          Case{"20000", "10000"}, Case{"5000", "5000"}}) {
        BossOrdersWorld w;
        auto personal = w.CreatePersonal("boss");
        if (c.stored)
            w.store.Set("infusionBestTime_boss", c.stored);
        // The clock is moved once, after the creation, and then stands still. However many hits
        // the loop needs, the kill takes exactly 10 s.
        w.p1.player.clock->now = w.p1.player.clock->now.AddSeconds(10);
        bool defeated = false;
        // Damage varies from hit to hit, so the number of rounds is not known. The limit of 200
        // keeps the test from hanging if the boss never falls.
        for (int i = 0; i < 200 && !defeated; ++i) {
            BossOrdersWorld::Refill(w.p1);
            auto dynamics = w.p1.player.rules->GetPersonalInfusionDynamics(w.Boss(w.p1).Get());
            // Target 0 is hit until its points are gone, then target 1. The points are read afresh
            // each round because the previous order has changed them.
            const std::int32_t target = dynamics->AsInt(S("targetPoints_0")) > 0 ? 0 : 1;
            auto order = PerformInfusionOrder::New(personal, nullptr, 1, target, 1);
            w.Run1(order);
            auto outcomes =
                order->Result<Model::Infusions::PerformInfusionOrderResponse>()->outcomeList;
            ASSERT_EQ(outcomes->Count(), 1);
            defeated = outcomes->get_Item(0)->defeated;
            if (defeated) {
                EXPECT_EQ(outcomes->get_Item(0)->killDurationMS, 10000);
            }
        }
        // If the rounds ran out without a kill, the record would be unchanged and the case with
        // "5000" would pass for the wrong reason.
        ASSERT_TRUE(defeated);
        EXPECT_EQ(Value(w.store, "infusionBestTime_boss"), c.after)
            << (c.stored ? c.stored : "none");
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
