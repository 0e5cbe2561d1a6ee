// The objective family: unlocking by dependency, carrying counts over, claiming, the tutorial's
// lock of the list, forced completion and kinds named by text or number.
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/State/Exclusions.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Objectives::ObjectiveRef;
namespace O = State::Objectives;

// lvl: reach level 10 (5 HC); next: unlocked by lvl; orphan: unlocked by an unknown id;
// craft/craft2: craft 3 knives, the second carrying the first's count; buy/buy2: buy 3 refills,
// likewise; off: not enabled.
const char* kObjectives =
    R"(<r refClass="ObjectiveRef" id="lvl" enabled="true" objectiveType="Player" value="10" hcReward="5"/>
    <r refClass="ObjectiveRef" id="next" enabled="true" objectiveType="Agents" parameter="Recruit" value="2" unlock="lvl"/>
    <r refClass="ObjectiveRef" id="orphan" enabled="true" objectiveType="Player" value="3" unlock="nope"/>
    <r refClass="ObjectiveRef" id="off" enabled="false" objectiveType="Player" value="3"/>)";

// The tests that use these rows add them by hand with AddCurrentObjective, so the unlocking pass
// plays no part in them. agents1, agents7 and dance differ only in how the sub-kind is named: a
// number that has one, a number that has none, and an unknown word.
const char* kCarry =
    R"(<r refClass="ObjectiveRef" id="craft" objectiveType="Craft" parameter="knife" value="3"/>
    <r refClass="ObjectiveRef" id="craft2" objectiveType="Craft" parameter="knife" value="3" dependsOn="craft"/>
    <r refClass="ObjectiveRef" id="buy" objectiveType="PurchaseStoreItem" parameter="refill" value="3"/>
    <r refClass="ObjectiveRef" id="buy2" objectiveType="PurchaseStoreItem" parameter="refill" value="3" dependsOn="buy"/>
    <r refClass="ObjectiveRef" id="agents1" objectiveType="Agents" parameter="1" value="2"/>
    <r refClass="ObjectiveRef" id="agents7" objectiveType="Agents" parameter="7" value="2"/>
    <r refClass="ObjectiveRef" id="dance" objectiveType="Agents" parameter="Dance" value="2"/>)";

// Keeps the order the rules return, so the expectations check order as well as content: current
// objectives come first, claimed ones after them.
std::vector<std::string> Listed(World& w) {
    std::vector<std::string> ids;
    for (const auto& entry : w.rules->GetCurrentAndCompletedObjectives())
        ids.push_back(U(entry->id));
    return ids;
}

class ObjectivesTest : public RulesTest {};

TEST_F(ObjectivesTest, UnlockCompleteClaim) {
    World w(kObjectives);
    auto lvl = w.Get<ObjectiveRef>("lvl");
    auto next = w.Get<ObjectiveRef>("next");
    // Of the four rows only lvl can start: next waits for lvl, the unlock of orphan matches no
    // row, and off is disabled.
    w.rules->AddUnlockedObjectives();
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"lvl"}));
    EXPECT_FALSE(w.rules->IsObjectiveUnlocked(next.Get()));
    EXPECT_FALSE(w.rules->IsObjectiveUnlocked(w.Get<ObjectiveRef>("orphan").Get()));
    // Level 12 of 10: complete, the stored progress 1.2 reads as 1.
    auto* level = dynamic_cast<O::AchievePlayerLevelObjectiveState*>(
        w.rules->GetObjectiveState(lvl.Get()).Get());
    // The cast also checks that objectiveType "Player" built the level state; stop here if not,
    // since the pointer is used from now on.
    ASSERT_TRUE(level);
    level->OnPlayerLevelUp(12);
    EXPECT_FLOAT_EQ(level->progress, 1.2f);
    EXPECT_FLOAT_EQ(w.rules->GetObjectiveProgress(lvl.Get()), 1.0f);
    // OnPlayerLevelUp only moves the progress. This check is what acts on it: next becomes
    // current, while lvl stays listed until its reward is claimed.
    w.rules->CheckObjectiveCompletion(level);
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"lvl", "next"}));
    EXPECT_EQ(w.rules->GetCompletedNotClaimedObjectivesCount(), 1);
    // Claiming moves it to the completed list and pays; a second claim does nothing.
    w.rules->ClaimObjectiveReward(lvl.Get());
    w.rules->ClaimObjectiveReward(lvl.Get());
    // 20 HC at the start plus the reward of 5. Had the second claim paid too, this would read 30.
    EXPECT_EQ(w.Res(Resource::HC), 25);
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"next", "lvl"}));
    EXPECT_TRUE(w.rules->IsObjectiveComplete(lvl.Get()));
    // The claimed objective still reads as full progress, although it has moved from the current
    // list to the completed one.
    EXPECT_FLOAT_EQ(w.rules->GetObjectiveProgress(lvl.Get()), 1.0f);
    EXPECT_TRUE(w.rules->IsObjectiveUnlocked(next.Get()));
    // Running the unlocking pass again must neither add next a second time nor bring the claimed
    // lvl back, so the count stays at 1.
    w.rules->AddUnlockedObjectives();
    EXPECT_EQ(w.state->currentObjectives->Count(), 1);
    // The tutorial lock with no exceptions lists only the claimed ones.
    w.rules->AddExclusion(Tutorial::Exclusions::Game_LockAllObjectives::New());
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"lvl"}));
    // The ids in this list are exempt from the lock, so next shows again beside the claimed lvl.
    auto only = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    only->Add(S("next"));
    // The first lock has to go before the second is added; it has no exceptions and would
    // otherwise still be in force beside the new one.
    w.rules->RemoveAllExclusions();
    w.rules->AddExclusion(Tutorial::Exclusions::Game_LockAllObjectives::Create(only));
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"next", "lvl"}));
}

// The count passes over at the moment the follower is added, so each predecessor must be current
// and have its count before craft2 and buy2 are added below.
TEST_F(ObjectivesTest, CarriedCountsAndSubKinds) {
    World w(kCarry);
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("craft"));
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("buy"));
    // The count is written straight into the state, 3 of 3, so no crafting has to be played
    // through; the purchase state below is set up the same way.
    dynamic_cast<O::CraftGearObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<ObjectiveRef>("craft").Get()).Get())
        ->count = 3;
    dynamic_cast<O::PurchaseItemObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<ObjectiveRef>("buy").Get()).Get())
        ->_currentCount = 3;
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("craft2"));
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("buy2"));
    // Both predecessors stood at 3 of 3, yet the two kinds differ: the craft follower is complete
    // as soon as it is added, the purchase follower is not.
    EXPECT_TRUE(w.rules->IsObjectiveComplete(w.Get<ObjectiveRef>("craft2").Get()));
    EXPECT_FALSE(w.rules->IsObjectiveComplete(w.Get<ObjectiveRef>("buy2").Get()));
    // A sub-kind by number; one out of range adds nothing; a text that is neither fails.
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("agents1"));
    EXPECT_TRUE(dynamic_cast<O::TrainAgentsObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<ObjectiveRef>("agents1").Get()).Get()));
    // Taken after agents1 went in, so it is the base for both cases below: the number without a
    // sub-kind adds nothing silently, the unknown word adds nothing and raises.
    const std::int32_t before = w.state->currentObjectives->Count();
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("agents7"));
    EXPECT_EQ(w.state->currentObjectives->Count(), before);
    // MessageOf gives the text of the raised error, or an empty text when nothing was raised, so
    // "not empty" means the call failed.
    EXPECT_NE(MessageOf([&] { w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("dance")); }), "");
    EXPECT_EQ(w.state->currentObjectives->Count(), before);
}

TEST_F(ObjectivesTest, IdsTheReferenceDataNoLongerHoldsAreNotListed) {
    World w(kObjectives);
    w.rules->AddUnlockedObjectives();
    // A claimed objective and a current one whose entries later tables dropped.
    w.state->completedObjectives->Add(S("retiredClaimed"));
    // Only the id inside the stored state changes. The current list still holds one entry, but its
    // id now leads to no row.
    w.rules->GetObjectiveState(w.Get<ObjectiveRef>("lvl").Get())->objectiveId = S("retiredCurrent");
    // A claimed id that the table still holds, to show that the listing drops just the two retired
    // ids and not the whole completed list.
    w.state->completedObjectives->Add(S("lvl"));
    const auto listed = w.rules->GetCurrentAndCompletedObjectives();
    // The listing must leave unknown ids out, not return null entries for them; Listed reads the
    // id of each entry and relies on that.
    for (const auto& entry : listed)
        EXPECT_TRUE(entry);
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"lvl"}));
}

// inv: add 5 refills to the inventory; box follows it: use 3 mystery boxes.
const char* kBoxFollowsInventory =
    R"(<r refClass="ObjectiveRef" id="inv" objectiveType="InventoryAdded" parameter="refill" value="5"/>
    <r refClass="ObjectiveRef" id="box" objectiveType="MboxAdded" value="3" dependsOn="inv"/>
    <r refClass="MysteryBoxRef" id="gearBox" type="MboxGear"/>)";

TEST_F(ObjectivesTest, AMysteryBoxObjectiveTakesOverTheCountOfTheInventoryObjectiveItFollows) {
    World w(kBoxFollowsInventory);
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("inv"));
    auto* inventory = dynamic_cast<O::InventoryAddedObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<ObjectiveRef>("inv").Get()).Get());
    ASSERT_TRUE(inventory);
    // 2 of 5 leaves the predecessor unfinished: the count is handed over whether or not the
    // objective it comes from is complete.
    inventory->_currentValue = 2;
    w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("box"));
    auto* box = dynamic_cast<O::MBoxAddedToInventoryObjectiveState*>(
        w.rules->GetObjectiveState(w.Get<ObjectiveRef>("box").Get()).Get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentValue, 2);
    // The carried count is not judged when it is taken over: the next box completes it.
    EXPECT_FALSE(box->IsComplete());
    // One box takes the carried 2 to the 3 that is asked for. A follower that had started from
    // zero would stand at 1 and stay open.
    box->OnInventoryItemPurchasedAndUsed(w.Get<Reference::Prizes::MysteryBoxRef>("gearBox"), 1);
    EXPECT_EQ(box->currentValue, 3);
    EXPECT_TRUE(box->IsComplete());
}

TEST_F(ObjectivesTest, ForcedCompletionRaisesNothingAndRefusesUnknownIds) {
    World w(kObjectives);
    w.rules->AddUnlockedObjectives();
    // Counted after the unlocking pass, so that the events of that pass do not blur the comparison
    // below.
    const int events = w.log->Count("state");
    w.rules->ForceCompleteObjective(S("lvl"));
    EXPECT_TRUE(w.rules->IsObjectiveComplete(w.Get<ObjectiveRef>("lvl").Get()));
    EXPECT_EQ(w.log->Count("state"), events);
    EXPECT_EQ(w.state->currentObjectives->Count(), 1); // followers wait for the next check
    EXPECT_NE(MessageOf([&] { w.rules->ForceCompleteObjective(S("ghost")); }), "");
    // next is a real row but not a current objective yet, so it is refused just like the unknown
    // ghost.
    EXPECT_NE(MessageOf([&] { w.rules->ForceCompleteObjective(S("next")); }), "");
}

// bare (a level objective) and nameless (a PvE mission to finish) carry no value; the
// objectives around them do.
const char* kValueless =
    R"(<r refClass="ObjectiveRef" id="first" enabled="true" objectiveType="Player" value="3"/>
    <r refClass="ObjectiveRef" id="bare" enabled="true" objectiveType="Player" hcReward="5"/>
    <r refClass="ObjectiveRef" id="nameless" enabled="true" objectiveType="Pve" parameter="FinishXTimes" value=""/>
    <r refClass="ObjectiveRef" id="last" enabled="true" objectiveType="Agents" parameter="Recruit" value="2"/>)";

TEST_F(ObjectivesTest, AnObjectiveWithoutAValueIsRefusedWithAWarningAndTheOthersKept) {
    World w(kValueless);
    // The engine log is shared by the whole process, so the old hooks are kept and put back before
    // the expectations run. The replacement starts as a copy, which leaves the other hooks
    // working.
    const Diagnostics::EngineLog saved = Diagnostics::GetEngineLog();
    std::vector<std::string> warnings;
    Diagnostics::EngineLog log = saved;
    // The hook holds a reference to the local warnings list, so it must not stay installed after
    // this test returns.
    log.debugLog = [&warnings](Diagnostics::LogType type, const std::string& text,
                               const System::Object*) {
        if (type == Diagnostics::LogType::Warning)
            warnings.push_back(text);
    };
    Diagnostics::SetEngineLog(log);
    // MessageOf catches what the call raises, so the log is restored even if the refusal turns
    // into an error, and the text is kept for the check below.
    std::string raised = MessageOf([&] { w.rules->AddUnlockedObjectives(); });
    raised += MessageOf([&] { w.rules->AddCurrentObjective(w.Get<ObjectiveRef>("bare")); });
    Diagnostics::SetEngineLog(saved);
    EXPECT_EQ(raised, "");
    EXPECT_EQ(Listed(w), (std::vector<std::string>{"first", "last"}));
    // The unlocking pass warns in row order, bare and then nameless, whose empty value counts as
    // none. The third line comes from adding bare directly, which is refused in the same way.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Objective 'bare' has no value: it is not followed",
                                        "Objective 'nameless' has no value: it is not followed",
                                        "Objective 'bare' has no value: it is not followed"}));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
