// A tracker double for the analytics tests and benchmark: every query answers a public member
// of the same name (with a trailing underscore) and the context is a real one.
#pragma once

#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
// A forward declaration is enough because this header only passes Image by reference.
class Image;
}

namespace Vorn::Tarnwick::Services::Analytics::Testing {

// clang-format off
#define VORN_FAKE_TRACKER_QUERIES(Q) \
    Q(std::int32_t, GetMonetizationCounter) \
    Q(std::int32_t, GetTotalIAPRevenue) \
    Q(std::int32_t, GetHardCurrencyBalance) \
    Q(std::int32_t, GetSoftCurrencyBalance) \
    Q(std::int32_t, GetThirdCurrencyBalance) \
    Q(std::int32_t, GetFourthCurrencyBalance) \
    Q(std::int32_t, GetFifthCurrencyBalance) \
    Q(ferrox::Ref<IntList>, GetSixCurrencyBalance) \
    Q(std::int32_t, GetPlayerLevel) \
    Q(ferrox::StringRef, GetLastStartedMissionType) \
    Q(ferrox::StringRef, GetLastStartedMissionTier) \
    Q(ferrox::StringRef, GetLastStartedMission) \
    Q(ferrox::StringRef, GetLastUnlockedMission) \
    Q(ferrox::Ref<IntList>, GetMissionStats) \
    Q(ferrox::StringRef, GetLastBossUID) \
    Q(bool, GetLastBossAllianceFlag) \
    Q(bool, GetLastBossPublicFlag) \
    Q(bool, GetLastBossCreatedByPlayerFlag) \
    Q(std::int32_t, GetLastBossDamageInflicted) \
    Q(std::int32_t, GetPlayerXP) \
    Q(std::int32_t, GetSpecialAssignmentPrizeChance) \
    Q(std::int32_t, GetTimeInGameSeconds) \
    Q(ferrox::StringRef, GetLastStartedPveMission) \
    Q(std::int32_t, GetHourlySCIncome) \
    Q(std::int32_t, GetCurrentSafeCapacity) \
    Q(std::int32_t, GetNumSessions) \
    Q(std::int32_t, GetLoadingTime) \
    Q(ferrox::StringRef, GetPlayerNickname) \
    Q(ferrox::StringRef, GetPlayerClassTag) \
    Q(std::int32_t, GetPlayerPveEnergyCap) \
    Q(std::int32_t, GetPlayerPveEnergy) \
    Q(std::int32_t, GetPlayerStaminaCap) \
    Q(std::int32_t, GetPlayerStamina) \
    Q(std::int32_t, GetPlayerHPCap) \
    Q(std::int32_t, GetPlayerHP) \
    Q(std::int32_t, GetPlayerStealth) \
    Q(std::int32_t, GetPlayerSpeed) \
    Q(std::int32_t, GetMaxAgentLevel) \
    Q(std::int32_t, GetAgentsCount) \
    Q(std::int32_t, GetAgentDoublesCount) \
    Q(std::int32_t, GetFacilityCount) \
    Q(std::int32_t, GetGearCount) \
    Q(std::int32_t, GetRecombinatorCount) \
    Q(ferrox::StringRef, GetLastMissionOutcome) \
    Q(ferrox::StringRef, GetActiveFaction) \
    Q(ferrox::Ref<TextList>, GetCurrentDeck) \
    Q(ferrox::Ref<IntList>, GetCurrentDeckSpeed) \
    Q(ferrox::Ref<IntList>, GetCurrentDeckStealth) \
    Q(ferrox::Ref<IntList>, GetCurrentDeckXpLevel) \
    Q(ferrox::Ref<IntList>, GetCurrentDeckTrainingLevel) \
    Q(bool, GetMusicFlag) \
    Q(GameFeature, GetGameFeature) \
    Q(std::int32_t, GetGameFeatureTime) \
    Q(bool, get_hasOpponentInfo) \
    Q(std::int32_t, GetInfluenceRank) \
    Q(std::int32_t, GetRating) \
    Q(std::int32_t, GetOpponentRating) \
    Q(ferrox::StringRef, GetPlayerId) \
    Q(ferrox::StringRef, GetOpponentPlayerId) \
    Q(std::int32_t, GetOpponentLevel) \
    Q(std::int32_t, GetOpponentRank) \
    Q(std::int32_t, GetOpponentAgentTrainingLevel) \
    Q(std::int32_t, GetRemainingPlayerPower) \
    Q(std::int32_t, GetRemainingOpponentPower) \
    Q(std::int32_t, GetOpponentAlliesCount) \
    Q(ferrox::StringRef, GetAllianceID) \
    Q(ferrox::StringRef, GetAllianceDisplayName) \
    Q(ferrox::StringRef, GetMembersPolicy) \
    Q(std::int32_t, GetMinEntryLevel) \
    Q(std::int32_t, GetMinEntryBattleRank) \
    Q(std::int32_t, GetMembersCount) \
    Q(std::int32_t, GetBattlePoints) \
    Q(std::int32_t, GetAllianceLevel) \
    Q(std::int32_t, GetAllianceXP) \
    Q(ferrox::StringRef, GetAllianceRole) \
    Q(std::int32_t, GetWarsWon) \
    Q(std::int32_t, GetWarsFailed) \
    Q(ferrox::StringRef, GetIAPPackName)
// clang-format on

class FakeAnalyticsTracker final : public System::Object, public IAnalyticsTracker {
    // Declares the runtime side of the class with System::Object as base; IAnalyticsTracker is not
    // mentioned here and is added in FERROX_DESCRIBE.
    FERROX_CLASS(FakeAnalyticsTracker, System::Object)
public:
    // Leaves the context and the list fields without objects. Tests should create the fake through
    // New, which fills them in.
    FakeAnalyticsTracker() = default;
    // Returns a tracker ready to be queried: context set, lists empty, numbers 0 and flags false.
    static ferrox::Ref<FakeAnalyticsTracker> New();

    // Public so that a test can prepare the context or put another in its place; get_context hands
    // out whatever is here at the time of the call.
    ferrox::Ref<AnalyticsContext> context;
    ferrox::Ref<AnalyticsContext> get_context() override { return context; }
    // This fake has no sender, so code under test that reaches for the tracker's sender has to
    // cope with null.
    IAnalyticsSender* get_sender() override { return nullptr; }

// Turns one row of the list into a field and its override: Q(std::int32_t, GetPlayerXP) becomes
// the field GetPlayerXP_, starting at 0, and GetPlayerXP() returning it. The override keyword
// makes the build fail if a row's name or type no longer matches the interface. Results are
// returned by value, but a returned Ref still points at the list held by the fake, so changes made
// through it show up in later answers.
#define VORN_FAKE_TRACKER_QUERY(Type_, Name_)                                                      \
    Type_ Name_##_{};                                                                              \
    Type_ Name_() override {                                                                       \
        return Name_##_;                                                                           \
    }
    // Expanded in the public section, which is what lets tests write the fields directly. A new
    // pure virtual query in IAnalyticsTracker needs a row in the list, or the class stays abstract
    // and New no longer compiles; it also needs a line in FillAll to get a recognisable value, and
    // one in New if it answers a list. The helper macro is undefined right after use so that it
    // does not leak into files including this header.
    VORN_FAKE_TRACKER_QUERIES(VORN_FAKE_TRACKER_QUERY)
#undef VORN_FAKE_TRACKER_QUERY

    // Every text answers its query's name, every integer a distinct number, flags true, lists
    // two elements; an alliance and an opponent are known.
    void FillAll();
};

// Adds the fake to the image the caller supplies, under the dotted form of this C++ namespace.
// That name is a string literal in the definition, so renaming the namespace here does not update
// it.
void RegisterFakeAnalyticsTrackerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics::Testing
