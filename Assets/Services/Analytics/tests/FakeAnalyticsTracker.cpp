/*
 * Creates, fills and registers an in-memory tracker whose answers are plain fields. New gives a
 * blank instance with a real context and empty lists; FillAll, called on it afterwards, overwrites
 * the query fields with recognisable values and leaves the context alone. Nothing is computed from
 * game state, so a test can set a single field by hand, but has to do so after FillAll if it uses
 * both.
 */
#include "FakeAnalyticsTracker.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Analytics::Testing {

FERROX_DESCRIBE(FakeAnalyticsTracker) {
    // The class declaration names only System::Object as the runtime base, so the interface has to
    // be added here for the class description to include it.
    builder.AddInterface(ferrox::ClassOf<IAnalyticsTracker>());
}

// Starts from the {} initialisers, which give numbers 0 and flags false, then replaces the list
// and context handles. Each list query gets its own empty list, so adding to one does not change
// another.
ferrox::Ref<FakeAnalyticsTracker> FakeAnalyticsTracker::New() {
    ferrox::Ref<FakeAnalyticsTracker> tracker = ferrox::New<FakeAnalyticsTracker>();
    tracker->context = AnalyticsContext::New();
    tracker->GetMissionStats_ = IntList::New();
    tracker->GetSixCurrencyBalance_ = IntList::New();
    tracker->GetCurrentDeck_ = TextList::New();
    tracker->GetCurrentDeckSpeed_ = IntList::New();
    tracker->GetCurrentDeckStealth_ = IntList::New();
    tracker->GetCurrentDeckXpLevel_ = IntList::New();
    tracker->GetCurrentDeckTrainingLevel_ = IntList::New();
    // The other text fields keep a default-constructed StringRef until FillAll or a test assigns
    // them.
    tracker->GetLastMissionOutcome_ = ferrox::EmptyString();
    return tracker;
}

// Numbers run from 1 to 54 in the order of the query list, so a value read through the wrong query
// can be traced back: a 12 came from GetPlayerXP.
void FakeAnalyticsTracker::FillAll() {
    GetMonetizationCounter_ = 1;
    GetTotalIAPRevenue_ = 2;
    GetHardCurrencyBalance_ = 3;
    GetSoftCurrencyBalance_ = 4;
    GetThirdCurrencyBalance_ = 5;
    GetFourthCurrencyBalance_ = 6;
    GetFifthCurrencyBalance_ = 7;
    // The first element takes the next number of the run, 8 between 7 and 9. The field gets a new
    // list, so a handle obtained before FillAll still refers to the old one.
    GetSixCurrencyBalance_ = IntList::From({8, -1});
    GetPlayerLevel_ = 9;
    GetLastStartedMissionType_ = ferrox::NewString("GetLastStartedMissionType");
    GetLastStartedMissionTier_ = ferrox::NewString("GetLastStartedMissionTier");
    GetLastStartedMission_ = ferrox::NewString("GetLastStartedMission");
    GetLastUnlockedMission_ = ferrox::NewString("GetLastUnlockedMission");
    GetMissionStats_ = IntList::From({10, -1});
    GetLastBossUID_ = ferrox::NewString("GetLastBossUID");
    // Flags share one value, so unlike the numbers they cannot show that one was read in place of
    // another.
    GetLastBossAllianceFlag_ = true;
    GetLastBossPublicFlag_ = true;
    GetLastBossCreatedByPlayerFlag_ = true;
    GetLastBossDamageInflicted_ = 11;
    GetPlayerXP_ = 12;
    GetSpecialAssignmentPrizeChance_ = 13;
    GetTimeInGameSeconds_ = 14;
    GetLastStartedPveMission_ = ferrox::NewString("GetLastStartedPveMission");
    GetHourlySCIncome_ = 15;
    GetCurrentSafeCapacity_ = 16;
    GetNumSessions_ = 17;
    GetLoadingTime_ = 18;
    GetPlayerNickname_ = ferrox::NewString("GetPlayerNickname");
    GetPlayerClassTag_ = ferrox::NewString("GetPlayerClassTag");
    GetPlayerPveEnergyCap_ = 19;
    GetPlayerPveEnergy_ = 20;
    GetPlayerStaminaCap_ = 21;
    GetPlayerStamina_ = 22;
    GetPlayerHPCap_ = 23;
    GetPlayerHP_ = 24;
    GetPlayerStealth_ = 25;
    GetPlayerSpeed_ = 26;
    GetMaxAgentLevel_ = 27;
    GetAgentsCount_ = 28;
    GetAgentDoublesCount_ = 29;
    GetFacilityCount_ = 30;
    GetGearCount_ = 31;
    GetRecombinatorCount_ = 32;
    GetLastMissionOutcome_ = ferrox::NewString("GetLastMissionOutcome");
    GetActiveFaction_ = ferrox::NewString("GetActiveFaction");
    GetCurrentDeck_ = TextList::From({ferrox::NewString("a1"), ferrox::NewString("")});
    // The four deck number lists differ only in their first element, 33 to 36, which is what tells
    // them apart if two are swapped.
    GetCurrentDeckSpeed_ = IntList::From({33, -1});
    GetCurrentDeckStealth_ = IntList::From({34, -1});
    GetCurrentDeckXpLevel_ = IntList::From({35, -1});
    GetCurrentDeckTrainingLevel_ = IntList::From({36, -1});
    GetMusicFlag_ = true;
    GetGameFeature_ = GameFeature::Gear;
    GetGameFeatureTime_ = 37;
    get_hasOpponentInfo_ = true;
    GetInfluenceRank_ = 38;
    GetRating_ = 39;
    GetOpponentRating_ = 40;
    GetPlayerId_ = ferrox::NewString("GetPlayerId");
    GetOpponentPlayerId_ = ferrox::NewString("GetOpponentPlayerId");
    GetOpponentLevel_ = 41;
    GetOpponentRank_ = 42;
    GetOpponentAgentTrainingLevel_ = 43;
    GetRemainingPlayerPower_ = 44;
    GetRemainingOpponentPower_ = 45;
    GetOpponentAlliesCount_ = 46;
    GetAllianceID_ = ferrox::NewString("GetAllianceID");
    GetAllianceDisplayName_ = ferrox::NewString("GetAllianceDisplayName");
    GetMembersPolicy_ = ferrox::NewString("GetMembersPolicy");
    GetMinEntryLevel_ = 47;
    GetMinEntryBattleRank_ = 48;
    GetMembersCount_ = 49;
    GetBattlePoints_ = 50;
    GetAllianceLevel_ = 51;
    GetAllianceXP_ = 52;
    GetAllianceRole_ = ferrox::NewString("GetAllianceRole");
    GetWarsWon_ = 53;
    GetWarsFailed_ = 54;
    GetIAPPackName_ = ferrox::NewString("GetIAPPackName");
}

void RegisterFakeAnalyticsTrackerClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FakeAnalyticsTracker>(image, "Vorn.Tarnwick.Services.Analytics.Testing");
}

} // namespace Vorn::Tarnwick::Services::Analytics::Testing
