// Team presets, the active preset, slot lookups and texts, and the slot unlock by mission.
#include "Foundation/Plexa/Enums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/TeamSlotOrder.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Enums::TeamSlot;

class TeamsTest : public RulesTest {};

// The reference rows each World below loads. In a1's tDelta lists the number before the colon is a
// training level and the one after it the gain, so "1:5,2:7" adds 5 and then 7. SlotLookups relies
// on these figures.
const char* kAgents = R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
    <r refClass="AgentRef" id="a1" tDelta_O="1:5,2:7" tDelta_D="1:4,2:6" rate_OFF="2" rate_DEF="1"/>
    <r refClass="AgentRef" id="a2" tDelta_O="1:3" tDelta_D="1:3"/>
    <r refClass="AgentRef" id="a3" tDelta_O="1:3" tDelta_D="1:3"/>
    <r refClass="PveMissionRef" id="m1"/>)";

// Appends a preset whose passports are listed in slot order, with 0 for an empty slot. A World
// already has one preset, so the first one added here gets index 1.
void AddPreset(World& w, std::initializer_list<int> passports) {
    auto preset = ferrox::New<State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    for (int passport : passports)
        preset->agentPassports->Add(passport);
    w.state->teamPresets->Add(preset);
}

TEST_F(TeamsTest, SlotLookups) {
    World w(kAgents);
    auto a1 = w.AddAgent("a1", 2, 3);
    auto a2 = w.AddAgent("a2");
    w.AddAgent("a3");
    // Seat takes a zero-based position in the active preset, so 1 puts a1 into Slot2 and leaves
    // Slot1 empty for the null lookup below.
    w.Seat(1, a1->passport);
    AddPreset(w, {a2->passport, 0, 0, 0, 0});
    EXPECT_EQ(w.rules->GetTeamPresetsCount(), 2);
    EXPECT_TRUE(w.rules->IsTeamPresetActive(0));
    EXPECT_EQ(w.rules->GetTeamPresetIndx(w.rules->GetTeamPreset(1).Get()), 1);
    // A preset that is not in the state's list has no index and gives -1 instead of throwing.
    EXPECT_EQ(w.rules->GetTeamPresetIndx(ferrox::New<State::Teams::TeamPreset>().Get()), -1);
    EXPECT_FALSE(w.rules->GetAgentStateAtSlot(0, TeamSlot::Slot1));
    EXPECT_EQ(w.rules->GetAgentStateAtSlot(0, TeamSlot::Slot2).Get(), a1.Get());
    EXPECT_EQ(w.rules->GetAgentStateAtSlot(1, TeamSlot::Slot1).Get(), a2.Get());
    EXPECT_EQ(w.rules->GetAgentTeamSlot(a1->agentRef.Get()), TeamSlot::Slot2);
    // Owned but only in another preset; owned but not placed; not owned.
    EXPECT_EQ(w.rules->GetAgentTeamSlot(a2->agentRef.Get()), TeamSlot::Undefined);
    EXPECT_FALSE(w.rules->IsAgentActive(a2->agentRef.Get()));
    EXPECT_EQ(w.rules->GetAgentTeamSlot(w.Get<Reference::Agents::AgentRef>("a3").Get()),
              TeamSlot::Undefined);
    EXPECT_TRUE(w.rules->IsAgentActive(a1->agentRef.Get()));
    // A passport with no agent behind it.
    w.Seat(2, 99);
    // Passport 99 fills the position, but no owned agent has it, so the lookup gives null.
    // GetActiveAgents leaves out such a seat and the empty ones, which keeps its size at 1.
    EXPECT_FALSE(w.rules->GetAgentStateAtSlot(0, TeamSlot::Slot3));
    EXPECT_EQ(w.rules->GetActiveAgents().size(), 1u);
    // Agent stats: rate times (level - 1) plus the training deltas up to the training level.
    auto stats = w.rules->GetAgentStats(a1.Get());
    // a1 is level 3 with training level 2. Offense is 2 * (3 - 1) + 5 + 7 = 16 and Defense is 1 *
    // (3 - 1) + 4 + 6 = 12.
    EXPECT_EQ(stats->get_Item(CoreStat::Offense), 2 * 2 + 5 + 7);
    EXPECT_EQ(stats->get_Item(CoreStat::Defense), 1 * 2 + 4 + 6);
}

TEST_F(TeamsTest, SlotEntitiesAndTexts) {
    World w(kAgents);
    EXPECT_EQ(U(w.rules->GetTeamSlotRef(TeamSlot::Slot2)->id), "slot2");
    // The integer overload takes a zero-based index, so 4 is the fifth slot.
    EXPECT_EQ(U(w.rules->GetTeamSlotRef(4)->id), "slot5");
    // TeamSlotsCount and Undefined are values of the enumeration with no slot entity. The lookup
    // answers null for them, while GetSlotName below throws for Undefined.
    EXPECT_FALSE(w.rules->GetTeamSlotRef(TeamSlot::TeamSlotsCount));
    EXPECT_FALSE(w.rules->GetTeamSlotRef(TeamSlot::Undefined));
    EXPECT_EQ(U(w.rules->GetSlotName(TeamSlot::Slot2)), "Second");
    EXPECT_EQ(U(w.rules->GetSlotUnlockDescription(TeamSlot::Slot2)), "At level 3");
    // The placeholder comes back unfilled; this call returns the text as it is stored.
    EXPECT_EQ(U(w.rules->GetSlotBonusDescription(TeamSlot::Slot1)), "Lead {e1value}");
    EXPECT_NE(MessageOf([&] { w.rules->GetSlotName(TeamSlot::Undefined); }), "");
    EXPECT_TRUE(w.rules->IsTeamSlotLocked(TeamSlot::Slot3));
    EXPECT_FALSE(w.rules->IsTeamSlotLocked(TeamSlot::Slot1));
}

// The rules' slot table is the enumeration's registered value order: every index gives the slot
// the enumeration's list gives, every value (and one outside it) the same position.
TEST_F(TeamsTest, TheSlotTableIsTheEnumerationsOwnOrder) {
    World w(kAgents);
    auto listed = Plexa::Enums<TeamSlot>::GetEnumValues();
    // An ASSERT, because the loop indexes kTeamSlotOrder by the enumeration's count and would read
    // past the table if the sizes differed.
    ASSERT_EQ(static_cast<std::size_t>(listed->Count()), kTeamSlotOrder.size());
    for (std::int32_t i = 0; i < listed->Count(); ++i) {
        const TeamSlot slot = listed->get_Item(i);
        EXPECT_EQ(kTeamSlotOrder[static_cast<std::size_t>(i)], slot) << i;
        EXPECT_EQ(TeamSlotIndex(slot), Plexa::Enums<TeamSlot>::GetFieldIndex(slot)) << i;
    }
    const auto outside = static_cast<TeamSlot>(42);
    EXPECT_EQ(TeamSlotIndex(outside), -1);
    EXPECT_EQ(Plexa::Enums<TeamSlot>::GetFieldIndex(outside), -1);
    // Indices outside the table are refused as before.
    for (std::int32_t index : {-1, 7, 100})
        EXPECT_EQ(MessageOf([&] {
                      // Searching backwards from position 0 can match just at the start, so this
                      // is a prefix test and the rest of the message is free to change.
                      w.rules->GetTeamSlotRef(index);
                  }).rfind("ArgumentOutOfRangeException", 0),
                  0u)
            << index;
}

TEST_F(TeamsTest, SwitchingPresetsReclampsStats) {
    World w(kAgents);
    AddPreset(w, {0, 0, 0, 0, 0});
    w.state->curStats->set_Item(CoreStat::HP, 500);
    w.rules->SetActiveTeamPreset(1);
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    // HP is pushed above its limit of 100 again so that the switch back has to clamp by itself,
    // not inherit the first result.
    w.state->curStats->set_Item(CoreStat::HP, 500);
    w.rules->SetActiveTeamPreset(0);
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    EXPECT_EQ(w.state->activeTeamPreset, 0);
    EXPECT_EQ(w.log->Count("state"), 4); // each switch: the refresh's raise and its own
}

TEST_F(TeamsTest, MissionUnlocksItsSlotOnce) {
    World w(kAgents);
    w.rules->CheckSlotUnlockByMission();
    // Position 2 is Slot3, and true means locked. With no mission state at all the check changes
    // nothing.
    EXPECT_TRUE(w.state->teamSlotLockStates->get_Item(2));
    auto mission = ferrox::New<State::Pve::PveMissionState>();
    mission->missionRef = w.Get<Reference::Pve::PveMissionRef>("m1");
    w.state->pveMissions->Add(mission);
    w.rules->CheckSlotUnlockByMission();
    EXPECT_TRUE(w.state->teamSlotLockStates->get_Item(2)); // started, never completed
    mission->completedTimes = 1;
    w.rules->CheckSlotUnlockByMission();
    EXPECT_FALSE(w.state->teamSlotLockStates->get_Item(2));
    EXPECT_EQ(w.log->Count("state"), 1);
    // The slot is already open, so a repeated check must not raise the state event again.
    w.rules->CheckSlotUnlockByMission();
    EXPECT_EQ(w.log->Count("state"), 1);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
