// The analytics context records (their constructors, the stored core through the game's real
// JSON serializer, the save rule) and the parameter sets over a tracker double: merging, list
// texts, and the sets that shrink without an alliance, an opponent or a purchase.
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/AnalyticsContextStore.h"
#include "Services/Analytics/AnalyticsData.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "FakeAnalyticsTracker.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Rules/State/MissionRecords.h"
#include "RulesTestSupport.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The play rules' test run time (the model, the player state, the serializers), with these.
void RegisterAnalyticsDataTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick;
    Services::Analytics::RegisterGameEventsClasses(image);
    Services::Analytics::RegisterAnalyticsInterfaces(image);
    Services::Analytics::RegisterAnalyticsDataClasses(image);
    Services::Analytics::Testing::RegisterFakeAnalyticsTrackerClasses(image);
}

namespace Vorn::Tarnwick::Services::Analytics::Testing {
namespace {

// Every test starts the shared run time first.
class AnalyticsContextTest : public ::testing::Test {
protected:
    // SetUp runs before each test, so EnsureRuntime is called again and again in one process.
    void SetUp() override { Game::Model::Rules::Tests::EnsureRuntime(); }
};

namespace Pvp = Game::Model::State::Pvp;
using Game::Model::Enums::CoreStat;

ferrox::StringRef T(const char* text) {
    return ferrox::NewString(text);
}

// Null becomes "<null>" and empty text stays "", so an expectation of "" also proves that the
// result was not null.
std::string Str(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

// Keys come back in the set's own enumeration order, so comparing against a list checks order as
// well as membership.
std::vector<std::string> KeysOf(const ParameterSetRef& set) {
    std::vector<std::string> keys;
    for (auto&& [key, value] : *set)
        keys.push_back(Str(key));
    return keys;
}

// Gives three distinct outcomes: "<absent>" for a missing key, "<null>" for a key stored with a
// null value, and the text itself otherwise. The tests below depend on the difference between the
// first two.
std::string ValueOf(const ParameterSetRef& set, const char* key) {
    ferrox::StringRef value;
    return set->TryGetValue(T(key), &value) ? Str(value) : std::string("<absent>");
}

ParameterSetRef SetOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    ParameterSetRef set = ParameterSet::New();
    for (const auto& [key, value] : pairs)
        set->Add(T(key), T(value));
    return set;
}

// The serializer the container registers, its polymorphic classes being the mission kinds.
ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> Serializer() {
    // A mission is stored through a field of a more general type, and StoredCoreSurvivesARestart
    // casts the loaded one back to PvEMissionContext. The concrete kind therefore has to survive
    // the trip through the text.
    return ClientKit::Serialization::MarlJSONSerializer::New(
        {}, std::vector<const ferrox::Class*>{
                ferrox::ClassOf<PvEMissionContext>(), ferrox::ClassOf<PvPMissionContext>(),
                ferrox::ClassOf<AWMissionContext>(), ferrox::ClassOf<BossMissionContext>()});
}

TEST_F(AnalyticsContextTest, MissionRecordsSetTheirIdentity) {
    // The mission id is built from the numbers and the type name, not from the text argument: 7 is
    // padded to two digits, 3 to four, then "secret" follows, giving "07_0003_secret". The "m3"
    // plays no part in it.
    auto pve = PvEMissionContext::New(MissionType::secret, T("m3"), 7, 3);
    EXPECT_EQ(Str(pve->get_mid()), "07_0003_secret");
    EXPECT_EQ(Str(pve->missionTier), "07");
    EXPECT_EQ(Str(PvEMissionContext::New(MissionType::field, T("m"), 3, 12)->get_mid()),
              "03_0012_field");
    // A new record already holds Forfeit, so a mission that nobody gives a result reads as
    // forfeited.
    EXPECT_EQ(pve->result, MissionResult::Forfeit);

    // The flag alone picks the kind: true gives attack against "enemy", false gives heal for
    // "friend". The tier text "aw" does not come from an argument.
    auto attack = AWMissionContext::New(true, T("p1"));
    auto heal = AWMissionContext::New(false, T("p2"));
    EXPECT_EQ(attack->missionType, MissionType::attack);
    EXPECT_EQ(Str(attack->missionId), "enemy");
    EXPECT_EQ(heal->missionType, MissionType::heal);
    EXPECT_EQ(Str(heal->missionId), "friend");
    EXPECT_EQ(Str(heal->missionTier), "aw");

    // Both arguments are texts, so swapping them would still compile. The first becomes
    // uniqueBossId and the second missionId.
    auto boss = BossMissionContext::New(T("owner+123"), T("boss_event"));
    EXPECT_EQ(boss->missionType, MissionType::boss);
    EXPECT_EQ(Str(boss->missionTier), "boss");
    EXPECT_EQ(Str(boss->missionId), "boss_event");
    EXPECT_EQ(Str(boss->uniqueBossId), "owner+123");
}

// The rating is 64 bits wide so that the overflow test can pass a value no 32-bit field holds. Id
// and level are fixed, and the cases below expect "opp1" and 17 back.
ferrox::Ref<Pvp::PvpOpponent> Opponent(std::int64_t rating, std::int32_t members) {
    auto opponent = ferrox::New<Pvp::PvpOpponent>();
    opponent->id = T("opp1");
    opponent->level = 17;
    opponent->state = ferrox::New<Pvp::PvpOpponentState>();
    opponent->state->rating = rating;
    opponent->state->membersCount = members;
    return opponent;
}

TEST_F(AnalyticsContextTest, PvpRecordReadsTheOpponent) {
    auto state = ferrox::New<Pvp::PvpMissionState>();
    state->defenderStats = Game::Model::State::Types::StatMap::Element::New();
    state->defenderMaxStats = Game::Model::State::Types::StatMap::Element::New();
    // Current and maximum HP are equal, so the expected ratio is 120 / 120 = 1.
    state->defenderStats->Add(CoreStat::HP, 120);
    state->defenderMaxStats->Add(CoreStat::HP, 120);
    state->missionType = static_cast<Pvp::PvpType>(1);
    struct Case {
        std::int32_t members;
        std::int32_t allies;
    };
    // Allies are the members less the opponent himself, never below zero: 5 members give 4 and 1
    // gives 0, while 0 members also give 0 and not -1.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 4}}) {
        auto pvp = PvPMissionContext::New(state.Get(), Opponent(1500, c.members).Get(), nullptr);
        EXPECT_EQ(pvp->opponentAlliesCount, c.allies) << c.members;
        EXPECT_EQ(pvp->opponentRating, 1500);
        // The rank is filled from the same rating value, so both fields read 1500.
        EXPECT_EQ(pvp->opponentRank, 1500);
        EXPECT_EQ(pvp->opponentHealthPC, 1); // a ratio until the first action
        EXPECT_EQ(Str(pvp->missionId), "individual");
        EXPECT_EQ(Str(pvp->missionTier), "pvp");
        EXPECT_EQ(Str(pvp->opponentId), "opp1");
        EXPECT_EQ(pvp->opponentLevel, 17);
        EXPECT_EQ(static_cast<int>(pvp->pvpType), 1);
    }
    // No state record, no defender team, no maximum: zeros, not a failure.
    auto bare = ferrox::New<Pvp::PvpOpponent>();
    // The mission state here has no stat maps and the opponent no state of its own, unlike the
    // cases above. The health ratio must come out as 0 without a lookup or a division failing.
    auto empty =
        PvPMissionContext::New(ferrox::New<Pvp::PvpMissionState>().Get(), bare.Get(), nullptr);
    EXPECT_EQ(empty->opponentRating, 0);
    EXPECT_EQ(empty->opponentHealthPC, 0);
    EXPECT_EQ(empty->opponentAgentTrainigLevel, 0);
}

TEST_F(AnalyticsContextTest, PvpRatingBeyondThirtyTwoBitsIsAnOverflow) {
    auto state = ferrox::New<Pvp::PvpMissionState>();
    // 2^40 is far above the 32-bit maximum of 2,147,483,647. Its low 32 bits are all zero, so a
    // plain truncating cast would record a believable rating of 0; the conversion has to raise
    // instead.
    EXPECT_THROW(
        PvPMissionContext::New(state.Get(), Opponent(std::int64_t{1} << 40, 2).Get(), nullptr),
        ferrox::ScriptException);
}

TEST_F(AnalyticsContextTest, ContextSharesTheCoreRecords) {
    auto core = AnalyticsContextCore::New();
    core->timeInGame = 12.5f;
    core->lastUnlockedPveMission = T("m9");
    auto stats = MissionStats::New();
    core->previousPVEMissionsStats->Add(T("m9"), stats);
    auto context = AnalyticsContext::New(core.Get());
    // The origin, the ad context and the current feature are not set on the core in this test, so
    // these are the values a context starts with.
    EXPECT_EQ(context->iapOrigin, IAPOrigin::STORE);
    ASSERT_TRUE(context->adContext);
    EXPECT_EQ(context->currentFeature, GameFeature::Other);
    EXPECT_EQ(context->timeInGame, 12.5f);
    // Compares object pointers, not contents: the context and its core hold the same dictionary,
    // so an entry added through one is visible through the other. GetCore below hands back that
    // same dictionary again, without a copy.
    EXPECT_EQ(context->previousPVEMissionsStats.Get(), core->previousPVEMissionsStats.Get());
    auto back = context->GetCore();
    EXPECT_EQ(back->previousPVEMissionsStats.Get(), core->previousPVEMissionsStats.Get());
    EXPECT_EQ(Str(back->lastUnlockedPveMission), "m9");
}

TEST_F(AnalyticsContextTest, StoredCoreSurvivesARestart) {
    auto serializer = Serializer();
    auto context = CreateContext();
    context->timeInGame = 42.0f;
    auto pve = PvEMissionContext::New(MissionType::specops, T("m12"), 2, 12);
    pve->missionStats = MissionStats::New();
    pve->missionStats->numStarts = 3;
    pve->missionStats->numFinishingMoves = 2;
    pve->specialRewardChance = 40;
    context->lastStartedMission = pve;
    // The same MissionStats object is reachable both from the mission and from this dictionary.
    // After loading, numStarts is checked as 3 on both paths, but nothing here requires the two to
    // be one object still.
    context->previousPVEMissionsStats->Add(T("m12"), pve->missionStats);
    auto boss = BossMissionContext::New(T("owner+77"), T("boss1"));
    boss->damageInflicted = 900;
    boss->isPublic = true;
    context->lastBossMission = boss;
    context->previousBossMissionsStats->Add(T("owner+77"), MissionStats::New());
    // set_Item replaces an entry or adds one. The count of 19 after loading equals that of a fresh
    // context, so writing Gear must not produce a twentieth entry.
    context->featureTimes->set_Item(GameFeature::Gear, 7.5f);
    context->lastUnlockedPveMission = T("m13");
    context->variantId = T("B"); // not stored

    // A text comes back because 42 s of game time have passed since the last store at 0. With
    // timeInGame below 10 the result would be null and the test would stop at the next line.
    ferrox::StringRef text = ContextTextToSave(*context, *serializer);
    ASSERT_TRUE(text);
    auto loaded = LoadContext(*serializer, text.Get());
    EXPECT_EQ(loaded->timeInGame, 42.0f);
    // The cast succeeds only if the loader rebuilt the concrete mission kind; a general mission
    // record would give null here.
    auto* mission = dynamic_cast<PvEMissionContext*>(loaded->lastStartedMission.Get());
    ASSERT_NE(mission, nullptr) << Str(text);
    // The id still reads correctly from the loaded record: 2, 12 and specops give
    // "02_0012_specops".
    EXPECT_EQ(Str(mission->get_mid()), "02_0012_specops");
    EXPECT_EQ(mission->specialRewardChance, 40);
    ASSERT_TRUE(mission->missionStats);
    EXPECT_EQ(mission->missionStats->numStarts, 3);
    EXPECT_EQ(mission->missionStats->numFinishingMoves, 2);
    ASSERT_TRUE(loaded->lastBossMission);
    EXPECT_EQ(loaded->lastBossMission->damageInflicted, 900);
    EXPECT_TRUE(loaded->lastBossMission->isPublic);
    EXPECT_EQ(Str(loaded->lastBossMission->uniqueBossId), "owner+77");
    ferrox::Ref<MissionStats> kept;
    ASSERT_TRUE(loaded->previousPVEMissionsStats->TryGetValue(T("m12"), &kept));
    EXPECT_EQ(kept->numStarts, 3);
    EXPECT_TRUE(loaded->previousBossMissionsStats->ContainsKey(T("owner+77")));
    float gear = 0;
    ASSERT_TRUE(loaded->featureTimes->TryGetValue(GameFeature::Gear, &gear));
    EXPECT_EQ(gear, 7.5f);
    EXPECT_EQ(loaded->featureTimes->get_Count(), 19);
    EXPECT_EQ(Str(loaded->lastUnlockedPveMission), "m13");
    EXPECT_FALSE(loaded->variantId);
    // The time of the last store is not part of the stored core. A loaded context therefore starts
    // with 42 s played against a mark of 0, and by the ten-second rule its next store is due at
    // once.
    EXPECT_EQ(loaded->timeInGameInSave, 0.0f);
}

TEST_F(AnalyticsContextTest, DamagedOrMissingFileGivesAFreshContext) {
    auto serializer = Serializer();
    // The texts cover different failures: nothing at all, broken syntax, valid JSON that is an
    // array or a string instead of an object, and an object cut off in the middle. Each must end
    // in a usable context, not in an exception.
    for (const char* text : {"", "{not json", "[1, 2, 3]", "\"analytics\"", "{\"timeInGame\":"}) {
        auto context = LoadContext(*serializer, T(text).Get());
        ASSERT_TRUE(context) << text;
        EXPECT_EQ(context->timeInGame, 0.0f) << text;
        EXPECT_FALSE(context->lastStartedMission) << text;
        EXPECT_EQ(context->currentFeature, GameFeature::Other);
        EXPECT_EQ(context->featureTimes->get_Count(), 19) << text;
    }
    // A null text takes the same way out as a damaged one, and the feature times are filled in as
    // well.
    EXPECT_EQ(LoadContext(*serializer, nullptr)->featureTimes->get_Count(), 19);
}

TEST_F(AnalyticsContextTest, SavesEveryTenSecondsOfGameTimeNotFive) {
    auto serializer = Serializer();
    auto context = CreateContext();
    struct Step {
        float timeInGame;
        bool stored;
    };
    // Last store at 0: 5 s is too soon, 10 s stores, 15 s is too soon again, 20.5 s stores.
    for (const Step step : {Step{5.0f, false}, Step{9.9f, false}, Step{10.0f, true},
                            Step{15.0f, false}, Step{20.5f, true}}) {
        // One context runs through all the steps, so their order matters: 15 s is refused only
        // because the step at 10 s stored and moved the mark.
        context->timeInGame = step.timeInGame;
        // ContextTextToSave is more than a query. When it returns a text it also moves
        // timeInGameInSave to the current time, so a second call at the same moment would return
        // null.
        EXPECT_EQ(static_cast<bool>(ContextTextToSave(*context, *serializer)), step.stored)
            << step.timeInGame;
    }
    EXPECT_EQ(context->timeInGameInSave, 20.5f);
    // By time alone a store is due, with 100 - 20.5 = 79.5 s since the last one. The reset flag
    // outranks the interval and holds it back.
    context->resetUser = true;
    context->timeInGame = 100.0f;
    EXPECT_FALSE(ContextTextToSave(*context, *serializer));
}

TEST_F(AnalyticsContextTest, MergeKeepsTheFirstSetsValueAndOrder) {
    auto merged = AnalyticsData::Merge(
        {SetOf({{"a", "1"}, {"b", "first"}}), SetOf({{"b", "second"}, {"c", "3"}})});
    // The repeated key "b" keeps both its value and its place from the first set; the second set
    // adds just "c" at the end.
    EXPECT_EQ(KeysOf(merged), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ValueOf(merged, "b"), "first");
    // A default array reference, with no array behind it, and an empty list both give an empty
    // set, never null.
    EXPECT_EQ(AnalyticsData::Merge(ferrox::ArrayRef<ParameterSetRef>())->get_Count(), 0);
    EXPECT_EQ(AnalyticsData::Merge(std::initializer_list<ParameterSetRef>{})->get_Count(), 0);
    // A null set inside the list is an error, although a missing array as a whole is accepted.
    EXPECT_THROW(AnalyticsData::Merge({SetOf({{"a", "1"}}), nullptr}), ferrox::ScriptException);
}

// Scripts reach the static Merge by its method record: the same first-wins merge, a null set
// in the array an argument error raised to the caller.
TEST_F(AnalyticsContextTest, ScriptsMergeThroughTheStaticMethod) {
    const ferrox::Method* merge =
        ferrox::FindMethod(ferrox::ClassOf<AnalyticsData>(), "Merge", 1, 0);
    ASSERT_NE(merge, nullptr);
    // A static method has no target object, which is why Invoke is given nullptr in that place
    // below.
    EXPECT_FALSE(merge->IsInstance());
    auto sets = ferrox::ArrayRef<ParameterSetRef>::New(2);
    sets[0] = SetOf({{"a", "1"}, {"b", "first"}});
    sets[1] = SetOf({{"b", "second"}, {"c", "3"}});
    // The argument is a raw pointer to the array, so the sets reference has to outlive both Invoke
    // calls that use it.
    void* args[] = {sets.Get()};
    ferrox::ExceptionRef error;
    // A script exception reaches the caller through the error reference here, whereas the direct
    // C++ call in the test above throws ScriptException.
    ferrox::ObjectRef result = ferrox::Invoke(merge, nullptr, args, &error);
    ASSERT_FALSE(error);
    auto merged = ParameterSetRef(dynamic_cast<ParameterSet*>(result.Get()));
    ASSERT_TRUE(merged);
    EXPECT_EQ(KeysOf(merged), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ValueOf(merged, "b"), "first");
    // This changes the very array that args already points to, so the second call sees the null
    // set without rebuilding its arguments.
    sets[1] = nullptr;
    EXPECT_FALSE(ferrox::Invoke(merge, nullptr, args, &error));
    // The error was checked to be empty after the first call, so whatever is in it now comes from
    // the second.
    EXPECT_TRUE(error);
}

TEST_F(AnalyticsContextTest, ListTexts) {
    struct Case {
        std::vector<std::int32_t> list;
        std::int32_t marker;
        const char* text;
    };
    // An entry equal to the marker is written as empty text but keeps its comma, so positions stay
    // aligned: {3, 0, 5} with marker 0 gives "3,,5" and {0, 0} gives ",". Other values are printed
    // as they are, negatives included: with marker 0, {-1, 0, -3} gives "-1,,-3".
    const Case cases[] = {
        {{3, 0, 5}, 0, "3,,5"}, {{-1, 12}, -1, ",12"}, {{}, -1, ""},
        {{0, 0}, 0, ","},       {{7}, -1, "7"},        {{-1, 0, -3}, 0, "-1,,-3"},
    };
    for (const Case& c : cases) {
        auto list = IntList::New();
        for (std::int32_t v : c.list)
            list->Add(v);
        EXPECT_EQ(Str(AnalyticsData::ListToString(list.Get(), c.marker)), c.text);
    }
    // The overload for texts keeps an empty entry as an empty position between two commas instead
    // of skipping it.
    auto team = TextList::From({T("agent_a"), ferrox::EmptyString(), T("agent_b")});
    EXPECT_EQ(Str(AnalyticsData::ListToString(team.Get(), nullptr)), "agent_a,,agent_b");
    // The cast selects the number overload for a null list. The result is an empty text and not
    // null, since Str would show "<null>" otherwise.
    EXPECT_EQ(Str(AnalyticsData::ListToString(static_cast<IntList*>(nullptr), 0)), "");
    // Month, day and hour are padded to two digits and the hour runs on the 24-hour clock.
    EXPECT_EQ(Str(AnalyticsData::FormatDateTime(System::DateTime::Create(2015, 3, 7, 18, 5, 0))),
              "2015-03-07 18:05:00");
}

// The tests change the tracker double after AnalyticsData has been built on it and expect the next
// call to show the change. The sets must therefore be read from the tracker at each call, not
// captured at construction.
class AnalyticsDataSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Model::Rules::Tests::EnsureRuntime();
        // The tracker has to exist before AnalyticsData is created with it, and both need the run
        // time started above.
        tracker = FakeAnalyticsTracker::New();
        data = AnalyticsData::New(tracker.Get());
    }
    ferrox::Ref<FakeAnalyticsTracker> tracker;
    ferrox::Ref<AnalyticsData> data;
};

TEST_F(AnalyticsDataSetsTest, WithoutAllianceOrOpponentTheSetsShrink) {
    // The fields ending in an underscore hold what the double answers to the query of the same
    // name.
    tracker->GetRating_ = 1200;
    tracker->GetPlayerId_ = T("me");
    auto common = data->GetCommonData();
    EXPECT_EQ(ValueOf(common, "rating_play"), "1200");
    EXPECT_EQ(ValueOf(common, "vornon1"), "me");
    // A zero value is still sent as "0"; being zero is no reason to leave this key out.
    EXPECT_EQ(ValueOf(common, "rem_pwr"), "0");
    // Keys without a subject are left out altogether. A key sent with a null value would show as
    // "<null>" and fail here.
    for (const char* absent : {"rating_opp", "vornon2", "opp_allies", "clan_id", "wwon", "war_id",
                               "bldn_id", "wars_ttl"})
        EXPECT_EQ(ValueOf(common, absent), "<absent>") << absent;
    // An empty alliance id counts as none.
    tracker->GetAllianceID_ = ferrox::EmptyString();
    EXPECT_EQ(ValueOf(data->GetPROGData(), "clan_id"), "<absent>");
    // With an alliance but no war or structure: only the war counters and the total.
    tracker->GetAllianceID_ = T("al+1");
    auto withAlliance = data->GetPROGData();
    EXPECT_EQ(ValueOf(withAlliance, "wwon"), "0");
    EXPECT_EQ(ValueOf(withAlliance, "wars_ttl"), "0");
    EXPECT_EQ(ValueOf(withAlliance, "war_id"), "<absent>");
    EXPECT_EQ(ValueOf(withAlliance, "bldn_id"), "<absent>");
}

TEST_F(AnalyticsDataSetsTest, AllianceWarMissionTakesItsOwnStructure) {
    tracker->GetAllianceID_ = T("al+1");
    auto contextStructure = AWStructureContext::New();
    contextStructure->structureId = T("from_context");
    // This structure is the fallback. It must show up only once no alliance war mission is
    // current, as the last check of the test does.
    tracker->context->awStructureContext = contextStructure;
    auto attack = AWMissionContext::New(true, T("p2"));
    attack->playerHP = 40;
    attack->targetHP = 10;
    attack->targetAlertFlag = true;
    tracker->context->currentMission = attack;
    // The mission's structure is null: no structure keys, even though the context has one.
    auto set = data->GetPROGData();
    EXPECT_EQ(ValueOf(set, "bldn_id"), "<absent>");
    // The two alert flags are easy to swap: targetAlertFlag feeds "opp_alerted", while "alerted"
    // stays "0" because nothing set the player's own flag.
    EXPECT_EQ(ValueOf(set, "alerted"), "0");
    EXPECT_EQ(ValueOf(set, "opp_alerted"), "1");
    EXPECT_EQ(ValueOf(set, "aw_health"), "40");
    EXPECT_EQ(ValueOf(set, "opp_health"), "10");
    // The tracker's context holds this same mission object, so the change counts from the next
    // GetPROGData call.
    attack->awStructureContext = AWStructureContext::New();
    attack->awStructureContext->structureId = T("from_mission");
    EXPECT_EQ(ValueOf(data->GetPROGData(), "bldn_id"), "from_mission");
    tracker->context->currentMission = nullptr;
    EXPECT_EQ(ValueOf(data->GetPROGData(), "bldn_id"), "from_context");
}

TEST_F(AnalyticsDataSetsTest, PurchaseAndSingleValues) {
    // Even without a purchase the set is not empty, and the origin comes first.
    EXPECT_EQ(KeysOf(data->GetIAPData()).front(), "iap_origin");
    EXPECT_EQ(ValueOf(data->GetIAPData(), "transaction_id"), "<absent>");
    // Without a purchase record the price is 0 instead of a failure.
    EXPECT_EQ(data->GetIAPPrice(), 0);
    EXPECT_EQ(Str(data->GetIAPScreenName()), "STORE");
    tracker->context->iapOrigin = IAPOrigin::GAME;
    EXPECT_EQ(Str(data->GetIAPScreenName()), "GAME");
    auto purchase = IAPContext::New();
    // The price is an integer in cents and is returned unchanged, 499 and not 4.99.
    purchase->priceCents = 499;
    tracker->context->iapContext = purchase;
    EXPECT_EQ(data->GetIAPPrice(), 499);
    EXPECT_EQ(ValueOf(data->GetIAPData(), "iap_type"), "<null>"); // dropped by the sender
    purchase->iapType = IAPType::OTHER;
    EXPECT_EQ(ValueOf(data->GetIAPData(), "iap_type"), "OTHER");
    // The counter decides the group: one counted purchase is enough to move the player from
    // NONPAYERS to PAYERS.
    EXPECT_EQ(Str(data->GetPayers()), "NONPAYERS");
    tracker->GetMonetizationCounter_ = 1;
    EXPECT_EQ(Str(data->GetPayers()), "PAYERS");
    // With no mission current these three return empty text, not null.
    EXPECT_EQ(Str(data->GetCurrentMissionType()), "");
    EXPECT_EQ(Str(data->GetMissionStartedString()), "");
    EXPECT_EQ(Str(data->GetMissionFailReason()), "");
    auto std = data->GetStdData();
    EXPECT_EQ(KeysOf(std).back(), "ab_group");
    // The group key is present with a null value, unlike the absent keys of the alliance and
    // opponent sets.
    EXPECT_EQ(ValueOf(std, "ab_group"), "<null>");
    EXPECT_EQ(ValueOf(std, "feature"), "SinglePVE");
}

TEST_F(AnalyticsDataSetsTest, ItemSetsOfGainsAndSpends) {
    auto info = Game::Model::Enums::AnalyticItemInfo::New();
    info->itemName = T("agent_x");
    info->itemLevelAfterCraft = 0;
    info->source = T("EVOLUTION");
    // The source set reads the level after the craft. That level is 0 here, so the name goes out
    // alone.
    auto source = data->GetItmsForSourceData(info.Get());
    EXPECT_EQ(KeysOf(source), (std::vector<std::string>{"itm1_name"})); // level 0 not sent
    // The source text "MB" empties the whole set, even though the record still has an item name.
    info->source = T("MB");
    EXPECT_EQ(data->GetItmsForSourceData(info.Get())->get_Count(), 0);
    info->source = ferrox::EmptyString();
    // The sink set reads the level before the craft. At 3 it is above zero, so the level key
    // follows the name.
    info->itemLevelBeforeCraft = 3;
    EXPECT_EQ(KeysOf(data->GetItmsForSinkData(info.Get())),
              (std::vector<std::string>{"itm2_name", "itm2_tl"}));
    // The item sink set rejects a null record, while GetECOData below accepts one and just leaves
    // out "source".
    EXPECT_THROW(data->GetItmsForSinkData(nullptr), ferrox::ScriptException);
    EXPECT_EQ(data->GetECOData(nullptr)->ContainsKey(T("source")), false);
}

TEST_F(AnalyticsContextTest, TrackerMustImplementTheQueries) {
    auto notTracker = MissionStats::New();
    // MissionStats passes the compiler as an argument, so the check for the tracker's interface
    // happens at run time. It must fail in the constructor, before a set is ever requested.
    EXPECT_THROW(AnalyticsData::New(notTracker.Get()), ferrox::ScriptException);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::Testing
