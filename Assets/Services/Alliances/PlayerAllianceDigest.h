// Vorn.Tarnwick.Services.PlayerAllianceDigest: the cache of the player's own alliance and of the
// player's standing towards alliances (rank, applications, invites). While the player has an
// alliance it keeps its alliance chat room, the alliance notifications room and the alliance's
// broadcast channel open. Every alliance change is applied once, by its push revision, whether it
// arrives as a client push, as a message of the notifications room or as the answer to the
// player's own order.
#pragma once

#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Play/AllianceDigestReplies.h"
#include "Services/Alliances/AllianceDigest.h"

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

namespace Vorn::ClientKit::Chat {
class ChatMessage;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::Pushes {
class AlliancePush;
}
namespace Vorn::Tarnwick::Game::Operators {
class BaseChatRoom;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class Cheat;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services {

using NotificationCreated = System::Action<ferrox::Ref<System::Object>>;
using DigestScreenCommand = System::Action<bool>;

#define VORN_PLAYERALLIANCEDIGEST_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _transmitter, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _broadcastsListener, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState>, _player,            \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _hasValidApplications, ferrox::kFieldPrivate)                                          \
    F(bool, _hasValidInvites, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _applicationsOperation,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _invitesOperation, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _notificationsRoom,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _broadcastChannel, ferrox::kFieldPrivate)                                 \
    F(bool, _isRequestingPlayer, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestScreenCommand>, _enableScreenCommand,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _roomHandler, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _groupStateHandler, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _groupAttributesHandler, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Object>, _groupMembershipHandler, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Object>, _upgradeDoneHandler, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _durableFinishedHandler, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Object>, _warStateOperation, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _notificationDigest, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnApplicationsChanged,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnInvitesChanged,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnPlayerKickedFromAlliance,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnAllianceChanged,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AllyRankChanged>, OnPlayerRankWasChanged,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnPolicyChanged,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::InviteRemovedHandler>, OnInviteRemoved,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::DigestChanged>, OnWarStateSyncRequired,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StructureUpgradeStatusChanged>,                      \
      OnStructureUpgradeStatusChanged, ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::NextWarCheckTimeChanged>, OnNextWarCheckTimeChanged, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BastionDynamicsPushReceived>,                        \
      OnAllianceBastionDynamicsPushReceived, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::SeasonChanged>, OnSeasonChanged,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::NotificationCreated>, OnNotificationCreated,         \
      ferrox::kFieldPrivate)

class PlayerAllianceDigest final
    : public AllianceDigest,
      public IPlayerAllianceDigest,
      public IWarPlayerAllianceDigest,
      public IPlayerAllianceDigestPushes,
      public ::Vorn::Tarnwick::Game::Operators::IAllianceOrders,
      public ::Vorn::Tarnwick::Game::Operators::IBastionOrders,
      public ::Vorn::Tarnwick::Game::Operators::IAllianceWarfareOrders {
    FERROX_CLASS(PlayerAllianceDigest, AllianceDigest)
public:
    using AlliancePush = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AlliancePush;
    using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
    using InviteState = ::Vorn::Tarnwick::Game::Model::Alliances::State::InviteState;
    using SeasonRef = ::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef;

    // Seconds the backend has to confirm the subscription to the alliance's group notifications.
    static constexpr float SUBSCRIBE_TIMEOUT = 30.0f;
    // Seconds after which a push that arrives as a notifications-room message is stale.
    static constexpr double CHAT_MESSAGES_TIMEOUT = 60.0;
    // Revisions remembered; the oldest go first once more have been applied. The backend's
    // revisions are time ticks, so a push repeated after this many newer changes is far older
    // than any route delivers.
    static constexpr std::size_t kRememberedRevisions = 4096;

    VORN_PLAYERALLIANCEDIGEST_FIELDS(FERROX_DECLARE_FIELD)
    PlayerAllianceDigest() = default;
    // The base digest's arguments, then transmitter: the IClientPushTransmitter (may be null);
    // broadcastsListener: the IBroadcastsListener (may be null); vornOnPort: the backend port;
    // enableScreenCommand: false disables the screen, true enables it; gameEvents: the hub.
    // chatService (of the base arguments) is the ChatService (may be null).
    static ferrox::Ref<PlayerAllianceDigest>
    New(ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> chatService,
        ferrox::StringRef allianceName, std::int32_t defaultHistoryPageSize,
        ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> netCmdFactory,
        bool useOfflineEmulation, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> logger,
        ferrox::Ref<System::Object> transmitter, ferrox::Ref<System::Object> broadcastsListener,
        ferrox::Ref<System::Object> reference, ferrox::Ref<DigestScreenCommand> enableScreenCommand,
        ferrox::Ref<System::Object> timeProvider, ferrox::Ref<Analytics::GameEvents> gameEvents);

#define VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(Name_, Type_)                                         \
    void add_##Name_(ferrox::Ref<Type_> handler) override;                                         \
    void remove_##Name_(ferrox::Ref<Type_> handler) override;
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnInviteRemoved, InviteRemovedHandler)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnAllianceChanged, DigestChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnWarStateSyncRequired, DigestChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnNextWarCheckTimeChanged, NextWarCheckTimeChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnAllianceBastionDynamicsPushReceived,
                                         BastionDynamicsPushReceived)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnStructureUpgradeStatusChanged,
                                         StructureUpgradeStatusChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnSeasonChanged, SeasonChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnPlayerRankWasChanged, AllyRankChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnApplicationsChanged, DigestChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnInvitesChanged, DigestChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnPlayerKickedFromAlliance, DigestChanged)
#undef VORN_PLAYERALLIANCEDIGEST_EVENT_DECL
#define VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(Name_, Type_)                                         \
    void add_##Name_(ferrox::Ref<Type_> handler);                                                  \
    void remove_##Name_(ferrox::Ref<Type_> handler);
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnPolicyChanged, DigestChanged)
    VORN_PLAYERALLIANCEDIGEST_EVENT_DECL(OnNotificationCreated, NotificationCreated)
#undef VORN_PLAYERALLIANCEDIGEST_EVENT_DECL

    // The base digest's operations, seen through every interface.
    ferrox::Ref<AllianceInfo> GetInfo() override {
        return AllianceDigest::GetInfo();
    }
    ferrox::Ref<AllianceRules> GetRules() override {
        return AllianceDigest::GetRules();
    }
    ferrox::StringRef GetName() override {
        return AllianceDigest::GetName();
    }
    bool HasAlliance() override {
        return AllianceDigest::HasAlliance();
    }
    bool get_HasAlliance() override {
        return AllianceDigest::HasAlliance();
    }
    bool HasValidSummary() override {
        return AllianceDigest::HasValidSummary();
    }
    void SetAlliance(ferrox::StringRef allianceId, bool resyncEverythingNow) override {
        AllianceDigest::SetAlliance(std::move(allianceId), resyncEverythingNow);
    }
    bool HasValidBastion() override {
        return AllianceDigest::HasValidBastion();
    }
    ferrox::Ref<System::Object> RequestBastion(bool canRequestRoster) override {
        return AllianceDigest::RequestBastion(canRequestRoster);
    }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::add_OnSummarySynced(std::move(h));
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::remove_OnSummarySynced(std::move(h));
    }
    void add_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::add_OnRosterSynced(std::move(h));
    }
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::remove_OnRosterSynced(std::move(h));
    }
    void add_OnBastionChanged(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::add_OnBastionChanged(std::move(h));
    }
    void remove_OnBastionChanged(ferrox::Ref<System::Action<>> h) override {
        AllianceDigest::remove_OnBastionChanged(std::move(h));
    }

    // The summary attributes and the player's ally state; the summary is valid with both.
    ferrox::Ref<System::Object> RequestSummary() override;
    // The player's ally state in the alliance (null until the summary brings it).
    ferrox::Ref<AllyState> GetPlayer() override;
    // Null when the player may not manage applications (or the ally state is not known yet).
    ferrox::Ref<System::Object> RequestApplications() override;
    bool HasValidApplications() override;
    ferrox::Ref<System::Object> RequestInvites() override;
    bool HasValidInvites() override;
    // Regenerates the player's alliance-war energy and runs the rules' durables check (only with
    // an alliance and a bastion in the cache).
    void ClientCheckDurables() override;

    // ---- Orders ----
    using ValidationAnswer = ::Vorn::Tarnwick::Game::Operators::ValidationAnswer;
    using WarfareAnswer = ::Vorn::Tarnwick::Game::Operators::WarfareAnswer;
    using WarfareFailed = ::Vorn::Tarnwick::Game::Operators::WarfareFailed;
    // Sends a war order as an order command (refused in offline emulation); the answer goes to
    // onResponse as a WarfareOrderResponse, a failure to onFail. Returns the enqueued command.
    ferrox::Ref<System::Object> ExecuteWarfareOrder(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::WarfareOrder> order,
        ferrox::Ref<WarfareAnswer> onResponse, ferrox::Ref<WarfareFailed> onFail) override;
    // One war-state order at a time: while one is out it is returned (the new callback is not
    // attached to it).
    ferrox::Ref<System::Object> SyncWarState(ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object> GetBastionSlots(ferrox::StringRef allianceId,
                                                ferrox::Ref<ValidationAnswer> answer) override;
    // The bastion orders; the answer goes to the callback whatever its validation. Without an
    // alliance UpdateSlot, UpgradeStructure, SpecializeStructure and SetWarTimeslots send
    // nothing and return null.
    ferrox::Ref<System::Object> SetupBastionSlot(ferrox::StringRef replacementPlayerId,
                                                 ferrox::StringRef targetPlayerId,
                                                 ferrox::StringRef structureId,
                                                 ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object> AssignKeycard(ferrox::StringRef playerHolderId,
                                              ferrox::StringRef previousHolderId,
                                              ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    SetupBastionSlotOrFail(ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
                           ferrox::StringRef structureId, ferrox::Ref<ValidationAnswer> answer,
                           ferrox::Ref<WarfareFailed> onFailure) override;
    ferrox::Ref<System::Object> AssignKeycardOrFail(ferrox::StringRef playerHolderId,
                                                    ferrox::StringRef previousHolderId,
                                                    ferrox::Ref<ValidationAnswer> answer,
                                                    ferrox::Ref<WarfareFailed> onFailure) override;
    ferrox::Ref<System::Object> UpdateSlot(ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object> UpgradeStructure(ferrox::StringRef structureId,
                                                 ferrox::StringRef upgradeId,
                                                 ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object> SpecializeStructure(ferrox::StringRef structureId,
                                                    ferrox::StringRef specializedStructureId,
                                                    ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object>
    UpgradeStructureOrFail(ferrox::StringRef structureId, ferrox::StringRef upgradeId,
                           ferrox::Ref<ValidationAnswer> answer,
                           ferrox::Ref<WarfareFailed> onFailure) override;
    ferrox::Ref<System::Object> SpecializeStructureOrFail(
        ferrox::StringRef structureId, ferrox::StringRef specializedStructureId,
        ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> onFailure) override;
    ferrox::Ref<System::Object> SetWarTimeslots(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>> slotIds,
        ::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
        ferrox::Ref<ValidationAnswer> answer) override;
    ferrox::Ref<System::Object> SetWarTimeslotsOrFail(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>> slotIds,
        ::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
        ferrox::Ref<ValidationAnswer> answer, ferrox::Ref<WarfareFailed> onFailure) override;
    // The game's notification digest (an INotificationDigest): a level-up among its pending
    // notifications updates the player's bastion slot.
    void SetupNotificationDigest(ferrox::Ref<System::Object> digest);
    void HandlePlayRulesNotification();
    // Declines the cached invite of that alliance; without one nothing is sent.
    void
    AllianceRejectInvite(ferrox::StringRef allianceId,
                         ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ValidationResultCallback>
                             onValidationResult) override;
    // The membership orders. Each hands the answer to onValidationResult whatever its validation;
    // the cache changes only on a passed answer, and a change whose push came first (by
    // revision) is not applied again.
    using ApplicationState = ::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState;
    using RecruitmentStatus = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
    using RecruitmentPolicy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;
    void AllianceKick(ferrox::StringRef targetAllyId,
                      ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceChangeRank(ferrox::StringRef targetAllyId, AllyRank newRank, bool promotion,
                            ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceDisband(ferrox::StringRef allianceId,
                         ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceChangeRecruitmentPolicy(RecruitmentStatus status, RecruitmentPolicy policy,
                                         std::int32_t playerLevelRequired,
                                         std::int32_t playerBattleRankRequired,
                                         ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceJoin(ferrox::StringRef allianceId,
                      ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceSendApplication(ferrox::StringRef allianceId,
                                 ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceAcceptApplication(ferrox::StringRef allianceId,
                                   ferrox::Ref<ApplicationState> applicationState,
                                   ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceRejectApplication(ferrox::StringRef allianceId,
                                   ferrox::Ref<ApplicationState> applicationState,
                                   ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceSendInvite(ferrox::StringRef allianceId, ferrox::StringRef targetPlayerId,
                            ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceAcceptInvite(ferrox::Ref<InviteState> inviteState,
                              ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceLeave(ferrox::StringRef allianceId,
                       ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void ChangeAllianceSummaryOrder(ferrox::StringRef banner, ferrox::StringRef description,
                                    ferrox::Ref<ValidationAnswer> onValidationResult) override;
    // Charges the rename cost (hard currency) only on a passed answer.
    void ChangeAllianceNameOrder(ferrox::StringRef displayName,
                                 ferrox::Ref<ValidationAnswer> onValidationResult) override;
    void AllianceDonate(std::int32_t donationSC,
                        ferrox::Ref<ValidationAnswer> onValidationResult) override;
    // The same orders with a failure callback (may be null) for a command that ends unanswered.
    void AllianceKickOrFail(ferrox::StringRef targetAllyId,
                            ferrox::Ref<ValidationAnswer> onValidationResult,
                            ferrox::Ref<OrderFailed> onFail) override;
    void AllianceChangeRankOrFail(ferrox::StringRef targetAllyId, AllyRank newRank, bool promotion,
                                  ferrox::Ref<ValidationAnswer> onValidationResult,
                                  ferrox::Ref<OrderFailed> onFail) override;
    void AllianceChangeRecruitmentPolicyOrFail(RecruitmentStatus status, RecruitmentPolicy policy,
                                               std::int32_t playerLevelRequired,
                                               std::int32_t playerBattleRankRequired,
                                               ferrox::Ref<ValidationAnswer> onValidationResult,
                                               ferrox::Ref<OrderFailed> onFail) override;
    void AllianceAcceptApplicationOrFail(ferrox::StringRef allianceId,
                                         ferrox::Ref<ApplicationState> applicationState,
                                         ferrox::Ref<ValidationAnswer> onValidationResult,
                                         ferrox::Ref<OrderFailed> onFail) override;
    void AllianceRejectApplicationOrFail(ferrox::StringRef allianceId,
                                         ferrox::Ref<ApplicationState> applicationState,
                                         ferrox::Ref<ValidationAnswer> onValidationResult,
                                         ferrox::Ref<OrderFailed> onFail) override;
    void AllianceSendInviteOrFail(ferrox::StringRef allianceId, ferrox::StringRef targetPlayerId,
                                  ferrox::Ref<ValidationAnswer> onValidationResult,
                                  ferrox::Ref<OrderFailed> onFail) override;
    void ChangeAllianceSummaryOrderOrFail(ferrox::StringRef banner, ferrox::StringRef description,
                                          ferrox::Ref<ValidationAnswer> onValidationResult,
                                          ferrox::Ref<OrderFailed> onFail) override;
    void ChangeAllianceNameOrderOrFail(ferrox::StringRef displayName,
                                       ferrox::Ref<ValidationAnswer> onValidationResult,
                                       ferrox::Ref<OrderFailed> onFail) override;
    void AllianceDonateOrFail(std::int32_t donationSC,
                              ferrox::Ref<ValidationAnswer> onValidationResult,
                              ferrox::Ref<OrderFailed> onFail) override;
#ifdef TARNWICK_CHEATS
    // The alliance cheats: a passed answer asks for a war-state synchronisation.
    void Cheat(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat> cheat);
#endif
    // True when a passed answer's change is still to be applied (its revisions are new).
    bool IsNewChange(::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderResponse* response);
    void RemoveApplication(ApplicationState* application);
    template <bool Promoted>
    static void RankChanged(PlayerAllianceDigest& digest,
                            ::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderResponse& response,
                            System::Object* sent);

    // The durables check's answer (bound as its callback) and its end without one.
    void HandleDurablesChecked(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::WarfareOrderResponse> response);
    void HandleDurablesCheckFailed();

    // ---- Pushes and revisions ----
    // Applies a push once: a revision already applied (by any route) is skipped.
    void ProcessPush(ferrox::Ref<AlliancePush> push);
    bool WasPushHandled(std::int64_t revision);
    bool WasPushHandled(PushRevisions revisions) override;
    void AddPushRevisions(PushRevisions revisions) override;
    void HandleJoin(ferrox::StringRef targetId, ferrox::StringRef allianceId,
                    ferrox::Ref<AllianceOperationEntry> historyEntry);
    void HandlePlayerLeft(ferrox::Ref<AllianceOperationEntry> historyEntry) override;
    void HandleRankChanged(ferrox::StringRef playerId, AllyRank newRank,
                           ferrox::Ref<AllianceOperationEntry> historyEntry);
    void RemoveInvite(ferrox::Ref<InviteState> inviteState);
    void HandleFundsChanged(std::int32_t amount);
    void HandleSeasonChanged(ferrox::Ref<SeasonRef> season);
    // A message of the alliance notifications room: a push at most 60 s old is processed.
    void HandleOnAllianceNotificationRecieved(
        ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> chatMessage);
    // A client push from the transmitter: alliance pushes are processed, others ignored.
    void HandleClientPush(ferrox::Ref<System::Object> push);
    // The backend's group notifications: a change of the member list of the player's alliance
    // asks the roster again from its first page; other changes are only looked at.
    void HandleGroupStateModifiedCallback(ferrox::ObjectRef notification);
    void HandleGroupAttributesModifiedCallback(ferrox::ObjectRef notification);
    void HandleGroupMembershipModifiedCallback(ferrox::ObjectRef notification);

    // Answer handlers (bound as callbacks).
    void HandlePlayerAllyState(ferrox::Ref<AllyState> player);
    void HandleApplications(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<
            ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState>>>
            applications);
    void HandleApplicantAttributes(
        ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PlayersAttributes> attributes);
    void HandleInvites(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<InviteState>>>
            invites);
    // The invites request ended without a list: the invites keep what they were, and whoever
    // waits for them is told (OnInvitesChanged) that no answer is coming.
    void HandleInvitesFailed();
    void HandleStructureUpgradeDone(ferrox::StringRef structureId);
    void HandleOnDurableFinished();

protected:
    void HandleSummarySynced() override;
    void BeforeAllianceChanged(bool hadAlliance) override;
    void AfterAllianceChanged(bool hadAlliance) override;

private:
    bool IsLocalPlayer(const ferrox::StringRef& playerId);
    bool IsCurrentAlliance(const ferrox::StringRef& allianceId);
    void OpenAllianceConnections();
    void CloseAllianceConnections();
    void LeaveAllianceRooms();
    void AddGroupCallbacks();
    void RemoveGroupCallbacks();
    void SetupBroadcastsListener();
    void RemoveBroadcastsListener();
    void RecordRevision(std::int64_t revision);
    void Apply(AlliancePush* push);

    // The applied revisions: a bounded set (oldest out first).
    std::unordered_set<std::int64_t> _revisionSet;
    std::deque<std::int64_t> _revisionOrder;
};

void RegisterPlayerAllianceDigestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
