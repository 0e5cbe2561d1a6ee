// Vorn.Tarnwick.Services.Analytics.IAnalyticsTracker: what the analytics parameter sets read.
// The tracker implements it: its context and sender, then one query per reported value. A query
// reads the player's state, the rules, the alliance digest, the backend port, the settings or
// the context and changes nothing; none takes an argument. The list queries never answer null.
#pragma once

#include "Services/Analytics/AnalyticsContext.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Services::Analytics {

class IAnalyticsSender;

class IAnalyticsTracker {
    FERROX_INTERFACE(IAnalyticsTracker)
public:
    virtual ~IAnalyticsTracker() = default;

    virtual ferrox::Ref<AnalyticsContext> get_context() = 0;
    virtual IAnalyticsSender* get_sender() = 0;

    // Economy and player (the player state).
    virtual std::int32_t GetMonetizationCounter() = 0;
    // Real money spent times 100 in single precision, truncated (4.99 gives 498).
    virtual std::int32_t GetTotalIAPRevenue() = 0;
    virtual std::int32_t GetHardCurrencyBalance() = 0;
    virtual std::int32_t GetSoftCurrencyBalance() = 0;
    virtual std::int32_t GetThirdCurrencyBalance() = 0;
    virtual std::int32_t GetFourthCurrencyBalance() = 0;
    virtual std::int32_t GetFifthCurrencyBalance() = 0;
    virtual ferrox::Ref<IntList> GetSixCurrencyBalance() = 0;
    virtual std::int32_t GetPlayerLevel() = 0;

    // Missions and bosses (the context); texts are null when there is none.
    virtual ferrox::StringRef GetLastStartedMissionType() = 0;
    virtual ferrox::StringRef GetLastStartedMissionTier() = 0;
    virtual ferrox::StringRef GetLastStartedMission() = 0;
    virtual ferrox::StringRef GetLastUnlockedMission() = 0;
    virtual ferrox::Ref<IntList> GetMissionStats() = 0;
    virtual ferrox::StringRef GetLastBossUID() = 0;
    virtual bool GetLastBossAllianceFlag() = 0;
    virtual bool GetLastBossPublicFlag() = 0;
    virtual bool GetLastBossCreatedByPlayerFlag() = 0;
    virtual std::int32_t GetLastBossDamageInflicted() = 0;
    virtual std::int32_t GetPlayerXP() = 0;
    virtual std::int32_t GetSpecialAssignmentPrizeChance() = 0;
    virtual std::int32_t GetTimeInGameSeconds() = 0;
    virtual ferrox::StringRef GetLastStartedPveMission() = 0;

    // Player profile and forces (the rules, the settings, the context).
    virtual std::int32_t GetHourlySCIncome() = 0;
    virtual std::int32_t GetCurrentSafeCapacity() = 0;
    virtual std::int32_t GetNumSessions() = 0;
    virtual std::int32_t GetLoadingTime() = 0;
    virtual ferrox::StringRef GetPlayerNickname() = 0;
    virtual ferrox::StringRef GetPlayerClassTag() = 0;
    virtual std::int32_t GetPlayerPveEnergyCap() = 0;
    virtual std::int32_t GetPlayerPveEnergy() = 0;
    virtual std::int32_t GetPlayerStaminaCap() = 0;
    virtual std::int32_t GetPlayerStamina() = 0;
    virtual std::int32_t GetPlayerHPCap() = 0;
    virtual std::int32_t GetPlayerHP() = 0;
    virtual std::int32_t GetPlayerStealth() = 0;
    virtual std::int32_t GetPlayerSpeed() = 0;
    virtual std::int32_t GetMaxAgentLevel() = 0;
    virtual std::int32_t GetAgentsCount() = 0;
    virtual std::int32_t GetAgentDoublesCount() = 0;
    virtual std::int32_t GetFacilityCount() = 0;
    virtual std::int32_t GetGearCount() = 0;
    virtual std::int32_t GetRecombinatorCount() = 0;
    virtual ferrox::StringRef GetLastMissionOutcome() = 0;
    virtual ferrox::StringRef GetActiveFaction() = 0;
    virtual ferrox::Ref<TextList> GetCurrentDeck() = 0;
    virtual ferrox::Ref<IntList> GetCurrentDeckSpeed() = 0;
    virtual ferrox::Ref<IntList> GetCurrentDeckStealth() = 0;
    virtual ferrox::Ref<IntList> GetCurrentDeckXpLevel() = 0;
    virtual ferrox::Ref<IntList> GetCurrentDeckTrainingLevel() = 0;
    virtual bool GetMusicFlag() = 0;
    virtual GameFeature GetGameFeature() = 0;
    virtual std::int32_t GetGameFeatureTime() = 0;

    // PvP: the opponent queries answer 0 or null unless the current mission is a PvP
    // mission (get_hasOpponentInfo); the rank, the rating, the player id and the remaining power
    // do not depend on one.
    virtual bool get_hasOpponentInfo() = 0;
    virtual std::int32_t GetInfluenceRank() = 0;
    virtual std::int32_t GetRating() = 0;
    virtual std::int32_t GetOpponentRating() = 0;
    virtual ferrox::StringRef GetPlayerId() = 0;
    virtual ferrox::StringRef GetOpponentPlayerId() = 0;
    virtual std::int32_t GetOpponentLevel() = 0;
    virtual std::int32_t GetOpponentRank() = 0;
    virtual std::int32_t GetOpponentAgentTrainingLevel() = 0;
    // Hit points in percent of the maximum, rounded; 0 when the maximum is 0.
    virtual std::int32_t GetRemainingPlayerPower() = 0;
    virtual std::int32_t GetRemainingOpponentPower() = 0;
    virtual std::int32_t GetOpponentAlliesCount() = 0;

    // Alliance: null or 0 without a digest holding a valid summary.
    virtual ferrox::StringRef GetAllianceID() = 0;
    virtual ferrox::StringRef GetAllianceDisplayName() = 0;
    virtual ferrox::StringRef GetMembersPolicy() = 0;
    virtual std::int32_t GetMinEntryLevel() = 0;
    virtual std::int32_t GetMinEntryBattleRank() = 0;
    virtual std::int32_t GetMembersCount() = 0;
    virtual std::int32_t GetBattlePoints() = 0;
    virtual std::int32_t GetAllianceLevel() = 0;
    virtual std::int32_t GetAllianceXP() = 0;
    virtual ferrox::StringRef GetAllianceRole() = 0;
    virtual std::int32_t GetWarsWon() = 0;
    virtual std::int32_t GetWarsFailed() = 0;

    // Purchase.
    virtual ferrox::StringRef GetIAPPackName() = 0;
};

} // namespace Vorn::Tarnwick::Services::Analytics
