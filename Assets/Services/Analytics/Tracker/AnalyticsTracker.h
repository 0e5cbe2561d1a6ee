// Vorn.Tarnwick.Services.Analytics.AnalyticsTracker: the one service that listens to the game
// and turns what happens into analytics events. It hears the game-event hub from construction
// and the play rules once a player state is loaded, keeps what events must remember in the
// analytics context (its core stored as "analytics"), counts time in game and per feature, and
// answers the queries the parameter sets are built from. Main thread only.
#pragma once

#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::State {
class PlayState;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Services::Analytics {

class IAnalyticsSender;

// (the object the parameter sets are built from: this tracker) → the IAnalyticsSender that
// sends over them. The composition makes the parameter-set builder over the tracker and hands it
// to the catalogue's own factory.
class TrackerSenderFactory final
    : public ferrox::corlib::DelegateImpl<TrackerSenderFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<System::Object>> {
    // The runtime class names System::MulticastDelegate as its base, whereas the C++ base is the
    // DelegateImpl template. Its signature is object in, object out, so the result arrives as a
    // plain System::Object and has to be cast to IAnalyticsSender before use.
    FERROX_CLASS(TrackerSenderFactory, System::MulticastDelegate)
public:
    TrackerSenderFactory() = default;
};

namespace TrackerTypes {
namespace M = ::Vorn::Tarnwick::Game::Model;
using ItemInfo = ferrox::Ref<M::Enums::AnalyticItemInfo>;
} // namespace TrackerTypes

// The field list is kept once and expanded through the macro passed as F, which receives a type, a
// name and flags for each entry. A type with a comma in its template arguments would split into
// extra macro arguments, so it needs an alias first. Several services are held as System::Object
// and cast at use: the economy handlers cast _playerDigest to IAllianceDigest, _warfareDigest to
// IWarfareDigest and _reference to IReference, and treat a failed cast like an absent service.
#define VORN_ANALYTICSTRACKER_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _analyticsSender, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::AnalyticsContext>, _context,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _settings, ferrox::kFieldPrivate)                               \
    F(float, _lastRealtimeSinceStartup, ferrox::kFieldPrivate)                                     \
    F(bool, _isWaitingForSummaryAfterCreate, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _logPlayerInfo, ferrox::kFieldPrivate)

// The purchase and war handlers work in two steps: they write what an event needs into _context,
// then call the event's method on the sender, often without arguments. The values travel back
// through this object, since the sender is built over the tracker and the parameter sets ask the
// queries below. A handler therefore has to fill the context before it sends, and may clear a
// record only after the send.
class AnalyticsTracker final : public System::Object, public IAnalyticsTracker {
    FERROX_CLASS(AnalyticsTracker, System::Object)
public:
    // Seconds of time in game between two stores of the context.
    static constexpr float SAVE_TIME_IN_GAME_PERIOD = 10.0f;
    // The stored record of the context's core.
    static constexpr const char* SAVE_FILENAME = "analytics";

    VORN_ANALYTICSTRACKER_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticsTracker() = default;
    // senderFactory: the tracker → its IAnalyticsSender; reference: the IReference; vornOnPort:
    // the IVornOnPort; timer: the ITimer; serializer: the ISerializer; settings: the player
    // settings. Subscribes to the hub, loads the context, hooks the timer and starts the sender.
    static ferrox::Ref<AnalyticsTracker>
    New(ferrox::Ref<TrackerSenderFactory> senderFactory, ferrox::Ref<GameEvents> gameEvents,
        ferrox::Ref<System::Object> reference, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> settings);

    // Hands out the live context, not a snapshot. A caller can see awStructureContext appear
    // around a structure event and turn null again, while iapContext lasts from the purchase click
    // to its outcome.
    ferrox::Ref<AnalyticsContext> get_context() override { return _context; }
    IAnalyticsSender* get_sender() override;
    // Clears the context's save request.
    void ResetSaved();
    // The player's state through the rules (null before the load-complete event).
    ferrox::Ref<Game::Model::State::PlayState> get_playState();

    // ---- Queries ----
    std::int32_t GetMonetizationCounter() override;
    std::int32_t GetTotalIAPRevenue() override;
    // Also read by HandleIAPSuccess, which passes this balance, the soft balance and the time in
    // game as arguments of the success event, so all three are taken when the purchase closes and
    // not when it was clicked.
    std::int32_t GetHardCurrencyBalance() override;
    std::int32_t GetSoftCurrencyBalance() override;
    std::int32_t GetThirdCurrencyBalance() override;
    std::int32_t GetFourthCurrencyBalance() override;
    std::int32_t GetFifthCurrencyBalance() override;
    ferrox::Ref<IntList> GetSixCurrencyBalance() override;
    std::int32_t GetPlayerLevel() override;
    ferrox::StringRef GetLastStartedMissionType() override;
    ferrox::StringRef GetLastStartedMissionTier() override;
    ferrox::StringRef GetLastStartedMission() override;
    ferrox::StringRef GetLastUnlockedMission() override;
    ferrox::Ref<IntList> GetMissionStats() override;
    ferrox::StringRef GetLastBossUID() override;
    bool GetLastBossAllianceFlag() override;
    bool GetLastBossPublicFlag() override;
    bool GetLastBossCreatedByPlayerFlag() override;
    std::int32_t GetLastBossDamageInflicted() override;
    std::int32_t GetPlayerXP() override;
    std::int32_t GetSpecialAssignmentPrizeChance() override;
    std::int32_t GetTimeInGameSeconds() override;
    ferrox::StringRef GetLastStartedPveMission() override;
    std::int32_t GetHourlySCIncome() override;
    std::int32_t GetCurrentSafeCapacity() override;
    std::int32_t GetNumSessions() override;
    std::int32_t GetLoadingTime() override;
    ferrox::StringRef GetPlayerNickname() override;
    ferrox::StringRef GetPlayerClassTag() override;
    std::int32_t GetPlayerPveEnergyCap() override;
    std::int32_t GetPlayerPveEnergy() override;
    std::int32_t GetPlayerStaminaCap() override;
    std::int32_t GetPlayerStamina() override;
    std::int32_t GetPlayerHPCap() override;
    std::int32_t GetPlayerHP() override;
    std::int32_t GetPlayerStealth() override;
    std::int32_t GetPlayerSpeed() override;
    std::int32_t GetMaxAgentLevel() override;
    std::int32_t GetAgentsCount() override;
    std::int32_t GetAgentDoublesCount() override;
    std::int32_t GetFacilityCount() override;
    std::int32_t GetGearCount() override;
    std::int32_t GetRecombinatorCount() override;
    ferrox::StringRef GetLastMissionOutcome() override;
    ferrox::StringRef GetActiveFaction() override;
    ferrox::Ref<TextList> GetCurrentDeck() override;
    ferrox::Ref<IntList> GetCurrentDeckSpeed() override;
    ferrox::Ref<IntList> GetCurrentDeckStealth() override;
    ferrox::Ref<IntList> GetCurrentDeckXpLevel() override;
    ferrox::Ref<IntList> GetCurrentDeckTrainingLevel() override;
    bool GetMusicFlag() override;
    GameFeature GetGameFeature() override;
    std::int32_t GetGameFeatureTime() override;
    bool get_hasOpponentInfo() override;
    std::int32_t GetInfluenceRank() override;
    std::int32_t GetRating() override;
    std::int32_t GetOpponentRating() override;
    ferrox::StringRef GetPlayerId() override;
    ferrox::StringRef GetOpponentPlayerId() override;
    std::int32_t GetOpponentLevel() override;
    std::int32_t GetOpponentRank() override;
    std::int32_t GetOpponentAgentTrainingLevel() override;
    std::int32_t GetRemainingPlayerPower() override;
    std::int32_t GetRemainingOpponentPower() override;
    std::int32_t GetOpponentAlliesCount() override;
    ferrox::StringRef GetAllianceID() override;
    ferrox::StringRef GetAllianceDisplayName() override;
    ferrox::StringRef GetMembersPolicy() override;
    std::int32_t GetMinEntryLevel() override;
    std::int32_t GetMinEntryBattleRank() override;
    std::int32_t GetMembersCount() override;
    std::int32_t GetBattlePoints() override;
    std::int32_t GetAllianceLevel() override;
    std::int32_t GetAllianceXP() override;
    ferrox::StringRef GetAllianceRole() override;
    std::int32_t GetWarsWon() override;
    std::int32_t GetWarsFailed() override;
    // The pack name of a purchase is kept in _context->iapContext, which exists from the purchase
    // click until an outcome handler has sent its event. Outside that span there is no purchase
    // record to take a name from.
    ferrox::StringRef GetIAPPackName() override;

    // ---- Time, persistence and the first gameplay ----
    void HandleOnUpdate();
    void HandleOnPause(bool paused);
    void SaveContext();

private:
    // Returns a reference, so callers use it without a null test. A sender must therefore exist
    // before the first event can reach a handler.
    IAnalyticsSender& Sender();
    // The player's alliance digest has an alliance with a valid summary.
    bool HasValidDigestSummary();
    // The alliance information when the digest's summary is valid, else null.
    ferrox::Ref<Game::Model::Alliances::Rules::AllianceRules> AllianceInfoIfValid();
    void SubscribeOnGameEvents();
    // Handlers write through _context without checking it, so a context must be in place before
    // the first event is delivered.
    void LoadContext();
    void CreateContext();
    void ResetContext();
    void CheckFirstGameplay();

    // ---- Pass-through and subscription handlers ----
    void HandleLoadComplete(ferrox::Ref<Game::Model::Rules::PlayRules> rules);
    void AttachRuleHandlers(Game::Model::Rules::PlayRules& rules, bool attach);
    // Handlers read the two digests from _playerDigest and _warfareDigest. While _warfareDigest is
    // empty HandleAWWarStarted returns without an event, and while either is empty
    // GetStructureContext yields null, so the structure events go out without a structure record.
    void InitAlliance(ferrox::Ref<System::Object> playerDigest,
                      ferrox::Ref<System::Object> warfareDigest);
    void LogGamePlayerInfo();
    void CheckWaitingForSummary();
    void HandleMaintenance();
    void HandleNetworkError(ferrox::StringRef error);
    void HandleFeatureStarted(GameFeature feature);
    void HandleCurrentFeatureEnded();
    void HandleTutorialStarted();
    void HandleFactionSelected();
    void HandleTutorialStepCompleted(AnalyticTutorialStep step);
    void HandleOnPlayerLevelUp();
    void HandleChoiceMade(ferrox::StringRef choice);
    void HandleAllianceCreated();
    void HandleAllianceApplied();
    void HandleAllianceJoined();
    void HandleAllianceDeclineApply();
    void HandleAllianceDeclineInvite();
    void HandleAllianceLeft(bool self);
    void HandleAlliancePromoted(ferrox::StringRef memberId);
    void HandleAllianceDemoted(ferrox::StringRef memberId);
    void HandleAllianceInvite();
    void HandleAllianceRemove();
    void HandleChatOpened(Game::Model::Chat::RoomType room);
    void HandleChatSent(Game::Model::Chat::RoomType room);
    void HandleADDisplay(ferrox::StringRef network);
    void HandleADClicked(ferrox::StringRef network);
    void HandleADTypeChanged(ferrox::StringRef placement);
    void OnForcedUpdateProcessed(bool upToDate);
    void OnConfigLoadStarted(ferrox::StringRef id, ferrox::StringRef url);
    void OnConfigLoadFinished(ferrox::StringRef id, ferrox::StringRef url);
    void OnConfigLoadFinishedWithError(ferrox::StringRef id, ferrox::StringRef url,
                                       ferrox::ExceptionRef error);
    void OnAbTestingResolutionStarted(ferrox::StringRef id);
    void OnAbTestingResolutionFinished(ferrox::StringRef id, ferrox::StringRef variant);
    void OnAbTestingResolutionFinishedWithError(ferrox::StringRef id, ferrox::ExceptionRef error);
    void OnRequestStarted(ferrox::StringRef id, ferrox::StringRef contentId);
    void OnRequestFinished(ferrox::StringRef id, ferrox::StringRef contentId,
                           std::int32_t duration);
    void OnRequestFinishedWithError(ferrox::StringRef id, ferrox::StringRef contentId,
                                    ferrox::ExceptionRef error, std::int32_t duration);

    // ---- Missions ----
    void HandlePvEMissionEnter(ferrox::StringRef missionId);
    void HandlePvEMissionAction(ferrox::StringRef missionId,
                                ferrox::Ref<Game::Model::State::Pve::PveMissionState> state);
    void HandlePvEMissionForfeit(ferrox::StringRef missionId,
                                 ferrox::Ref<Game::Model::State::Pve::PveMissionState> state);
    void HandlePvEMissionComplete(ferrox::StringRef missionId);
    void HandlePvPMissionEnter(ferrox::Ref<Game::Model::State::Pvp::PvpMissionState> state,
                               ferrox::Ref<Game::Model::State::Pvp::PvpOpponent> opponent);
    void HandlePvPMissionAction(ferrox::Ref<Game::Model::State::Pvp::PvpMissionState> state,
                                ferrox::Ref<Game::Model::State::Pvp::PvpOpponent> opponent,
                                bool noPower);
    void HandlePvPMissionExecution(ferrox::Ref<Game::Model::State::Pvp::PvpMissionState> state,
                                   bool goesOn);
    void HandlePvPMissionForfeit();
    void HandlePvPmatchmakingStarted();
    void HandlePvPmatchmakingFailed(ferrox::StringRef reason);
    void HandleAWPmatchmakingFailed(ferrox::StringRef reason);
    void HandleAWMissionAction(ferrox::Ref<Game::Model::Warfare::HitSoldierResult> result,
                               bool isOpponent, ferrox::StringRef targetId, bool finishing);
    void HandleBastionChanged();
    void HandleWarStateChanged();
    void HandleBossAction(
        ferrox::ArrayRef<ferrox::Ref<Game::Model::Infusions::InfusionOutcome>> outcomes,
        ferrox::Ref<Game::Model::State::Infusions::InfusionState> state);
    void HandleBossTimeout(ferrox::Ref<Game::Model::State::Infusions::InfusionState> state);
    void HandleBossDefeated(ferrox::Ref<Game::Model::State::Infusions::InfusionState> state);
    void HandleBossForfeit();
    void HandleBossListChanged(
        ferrox::ArrayRef<ferrox::Ref<Game::Model::State::Infusions::InfusionInfo>> infos);
    void StartNewMission(ferrox::Ref<MissionContext> mission, MissionResult previousEnd);
    // While currentMission is set, HandleTCAcquired adds soft currency of source type GAME to the
    // mission's scSum and sends nothing for it. The sum lives in that record, so it has to be read
    // before the record is dropped or replaced; otherwise the income is missing from the events.
    void EndCurrentMission(MissionResult result);
    void StartNewPveMission(ferrox::StringRef missionId);
    void StartNewPvpMission(ferrox::Ref<Game::Model::State::Pvp::PvpMissionState> state,
                            ferrox::Ref<Game::Model::State::Pvp::PvpOpponent> opponent);
    void StartNewAWMission(bool isOpponent, ferrox::StringRef targetId);
    void UpdateAWMissionParams(MissionContext* mission);
    void StartNewBossMission(ferrox::StringRef bossUid, ferrox::StringRef eventId,
                             Game::Model::State::Infusions::InfusionState* state);

    // ---- Economy, purchases and the alliance war ----
    void HandleOnGameItemAcquired(TrackerTypes::ItemInfo info);
    void HandleSpeedUp(TrackerTypes::ItemInfo info);
    void HandleGameItemLost(TrackerTypes::ItemInfo info);
    void HandleHCAcquired(TrackerTypes::ItemInfo info);
    void HandleHCLost(TrackerTypes::ItemInfo info);
    // Chooses among three outcomes by currency and source. With a mission running, an SC record of
    // 50 from GAME raises scSum by 50 and sends no event. The same record without a mission, or
    // with another source type, goes to ECO__SC_SOURCE. A record in another currency, such as AF,
    // goes to ECO__TC_SOURCE.
    void HandleTCAcquired(TrackerTypes::ItemInfo info);
    // Splits SC from the other currencies like HandleTCAcquired, but SC spent during a mission is
    // reported at once and is not subtracted from scSum, which therefore counts grants and not a
    // net balance.
    void HandleTCLost(TrackerTypes::ItemInfo info);
    // The origin is kept in the context beside the purchase record, not inside it. The outcome
    // handlers drop the record and leave the origin as it is, so it outlives the purchase.
    void HandleAddCurrencyClicked(IAPOrigin origin);
    // Opens the purchase record that the three outcome handlers later close. A second click before
    // an outcome replaces the first record, so one purchase is tracked at a time.
    void HandleIAPPurchaseClicked(ferrox::Ref<Game::Model::Reference::Items::IAPRef> product);
    void HandleIAPCancelClicked(ferrox::StringRef productId, ferrox::StringRef transactionId);
    // errorType takes precedence over code: the number is reported only when errorType is
    // NO_ERROR, so with a named error the number does not reach the event.
    void HandleIAPFail(ferrox::StringRef productId, ferrox::StringRef transactionId,
                       std::int32_t code, ::Vorn::Vornon::ErrorType errorType);
    void HandleIAPSuccess(ferrox::StringRef productId, ferrox::StringRef transactionId);
    // Creates the war record only when the war info says a war is on and the opponent's digest has
    // a valid summary. If either is missing nothing is stored or sent, and HandleAWWarEnded then
    // finds no new record to close.
    void HandleAWWarStarted(bool unused);
    // Needs the record left by HandleAWWarStarted; without it, or without a result, neither the
    // end event nor the reward is reported. The record is cleared at the end, so a second call for
    // the same war does nothing.
    void HandleAWWarEnded(ferrox::Ref<Game::Model::Warfare::PreviousWarResult> result);
    // Stores the latest count in the context itself and sends nothing. Each call overwrites the
    // previous value, and HandleAWWarEnded does not reset it, as the count is not part of
    // awContext.
    void HandleAWWarparticipatedChanged(std::int32_t count);
    // This handler and the three after it are defined by a macro in AnalyticsTrackerEconomy.cpp,
    // so a search for their names finds macro arguments and no written-out body.
    void HandleSlotOccupied(ferrox::StringRef structureId);
    void HandleSlotCleared(ferrox::StringRef structureId);
    void HandleKeycardPlaced(ferrox::StringRef structureId);
    void HandleKeycardRemoved(ferrox::StringRef structureId);
    void HandleBastionStructureSpecializationStarted(
        ferrox::StringRef structureId, ferrox::Ref<Game::Model::Warfare::StructureRef> structure);
    void HandleBastionStructureUpgradeStarted(
        ferrox::StringRef structureId,
        ferrox::Ref<Game::Model::Warfare::StructureUpgradeRankRef> rank);
    // Reports one payment from both sides: a sink for the funds paid and a source for the upgrade
    // received. Both carry the same item name, which ties them together.
    void StructureFundsSpent(ferrox::StringRef structureId, std::int32_t cost);
    // Builds a new record on each call, so the values are those of the moment. Null means that the
    // player's alliance, the structure or its war facts could not be found; the callers store the
    // null and send their event all the same.
    ferrox::Ref<AWStructureContext> GetStructureContext(ferrox::StringRef structureId);
    // Opens the purchase record of the product for a closing event.
    void TakeIAPContext(ferrox::StringRef productId);
};

// AnalyticsTracker and the settings interface it reads.
void RegisterAnalyticsTrackerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
