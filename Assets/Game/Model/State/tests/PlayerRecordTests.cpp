// Objectives per kind, notification ids and the agent merge through the digest, durable entity
// ids and progress, boss list entries, and the polymorphic wire form of these records.
#include "StateTestSupport.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"

#include <cmath>

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

using namespace Objectives;
using Reference::Objectives::ObjectiveRef;

// Builds the definition an objective state is created from. A null parameter stays a null
// reference, while "" becomes an empty text. The value is always text: a target number such as "5"
// for most kinds, a location id such as "loc" for the two location kinds.
ferrox::Ref<ObjectiveRef> Ref(const char* parameter, const char* value, int hc = 3) {
    auto objective = ferrox::New<ObjectiveRef>();
    objective->id = S("obj");
    objective->parameter = parameter ? S(parameter) : ferrox::StringRef();
    objective->value = S(value);
    objective->hcReward = hc;
    return objective;
}

// Play information whose answers a test sets directly through the public fields. Location
// arguments are ignored, so every id finds the same location and every location reports the same
// progress and unlock state.
class FakePlayInfo final : public System::Object, public Rules::IPlayInfo {
    FERROX_CLASS(FakePlayInfo, System::Object)
public:
    FakePlayInfo() = default;
    std::int32_t facilities = 0;
    std::int32_t income = 0;
    float locationProgress = 0;
    bool unlocked = false;
    // Empty until a test assigns it, which stands for an id that finds no location.
    ferrox::Ref<Reference::World::LocationRef> location;
    std::int32_t GetFacilityCount() override { return facilities; }
    std::int32_t GetFacilityIncomePerHour() override { return income; }
    ferrox::Ref<Reference::World::LocationRef> GetLocationById(ferrox::StringRef) override {
        return location;
    }
    float GetLocationProgress(ferrox::Ref<Reference::World::LocationRef>) override {
        return locationProgress;
    }
    ferrox::Ref<Reference::Factions::FactionRef> GetActiveFaction() override { return {}; }
    std::int32_t GetPlayerHC() override { return 0; }
    bool IsLocationUnlocked(ferrox::Ref<Reference::World::LocationRef>) override {
        return unlocked;
    }
};
// No fields are described: tests use the object only through IPlayInfo and its C++ members.
FERROX_DESCRIBE(FakePlayInfo) {}

class PlayerRecordTest : public StateTest {};

TEST_F(PlayerRecordTest, ObjectivesAssignLatchAndClamp) {
    auto train = TrainAgentsObjectiveState::New(Ref(nullptr, "5"));
    EXPECT_EQ(U(train->GetObjectiveId()), "obj");
    EXPECT_EQ(train->GetRewardHC(), 3);
    // The argument is the total so far, not an increase. With a target of 5, a later call with 3
    // sets progress to 3 / 5 = 0.6.
    train->AgentTrained(5);
    EXPECT_TRUE(train->IsComplete());
    train->AgentTrained(3); // assigning: may turn false again
    EXPECT_FALSE(train->IsComplete());
    EXPECT_FLOAT_EQ(train->progress, 0.6f);

    auto recruit = RecruitAgentsObjectiveState::New(Ref(nullptr, "2"));
    recruit->AgentRecruited(3);
    EXPECT_TRUE(recruit->IsComplete());
    // The count is cleared by hand so that the next call can no longer meet the target of 2.
    // Completion stays because this kind never takes it back.
    recruit->count = 0;
    recruit->AgentRecruited(0); // latching: stays complete
    EXPECT_TRUE(recruit->IsComplete());

    auto upgrade = UpgradeStructureObjectiveState::New(Ref("hq", "3"));
    // The level has to match exactly: level 4 does not complete a target of 3, although the stored
    // progress becomes 4 / 3. GetProgress limits what it returns to the range 0 to 1 and leaves
    // the field as it is.
    upgrade->OnUpgradeFacility(S("hq"), 4, nullptr);
    EXPECT_FALSE(upgrade->IsComplete());
    EXPECT_FLOAT_EQ(upgrade->progress, 4.0f / 3.0f);
    EXPECT_EQ(upgrade->GetProgress(), 1.0f);
    // Written straight into the field to reach the lower limit of GetProgress.
    upgrade->progress = -0.2f;
    EXPECT_EQ(upgrade->GetProgress(), 0.0f);
    // The level is right but the facility is not the one named in the parameter, so nothing
    // completes.
    upgrade->OnUpgradeFacility(S("other"), 3, nullptr);
    EXPECT_FALSE(upgrade->IsComplete());
    upgrade->OnUpgradeFacility(S("hq"), 3, nullptr);
    EXPECT_TRUE(upgrade->IsComplete());

    auto resource = ResourceObjectiveState::New(Ref("Money", "50"));
    EXPECT_EQ(resource->_resource, Enums::Resource::Money);
    // Only a decrease counts: a gain of 40 leaves the value at 0, and a change of -30 adds 30
    // towards the target of 50.
    resource->OnResourceChanged(40);
    EXPECT_EQ(resource->GetCurrentValue(), 0);
    resource->OnResourceChanged(-30);
    EXPECT_EQ(resource->GetCurrentValue(), 30);

    auto level = AchievePlayerLevelObjectiveState::New(Ref(nullptr, "10"));
    // Passing the target is enough here: level 12 against 10 completes with progress 12 / 10 =
    // 1.2. The later level 2 would give 0.2 if it were not ignored.
    level->OnPlayerLevelUp(12);
    EXPECT_TRUE(level->IsComplete());
    level->OnPlayerLevelUp(2); // ignored once complete
    EXPECT_FLOAT_EQ(level->progress, 1.2f);

    // A zero target is reached at once with a finite progress.
    auto zero = SendChatMessageObjectiveState::New(Ref(nullptr, "0"));
    zero->OnChatMessageSent({});
    EXPECT_TRUE(zero->IsComplete());
    EXPECT_TRUE(std::isfinite(zero->progress));
}

TEST_F(PlayerRecordTest, ObjectiveFamiliesCountTheirEvents) {
    auto reference = LoadRecords(R"(<r refClass="GearRef" id="g1" gearClass="Melee"/>
        <r refClass="GearRef" id="g2" gearClass="Gadgets"/>
        <r refClass="MysteryBoxRef" id="box"/>
        <r refClass="ItemRef" id="plain"/>)");
    auto g1 = reference->Get<Reference::Gear::GearRef>(S("g1"));
    auto g2 = reference->Get<Reference::Gear::GearRef>(S("g2"));
    // An empty parameter accepts any gear, so two different items reach the target of 2.
    auto anyCraft = CraftGearObjectiveState::New(Ref("", "2"));
    anyCraft->GearCrafted(g1);
    anyCraft->GearCrafted(g2);
    EXPECT_TRUE(anyCraft->IsComplete());
    // With an id in the parameter only that item counts, and crafting g2 leaves the count at 0.
    auto oneCraft = CraftGearObjectiveState::New(Ref("g1", "2"));
    oneCraft->GearCrafted(g2);
    EXPECT_EQ(oneCraft->count, 0);
    // Here the parameter names a gear class: g2 is Gadgets and is ignored, g1 is Melee and
    // completes the target of 1.
    auto byClass = CraftGearByClassObjectiveState::New(Ref("Melee", "1"));
    byClass->GearCrafted(g2);
    EXPECT_FALSE(byClass->IsComplete());
    byClass->GearCrafted(g1);
    EXPECT_TRUE(byClass->IsComplete());

    auto box = MBoxAddedToInventoryObjectiveState::New(Ref(nullptr, "2"));
    // Both items are fetched as ItemRef, but only the mystery box counts. The 3 passed with it
    // adds one to the value, not three, and the plain item adds nothing.
    box->OnInventoryItemPurchasedAndUsed(reference->Get<Reference::Items::ItemRef>(S("box")), 3);
    box->OnInventoryItemPurchasedAndUsed(reference->Get<Reference::Items::ItemRef>(S("plain")), 1);
    EXPECT_EQ(box->currentValue, 1);

    auto defend = PvpDefendObjectiveState::New(Ref(nullptr, "1"));
    // Only a fight in which both role arguments are Defender is tried as a success; with both
    // Attacker nothing is counted.
    defend->OnAttackPerformed(WardogRole::Attacker, WardogRole::Attacker);
    EXPECT_FALSE(defend->IsComplete());
    defend->OnAttackPerformed(WardogRole::Defender, WardogRole::Defender);
    EXPECT_TRUE(defend->IsComplete());

    auto winWar = WinWarObjectiveState::New(Ref(nullptr, "2"));
    // The reward starts without a victory. The same object is reused below with victory set, so
    // that flag is the only difference between the two calls. One win out of two gives 0.5.
    auto lost = ferrox::New<Warfare::AllianceWarReward>();
    winWar->OnWarFinished(lost);
    EXPECT_EQ(winWar->GetCurrentCount(), 0);
    EXPECT_EQ(winWar->progress, 0.0f);
    lost->victory = true;
    winWar->OnWarFinished(lost);
    EXPECT_FLOAT_EQ(winWar->progress, 0.5f);

    auto play = ferrox::New<FakePlayInfo>();
    auto facilities = AddFacilityObjectiveState::New(Ref(nullptr, "3"));
    // The count comes from the play information and not from the number of events, so a single
    // event completes a target of 3.
    play->facilities = 3;
    facilities->OnFacilityAdded(S("f"), play.Get());
    EXPECT_TRUE(facilities->IsComplete());
    // The value is a location id here. While the play information finds no location the objective
    // stays open, without an error.
    auto unlock = UnlockRegionObjectiveState::New(Ref(nullptr, "loc"));
    unlock->OnPveMissionFinished(play.Get(), nullptr);
    EXPECT_FALSE(unlock->IsComplete());
    play->location = ferrox::New<Reference::World::LocationRef>();
    // Both the location and the unlock flag are set before the second event, which then completes
    // the objective.
    play->unlocked = true;
    unlock->OnPveMissionFinished(play.Get(), nullptr);
    EXPECT_TRUE(unlock->IsComplete());
    auto region = CompleteLocationObjectiveState::New(Ref(nullptr, "loc"));
    // A progress of 0.98 already completes the region; a full 1.0 is not required.
    play->locationProgress = 0.98f;
    region->OnPveMissionFinished(play.Get(), nullptr);
    EXPECT_TRUE(region->IsComplete());
}

TEST_F(PlayerRecordTest, CarryOverOnlyFromTheSameKind) {
    // Four wins are placed in the earlier state by hand. A new state of the same kind takes them
    // over in its constructor, while one of another kind starts at 0.
    auto earlier = WinPvpBattleObjectiveState::New(Ref(nullptr, "5"));
    earlier->_currentWinsCount = 4;
    EXPECT_EQ(WinPvpBattleObjectiveState::New(Ref(nullptr, "5"), earlier.Get())->_currentWinsCount,
              4);
    EXPECT_EQ(PvpDefendObjectiveState::New(Ref(nullptr, "5"), earlier.Get())->_currentCount, 0);
    auto recruited = RecruitAgentsObjectiveState::New(Ref(nullptr, "5"));
    recruited->count = 2;
    // The target differs from the earlier one, 3 against 5, which does not stop the count of 2
    // from being carried over.
    auto next = RecruitAgentsObjectiveState::New(Ref(nullptr, "3"));
    next->UsePreviousResults(recruited.Get());
    EXPECT_EQ(next->count, 2);
    // A result of another kind is ignored and the count stays at 2. It is not reset to 0, nor
    // replaced with the 4 wins.
    next->UsePreviousResults(earlier.Get());
    EXPECT_EQ(next->count, 2);
}

TEST_F(PlayerRecordTest, NotificationIdsAndTheAgentMerge) {
    auto level = ferrox::New<Notifications::LevelUpNotification>();
    level->newPlayerLevel = 12;
    EXPECT_EQ(U(level->GetId()), "levelUp+12");
    auto season = ferrox::New<Notifications::AllianceWarSeasonEndedNotification>();
    // No time has been set on this notification, and the id shows a dash in its place.
    EXPECT_EQ(U(season->GetId()), "time[-]");
    // The order is agent id, new level, defense and offense deltas, then the old defense and
    // offense values. A mix-up would compile unnoticed, since all six are plain integers.
    auto agent = [](int id, int levelTo, int dd, int od, int dOld, int oOld) {
        auto n = ferrox::New<Notifications::AgentLevelUpNotification>();
        n->agentId = id;
        n->newAgentLevel = levelTo;
        n->defenseDelta = dd;
        n->offenseDelta = od;
        n->defenseOld = dOld;
        n->offenseOld = oOld;
        return n;
    };
    EXPECT_EQ(U(agent(3, 5, 0, 0, 0, 0)->GetId()), "agent[3] levelUp+5");

    auto digest = ClientKit::Notifications::NotificationDigest::New();
    // The two level-ups follow on from each other: defense 10 + 2 = 12 and offense 12 + 1 = 13,
    // which are the old values of the second. Their ids differ because the level is part of the
    // id, so the merge cannot rest on equal ids.
    auto first = agent(7, 3, 2, 1, 10, 12);
    auto second = agent(7, 4, 3, 2, 12, 13);
    digest->Append(ferrox::Ref<System::Object>(level.Get())); // the pending one stays
    digest->Append(ferrox::Ref<System::Object>(first.Get()));
    digest->Append(ferrox::Ref<System::Object>(second.Get()));
    // Three notifications went in and two remain: the player's level-up and the agent's second
    // one, which has absorbed the first.
    EXPECT_EQ(digest->GetDigest()->Count(), 2);
    // The later object is changed in place. The deltas add up, 2 + 3 = 5 and 1 + 2 = 3, the old
    // values come from the first notification and the level from the second. Defense then reads as
    // 10 plus 5, the same 15 that the two steps reach.
    EXPECT_EQ(second->defenseDelta, 5);
    EXPECT_EQ(second->offenseDelta, 3);
    EXPECT_EQ(second->defenseOld, 10);
    EXPECT_EQ(second->offenseOld, 12);
    EXPECT_EQ(second->newAgentLevel, 4);

    auto probe = agent(7, 4, 0, 0, 0, 0);
    // Invalidate returns true for the same level, a higher level, another agent and, on the last
    // line, another kind of notification.
    EXPECT_TRUE(probe->Invalidate(ferrox::Ref<System::Object>(agent(7, 4, 0, 0, 0, 0).Get())));
    EXPECT_TRUE(probe->Invalidate(ferrox::Ref<System::Object>(agent(7, 5, 0, 0, 0, 0).Get())));
    EXPECT_TRUE(probe->Invalidate(ferrox::Ref<System::Object>(agent(8, 1, 0, 0, 0, 0).Get())));
    EXPECT_TRUE(level->Invalidate(ferrox::Ref<System::Object>(first.Get())));
}

TEST_F(PlayerRecordTest, DurablesNameTheirEntitiesAndProgress) {
    using System::DateTime;
    // Times on one fixed day in UTC with zero milliseconds, so they survive the JSON text, which
    // holds whole seconds.
    auto at = [](int h, int m, int s) {
        return DateTime::Create(2026, 1, 1, h, m, s, 0, System::DateTimeKind::Utc);
    };
    auto craft = ferrox::New<Activities::CraftItem>();
    craft->durableStarted = at(10, 0, 0);
    craft->durableToBeFinished = at(10, 10, 0);
    // Progress is elapsed time over duration and is not limited to the range 0 to 1: 5 of 10
    // minutes is 0.5, 15 minutes is 1.5, and 5 minutes before the start is -0.5.
    EXPECT_FLOAT_EQ(craft->GetProgress(at(10, 5, 0)), 0.5f);
    EXPECT_FLOAT_EQ(craft->GetProgress(at(10, 15, 0)), 1.5f);
    EXPECT_FLOAT_EQ(craft->GetProgress(at(9, 55, 0)), -0.5f);
    // A tick is 100 nanoseconds, so a second has 10000000 of them, and ten minutes are 600
    // seconds.
    EXPECT_EQ(craft->GetDuration().Ticks(), 600LL * 10000000);
    // The durable is its own activity: the same object comes back, not a copy.
    EXPECT_EQ(craft->GetActivity().Get(), craft.Get());
    craft->durableToBeFinished = craft->durableStarted; // zero duration: finished, finite
    EXPECT_EQ(craft->GetProgress(at(10, 0, 0)), 1.0f);

    auto reference = LoadRecords(R"(<r refClass="ItemRef" id="knife"/>
        <r refClass="StructureRef" id="s"/>
        <r refClass="StructureUpgradeRef" id="g" parentId="s"/>
        <r refClass="StructureUpgradeRankRef" id="rank2" gradeId="g"/>)");
    craft->craftable = reference->Get<Reference::Items::ItemRef>(S("knife"));
    EXPECT_EQ(U(craft->GetEntityId()), "knife");
    auto specialize = ferrox::New<Activities::SpecializeStructureActivity>();
    specialize->newStructure = reference->Get<Warfare::StructureRef>(S("s"));
    // The entity id is empty text even though newStructure is set.
    EXPECT_EQ(U(specialize->GetEntityId()), "");
    auto rank = ferrox::New<Activities::UpgradeStructureRankActivity>();
    rank->upgradeRank = reference->Get<Warfare::StructureUpgradeRankRef>(S("rank2"));
    // The id is that of the rank record itself, not of the grade or structure it belongs to.
    EXPECT_EQ(U(rank->GetEntityId()), "rank2");

    rank->passport = 4;
    rank->structureId = S("b3");
    rank->durableStarted = at(10, 0, 0);
    rank->durableToBeFinished = at(10, 2, 0);
    // Written through the Durable base, so the text names the concrete class in "@type". The rank
    // is a reference record and is written as its id, "@rank2", not as an object.
    const std::string text = ToJson(ferrox::Ref<Durables::Abstracts::Durable>(rank.Get()));
    // The codec writes a class's own fields before its bases'.
    EXPECT_EQ(text, "{\"@type\":\"UpgradeStructureRankActivity\",\"upgradeRank\":\"@rank2\","
                    "\"structureId\":\"b3\",\"durableStarted\":\"2026-01-01 10:00:00\","
                    "\"durableToBeFinished\":\"2026-01-01 10:02:00\",\"passport\":4}");
    EXPECT_TRUE(PythonAcceptsJson(text));
    auto back = FromJson<Durables::Abstracts::Durable>(text);
    // Reading was asked only for a Durable, so the cast shows that "@type" chose the right class.
    // The null check must come before the fields are read.
    auto* read = dynamic_cast<Activities::UpgradeStructureRankActivity*>(back.Get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(U(read->structureId), "b3");
    EXPECT_EQ(read->durableToBeFinished, at(10, 2, 0));
}

TEST_F(PlayerRecordTest, BossEntriesCompareByIdentity) {
    auto reference = LoadRecords(R"(<r refClass="InfusionRef" id="boss"/>)");
    // Every entry is a new object with the same boss, alliance and player. Only the share time and
    // the isProto flag vary, so each comparison below tests one of them.
    auto entry = [&](long long share, bool proto) {
        auto info = ferrox::New<Infusions::InfusionInfo>();
        info->state = ferrox::New<Infusions::InfusionState>();
        info->state->eventRef = reference->Get<Reference::Infusions::InfusionRef>(S("boss"));
        info->state->allianceId = S("a");
        info->state->playerId = S("p");
        info->state->shareTime = share;
        info->isProto = proto;
        return info;
    };
    // A different share time still compares equal, while a different isProto does not. A null
    // first argument throws instead of returning false.
    EXPECT_TRUE(Infusions::InfusionInfo::Equals(entry(1, false).Get(), entry(2, false).Get()));
    EXPECT_FALSE(Infusions::InfusionInfo::Equals(entry(1, false).Get(), entry(1, true).Get()));
    EXPECT_THROW(Infusions::InfusionInfo::Equals(nullptr, entry(1, true).Get()),
                 ferrox::ScriptException);
}

} // namespace

// Kept outside the unnamed namespace so that other files can call it, while FakePlayInfo can only
// be named in this one. The class is registered in the given image under the test namespace.
void RegisterPlayerRecordTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FakePlayInfo>(image, "Vorn.Tarnwick.Game.Model.State.Tests");
}

} // namespace Vorn::Tarnwick::Game::Model::State::Tests
