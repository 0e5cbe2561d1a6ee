// The faction family: choosing a faction, loyalty caps (overall and daily) with threshold
// rewards, the permanent faction, the effects in force and seating agents.
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Factions::FactionRef;

// Exercises the choice of a faction and what follows from it, using two factions: fa, which has
// threshold rewards and an activation reward of 100, and fb, which has neither. Loyalty is kept in
// two maps, an overall one capped at 1000 and a daily one capped at 50 per faction. Choosing a
// faction starts a term of 600 s, and tests end it by moving the clock past it and calling
// CheckDurables. The effects in force depend on that term and on full loyalty, so several tests
// set loyalty directly before choosing.
const char* kFactions = R"(<r refClass="RewardRef" id="r100" rewardHC="1"/>
    <r refClass="RewardRef" id="r200" rewardHC="10"/>
    <r refClass="RewardRef" id="r1000" rewardHC="100"/>
    <r refClass="RewardRef" id="r1010" rewardHC="1000"/>
    <r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10"/>
    <r refClass="EffectRef" id="hp3" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:3"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="ally" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="FactionRef" id="fa" dailyCap="50" buffDuration="600" activationReward="100" agentId="ally" increaseStat="Offense" increaseStatValue="2" rewardIds="100:r100,200:r200,1000:r1000,1010:r1010" modIds="hp3" fullModIds="hp10"/>
    <r refClass="FactionRef" id="fb" dailyCap="50" buffDuration="600" activationReward="0" agentId="ally" increaseStat="Defense" increaseStatValue="1" modIds="hp3" fullModIds="hp10"/>)";

// Gives both factions a zero entry in both maps, so a test can read or raise a count without first
// setting it up.
struct FactionWorld : World {
    FactionWorld() : World(kFactions, R"(maxLoyalty="1000")") {
        for (const char* id : {"fa", "fb"}) {
            state->loyalties->set_Item(F(id), 0);
            state->dailyLoyalties->set_Item(F(id), 0);
        }
    }
    ferrox::Ref<FactionRef> F(const char* id) { return Get<FactionRef>(id); }
    int Loyalty(const char* id) { return state->loyalties->get_Item(F(id)); }
};

class FactionsTest : public RulesTest {};

TEST_F(FactionsTest, LoyaltyCapsAndThresholdRewards) {
    FactionWorld w;
    w.state->loyalties->set_Item(w.F("fa"), 90);
    w.rules->GrantLoyalty(w.F("fa"), 160); // 90 -> 250 passes 100 and 200
    EXPECT_EQ(w.Loyalty("fa"), 250);
    // The world starts with 20 HC. The step from 90 to 250 crosses two thresholds in one grant,
    // and each pays its own reward: 20 + 1 + 10 = 31.
    EXPECT_EQ(w.Res(Resource::HC), 20 + 1 + 10);
    w.state->loyalties->set_Item(w.F("fa"), 990);
    w.rules->GrantLoyalty(w.F("fa"), 50); // capped at 1000: 1000 granted, 1010 not
    EXPECT_EQ(w.Loyalty("fa"), 1000);
    // Reaching a threshold exactly is enough: 990 + 50 is cut to 1000, which pays 100 on top of
    // 31. The 1010 reward goes by the capped value, not by the 1040 asked for.
    EXPECT_EQ(w.Res(Resource::HC), 131);
    EXPECT_TRUE(w.rules->IsMaxLoyaltyGained(w.F("fa").Get()));
    EXPECT_FALSE(w.rules->IsMaxLoyaltyGained(nullptr));
}

TEST_F(FactionsTest, DailyCapGrantsTheRoomLeft) {
    FactionWorld w;
    w.state->dailyLoyalties->set_Item(w.F("fb"), 45);
    // The return value is what was really granted: 50 - 45 leaves room for 5 of the 20. The
    // overall loyalty rises by the same 5.
    EXPECT_EQ(w.rules->GrantLoyaltyCapped(w.F("fb"), 20), 5);
    EXPECT_EQ(w.Loyalty("fb"), 5);
    EXPECT_EQ(w.rules->GrantLoyaltyCapped(w.F("fb"), 20), 0);
    EXPECT_EQ(w.state->dailyLoyalties->get_Item(w.F("fb")), 50);
    // The daily reset clears every count (the loyalty-cap activity's end).
    w.rules->ResetDailyLoyaltyCap();
    EXPECT_EQ(w.state->dailyLoyalties->get_Item(w.F("fb")), 0);
    EXPECT_EQ(w.state->dailyLoyalties->get_Item(w.F("fa")), 0);
    // Without a faction argument the grant goes to both. fb ends at 5 + 7 = 12, which also shows
    // that the daily reset left the overall loyalty alone.
    w.rules->GrantLoyaltyCapped(7);
    EXPECT_EQ(w.Loyalty("fa"), 7);
    EXPECT_EQ(w.Loyalty("fb"), 12);
}

TEST_F(FactionsTest, ChoosingAFactionGrantsAndStartsTheBuff) {
    FactionWorld w;
    EXPECT_TRUE(w.rules->CanSetCurrentFaction());
    w.rules->SetCurrentFaction(w.F("fa"), true);
    EXPECT_EQ(w.state->agents->Count(), 1);
    // The only agent sits in slot 0 of every preset as the leader.
    EXPECT_EQ(w.state->teamPresets->get_Item(0)->agentPassports->get_Item(0),
              w.state->agents->get_Item(0)->passport);
    // Filling slot 0 sets the leader too, and the leader is stored as the agent's reference id,
    // not its passport.
    EXPECT_EQ(U(w.state->teamLeaderRefId), "ally");
    EXPECT_EQ(w.Max(CoreStat::Offense), 7);
    EXPECT_EQ(w.Loyalty("fa"), 100);
    EXPECT_EQ(w.state->activeFaction.Get(), w.F("fa").Get());
    EXPECT_FALSE(w.rules->CanSetCurrentFaction());
    EXPECT_EQ(w.rules->GetFactionTimeRemaining(w.F("fa").Get()), 600);
    EXPECT_EQ(w.rules->GetFactionTimeRemaining(w.F("fb").Get()), 0);
    // Loyalty is at 100, far from the 1000 needed for the full mods, so hp3 counts and hp10 does
    // not.
    EXPECT_EQ(w.rules->GetFactionEffects().size(), 1u); // fa's mods
    // One second past the 600 s term. CheckDurables must run for the term to end and the effects
    // to go.
    w.clock->AddSeconds(601);
    w.rules->CheckDurables();
    EXPECT_TRUE(w.rules->CanSetCurrentFaction());
    EXPECT_TRUE(w.rules->GetFactionEffects().empty());
}

// Choosing a faction is one change: its listeners hear of it once, at its end, when the stat,
// the agent, the loyalty, the term and the faction's effects are all in place.
TEST_F(FactionsTest, ChoosingAFactionRaisesTheStateChangeOnceWhenItIsDone) {
    for (const bool grantAgent : {false, true}) {
        SCOPED_TRACE(grantAgent ? "with the agent" : "without the agent");
        FactionWorld w;
        // Read before the change, so that a value remembered from this point would show as 100 in
        // the checks for 103.
        EXPECT_EQ(w.rules->GetEffectiveHP(), 100);
        struct Seen {
            int raises = 0;
            int hp = 0;
            int loyalty = 0;
            int offense = 0;
            bool faction = false;
            bool termRuns = false;
            int agents = 0;
        } seen;
        // The listener reads everything at the moment of the raise. If the change were announced
        // halfway, some of these values would still be the old ones, which a check after the call
        // could not reveal.
        w.log->onState = [&] {
            ++seen.raises;
            seen.hp = w.rules->GetEffectiveHP();
            seen.loyalty = w.Loyalty("fa");
            seen.offense = w.Max(CoreStat::Offense);
            seen.faction = w.state->activeFaction.Get() == w.F("fa").Get();
            seen.termRuns = !w.rules->CanSetCurrentFaction();
            seen.agents = w.state->agents->Count();
        };
        w.rules->SetCurrentFaction(w.F("fa"), grantAgent);
        // The agent, the stat, the loyalty and the term are separate changes to the state, yet
        // they must add up to a single raise.
        EXPECT_EQ(w.log->Count("state"), 1);
        EXPECT_EQ(seen.raises, 1);
        EXPECT_EQ(seen.agents, grantAgent ? 1 : 0);
        // 100 plus the 3 of hp3, so the faction's effects are already in force when the listener
        // asks.
        EXPECT_EQ(seen.hp, 103);
        EXPECT_EQ(seen.loyalty, 100);
        EXPECT_EQ(seen.offense, 7);
        EXPECT_TRUE(seen.faction);
        EXPECT_TRUE(seen.termRuns);
        EXPECT_EQ(w.rules->GetEffectiveHP(), 103);
        // Later changes raise as before.
        w.rules->GrantLoyalty(w.F("fb"), 1);
        // One more raise for one more grant: holding back the event must end with the choice of
        // the faction.
        EXPECT_EQ(w.log->Count("state"), 2);
    }
}

TEST_F(FactionsTest, PermanentFactionAtFullLoyalty) {
    FactionWorld w;
    w.state->loyalties->set_Item(w.F("fa"), 1000);
    w.rules->SetCurrentFaction(w.F("fa"), false);
    // Full loyalty alone does not make fa permanent while it is the faction being chosen. Its full
    // mods come with its own term instead.
    EXPECT_FALSE(w.state->permanentFaction);
    // fa's mods and full mods while its buff runs.
    EXPECT_EQ(w.rules->GetFactionEffects().size(), 2u);
    w.clock->AddSeconds(601);
    w.rules->CheckDurables();
    w.rules->SetCurrentFaction(w.F("fb"), false);
    // fa becomes permanent when another faction is chosen while fa's loyalty is full. Its hp10
    // then joins fb's hp3, which gives the two effects below.
    EXPECT_EQ(w.state->permanentFaction.Get(), w.F("fa").Get());
    // fb's mods and the permanent faction's full mods.
    EXPECT_EQ(w.rules->GetFactionEffects().size(), 2u);
    w.clock->AddSeconds(601);
    w.rules->CheckDurables();
    // The permanent faction's effects also need a running term: once fb's has ended, none are
    // left.
    EXPECT_TRUE(w.rules->GetFactionEffects().empty());
    w.rules->SetCurrentFaction(w.F("fa"), false);
    // Choosing the permanent faction itself clears the permanent slot, as it is now the active
    // one.
    EXPECT_FALSE(w.state->permanentFaction);
}

TEST_F(FactionsTest, SeatingMovesAnAgentWithinAPreset) {
    FactionWorld w;
    auto seven = w.AddAgent("ally");
    w.Seat(0, seven->passport);
    // A marker that matches no agent, so any update of the leader during the move would overwrite
    // it and be noticed.
    w.state->teamLeaderRefId = S("before");
    w.state->teamSlotLockStates->set_Item(2, false);
    w.rules->SetTeamPresetSlot(0, 2, seven->passport);
    auto slots = w.state->teamPresets->get_Item(0)->agentPassports;
    // An agent holds one slot in a preset, so moving it to slot 2 has to empty slot 0.
    EXPECT_EQ(slots->get_Item(0), PlayConst::EMPTY_PASSPORT);
    EXPECT_EQ(slots->get_Item(2), seven->passport);
    EXPECT_EQ(U(w.state->teamLeaderRefId), "before"); // slot 0 not written: no leader update
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the exception's name. The failed call must leave slot 2 as it was.
    EXPECT_EQ(
        MessageOf([&] { w.rules->SetTeamPresetSlot(0, 9, 1); }).rfind("ArgumentOutOfRange", 0), 0u);
    EXPECT_EQ(slots->get_Item(2), seven->passport);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
