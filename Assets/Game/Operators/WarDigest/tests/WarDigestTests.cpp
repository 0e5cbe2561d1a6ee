// The war digest: the watch and its synchronisation set, the war-state schedule, the war starting
// and ending, hit batching on a stepped clock (0.5 s after the latest hit, at once with side
// effects), packet answers, the war-state answer's rewards and notifications, the alliance
// change, and offline emulation.
#include "WarDigestTestSupport.h"

#include "ClientKit/Operations/DelegateOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Rules::Tests::MessageOf;
using Model::Rules::Tests::RulesTest;

// The fixture adds nothing to its base. Each test builds its own DigestWorld, so no watch, batch
// or recorded event carries over from one test to the next.
class WarDigestTest : public RulesTest {};

// Equal soldiers, no randomness: every exchange is a win with deal = `deal` and take = 1.
std::string Fixed(int deal) {
    // The same number goes in as lower and upper bound, so a roll between them has one possible
    // result: Fixed(5) yields aw_damage_min="5" and aw_damage_max="5".
    const std::string d = std::to_string(deal);
    return R"(aw_stat_random_roll="1" aw_damage_min=")" + d + R"(" aw_damage_max=")" + d +
           R"(" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0")"
           R"( aw_crit_chance="0" aw_unalerted_player_damage_coef="1")"
           R"( aw_unalerted_player_counter_coef="1")";
}

// The whole text must match, including what follows a colon: "AWWarStarted" does not count
// "AWWarStarted:1". An expected count of 0 therefore also passes for a misspelled name, so copy
// names exactly.
int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// This is the DateTime clock that war-state check times are compared with. Hit batching runs on
// another one, the float seconds in d.clock.now, and moving one does not move the other.
System::DateTime Now(DigestWorld& d) {
    return d.war.world.player.clock->now;
}

TEST_F(WarDigestTest, StartWithoutAllianceReturnsNullAndLeavesTheTimerAlone) {
    DigestWorld d;
    // An empty alliance name is how these tests put the player outside an alliance.
    d.player->name.clear();
    d.Record();
    EXPECT_FALSE(d.digest->StartWarfareWatch());
    EXPECT_FALSE(d.timer->Subscribed());
    EXPECT_FALSE(d.digest->IsWatching());
    EXPECT_TRUE(d.Events().empty());
}

TEST_F(WarDigestTest, StartOpensOneSetWithWhatIsMissing) {
    struct Case {
        const char* label;
        bool validSummary, validBastion, futureCheck;
        int summaries, bastions, syncs;
    };
    // The last three numbers are the expected requests of each kind. Their sum is also the
    // expected size of the returned set, so "everything missing" wants one set with 1 + 1 + 1 = 3
    // members.
    const Case cases[] = {
        {"all known, check time ahead: nothing to do", true, true, true, 0, 0, 0},
        {"no check time known: the war state", true, true, false, 0, 0, 1},
        {"summary and bastion missing", false, false, true, 1, 1, 0},
        {"everything missing", false, false, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        DigestWorld d;
        d.player->validSummary = c.validSummary;
        d.player->validBastion = c.validBastion;
        // Without this event the digest knows no check time and asks for the war state at the
        // start. One minute ahead is enough to make that request unnecessary.
        if (c.futureCheck)
            d.player->nextCheck.Raise(
                Now(d) + System::TimeSpan::FromTicks(System::TimeSpan::TicksPerMinute));
        d.Record();
        ferrox::Ref<System::Object> set = d.digest->StartWarfareWatch();
        // A sum of zero means no set at all: the start then returns null rather than an empty set,
        // and no SyncStarted is raised.
        const bool expectSet = c.summaries + c.bastions + c.syncs > 0;
        EXPECT_EQ(static_cast<bool>(set), expectSet) << c.label;
        EXPECT_EQ(Count(d.Events(), "SyncStarted"), expectSet ? 1 : 0) << c.label;
        EXPECT_EQ(static_cast<int>(d.player->summaryRequests.size()), c.summaries) << c.label;
        EXPECT_EQ(static_cast<int>(d.player->bastionRequests.size()), c.bastions) << c.label;
        // The roster flag is false for the player's own alliance; the opponent's request carries
        // true. The guard is needed because the list has no first element in rows without a
        // bastion request.
        if (c.bastions) {
            EXPECT_FALSE(d.player->rosterFlags[0]) << c.label;
        }
        EXPECT_EQ(static_cast<int>(d.orders->syncAnswers.size()), c.syncs) << c.label;
        // Watching does not depend on an open set: the timer is subscribed in the first row too,
        // where nothing had to be fetched.
        EXPECT_TRUE(d.timer->Subscribed()) << c.label;
        EXPECT_EQ(d.digest->isSyncingWarState(), expectSet) << c.label;
        if (set) {
            // The start hands back a plain object, so the test casts it to look inside. The
            // assertion after it ends the test before a null pointer could be used.
            auto* members = dynamic_cast<ClientKit::Operations::OperationSet*>(set.Get());
            ASSERT_NE(members, nullptr);
            EXPECT_EQ(members->GetOperations()->Count(), c.summaries + c.bastions + c.syncs);
        }
    }
}

TEST_F(WarDigestTest, StartingTwiceIsRefused) {
    DigestWorld d;
    d.digest->StartWarfareWatch();
    // MessageOf gives the text of what was thrown. Searching for a part of it leaves room for
    // other words around the message.
    EXPECT_NE(
        MessageOf([&] { d.digest->StartWarfareWatch(); }).find("Warfare digest already watching"),
        std::string::npos);
}

TEST_F(WarDigestTest, TheUpdateFetchesTheWarStateOnlyWhenDueAndNotWhileOneRuns) {
    DigestWorld d;
    d.Record();
    d.digest->StartWarfareWatch();
    ASSERT_EQ(d.orders->syncAnswers.size(), 1u);
    // The backend names a time while the request runs: nothing new until the request ends.
    auto clockNow = Now(d);
    d.player->nextCheck.Raise(clockNow);
    d.timer->Frame();
    EXPECT_EQ(d.orders->syncAnswers.size(), 1u);
    // The answer names a check time a minute ahead; the request ends; the set closes.
    auto answer = PassedSync();
    answer->nextCheckTimeSet = true;
    answer->nextCheckTime =
        clockNow + System::TimeSpan::FromTicks(System::TimeSpan::TicksPerMinute);
    d.AnswerWarState(answer);
    // Delivering the answer and ending the operation are separate steps in this world. The status
    // has to be set by hand, and the next frame is where the set is expected to close.
    d.orders->syncOps[0]->status = OperationStatus::Finalized;
    d.timer->Frame();
    EXPECT_EQ(d.orders->syncAnswers.size(), 1u);
    EXPECT_EQ(Count(d.Events(), "SyncStopped"), 1);
    EXPECT_FALSE(d.digest->isSyncingWarState());
    ASSERT_TRUE(d.digest->GetTimeTillNextWarStateCheck().has_value());
    // The clock has not moved since clockNow was read, so the time left is exactly the minute put
    // into the answer.
    EXPECT_EQ(d.digest->GetTimeTillNextWarStateCheck()->Ticks(), System::TimeSpan::TicksPerMinute);
    // The time passes: one new request, in a new set; zero, never negative, till the check.
    d.war.world.player.clock->now =
        clockNow + System::TimeSpan::FromTicks(2 * System::TimeSpan::TicksPerMinute);
    // The check was due at +1 minute and the clock stands at +2. The plain difference would be
    // minus one minute, which has to come out as zero.
    EXPECT_EQ(d.digest->GetTimeTillNextWarStateCheck()->Ticks(), 0);
    // The first frame sends the request; the second finds it still running and must not send
    // another, so the total is 2 and not 3.
    d.timer->Frame();
    d.timer->Frame();
    EXPECT_EQ(d.orders->syncAnswers.size(), 2u);
    EXPECT_EQ(Count(d.Events(), "SyncStarted"), 2);
    // The alliance digest asks for the war state: added to the open set.
    d.player->warStateSyncRequired.Raise();
    EXPECT_EQ(d.orders->syncAnswers.size(), 3u);
    EXPECT_EQ(Count(d.Events(), "SyncStarted"), 2);
}

TEST_F(WarDigestTest, ANewWarTakesTheOpponentAndAnnouncesTheStart) {
    DigestWorld d;
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    EXPECT_EQ(d.war.world.player.state->curStats->get_Item(CoreStat::EAW), 70);
    ASSERT_TRUE(d.digest->GetOpponentAllianceDigest());
    EXPECT_EQ(d.opponent->name, "xyz");
    EXPECT_EQ(d.opponent->summaryRequests.size(), 1u);
    ASSERT_EQ(d.opponent->rosterFlags.size(), 1u);
    // True marks the roster request as one for the opponent, in contrast to the false sent for the
    // player's own bastion at the start of a watch.
    EXPECT_TRUE(d.opponent->rosterFlags[0]);
    EXPECT_EQ(d.orders->slotAlliances, std::vector<std::string>{"abc"});
    EXPECT_EQ(Count(d.Events(), "WarStateChanged"), 1);
    EXPECT_EQ(Count(d.Events(), "AWWarParticipated:0"), 1);
    // The announcement waits in the dispatcher.
    auto queued = QueuedOperations(d.dispatcher.Get());
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(Count(d.Events(), "AWWarStarted:1"), 0);
    // Running the queued operation by hand stands in for the dispatcher. The counts before and
    // after, 0 and 1, show that the event comes from this operation and not from the war-state
    // answer itself.
    ClientKit::Operations::AsOperation(queued[0].Get()).Execute();
    EXPECT_EQ(Count(d.Events(), "AWWarStarted:1"), 1);
    // The opponent's events reach the digest.
    d.opponent->summarySynced.Raise();
    EXPECT_EQ(Count(d.Events(), "OpponentDigestSynced"), 1);
    // The argument true asks about the opponent's side, and the result is expected to follow the
    // flag on the opponent's digest.
    d.opponent->validBastion = true;
    EXPECT_TRUE(d.digest->HasValidBastion(true));
    // Bastion slots fill both sides' counters.
    auto slots = OW::GetBastionSlotsOrderResponse::New();
    // Both maps use the same key, so the map alone decides the side. The numbers differ, 12 and
    // 34, so that swapped sides would fail the test.
    slots->validationPassed = true;
    slots->values = ClientKit::Reference::StringMap::Element::New();
    slots->values->Add(S("aw_points"), S("12"));
    slots->valuesOpponent = ClientKit::Reference::StringMap::Element::New();
    slots->valuesOpponent->Add(S("aw_points"), S("34"));
    d.orders->slotAnswers[0]->Invoke(slots);
    EXPECT_EQ(d.digest->GetInfo()->GetAWPoints(false), 12);
    EXPECT_EQ(d.digest->GetInfo()->GetAWPoints(true), 34);
    // One answer fills two counters but is announced once, not once per side.
    EXPECT_EQ(Count(d.Events(), "BastionChanged"), 1);
}

TEST_F(WarDigestTest, TheWarEndingDropsTheOpponent) {
    DigestWorld d;
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    // The war has to be gone from the alliance state before the answer is delivered, because the
    // end is noticed while an answer is processed, by looking at that state.
    d.war.A().GetState()->currentWar = nullptr;
    d.AnswerWarState(PassedSync());
    EXPECT_EQ(Count(d.Events(), "AWWarEnded"), 1);
    EXPECT_FALSE(d.digest->GetOpponentAllianceDigest());
    EXPECT_FALSE(d.digest->HasValidBastion(true));
    EXPECT_FALSE(d.digest->GetInfo()->GetOpponentAllianceInfo());
    // The dropped opponent no longer calls in.
    d.opponent->bastionChanged.Raise();
    // The test world still holds the opponent object and can raise its events. A handler left
    // behind by the digest would show up here as a count of 1.
    d.opponent->summarySynced.Raise();
    EXPECT_EQ(Count(d.Events(), "BastionChanged"), 0);
    EXPECT_EQ(Count(d.Events(), "OpponentDigestSynced"), 0);
}

TEST_F(WarDigestTest, ASecondWarStateDuringTheWarReplacesTheOpponentOnce) {
    DigestWorld d;
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.AnswerWarState(PassedSync());
    // The second answer connects the opponent again. If the first connection were kept, this
    // single event would arrive twice and the count would be 2.
    d.opponent->summarySynced.Raise();
    EXPECT_EQ(Count(d.Events(), "OpponentDigestSynced"), 1);
}

TEST_F(WarDigestTest, WarStateAnswersRewardsAndNotifications) {
    struct Case {
        const char* label;
        bool passed, reward, noOpponent, subscribed;
        int cfGain;
        std::vector<std::string> expected;
    };
    // The expected lists are compared whole, so they fix the order as well as the content: the
    // notification comes first and the participation count last. The 3 in AWWarParticipated:3 is
    // the numAwWars set on each answer below.
    const Case cases[] = {
        {"refused: nothing", false, true, true, true, 0, {}},
        {"reward with subscribers",
         true,
         true,
         false,
         true,
         7,
         {"Notification:AllianceWarRewardNotification", "AWWarEnded", "WarStateChanged",
          "AWWarParticipated:3"}},
        // The reward is the player's even when no screen listens.
        {"reward without subscribers", true, true, false, false, 7, {}},
        {"no opponent",
         true,
         false,
         true,
         true,
         0,
         {"Notification:AllianceWarDidNotStartNotification", "AWMatchmakingFailed:NOT_FOUND",
          "AWWarEnded", "WarStateChanged", "AWWarParticipated:3"}},
    };
    for (const Case& c : cases) {
        DigestWorld d;
        // With nothing recording, the event list stays empty whatever happens. The row without
        // subscribers therefore proves its point through the resource gain and not through its
        // empty list.
        if (c.subscribed)
            d.Record();
        d.digest->StartWarfareWatch();
        // Starting the watch raises events of its own. Clearing them here leaves just what the
        // answer causes.
        d.recorder->events.clear();
        // The gain is taken as a difference, so the amount the test world starts with does not
        // matter. A reward of 7 must give 7 when the answer passed and 0 when it was refused.
        const int cfBefore = d.war.world.player.state->resources->get_Item(Resource::CF);
        auto answer = PassedSync();
        answer->validationPassed = c.passed;
        answer->numAwWars = 3;
        if (c.reward) {
            answer->reward = ferrox::New<W::AllianceWarReward>();
            answer->reward->cf = 7;
        }
        if (c.noOpponent) {
            // launchedWar is a new object in each such row, so the pointer comparison further down
            // can show that the notification carries this very slot and not an equal one.
            answer->warState = ferrox::New<W::WarState>();
            answer->warState->launchedWar = ferrox::New<W::TimeSlotState>();
            answer->warState->warResult = W::AllianceWarResult::NoOpponent;
        }
        d.AnswerWarState(answer);
        EXPECT_EQ(d.Events(), c.expected) << c.label;
        EXPECT_EQ(d.war.world.player.state->resources->get_Item(Resource::CF) - cfBefore, c.cfGain)
            << c.label;
        // All three conditions are needed before reading the first notification: a refused answer
        // makes none, and without recording none is kept.
        if (c.noOpponent && c.passed && c.subscribed) {
            auto* notification =
                dynamic_cast<Model::State::Notifications::AllianceWarDidNotStartNotification*>(
                    d.recorder->notifications[0].Get());
            ASSERT_NE(notification, nullptr);
            EXPECT_EQ(notification->timeSlot.Get(), answer->warState->launchedWar.Get());
        }
    }
}

// Hits during a war, on a stepped clock: three hits on e1 less than 0.5 s apart make one order
// of 3, sent by the first frame at least 0.5 s after the third; a hit on e2 makes its own batch.
TEST_F(WarDigestTest, HitsOnOneTargetAreBatchedUntilHalfASecondAfterTheLatest) {
    // At a fixed damage of 5 these hits have no side effects. A side effect would send the batch
    // at once and spoil the timing below.
    DigestWorld d(false, Fixed(5));
    // The flag picks the side as it does in HitSoldier: false is the player's own bastion, true
    // the opponent's.
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.war.Post(true, "e2", "str_5");
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.recorder->events.clear();
    for (float t : {100.0f, 100.2f, 100.4f}) {
        d.clock.now = t;
        auto result = d.digest->HitSoldier(true, S("e1"), nullptr);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->additionalInfo->Count(), 0);
    }
    // This hit falls 0.05 s after the last one on e1, so the two batches come due at different
    // moments: e1 at 100.9 and e2 at 100.95.
    d.clock.now = 100.45f;
    d.digest->HitSoldier(true, S("e2"), nullptr);
    // The damage shows in the local state at once, although no packet has been sent yet.
    EXPECT_LT(d.Rules().GetBastionDynamics(true)->GetSoldierHP(S("e1")), 100);
    ASSERT_EQ(d.digest->PendingPacketHits()->Count(), 2);
    // Since the latest hit on e1 0.45 s have passed, but 0.85 s since the first. A delay counted
    // from the first hit would already have sent the batch here.
    d.clock.now = 100.85f;
    d.timer->Frame();
    EXPECT_TRUE(d.orders->packets.empty());
    // 100.9 - 100.4 is exactly the limit, so reaching it is enough. These literals also differ by
    // exactly 0.5 as floats, because both round the same way; other values may land just below the
    // limit. The batch for e2 is at 0.45 s and waits.
    d.clock.now = 100.9f;
    d.timer->Frame();
    ASSERT_EQ(d.orders->packets.size(), 1u);
    const auto& args = *d.orders->packets[0].order->args;
    EXPECT_EQ(U(args.targetPlayerId), "e1");
    EXPECT_EQ(args.hitCount, 3);
    EXPECT_TRUE(args.isOpponent);
    EXPECT_FALSE(args.classPower);
    EXPECT_EQ(Count(d.Events(), "PacketHitsStarted"), 1);
    // Now e2 reaches its own 0.5 s. Its packet carries a count of 1, which shows that the three
    // hits on e1 were not mixed in.
    d.clock.now = 100.95f;
    d.timer->Frame();
    ASSERT_EQ(d.orders->packets.size(), 2u);
    EXPECT_EQ(U(d.orders->packets[1].order->args->targetPlayerId), "e2");
    EXPECT_EQ(d.orders->packets[1].order->args->hitCount, 1);
    EXPECT_EQ(d.digest->PendingPacketHits()->Count(), 0);
}

TEST_F(WarDigestTest, OutsideAWarPendingBatchesStay) {
    DigestWorld d(false, Fixed(5));
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.digest->HitSoldier(true, S("e1"), nullptr);
    // No answer is delivered after this, so the digest is not told that the war ended. The frame
    // has to find out from the alliance state.
    d.war.A().GetState()->currentWar = nullptr;
    // Five seconds is ten times the delay, so it cannot be the time that holds the batch back.
    d.clock.now += 5.0f;
    d.timer->Frame();
    EXPECT_TRUE(d.orders->packets.empty());
    EXPECT_EQ(d.digest->PendingPacketHits()->Count(), 1);
}

TEST_F(WarDigestTest, AHitWithSideEffectsSendsItsBatchAtOnce) {
    DigestWorld d(false, Fixed(5));
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.digest->HitSoldier(true, S("e1"), nullptr);
    // With one point left, the next hit of 5 finishes the soldier, and that gives the result its
    // additional info.
    d.Rules().GetBastionDynamics(true)->SetSoldierHP(S("e1"), 1);
    auto result = d.digest->HitSoldier(true, S("e1"), nullptr);
    ASSERT_TRUE(result);
    EXPECT_GT(result->additionalInfo->Count(), 0);
    // Neither the clock nor the timer has moved since the first hit: the packet leaves from inside
    // HitSoldier and takes the earlier hit along, which makes the count 2.
    ASSERT_EQ(d.orders->packets.size(), 1u);
    EXPECT_EQ(d.orders->packets[0].order->args->hitCount, 2);
    EXPECT_EQ(d.digest->PendingPacketHits()->Count(), 0);
}

TEST_F(WarDigestTest, APacketAnswerUpdatesThePlayerAndTheCounters) {
    DigestWorld d(false, Fixed(5));
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.digest->HitSoldier(true, S("e1"), nullptr);
    // One second is past the half-second delay, so a single frame is enough to send the batch
    // whose callback is used below.
    d.clock.now += 1.0f;
    d.timer->Frame();
    ASSERT_EQ(d.orders->packets.size(), 2u - 1u);
    d.recorder->events.clear();

    // A refused answer changes nothing but is still reported.
    auto refused = OW::PacketHitSoldierOrderResponse::New();
    d.orders->packets[0].onResponse->Invoke(refused);
    EXPECT_EQ(d.Events(), std::vector<std::string>{"PacketHitsResponseReceived"});

    // An accepted answer without a hit result has nothing to apply.
    auto empty = OW::PacketHitSoldierOrderResponse::New();
    empty->validationPassed = true;
    // The same callback is invoked for all three answers, so their effects follow one another on
    // one packet.
    d.orders->packets[0].onResponse->Invoke(empty);

    auto answer = OW::PacketHitSoldierOrderResponse::New();
    answer->validationPassed = true;
    answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
    auto& result = *answer->hitSoldierResult;
    // Every value goes to a different place: the energy to the EAW stat, the seed and the alerted
    // flag to the player state. Unusual numbers such as 987 make a mix-up visible.
    result.energyFinal = 41;
    result.seed = 987;
    result.alertedStatusChanged = true;
    result.values = ClientKit::Reference::StringMap::Element::New();
    result.values->Add(S("aw_points"), S("5"));
    result.valuesOfTarget = ClientKit::Reference::StringMap::Element::New();
    // valuesOfTarget belongs to the side that was hit. The key is the soldier's player id followed
    // by _hp, so this sets e1 on the opponent's bastion to 55.
    result.valuesOfTarget->Add(S("e1_hp"), S("55"));
    d.recorder->events.clear();
    d.orders->packets[0].onResponse->Invoke(answer);
    EXPECT_EQ(d.war.world.player.state->curStats->get_Item(CoreStat::EAW), 41);
    EXPECT_EQ(d.war.world.player.state->seed, 987);
    EXPECT_TRUE(d.war.world.player.state->alerted);
    EXPECT_EQ(d.digest->GetInfo()->GetAWPoints(false), 5);
    EXPECT_EQ(d.Rules().GetBastionDynamics(true)->GetSoldierHP(S("e1")), 55);
    // The order matters to listeners: PacketHitsResponseReceived comes last, when the player and
    // the counters already hold the new values.
    EXPECT_EQ(d.Events(), (std::vector<std::string>{"AWMissionAction:1:e1:1", "BastionChanged",
                                                    "PacketHitsResponseReceived"}));
    // The refused and the empty answer are reported too, which makes three with this one.
    ASSERT_EQ(d.recorder->packetAnswers.size(), 3u);
    EXPECT_EQ(d.recorder->packetAnswers.back().Get(), answer.Get());
}

TEST_F(WarDigestTest, TheAllianceDigestsEventsReachTheBastion) {
    DigestWorld d;
    d.Record();
    // No watch is started in this test: the digest listens to the alliance digest before that. The
    // four events from here on are expected to give three changes, so do not count on one per
    // event.
    d.player->rosterSynced.Raise();
    d.player->bastionChanged.Raise();
    d.player->structure.Raise(S("str_1"), true);
    d.player->structure.Raise(S("str_1"), false);
    EXPECT_EQ(Count(d.Events(), "BastionChanged"), 3);
    // While the player's bastion is not valid, a change of it is not passed on, and the count
    // stays at 3.
    d.player->validBastion = false;
    d.player->bastionChanged.Raise();
    EXPECT_EQ(Count(d.Events(), "BastionChanged"), 3);
    d.player->validBastion = true;
    auto own = ClientKit::Reference::StringMap::Element::New();
    own->Add(S("aw_points"), S("9"));
    // Just the first map, the player's own, has content. A push for one side alone must still
    // update the counter and announce a change.
    d.player->push.Raise(own, ClientKit::Reference::StringMap());
    EXPECT_EQ(d.digest->GetInfo()->GetAWPoints(false), 9);
    EXPECT_EQ(Count(d.Events(), "BastionChanged"), 4);
}

// An alliance change while watching stops the watch first: joining another alliance restarts it
// instead of failing; leaving stops it and ends the open set.
TEST_F(WarDigestTest, AnAllianceChangeStopsTheCurrentWatchFirst) {
    DigestWorld d;
    d.Record();
    d.digest->StartWarfareWatch();
    ASSERT_TRUE(d.digest->isSyncingWarState());
    d.player->name = "abc";
    // An empty message means that nothing was thrown. Without the stop, the restart would meet the
    // "already watching" refusal.
    EXPECT_EQ(MessageOf([&] { d.player->allianceChanged.Raise(); }), "");
    EXPECT_TRUE(d.digest->IsWatching());
    EXPECT_TRUE(d.timer->Subscribed());
    EXPECT_EQ(d.orders->syncOps[0]->terminations, 1);
    EXPECT_EQ(Count(d.Events(), "SyncStopped"), 1);
    // The first start and the restart open one set each, and between them the first set was
    // terminated and reported as stopped.
    EXPECT_EQ(Count(d.Events(), "SyncStarted"), 2);
    EXPECT_EQ(Count(d.Events(), "AllianceChanged"), 1);

    d.player->name.clear();
    d.player->allianceChanged.Raise();
    EXPECT_FALSE(d.digest->IsWatching());
    EXPECT_FALSE(d.timer->Subscribed());
    EXPECT_EQ(Count(d.Events(), "SyncStopped"), 2);
    EXPECT_EQ(Count(d.Events(), "AllianceChanged"), 2);
    EXPECT_FALSE(d.digest->isSyncingWarState());
}

// A set whose termination ends later is closed when new work arrives; its late report closes
// nothing more.
TEST_F(WarDigestTest, ARestartWhileTheOldSetStillTerminatesOpensANewSet) {
    DigestWorld d;
    // The missing summary gives the restart something to ask for. The war-state request will still
    // be running then, so without it there would be no reason for a new set.
    d.player->validSummary = false;
    d.Record();
    d.digest->StartWarfareWatch();
    ASSERT_EQ(d.orders->syncOps.size(), 1u);
    // From here on, terminating the request does not finish it until FinishTermination is called,
    // which lets the restart happen in between.
    d.orders->syncOps[0]->holdTermination = true;
    EXPECT_EQ(MessageOf([&] { d.player->allianceChanged.Raise(); }), "");
    // The war-state request still runs (its termination is held): only the summary is asked.
    EXPECT_EQ(d.orders->syncOps.size(), 1u);
    // Each start asks once, since no summary ever arrives and validSummary stays false.
    EXPECT_EQ(d.player->summaryRequests.size(), 2u);
    EXPECT_EQ(Count(d.Events(), "SyncStarted"), 2);
    EXPECT_EQ(Count(d.Events(), "SyncStopped"), 1);
    d.orders->syncOps[0]->FinishTermination();
    // A second SyncStopped would mean that the old request's late end had closed the new set,
    // which the next check expects to be open.
    EXPECT_EQ(Count(d.Events(), "SyncStopped"), 1);
    EXPECT_TRUE(d.digest->isSyncingWarState());
}

TEST_F(WarDigestTest, ARequestWithoutAllianceIsRefused) {
    DigestWorld d;
    d.player->name.clear();
    // The exception has to travel through the event, so whoever raises it sees the refusal.
    EXPECT_NE(MessageOf([&] {
                  d.player->warStateSyncRequired.Raise();
              }).find("There is no alliance to request warstate for"),
              std::string::npos);
}

TEST_F(WarDigestTest, OfflineTheDigestHoldsOnlyItsEvents) {
    // The argument true builds the world in offline mode.
    DigestWorld d(true);
    d.Record();
    EXPECT_FALSE(d.digest->StartWarfareWatch());
    EXPECT_FALSE(d.timer->Subscribed());
    // The digest does not even subscribe to the alliance digest offline, so later alliance events
    // cannot start a watch.
    EXPECT_FALSE(d.player->allianceChanged.handlers);
    EXPECT_FALSE(d.digest->GetInfo());
    EXPECT_FALSE(d.digest->HitSoldier(true, S("e1"), nullptr));
    EXPECT_FALSE(d.digest->HasValidBastion(false));
    EXPECT_FALSE(d.digest->GetTimeTillNextWarStateCheck().has_value());
    // Stopping a watch that never began must neither fail nor raise an event.
    d.digest->StopWarfareWatch();
    EXPECT_TRUE(d.Events().empty());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Operators::Tests
