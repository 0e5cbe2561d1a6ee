// Vorn.Tarnwick.Game.Play.PlayOrders: the order facade. Each action builds one order (or one
// game-server command), fills its Args and hands it to one of five routings:
// - ExecuteOrder: the order command is enqueued unless offline, then the order runs locally;
// - ExecuteDirectiveOrder: the same, and a DirectiveResponse reply re-synchronises resources;
// - ExecutePvPOrder, ExecutePlayerRequestOrder, ExecuteAllianceOrder: the order command only,
//   its reply handed to the caller; refused in offline emulation.
// The command is built (and the order serialized into it) before the local execution, so the
// backend gets the order as the caller built it. The actions of the PvP, leaderboard, chat, mail
// and alliance-creation family live in PlayOrdersPvpActions.cpp and PlayOrdersSocialActions.cpp.
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Services/Events/GameEvents.h"

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// The name is enough here because the class is held through a Ref; PlayOrders.cpp includes the
// full header, since it dereferences the rules when a directive reply arrives.
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Orders {
// Incomplete types do for the signatures below. A file that turns one of these orders into a plain
// Order, as the routings do with Ref<Order>(order.Get()), must include the full definition,
// because the compiler accepts that conversion only after seeing the base class.
class PlayerOrder;
class DirectiveOrder;
class PvPOrder;
class PvPResponse;
class PlayerResponse;
namespace Alliances {
class AllianceOrder;
}
} // namespace Vorn::Tarnwick::Game::Model::Orders

namespace Vorn::Tarnwick::Game::Play {

using PvPResponseHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::PvPResponse>>;
using PlayerResponseHandler =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::PlayerResponse>>;

// The list is written once and expanded twice, by FERROX_DECLARE_FIELD in the class and by
// FERROX_RECORD_FIELD in the descriptor, so a new field is added here and nowhere else. The queue,
// command factory and executor are stored as System::Object and cast back at the point of use,
// which moves a wrong type from compile time to the first order that needs it. The routings do not
// touch _serializer, _gameEvents or _playerPrefs.
#define VORN_PLAYORDERS_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _orderExecutor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playRules,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)

// Create it with New. The default constructor leaves the services unset, and the first order sent
// through such an object throws a NullReferenceException. The class adds no locking of its own
// around its fields.
class PlayOrders final : public System::Object, public IPlayOrders {
    FERROX_CLASS(PlayOrders, System::Object)
public:
    VORN_PLAYORDERS_FIELDS(FERROX_DECLARE_FIELD)
    PlayOrders() = default;

    // dispatcher: the IOperationsQueue; commandFactory: the IFactoryFactory; orderExecutor: the
    // OrderExecutor; serializer: the ISerializer; playerPrefs: the IPlayerPrefsWrapper.
    // playSession (the IPlayInfo) and timer (the ITimer) are accepted and not kept.
    static ferrox::Ref<PlayOrders>
    New(ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> commandFactory,
        ferrox::Ref<System::Object> orderExecutor, ferrox::Ref<System::Object> playSession,
        ferrox::Ref<Model::Rules::PlayRules> playRules, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> timer, bool useOfflineEmulation,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        ferrox::Ref<System::Object> playerPrefs);

#ifdef TARNWICK_CHEATS
    // The override compiles only if IPlayOrders declares Cheat under the same condition.
    // TARNWICK_CHEATS must be set alike for all code that includes this header, or the translation
    // units would disagree about the class and its virtual table.
    void Cheat(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat> cheat) override;
#endif
    // Has no failure callback, so a caller that waits for onResponse alone cannot tell a failed
    // request from a slow one; ChangeNicknameOrFail is the form to use for that.
    void ChangeNickname(ferrox::StringRef nickname,
                        ferrox::Ref<NicknameChanged> onResponse) override;
    // onFailure takes no arguments: it can say that the request failed but not why.
    void ChangeNicknameOrFail(ferrox::StringRef nickname, ferrox::Ref<NicknameChanged> onResponse,
                              ferrox::Ref<System::Action<>> onFailure) override;
    void ChangeMotto(ferrox::StringRef newMotto) override;
    void PurchaseAgent(ferrox::StringRef agentRefId) override;
    void SpeedupDurable(std::int32_t durablePassport) override;
    // int32_t and bool convert into each other silently, so mixed-up arguments still compile:
    // BuyStoreItem(id, true, 3) means count 1 with canUseFree true.
    void BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) override;
    void UseStoreItem(ferrox::StringRef itemId) override;
    void PurchaseGearOrder(PlayOrdersTypes::GearMap gearsDict, bool instant) override;
    void CraftItemOrder(ferrox::Ref<PlayOrdersTypes::R::Items::ItemRef> itemRef,
                        bool instant) override;
    void PurchaseResourcesForHCOrder(PlayOrdersTypes::ResourceMap requiredResources,
                                     ferrox::Ref<AnalyticSinkInfo> sinkInfo) override;
    void ClaimObjectiveReward(ferrox::StringRef objectiveId) override;
    void SpendAttributePoints(PlayOrdersTypes::StatMap spent) override;
    void PurchaseHeal(std::int32_t cost) override;
    void SetFaction(ferrox::Ref<PlayOrdersTypes::R::Factions::FactionRef> faction,
                    bool grantAgent) override;
    void SetTeamPresetActive(std::int32_t presetIndx) override;
    // Three integers in a row: preset, then slot, then agent. The compiler cannot notice a wrong
    // order.
    void SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                           std::int32_t agentPassport) override;
    void PurchaseAgentHeal(std::int32_t agentPassport) override;
    void TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) override;
    // Four integers of one type. The agent to evolve comes first and the two used agents come
    // last, with the training level between them, so the three agent passports are not adjacent.
    void EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                     std::int32_t agentUsed1, std::int32_t agentUsed2) override;
    void UpgradeFacility(ferrox::Ref<PlayOrdersTypes::R::Facilities::FacilityUpgradeRef> facility,
                         bool instant) override;
    void CollectFacilityIncome() override;
    void CreatePersonalInfusion(ferrox::Ref<PlayOrdersTypes::R::Infusions::InfusionRef> infusionRef,
                                ferrox::StringRef playerId) override;
    void RewardActiveInfusion(ferrox::Ref<InfusionState> infusionState) override;
    void ClearActiveInfusions() override;
    // Takes the agent's state object, where the team and training actions above name an agent by
    // its integer passport.
    void AssignAgentToPvpMission(ferrox::Ref<AgentState> agent, std::int32_t slot) override;
    void PerformPvpAttack(ferrox::Ref<PvpMissionState> mission) override;
    void EquipGearToPvpMission(ferrox::Ref<PvpMissionState> mission,
                               ferrox::StringRef gearId) override;
    void StartPvpMission(PvpType type, ferrox::Ref<PvpOpponent> opponent,
                         ferrox::Ref<PvpOpponentState> opponentState,
                         ferrox::Ref<PvpMissionStarted> onResponse) override;
    void RetreatFromPvpMission(ferrox::Ref<PvpMissionState> mission) override;
    void FinishPvpMission(ferrox::Ref<PvpMissionState> mission) override;
    void DeployPvpAgents(ferrox::Ref<PvpMissionState> mission) override;
    // Besides calling onResponse it returns an object, typed as plain System::Object. A caller
    // that needs a particular interface of it has to cast and check the result, as Enqueue does
    // with the dispatcher.
    ferrox::Ref<System::Object>
    FindPvpOpponents(std::int32_t count, ferrox::Ref<PvpOpponentsFound> onResponse) override;
    void GainPvpEnergy(std::int32_t amount) override;
    // The role stands before the two slots, and both slots are plain integers.
    void ExchangePvpSlots(ferrox::Ref<PvpMissionState> mission, WardogRole role, std::int32_t slot1,
                          std::int32_t slot2) override;
    void PerformPvpExecution(
        ferrox::Ref<PvpMissionState> mission,
        ferrox::Ref<PlayOrdersTypes::R::Pvp::PvpExecutionRef> executionRef) override;
    void StartPveMission(ferrox::Ref<PlayOrdersTypes::R::Pve::PveMissionRef> missionRef,
                         ferrox::Ref<AgentState> agent) override;
    void MakePveChoice(ferrox::Ref<PveMissionState> mission, ferrox::StringRef choice) override;
    void PerformPveTap(ferrox::Ref<PveMissionState> mission) override;
    void ResumePveMission(ferrox::Ref<PveMissionState> mission) override;
    // A handler of type AllianceOrderValidated must be ready for null: ExecuteAllianceOrder
    // invokes it with null when the reply is not a ValidatedResponse. allianceId, banner and
    // description share one string type, so their order matters and is not checked.
    void AllianceCreate(ferrox::StringRef allianceId, ferrox::StringRef banner,
                        RecruitmentStatus status, RecruitmentPolicy policy,
                        ferrox::StringRef description,
                        ferrox::Ref<AllianceOrderValidated> onValidationResult) override;
    // The same parameters as AllianceCreate with onFailure added at the end. The two callbacks
    // answer different questions: onValidationResult carries a reply, while onFailure has no
    // arguments and so no reply to look at.
    void AllianceCreateOrFail(ferrox::StringRef allianceId, ferrox::StringRef banner,
                              RecruitmentStatus status, RecruitmentPolicy policy,
                              ferrox::StringRef description,
                              ferrox::Ref<AllianceOrderValidated> onValidationResult,
                              ferrox::Ref<System::Action<>> onFailure) override;
    void SendSelfMail(ferrox::Ref<GameMail> mail) override;
    void GetPlayerLeaderboard(ferrox::StringRef boardId, std::int32_t minRank, std::int32_t maxRank,
                              ferrox::Ref<PlayerLeaderboardReceived> onResponse) override;
    // Here too the failure callback comes without a reason.
    void GetPlayerLeaderboardOrFail(ferrox::StringRef boardId, std::int32_t minRank,
                                    std::int32_t maxRank,
                                    ferrox::Ref<PlayerLeaderboardReceived> onResponse,
                                    ferrox::Ref<System::Action<>> onFailure) override;
    // Takes no board id, just the rank range.
    void
    GetPlayerActiveEventLeaderboard(std::int32_t minRank, std::int32_t maxRank,
                                    ferrox::Ref<PlayerLeaderboardReceived> onResponse) override;
    // The player id comes first here, while the other leaderboard calls that take a board id begin
    // with it. Both are strings, so swapped ids would compile and ask for the wrong board.
    void GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                                   ferrox::Ref<PlayerScoreReceived> onResponse) override;
    void FinishLeaderboard(ferrox::StringRef boardId,
                           ferrox::Ref<LeaderboardFinished> onResponse) override;
    void RewardLeaderboard(
        ferrox::Ref<PlayOrdersTypes::R::Prizes::RewardRef> leaderboardReward) override;
    void StartLeaderboard(ferrox::StringRef boardId) override;
    ferrox::Ref<System::Object>
    SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived> onResponse) override;
    ferrox::Ref<System::Object>
    GetGroupsLeaderboard(ferrox::StringRef boardId, std::int32_t minRank, std::int32_t maxRank,
                         ferrox::Ref<GroupLeaderboardReceived> onResponse) override;
    // Selects by score and by page, where GetGroupsLeaderboard selects by rank. Four integers
    // stand side by side, first the score range and then the page and its size, so mixing up the
    // pairs goes unnoticed by the compiler.
    ferrox::Ref<System::Object>
    GetGroupLeaderboardByScore(ferrox::StringRef boardId, std::int32_t minScore,
                               std::int32_t maxScore, std::int32_t page, std::int32_t pageSize,
                               bool ascending,
                               ferrox::Ref<GroupLeaderboardReceived> onResponse) override;
    // Adds onFailure after onResponse and still returns an object, so a caller can hold the result
    // and hear of a failure as well.
    ferrox::Ref<System::Object> GetGroupLeaderboardByScoreOrFail(
        ferrox::StringRef boardId, std::int32_t minScore, std::int32_t maxScore, std::int32_t page,
        std::int32_t pageSize, bool ascending, ferrox::Ref<GroupLeaderboardReceived> onResponse,
        ferrox::Ref<System::Action<>> onFailure) override;
    // The chat actions take onFail as a required argument, where the nickname, alliance-creation
    // and leaderboard actions have a separate OrFail form.
    void JoinChatRoom(ferrox::StringRef roomName, ferrox::Ref<PlayOrderDone> onResponse,
                      ferrox::Ref<PlayOrderFailed> onFail) override;
    void GetGeneralChatRoomName(ferrox::StringRef roomPrefix,
                                ferrox::Ref<ChatRoomNameReceived> onResponse,
                                ferrox::Ref<PlayOrderFailed> onFail) override;
    // Success is reported through ChatUserBlocked, while UnblockChatUser uses the general
    // PlayOrderDone, so one handler object does not serve both.
    void BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<ChatUserBlocked> onResponse,
                       ferrox::Ref<PlayOrderFailed> onFail) override;
    void UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<PlayOrderDone> onResponse,
                         ferrox::Ref<PlayOrderFailed> onFail) override;
    void SendPrivateChatMail(ferrox::Ref<PrivateChatMail> mail,
                             ferrox::Ref<PlayOrderDone> onSuccess,
                             ferrox::Ref<PlayOrderFailed> onFail) override;
    void SetActivePlayerClass(
        ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassRef> playerClassRef) override;
    void UpgradePlayerClassAbility(
        ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef> abilityRef,
        bool isInstant) override;
    void SetNextTutorialStep(TutorialStep step) override;
    ferrox::Ref<System::Object> SyncPendingPushes() override;
    // The answer is the return value; there is no callback through which a later reply could still
    // reach the caller.
    PlayOrdersTypes::BundleList GetBundlesOnSale() override;
    void ClaimGrantedSeasonsRewards() override;

private:
    // The facade's tests call the routings directly.
    friend struct PlayOrdersTestAccess;
    using Order = ::Vorn::ClientKit::Orders::Order;
    using OrderResponseHandler = ::Vorn::ClientKit::Orders::OrderResponseHandler;
    using OrderFailHandler = ::Vorn::ClientKit::Orders::OrderFailHandler;

    // The five routings.
    void ExecuteOrder(ferrox::Ref<Order> order);
    // Takes no callback from the caller. The reply goes to the play rules, and a failed command
    // goes unreported, because NoFail is passed for it.
    void ExecuteDirectiveOrder(ferrox::Ref<Model::Orders::DirectiveOrder> order);
    // onResponse may be null. Otherwise it is invoked with the reply cast to PvPResponse, which is
    // null for a reply of another class. A command that fails does not reach it, so a caller must
    // not wait for it without a way out.
    void ExecutePvPOrder(ferrox::Ref<Model::Orders::PvPOrder> order,
                         ferrox::Ref<PvPResponseHandler> onResponse);
    // Has the same contract as ExecutePvPOrder, with PlayerResponse as the reply class; a failure
    // is swallowed here too.
    void ExecutePlayerRequestOrder(ferrox::Ref<Model::Orders::PlayerOrder> order,
                                   ferrox::Ref<PlayerResponseHandler> onResponse);
    // Forwards to the overload below with NoFail, so a failure stays silent. Use the longer form
    // when the caller has to react to a missing answer.
    void ExecuteAllianceOrder(ferrox::Ref<Model::Orders::Alliances::AllianceOrder> order,
                              ferrox::Ref<AllianceOrderValidated> onResponse);
    // The same; onFail runs when the command ends unanswered.
    void ExecuteAllianceOrder(ferrox::Ref<Model::Orders::Alliances::AllianceOrder> order,
                              ferrox::Ref<AllianceOrderValidated> onResponse,
                              ferrox::Ref<OrderFailHandler> onFail);
    void SaveOfferTime(ferrox::Ref<PlayOrdersTypes::R::Items::StoreItemRef> itemRef);

    // Sends an order directly: the order command made by the container's factory from (order,
    // onResponse, onFail) and enqueued in the dispatcher; returns the enqueued command. Nothing
    // runs locally.
    ferrox::Ref<System::Object> SendOrder(ferrox::Ref<Order> order,
                                          ferrox::Ref<OrderResponseHandler> onResponse,
                                          ferrox::Ref<OrderFailHandler> onFail);
    // Any command made from a factory of the container, put at the tail of the dispatcher.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> command);
    // The order through the order executor (pipeline, Validate, Execute when it passes).
    void ExecuteLocally(ferrox::Ref<Order> order);
    // InvalidOperationException with `message` in offline emulation.
    void RefuseOffline(const char* message) const;

    // The shared callbacks that do nothing, made once.
    static ferrox::Ref<OrderResponseHandler> NoResponse();
    // Passed wherever a caller gives no failure handler, so that a command is not built with a
    // null one.
    static ferrox::Ref<OrderFailHandler> NoFail();
};

// IPlayOrders (with the tutorial bridge's registration left to the play services), PlayOrders,
// its per-call records and the facade's game-service seams.
void RegisterPlayOrdersClasses(ferrox::Image& image);
// The per-call records of the plain actions (PlayOrdersActions.cpp).
void RegisterPlayOrdersActionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
