// The alliance war as the tracker follows it, over real alliance rules and war records: the war
// record opened at the start (its id from the time slot), hits and heals as missions per target,
// the bastion's structure reported with slot events.
#include "TrackerTestSupport.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <map>

namespace Vorn::Tarnwick::Services::Analytics::Tests {

namespace W = Game::Model::Warfare;
using Game::Model::Rules::Tests::At;
using Game::Model::Rules::Tests::S;
using Strings = std::vector<std::string>;

// The war's facts as the test sets them.
namespace {

// A plain C++ object without a runtime class, so the fixture can hold it by value. Tests change
// its fields directly, and the tracker sees the change at its next query.
class WarInfo final : public W::IWarfareInfo {
public:
    bool inWar = true;
    ferrox::Ref<W::WarState> state;
    ferrox::Ref<AllianceInfo> own, opponent;
    // Keyed by side and player id, with true for the opponent's side: {true, "x"} is an enemy,
    // {false, "p1"} the player's own soldier.
    std::map<std::pair<bool, std::string>, ferrox::Ref<W::SoldierInfo>> soldiers;
    std::map<std::string, ferrox::Ref<W::StructureInfo>> structures;

    ferrox::Ref<W::WarState> GetWarState() override { return state; }
    bool InWar() override { return inWar; }
    ferrox::StringRef GetOpponentId() override { return S("foes"); }
    ferrox::Ref<AllianceInfo> GetAllianceInfo() override { return own; }
    ferrox::Ref<AllianceInfo> GetOpponentAllianceInfo() override { return opponent; }
    ClientKit::Reference::StringList GetStructureIds(bool, bool) override { return nullptr; }
    // Structures are kept for the player's own side only, so a question about the opponent gives
    // null even for a known id. An unknown id gives null as well.
    ferrox::Ref<W::StructureInfo> GetStructureInfo(bool isOpponent, ferrox::StringRef id) override {
        auto it = structures.find(RecordingSender::T(id));
        return !isOpponent && it != structures.end() ? it->second : nullptr;
    }
    ClientKit::Reference::StringList GetSoldierIds(bool, ferrox::StringRef) override {
        return nullptr;
    }
    // The structure id is ignored; player ids are unique within a side in these tests, so the
    // shorter lookup is enough.
    ferrox::Ref<W::SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef,
                                           ferrox::StringRef playerId) override {
        return GetSoldier(isOpponent, playerId);
    }
    // Returns the stored object itself and not a copy. Setting currentHp through the map is
    // therefore enough to change what the tracker reads; an unknown player gives null.
    ferrox::Ref<W::SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef playerId) override {
        auto it = soldiers.find({isOpponent, RecordingSender::T(playerId)});
        return it == soldiers.end() ? nullptr : it->second;
    }
    std::int32_t GetAWPoints(bool) override { return 0; }
    std::int32_t GetKeycardsLeft(bool) override { return 0; }
    std::pair<W::PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(W::SoldierInfo*, W::SoldierInfo*) override {
        return {nullptr, false};
    }
    W::PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef) override { return nullptr; }
};

} // namespace

// A war digest over the test's war facts; the test raises its two events.
class WarDigest final : public System::Object, public Game::Operators::IWarfareDigest {
    FERROX_CLASS(WarDigest, System::Object)
public:
    WarDigest() = default;
    using Event = Game::Operators::WarDigestEvent;
    // Points at the fixture's WarInfo and does not own it; null until SetUp fills it in.
    WarInfo* info = nullptr;
    ferrox::Ref<SummaryDigest> opponent;
    // Handler chains the tests invoke directly. They are null until the tracker has been given
    // this digest.
    ferrox::Ref<Event> bastionChanged, warStateChanged;
    void add_OnSyncStarted(ferrox::Ref<Event>) override {}
    void remove_OnSyncStarted(ferrox::Ref<Event>) override {}
    void add_OnSyncStopped(ferrox::Ref<Event>) override {}
    void remove_OnSyncStopped(ferrox::Ref<Event>) override {}
    void add_OnWarStateChanged(ferrox::Ref<Event> e) override {
        warStateChanged = ferrox::corlib::Combine(warStateChanged, e);
    }
    // Removal works here because a test hands the same digest over twice and then counts the
    // handlers; without it a second subscription could not be undone.
    void remove_OnWarStateChanged(ferrox::Ref<Event> e) override {
        warStateChanged = ferrox::corlib::Remove(warStateChanged, e);
    }
    void add_OnBastionChanged(ferrox::Ref<Event> e) override {
        bastionChanged = ferrox::corlib::Combine(bastionChanged, e);
    }
    void remove_OnBastionChanged(ferrox::Ref<Event> e) override {
        bastionChanged = ferrox::corlib::Remove(bastionChanged, e);
    }
    void add_OnAllianceChanged(ferrox::Ref<Event>) override {}
    void remove_OnAllianceChanged(ferrox::Ref<Event>) override {}
    void add_OnNotificationCreated(ferrox::Ref<Game::Operators::NotificationCreated>) override {}
    void remove_OnNotificationCreated(ferrox::Ref<Game::Operators::NotificationCreated>) override {}
    void add_OnPacketHitsStarted(ferrox::Ref<Event>) override {}
    void remove_OnPacketHitsStarted(ferrox::Ref<Event>) override {}
    void add_OnPacketHitsResponseReceived(
        ferrox::Ref<Game::Operators::PacketHitsResponseReceived>) override {}
    void remove_OnPacketHitsResponseReceived(
        ferrox::Ref<Game::Operators::PacketHitsResponseReceived>) override {}
    void add_OnOpponentDigestSynced(ferrox::Ref<Event>) override {}
    void remove_OnOpponentDigestSynced(ferrox::Ref<Event>) override {}
    ferrox::Ref<System::Object> StartWarfareWatch() override { return nullptr; }
    void StopWarfareWatch() override {}
    ferrox::Ref<W::HitSoldierResult> HitSoldier(bool, ferrox::StringRef,
                                                W::Rules::ClassPowerRef) override {
        return nullptr;
    }
    W::IWarfareInfo* GetInfo() override { return info; }
    ferrox::Ref<System::Object> GetPlayerAllianceDigest() override { return nullptr; }
    // Typed as a plain object by the interface, so the caller has to cast it to the digest
    // interface it needs.
    ferrox::Ref<System::Object> GetOpponentAllianceDigest() override {
        return ferrox::ObjectRef(opponent.Get());
    }
    std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() override { return {}; }
    bool isSyncingWarState() override { return false; }
    // Answers true for both sides, so nothing in these tests is held back for want of a valid
    // bastion.
    bool HasValidBastion(bool) override { return true; }
};

FERROX_DESCRIBE(WarDigest) {
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IWarfareDigest>());
}

// Called at the end of RegisterTrackerTestClasses. The interface goes in before the class whose
// description names it.
void RegisterWarTestClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Game::Operators::IWarfareDigest>(image,
                                                               "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterClass<WarDigest>(image, "Vorn.Tarnwick.Services.Analytics.Tests");
}

namespace {

// Fills just the fields the tests compare. The hp value is the current one, and a soldier is
// active unless the caller says otherwise.
ferrox::Ref<W::SoldierInfo> Soldier(const char* id, const char* structure, std::int32_t hp,
                                    bool active = true) {
    auto soldier = ferrox::New<W::SoldierInfo>();
    soldier->playerId = S(id);
    soldier->structureId = S(structure);
    soldier->currentHp = hp;
    soldier->active = active;
    return soldier;
}

// Starts a tracker and gives it an alliance digest and a war digest, both with valid summaries,
// before each test. There is no launched war yet: info.state is null while inWar is true, so a
// test that opens a war must supply the state.
class WarTest : public TrackerTest {
protected:
    void SetUp() override {
        TrackerTest::SetUp();
        // Has to come before the hub is used, since Start creates the hub on which the digests are
        // handed over.
        Start();
        auto reference = dynamic_cast<ClientKit::Reference::IReference*>(world->reference.Get());
        info.own = Alliance("wolves", reference);
        info.opponent = Alliance("foes", reference);
        // These values differ from one another, so a record field filled from the wrong source
        // would show in the war start test.
        info.opponent->GetState()->displayName = S("The Foes");
        info.opponent->GetState()->xp = 900;
        info.opponent->GetState()->level = 4;
        info.opponent->GetState()->warsWon = 2;
        info.opponent->GetState()->warsFailed = 1;
        digest = ferrox::New<SummaryDigest>();
        digest->validSummary = true;
        digest->info = info.own;
        wars = ferrox::New<WarDigest>();
        wars->info = &info;
        wars->opponent = ferrox::New<SummaryDigest>();
        wars->opponent->validSummary = true;
        wars->opponent->info = info.opponent;
        // Raised after both digests are complete, so the tracker never sees one of them without
        // its info.
        Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(digest.Get()),
              ferrox::ObjectRef(wars.Get()));
        // The player himself, under the id PlayerPort reports. His 50 hp are what the tests expect
        // as playerHP, and setting them to 0 ends a mission.
        info.soldiers[{false, "p1"}] = Soldier("p1", "st1", 50);
        // Drops anything logged during set-up, so each test begins with an empty list.
        Take();
    }
    // Sets the name and leaves the rest of the state as New made it; callers add what they need
    // through GetState.
    static ferrox::Ref<AllianceInfo> Alliance(const char* name,
                                              ClientKit::Reference::IReference* reference) {
        auto state = Game::Model::Alliances::State::AllianceState::New();
        state->name = S(name);
        return AllianceInfo::New(state, reference);
    }
    // Builds the outcome of one batch of attacks. Hit(3, 2, 5) means three attacks, two of them
    // won, and 5 energy left afterwards.
    ferrox::Ref<W::HitSoldierResult> Hit(std::int32_t attacks, std::int32_t wins,
                                         std::int32_t energy, bool eliminated = false) {
        auto result = ferrox::New<W::HitSoldierResult>();
        result->numAttacks = attacks;
        result->numAttackerWins = wins;
        result->energyFinal = energy;
        // Dereferencing the field yields a reference type, so the reference is stripped to reach
        // the list class and call its New. The list exists even when nothing is added to it.
        result->additionalInfo = std::remove_reference_t<decltype(*result->additionalInfo)>::New();
        if (eliminated)
            result->additionalInfo->Add(W::HitSoldierAdditionalInfo::DefenderIsEliminated);
        return result;
    }
    WarInfo info;
    ferrox::Ref<SummaryDigest> digest;
    ferrox::Ref<WarDigest> wars;
};

// Checks first the two conditions that block a war start, then the record a start creates, the id
// built without a slot reference, and the winner named at the end.
TEST_F(WarTest, AWarStartOpensTheWarRecordWithTheSlotsId) {
    auto slot = ferrox::New<W::TimeSlotState>();
    slot->timeSlotRef = ferrox::New<W::TimeSlotRef>();
    slot->timeSlotRef->id = S("slot_a");
    slot->timeSlotIndex = 3;
    slot->starting = At(2015, 3, 1, 18, 0, 0);
    info.state = ferrox::New<W::WarState>();
    info.state->launchedWar = slot;

    // Not at war, or without the opponent's summary: nothing.
    info.inWar = false;
    // Each blocking condition is tried while the other one is met, so the empty result below
    // covers both separately.
    Raise(hub->OnAWWarStarted, true);
    info.inWar = true;
    wars->opponent->validSummary = false;
    Raise(hub->OnAWWarStarted, true);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_FALSE(Context().awContext);

    wars->opponent->validSummary = true;
    // Now both conditions hold, and the same event opens the record and logs one line.
    Raise(hub->OnAWWarStarted, true);
    EXPECT_EQ(Take(), Strings{"AW__WAR_STARTED"});
    AWContext* war = Context().awContext.Get();
    ASSERT_NE(war, nullptr);
    // The slot's id followed by its start as year, month, day, hour, minute and second: "slot_a"
    // and 1 March 2015, 18:00:00 give slot_a20150301180000.
    EXPECT_EQ(RecordingSender::T(war->warId), "slot_a20150301180000");
    // A tick is 100 nanoseconds, so 600 seconds are 6,000,000,000 ticks, or ten minutes. The LL
    // suffix matters because that product does not fit in 32 bits.
    EXPECT_EQ(war->warFinish.Ticks() - war->warStart.Ticks(), 600LL * 10000000);
    EXPECT_EQ(RecordingSender::T(war->opAllianceId), "foes");
    EXPECT_EQ(RecordingSender::T(war->opDisplayName), "The Foes");
    EXPECT_EQ(war->opAllianceXP, 900);
    EXPECT_EQ(war->opAllianceLevel, 4);
    EXPECT_EQ(war->opWarsWon, 2);
    EXPECT_EQ(war->opWarsFailed, 1);
    // Unset while the war runs, which is different from false; the end of the war below logs it as
    // 0.
    EXPECT_FALSE(war->drawFlag.has_value());

    // Without a slot reference the slot's index takes the place of the id, so index 3 and the same
    // start time give 320150301180000. The second start also shows that a new record replaces the
    // old one.
    slot->timeSlotRef = nullptr;
    Raise(hub->OnAWWarStarted, true);
    EXPECT_EQ(RecordingSender::T(Context().awContext->warId), "320150301180000");

    // A victory names the player's own alliance.
    auto result = ferrox::New<W::PreviousWarResult>();
    result->victory = true;
    // Removes the line of the second war start, so the first entry read below is the war's end.
    Take();
    Raise(hub->OnAWWarEnded, result);
    EXPECT_EQ(Take()[0], "AW__WAR_ENDED SCORE winner wolves draw 0");
}

// Follows two targets in turn: hits on one target add to one mission, a hit on another ends the
// first as ChangeOpp, and eliminating the target completes the second.
TEST_F(WarTest, HitsAreMissionsPerTarget) {
    // Inactive, which the test expects to find as a false targetAlertFlag in the mission.
    info.soldiers[{true, "x"}] = Soldier("x", "e1", 30, false);
    info.soldiers[{true, "y"}] = Soldier("y", "e1", 40);
    // Three attacks with two wins leave 3 - 2 = 1 failed action. The last argument is true, and
    // the same batch is expected as 3 finishing moves with 1 failed.
    Raise(hub->OnAWMissionAction, Hit(3, 2, 5), true, S("x"), true);
    auto* first = dynamic_cast<AWMissionContext*>(Context().currentMission.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->missionStats->numActions, 3);
    EXPECT_EQ(first->missionStats->numFailedActions, 1);
    EXPECT_EQ(first->missionStats->numFinishingMoves, 3);
    EXPECT_EQ(first->missionStats->numFailedFinishingMoves, 1);
    EXPECT_EQ(first->playerHP, 50);
    EXPECT_EQ(first->targetHP, 30);
    EXPECT_FALSE(first->targetAlertFlag);
    // Holds the first mission beyond the change of target, so its result can still be read once it
    // is no longer the current one.
    ferrox::Ref<MissionContext> held(first);
    // Another target than before: the mission against x ends and one against y starts within this
    // single event.
    Raise(hub->OnAWMissionAction, Hit(1, 1, 5), true, S("y"), false);
    // Eliminated and out of energy at once: completed, once.
    Raise(hub->OnAWMissionAction, Hit(1, 1, 0, true), true, S("y"), false);
    // Four lines in all: the second hit on y belongs to the running mission and adds no start, and
    // its end is logged once although two end conditions were met.
    EXPECT_EQ(Take(),
              (Strings{"PROG__MISSION_STARTED enemy", "PROG__MISSION_FAILED ChangeOpp",
                       "PROG__MISSION_STARTED enemy", "PROG__MISSION_COMPLETED Completed"}));
    EXPECT_EQ(held->result, MissionResult::ChangeOpp);
    EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedMissionType()), "attack");
}

// Ends three heal missions in three ways: the player's own hp at 0 gives HP, the target's hp at 0
// gives Completed, and the end of the war gives Timer.
TEST_F(WarTest, TheBastionAndTheWarStateEndTheMission) {
    info.soldiers[{false, "f1"}] = Soldier("f1", "st1", 10);
    Raise(hub->OnAWMissionAction, Hit(1, 1, 5), false, S("f1"), false);
    // The hp change alone does nothing; the tracker notices it when the bastion event is invoked
    // on the next line.
    info.soldiers[{false, "p1"}]->currentHp = 0;
    wars->bastionChanged->Invoke();
    Raise(hub->OnAWMissionAction, Hit(1, 1, 5), false, S("f1"), false);
    // Restored before the target is set to 0, so that only the target's state can end the second
    // mission.
    info.soldiers[{false, "p1"}]->currentHp = 50;
    info.soldiers[{false, "f1"}]->currentHp = 0;
    wars->bastionChanged->Invoke();
    // Starts a third mission that is left open on purpose, for the war state change further down.
    Raise(hub->OnAWMissionAction, Hit(1, 1, 5), false, S("f1"), false);
    const Strings calls = Take();
    // Handed over again, the digests still carry one handler each.
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(digest.Get()),
          ferrox::ObjectRef(wars.Get()));
    // A second hand-over must not add the handlers again, or each later event would be processed
    // twice.
    EXPECT_EQ(wars->bastionChanged->GetInvocationList().size(), 1u);
    EXPECT_EQ(wars->warStateChanged->GetInvocationList().size(), 1u);
    // Discards whatever the hand-over logged, so the last comparison covers just the two events
    // after it.
    Take();
    info.inWar = false;
    wars->bastionChanged->Invoke(); // not at war: the bastion is not followed
    wars->warStateChanged->Invoke();
    EXPECT_EQ(calls, (Strings{"PROG__MISSION_STARTED friend", "PROG__MISSION_FAILED HP",
                              "PROG__MISSION_STARTED friend", "PROG__MISSION_COMPLETED Completed",
                              "PROG__MISSION_STARTED friend"}));
    // A single line with the reason Timer: had the bastion event been followed, the mission could
    // have ended before the war state changed.
    EXPECT_EQ(Take(), (Strings{"PROG__MISSION_FAILED Timer"}));
    EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedMissionType()), "heal");
}

// Builds one structure in both places the tracker can read: the alliance's bastion with its
// upgrades, and the war facts with health and counts. The record is then checked in a logged line
// and in a mission.
TEST_F(WarTest, SlotEventsCarryTheStructureWithItsUpgradeLevels) {
    auto structure = W::StructureState::New();
    structure->structureId = S("st1");
    structure->structureRef = ferrox::New<W::StructureRef>();
    structure->structureRef->id = S("hq");
    auto grade = ferrox::New<W::StructureUpgradeRef>();
    grade->effectIds = std::remove_reference_t<decltype(*grade->effectIds)>::New();
    grade->effectIds->Add(S("eff_astr_dmg_dmg"));
    grade->effectIds->Add(S("eff_astr_nrg_nrg"));
    auto rank = ferrox::New<W::StructureUpgradeRankRef>();
    // One rank of 3 carries both effects, so the two matching positions in the level list are each
    // expected to be 3.
    rank->grade = grade;
    rank->rank = 3;
    structure->upgradeRanks = std::remove_reference_t<decltype(*structure->upgradeRanks)>::New();
    structure->upgradeRanks->Add(rank);
    // Creates the list only if New left it null, because the test adds a soldier to it later.
    if (!structure->soldiers)
        structure->soldiers = std::remove_reference_t<decltype(*structure->soldiers)>::New();
    auto bastion = W::BastionState::New();
    bastion->structures->Add(structure);
    info.own->GetState()->bastion = bastion;
    auto facts = ferrox::New<W::StructureInfo>();
    facts->structureId = S("st1");
    facts->structureNumber = 2;
    // Maximum and current health differ, as do the soldier limit and count, so the checks at the
    // end can tell which of each pair was copied: 420 and not 500, 4 and not 6.
    facts->maxHp = 500;
    facts->currentHp = 420;
    facts->soldiersCap = 6;
    facts->soldiersCount = 4;
    info.structures["st1"] = facts;

    std::vector<std::int32_t> levels;
    std::string kind;
    std::int32_t health = 0;
    // Empties the list without returning it, so the comparison starts at the slot event.
    sender->calls.clear();
    // A known id gives a line with the suffix [st1], and the unknown id on the next line still
    // logs its event but without a suffix.
    Raise(hub->OnSlotOccupied, S("st1"));
    Raise(hub->OnKeycardPlaced, S("nothing"));
    EXPECT_EQ(Take(), (Strings{"AW__SLOT_OCCUPIED [st1]", "AW__CARD_PLACED"}));
    // The first line shows that a record was there while the sender ran; after the events the
    // context no longer holds one. The mission below keeps its own.
    EXPECT_FALSE(Context().awStructureContext);
    // The record as a mission keeps it: a heal of a soldier in that structure.
    info.soldiers[{false, "f1"}] = Soldier("f1", "st1", 10);
    // The soldier is named in the structure's own list as well as in the war facts, with the same
    // player id and structure, so both sources agree.
    auto soldierState = ferrox::New<W::SoldierState>();
    soldierState->playerId = S("f1");
    structure->soldiers->Add(soldierState);
    Raise(hub->OnAWMissionAction, Hit(1, 1, 5), false, S("f1"), false);
    auto* mission = dynamic_cast<AWMissionContext*>(Context().currentMission.Get());
    ASSERT_NE(mission, nullptr);
    // Stops the test if the record is missing, since the lines below dereference it.
    ASSERT_TRUE(mission->awStructureContext);
    // Copied into a vector so that one comparison covers the length, the order and the values.
    for (std::int32_t i = 0; i < mission->awStructureContext->structureLevels->Count(); ++i)
        levels.push_back((*mission->awStructureContext->structureLevels)[i]);
    kind = RecordingSender::T(mission->awStructureContext->structureType);
    health = mission->awStructureContext->structureHealth;
    // Twelve positions, with 3 at the two that belong to the rank's effects (indexes 4 and 11,
    // counted from 0) and 0 at all others.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 3}));
    // The type is the id of the structure's reference record, not the structure's own id st1.
    EXPECT_EQ(kind, "hq");
    EXPECT_EQ(health, 420);
    EXPECT_EQ(mission->awStructureContext->structureNum, 2);
    EXPECT_EQ(mission->awStructureContext->structureSoldiersCount, 4);
}

// Reads each alliance query with all data present, then takes away the ally state, the info and
// the valid summary in turn to see which answers depend on which.
TEST_F(WarTest, AllianceQueriesReadTheAllianceOnceItsSummaryIsValid) {
    namespace Terms = Game::Model::Alliances::Terms;
    // A reference to the live state: later writes to it are visible to the tracker without a new
    // event.
    auto& state = *info.own->GetState();
    state.creationTimeMS = 1425232800123;
    state.funds = 75;
    state.level = 3;
    state.xp = 410;
    state.membersCount = 12;
    state.playerLevelRequired = 9;
    state.playerBattleRankRequired = 2;
    state.warsWon = 5;
    state.warsFailed = 6;
    // Name and creation time in milliseconds joined by a plus sign, so wolves and 1425232800123
    // give wolves+1425232800123.
    EXPECT_EQ(RecordingSender::T(tracker->GetAllianceID()), "wolves+1425232800123");
    EXPECT_EQ(RecordingSender::T(tracker->GetAllianceDisplayName()), "wolves");
    EXPECT_EQ(tracker->GetFourthCurrencyBalance(), 75);
    EXPECT_EQ(tracker->GetAllianceLevel(), 3);
    EXPECT_EQ(tracker->GetAllianceXP(), 410);
    EXPECT_EQ(tracker->GetMembersCount(), 12);
    EXPECT_EQ(tracker->GetMinEntryLevel(), 9);
    EXPECT_EQ(tracker->GetMinEntryBattleRank(), 2);
    EXPECT_EQ(tracker->GetWarsWon(), 5);
    EXPECT_EQ(tracker->GetWarsFailed(), 6);
    // An open status wins over the policy: Open with InvitesOnly still reads "Open". With a closed
    // status the policy decides between Apply, Invite and Closed.
    const struct {
        Terms::RecruitmentStatus status;
        Terms::RecruitmentPolicy policy;
        const char* text;
    } policies[] = {
        {Terms::RecruitmentStatus::Open, Terms::RecruitmentPolicy::InvitesOnly, "Open"},
        {Terms::RecruitmentStatus::Closed, Terms::RecruitmentPolicy::Applications, "Apply"},
        {Terms::RecruitmentStatus::Closed, Terms::RecruitmentPolicy::InvitesOnly, "Invite"},
        {Terms::RecruitmentStatus::Closed, Terms::RecruitmentPolicy::Closed, "Closed"},
    };
    for (const auto& p : policies) {
        state.recruitmentStatus = p.status;
        state.recruitmentPolicy = p.policy;
        EXPECT_EQ(RecordingSender::T(tracker->GetMembersPolicy()), p.text);
    }
    // The player's rank comes from the digest's own ally state; not yet known: no role.
    EXPECT_FALSE(tracker->GetAllianceRole());
    digest->player = ferrox::New<Game::Model::Alliances::State::AllyState>();
    // An ally state with the rank Unknown gives the text "Unknown", which is not the same as the
    // missing role checked just before.
    const struct {
        Terms::AllyRank rank;
        const char* text;
    } ranks[] = {{Terms::AllyRank::Unknown, "Unknown"},
                 {Terms::AllyRank::Leader, "Leader"},
                 {Terms::AllyRank::Officer, "Officer"},
                 {Terms::AllyRank::Member, "Member"},
                 {Terms::AllyRank::Initiate, "Initiate"}};
    for (const auto& r : ranks) {
        digest->player->rank = r.rank;
        EXPECT_EQ(RecordingSender::T(tracker->GetAllianceRole()), r.text);
    }
    // The role does not read the alliance info: it is known while the info is not.
    ferrox::Ref<AllianceInfo> info = digest->info;
    // The local variable keeps the alliance info, and hides the fixture's member of that name, so
    // it can be put back below.
    digest->info = nullptr;
    EXPECT_EQ(RecordingSender::T(tracker->GetAllianceRole()), "Initiate");
    // Missing info gives a null text for the id and 0 for the count, not an exception.
    EXPECT_FALSE(tracker->GetAllianceID());
    EXPECT_EQ(tracker->GetMembersCount(), 0);
    // Put back so that the checks below fail to find data for one reason alone, the invalid
    // summary.
    digest->info = info;
    // Without a valid summary nothing is read.
    digest->validSummary = false;
    // The ally state and the info are both present again, yet texts come back null and numbers as
    // 0.
    EXPECT_FALSE(tracker->GetAllianceRole());
    EXPECT_FALSE(tracker->GetAllianceID());
    EXPECT_FALSE(tracker->GetMembersPolicy());
    EXPECT_EQ(tracker->GetFourthCurrencyBalance(), 0);
    EXPECT_EQ(tracker->GetAllianceLevel(), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::Tests
