// Vorn.Tarnwick.Game.Play.IPlayOrders: the order facade, the one place through which the game
// turns a player action into an order (or a game-server command) and gets it sent to the backend
// and, for most actions, executed locally at once. Screens' view models, the push handler, the
// start-up service, the leaderboard service, the chat rooms and the tutorial bridge resolve it
// from the container. Operations that answer later take callbacks; operations that return an
// operation return the IOperation object (as the container hands out operations) or null.
// NullPlayOrdersMembers answers every operation with nothing, for test doubles.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/TutorialState.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

namespace Vorn::ClientKit::Leaderboards {
// Both entry classes are named here only as template arguments, so a declaration is enough. Code
// that reads an entry's members has to include the full definition.
class PlayerLeaderboardEntry;
class GroupLeaderboardEntry;
} // namespace Vorn::ClientKit::Leaderboards
namespace Vorn::Tarnwick::Game::Model::Chat {
class PlayerShortcut;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
// The mail classes appear only behind ferrox::Ref, in SendSelfMail and SendPrivateChatMail. A
// caller that builds a mail needs the class's own header as well.
class GameMail;
class PrivateChatMail;
} // namespace Vorn::Tarnwick::Game::Model::Mailing
namespace Vorn::Tarnwick::Game::Model::Orders {
// AllianceOrderValidated hands this to the callback of the alliance creation; a callback that
// reads the response needs the full type.
class ValidatedResponse;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}
namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
class LeaderboardEvent;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionState;
}
namespace Vorn::Tarnwick::Game::Play::Commands {
// Reaches callers through NicknameChanged, so the callback's source file has to include the
// definition before it can look inside the response.
class ChangeNicknameResponse;
}
#ifdef TARNWICK_CHEATS
namespace Vorn::Tarnwick::Game::Model::Rules {
// Guarded by the same macro as the Cheat operation that takes it, so a build without
// TARNWICK_CHEATS has neither.
class Cheat;
}
#endif

namespace ferrox {
// Needed only for the reference parameter of RegisterPlayOrdersInterface, which keeps the class
// builder header out of this one.
class Image;
}

namespace Vorn::Tarnwick::Game::Play {

namespace PlayOrdersTypes {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
namespace Entity = ::Vorn::ClientKit::Reference;
using PlayerEntry = ::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry;
using GroupEntry = ::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
using GearMap = Entity::EntityIntMap<R::Gear::GearRef>;
using ResourceMap = Entity::EnumIntMap<M::Enums::Resource>;
using StatMap = Entity::EnumIntMap<M::Enums::CoreStat>;
using OpponentList = Entity::EntityList<M::State::Pvp::PvpOpponent>;
using PlayerEntryList = Entity::EntityList<PlayerEntry>;
using GroupEntryList = Entity::EntityList<GroupEntry>;
using BundleList = std::vector<ferrox::Ref<R::Items::StoreItemRef>>;
} // namespace PlayOrdersTypes

// The callbacks of the facade's actions. The chat ones are the same delegate types as the chat
// operators' (Action, Action of a text, Action of a player shortcut).
using NicknameChanged =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::ChangeNicknameResponse>>;
using PvpMissionStarted =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState>>;
using PvpOpponentsFound = System::Action<PlayOrdersTypes::OpponentList>;
using AllianceOrderValidated =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>>;
using PlayerLeaderboardReceived = System::Action<PlayOrdersTypes::PlayerEntryList>;
using PlayerScoreReceived = System::Action<ferrox::Ref<PlayOrdersTypes::PlayerEntry>>;
using LeaderboardFinished =
    System::Action<ferrox::Ref<PlayOrdersTypes::PlayerEntry>,
                   ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>>;
using LeaderboardEventReceived = System::Action<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::LeaderboardEvent>>;
using GroupLeaderboardReceived = System::Action<PlayOrdersTypes::GroupEntryList>;
using PlayOrderDone = System::Action<>;
using PlayOrderFailed = System::Action<>;
using ChatRoomNameReceived = System::Action<ferrox::StringRef>;
using ChatUserBlocked =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::PlayerShortcut>>;

// The numbers in the section comments follow the declaration order, starting with Cheat as 0, and
// the OrFail forms take no number. AssignAgentToPvpMission is thus 24 and PerformPvpExecution 34.
// Each operation is pure virtual except the OrFail forms, whose default bodies call the plain
// form.
class IPlayOrders {
    // Pairs with FERROX_DESCRIBE(IPlayOrders) in the source file. That description is empty, so
    // adding an operation below needs no change there.
    FERROX_INTERFACE(IPlayOrders)
public:
    using AgentState = ::Vorn::Tarnwick::Game::Model::State::Agents::AgentState;
    using PvpMissionState = ::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState;
    using PveMissionState = ::Vorn::Tarnwick::Game::Model::State::Pve::PveMissionState;
    using PvpOpponent = ::Vorn::Tarnwick::Game::Model::State::Pvp::PvpOpponent;
    using PvpOpponentState = ::Vorn::Tarnwick::Game::Model::State::Pvp::PvpOpponentState;
    using PvpType = ::Vorn::Tarnwick::Game::Model::State::Pvp::PvpType;
    using WardogRole = ::Vorn::Tarnwick::Game::Model::State::Objectives::WardogRole;
    using InfusionState = ::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState;
    using RecruitmentStatus = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
    using RecruitmentPolicy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;
    using TutorialStep = ::Vorn::Tarnwick::Game::Model::Tutorial::Enums::TutorialStep;
    using AnalyticSinkInfo = ::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo;
    using GameMail = ::Vorn::Tarnwick::Game::Model::Mailing::GameMail;
    using PrivateChatMail = ::Vorn::Tarnwick::Game::Model::Mailing::PrivateChatMail;

    // Virtual, so that deleting a facade or test double through an IPlayOrders pointer runs the
    // derived destructor. The Cheat operation that follows adds a virtual function when
    // TARNWICK_CHEATS is set, so all source files that use this class must be built with the same
    // setting, or their virtual tables disagree.
    virtual ~IPlayOrders() = default;

#ifdef TARNWICK_CHEATS
    // 0: the debug cheat (only with TARNWICK_CHEATS): a mail to oneself alone when it holds one;
    // otherwise the preferences reset when asked, the cheat command unless offline, and the
    // cheat applied locally.
    virtual void Cheat(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat> cheat) = 0;
#endif
    // 1: the game-server command with the nickname as Base64 of its UTF-8 bytes.
    virtual void ChangeNickname(ferrox::StringRef nickname,
                                ferrox::Ref<NicknameChanged> onResponse) = 0;
    // The same; onFailure (may be null) runs once when the command ends unanswered. Without a
    // backend of its own a facade never calls it.
    virtual void ChangeNicknameOrFail(ferrox::StringRef nickname,
                                      ferrox::Ref<NicknameChanged> onResponse,
                                      ferrox::Ref<System::Action<>> onFailure) {
        (void)onFailure;
        // One override of ChangeNickname serves both forms, because the default body hands the
        // call on and drops onFailure. A facade that can tell when a command ended unanswered has
        // to override this form too, or the caller's failure callback stays silent. Both arguments
        // are moved from here, so code added after this call must not read them.
        ChangeNickname(std::move(nickname), std::move(onResponse));
    }
    // From here to ClearActiveInfusions (2 to 23) the operations return nothing and take no
    // callback, so the interface itself reports neither success nor refusal to the caller.
    virtual void ChangeMotto(ferrox::StringRef newMotto) = 0;
    // Takes the text id of an agent's reference entry, while healing, training and evolving take
    // the integer agentPassport. The two identifiers are not interchangeable.
    virtual void PurchaseAgent(ferrox::StringRef agentRefId) = 0;
    virtual void SpeedupDurable(std::int32_t durablePassport) = 0;
    // Mind the order of the last two arguments, since int and bool convert into each other
    // silently. BuyStoreItem(id, true, 3) compiles and asks for a count of 1 with canUseFree true,
    // not for three items.
    virtual void BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) = 0;
    virtual void UseStoreItem(ferrox::StringRef itemId) = 0;
    // The map holds an integer for each gear, so one order can cover several gears. CraftItemOrder
    // below takes a single item and no count, so several items need several calls.
    virtual void PurchaseGearOrder(PlayOrdersTypes::GearMap gearsDict, bool instant) = 0;
    virtual void CraftItemOrder(ferrox::Ref<PlayOrdersTypes::R::Items::ItemRef> itemRef,
                                bool instant) = 0;
    // Amounts are keyed by Resource, so a shortage of several resources fits in one call instead
    // of one call per resource.
    virtual void PurchaseResourcesForHCOrder(PlayOrdersTypes::ResourceMap requiredResources,
                                             ferrox::Ref<AnalyticSinkInfo> sinkInfo) = 0;
    virtual void ClaimObjectiveReward(ferrox::StringRef objectiveId) = 0;
    // Points are keyed by CoreStat. A map with 2 for one stat and 1 for another spends three
    // points in one order.
    virtual void SpendAttributePoints(PlayOrdersTypes::StatMap spent) = 0;
    // The caller supplies the cost and must have worked it out before the call. PurchaseAgentHeal
    // takes no cost, just the agent's passport.
    virtual void PurchaseHeal(std::int32_t cost) = 0;
    virtual void SetFaction(ferrox::Ref<PlayOrdersTypes::R::Factions::FactionRef> faction,
                            bool grantAgent) = 0;
    virtual void SetTeamPresetActive(std::int32_t presetIndx) = 0;
    // Three integers in a row, so a swapped pair still compiles. SetTeamPresetSlot(1, 2, 345) puts
    // agent 345 into slot 2 of preset 1.
    virtual void SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                                   std::int32_t agentPassport) = 0;
    virtual void PurchaseAgentHeal(std::int32_t agentPassport) = 0;
    virtual void TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) = 0;
    // The order is the evolving agent, its initial training level, then the two agents used.
    // EvolveAgent(7, 3, 8, 9) evolves agent 7 from level 3 with agents 8 and 9; the compiler does
    // not notice a level passed in place of a passport.
    virtual void EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                             std::int32_t agentUsed1, std::int32_t agentUsed2) = 0;
    // Takes the upgrade's reference entry, not the facility, so the caller decides which upgrade
    // it wants before calling.
    virtual void
    UpgradeFacility(ferrox::Ref<PlayOrdersTypes::R::Facilities::FacilityUpgradeRef> facility,
                    bool instant) = 0;
    virtual void CollectFacilityIncome() = 0;
    // Creation takes the reference entry of an infusion, while RewardActiveInfusion takes an
    // InfusionState. ClearActiveInfusions takes no argument and so cannot be limited to one
    // infusion.
    virtual void
    CreatePersonalInfusion(ferrox::Ref<PlayOrdersTypes::R::Infusions::InfusionRef> infusionRef,
                           ferrox::StringRef playerId) = 0;
    virtual void RewardActiveInfusion(ferrox::Ref<InfusionState> infusionState) = 0;
    virtual void ClearActiveInfusions() = 0;
    // 24 to 34: the PvP actions.
    virtual void AssignAgentToPvpMission(ferrox::Ref<AgentState> agent, std::int32_t slot) = 0;
    // The PvP operations that act on a running mission take its PvpMissionState, the type that
    // StartPvpMission delivers to its callback.
    virtual void PerformPvpAttack(ferrox::Ref<PvpMissionState> mission) = 0;
    virtual void EquipGearToPvpMission(ferrox::Ref<PvpMissionState> mission,
                                       ferrox::StringRef gearId) = 0;
    // Returns nothing; the started mission arrives through onResponse. Code that needs the
    // PvpMissionState, such as a first attack, belongs in that callback and not after this call.
    virtual void StartPvpMission(PvpType type, ferrox::Ref<PvpOpponent> opponent,
                                 ferrox::Ref<PvpOpponentState> opponentState,
                                 ferrox::Ref<PvpMissionStarted> onResponse) = 0;
    virtual void RetreatFromPvpMission(ferrox::Ref<PvpMissionState> mission) = 0;
    virtual void FinishPvpMission(ferrox::Ref<PvpMissionState> mission) = 0;
    virtual void DeployPvpAgents(ferrox::Ref<PvpMissionState> mission) = 0;
    // The opponents come through onResponse, while the returned object stands for the operation
    // itself and can be null, so test it before waiting on it. The list's element type,
    // PvpOpponent, is the one StartPvpMission takes.
    virtual ferrox::Ref<System::Object>
    FindPvpOpponents(std::int32_t count, ferrox::Ref<PvpOpponentsFound> onResponse) = 0;
    virtual void GainPvpEnergy(std::int32_t amount) = 0;
    // One role covers both slots, so a single call cannot exchange slots between two roles.
    virtual void ExchangePvpSlots(ferrox::Ref<PvpMissionState> mission, WardogRole role,
                                  std::int32_t slot1, std::int32_t slot2) = 0;
    virtual void
    PerformPvpExecution(ferrox::Ref<PvpMissionState> mission,
                        ferrox::Ref<PlayOrdersTypes::R::Pvp::PvpExecutionRef> executionRef) = 0;
    // 35 to 38: the story missions.
    virtual void StartPveMission(ferrox::Ref<PlayOrdersTypes::R::Pve::PveMissionRef> missionRef,
                                 ferrox::Ref<AgentState> agent) = 0;
    // StartPveMission has no callback, unlike StartPvpMission, so the caller has to get the
    // PveMissionState for this call and the next two from elsewhere. The choice is plain text, so
    // the compiler does not catch a misspelt one.
    virtual void MakePveChoice(ferrox::Ref<PveMissionState> mission, ferrox::StringRef choice) = 0;
    virtual void PerformPveTap(ferrox::Ref<PveMissionState> mission) = 0;
    virtual void ResumePveMission(ferrox::Ref<PveMissionState> mission) = 0;
    // 39: the alliance creation (never offline).
    virtual void AllianceCreate(ferrox::StringRef allianceId, ferrox::StringRef banner,
                                RecruitmentStatus status, RecruitmentPolicy policy,
                                ferrox::StringRef description,
                                ferrox::Ref<AllianceOrderValidated> onValidationResult) = 0;
    // The same; onFailure (may be null) runs once when the command ends unanswered. Without a
    // backend of its own a facade never calls it.
    virtual void AllianceCreateOrFail(ferrox::StringRef allianceId, ferrox::StringRef banner,
                                      RecruitmentStatus status, RecruitmentPolicy policy,
                                      ferrox::StringRef description,
                                      ferrox::Ref<AllianceOrderValidated> onValidationResult,
                                      ferrox::Ref<System::Action<>> onFailure) {
        (void)onFailure;
        // onFailure is dropped here, not run. A caller that blocks its screen until one of the two
        // callbacks arrives must also cope with neither arriving. Three of the arguments are
        // texts, so keep id, banner and description in this order when the signature changes; a
        // mix-up compiles.
        AllianceCreate(std::move(allianceId), std::move(banner), status, policy,
                       std::move(description), std::move(onValidationResult));
    }
    // 40: a game mail to the player's own inbox.
    virtual void SendSelfMail(ferrox::Ref<GameMail> mail) = 0;
    // 41 to 49: the leaderboards.
    virtual void GetPlayerLeaderboard(ferrox::StringRef boardId, std::int32_t minRank,
                                      std::int32_t maxRank,
                                      ferrox::Ref<PlayerLeaderboardReceived> onResponse) = 0;
    // The same; onFailure (may be null) runs once when no answer will come (the request could
    // not go out, or its command ended unanswered). Without a backend of its own a facade
    // never calls it.
    virtual void GetPlayerLeaderboardOrFail(ferrox::StringRef boardId, std::int32_t minRank,
                                            std::int32_t maxRank,
                                            ferrox::Ref<PlayerLeaderboardReceived> onResponse,
                                            ferrox::Ref<System::Action<>> onFailure) {
        (void)onFailure;
        // The rank bounds pass through unchanged and onResponse is the one callback that survives.
        // A double that overrides just GetPlayerLeaderboard therefore answers this form as well.
        GetPlayerLeaderboard(std::move(boardId), minRank, maxRank, std::move(onResponse));
    }
    // Takes no board id, so the caller does not choose the board. The callback type is that of
    // GetPlayerLeaderboard, and one handler can serve both.
    virtual void
    GetPlayerActiveEventLeaderboard(std::int32_t minRank, std::int32_t maxRank,
                                    ferrox::Ref<PlayerLeaderboardReceived> onResponse) = 0;
    // Here the player id comes before the board id, whereas the other leaderboard operations that
    // take a board id put it first. Both are texts, so a swap compiles. The answer is a single
    // entry, not a list.
    virtual void GetPlayerLeaderboardScore(ferrox::StringRef playerId, ferrox::StringRef boardId,
                                           ferrox::Ref<PlayerScoreReceived> onResponse) = 0;
    // The callback receives two values, the player's entry and a reward. The second has the type
    // that RewardLeaderboard takes.
    virtual void FinishLeaderboard(ferrox::StringRef boardId,
                                   ferrox::Ref<LeaderboardFinished> onResponse) = 0;
    // Only the reward is passed, so a caller that must remember which board it came from has to
    // keep the board id itself.
    virtual void
    RewardLeaderboard(ferrox::Ref<PlayOrdersTypes::R::Prizes::RewardRef> leaderboardReward) = 0;
    virtual void StartLeaderboard(ferrox::StringRef boardId) = 0;
    // Gives back an operation as well as calling onResponse. The event arrives through the
    // callback; the returned object can be null and carries no event type in its signature.
    virtual ferrox::Ref<System::Object>
    SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived> onResponse) = 0;
    // The bounds are ranks, as for the player leaderboard, but this form also returns an operation
    // object, which the player form does not.
    virtual ferrox::Ref<System::Object>
    GetGroupsLeaderboard(ferrox::StringRef boardId, std::int32_t minRank, std::int32_t maxRank,
                         ferrox::Ref<GroupLeaderboardReceived> onResponse) = 0;
    // The bounds are scores here, not ranks, and are followed by the page and the page size. The
    // arguments (board, 100, 500, 2, 20, true) ask for scores from 100 to 500, page 2 with 20
    // entries a page, in ascending order. Four integers in a row make a swap easy to miss.
    virtual ferrox::Ref<System::Object>
    GetGroupLeaderboardByScore(ferrox::StringRef boardId, std::int32_t minScore,
                               std::int32_t maxScore, std::int32_t page, std::int32_t pageSize,
                               bool ascending,
                               ferrox::Ref<GroupLeaderboardReceived> onResponse) = 0;
    // The same; onFailure (may be null) runs once when no answer will come, as for the player
    // leaderboard above.
    virtual ferrox::Ref<System::Object> GetGroupLeaderboardByScoreOrFail(
        ferrox::StringRef boardId, std::int32_t minScore, std::int32_t maxScore, std::int32_t page,
        std::int32_t pageSize, bool ascending, ferrox::Ref<GroupLeaderboardReceived> onResponse,
        ferrox::Ref<System::Action<>> onFailure) {
        (void)onFailure;
        // Passes back whatever operation the plain form returns, null included. A null result here
        // does not mean that onFailure has run, since the default body discards it.
        return GetGroupLeaderboardByScore(std::move(boardId), minScore, maxScore, page, pageSize,
                                          ascending, std::move(onResponse));
    }
    // 50 to 54: chat.
    virtual void JoinChatRoom(ferrox::StringRef roomName, ferrox::Ref<PlayOrderDone> onResponse,
                              ferrox::Ref<PlayOrderFailed> onFail) = 0;
    // The answer is a room name of the same text type that JoinChatRoom takes. To join the room,
    // call JoinChatRoom from inside onResponse, because the name is not there when this call
    // returns.
    virtual void GetGeneralChatRoomName(ferrox::StringRef roomPrefix,
                                        ferrox::Ref<ChatRoomNameReceived> onResponse,
                                        ferrox::Ref<PlayOrderFailed> onFail) = 0;
    // Blocking answers with the blocked player's shortcut, while unblocking answers with no data,
    // so the two cannot share a response handler.
    virtual void BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<ChatUserBlocked> onResponse,
                               ferrox::Ref<PlayOrderFailed> onFail) = 0;
    virtual void UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<PlayOrderDone> onResponse,
                                 ferrox::Ref<PlayOrderFailed> onFail) = 0;
    // PlayOrderDone and PlayOrderFailed are both aliases of System::Action<>, so the compiler
    // accepts the two callbacks in the wrong order. The same holds for JoinChatRoom and
    // UnblockChatUser.
    virtual void SendPrivateChatMail(ferrox::Ref<PrivateChatMail> mail,
                                     ferrox::Ref<PlayOrderDone> onSuccess,
                                     ferrox::Ref<PlayOrderFailed> onFail) = 0;
    // 55 to 60.
    virtual void SetActivePlayerClass(
        ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassRef> playerClassRef) = 0;
    virtual void UpgradePlayerClassAbility(
        ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef> abilityRef,
        bool isInstant) = 0;
    // Sends the order that moves the tutorial to that step.
    virtual void SetNextTutorialStep(TutorialStep step) = 0;
    // Processes the pending pushes locally; the enqueued command, or a complete operation offline.
    virtual ferrox::Ref<System::Object> SyncPendingPushes() = 0;
    // The bundles on sale now; each whose offer timer is not saved yet gets it saved.
    virtual PlayOrdersTypes::BundleList GetBundlesOnSale() = 0;
    // With no argument and no result, the call cannot be limited to one season and does not tell
    // the caller what was claimed.
    virtual void ClaimGrantedSeasonsRewards() = 0;
};

// Answers every operation with nothing (no order, no callback, null operations, no bundles);
// test doubles derive from it and override what they need.
class NullPlayOrdersMembers : public IPlayOrders {
public:
#ifdef TARNWICK_CHEATS
    // Needs the same guard as the declaration in the interface; without the macro there would be
    // nothing to override and the build would fail.
    void Cheat(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat>) override {}
#endif
    // The OrFail forms are not overridden in this class. They keep the interface's default body
    // and end up in the plain form, so here neither onResponse nor onFailure runs. A double that
    // overrides ChangeNickname sees the calls of both forms.
    void ChangeNickname(ferrox::StringRef, ferrox::Ref<NicknameChanged>) override {}
    // A new pure virtual operation in the interface needs an empty body here too, or this class
    // becomes abstract and doubles that do not override the operation no longer build.
    void ChangeMotto(ferrox::StringRef) override {}
    void PurchaseAgent(ferrox::StringRef) override {}
    void SpeedupDurable(std::int32_t) override {}
    void BuyStoreItem(ferrox::StringRef, std::int32_t, bool) override {}
    void UseStoreItem(ferrox::StringRef) override {}
    void PurchaseGearOrder(PlayOrdersTypes::GearMap, bool) override {}
    void CraftItemOrder(ferrox::Ref<PlayOrdersTypes::R::Items::ItemRef>, bool) override {}
    void PurchaseResourcesForHCOrder(PlayOrdersTypes::ResourceMap,
                                     ferrox::Ref<AnalyticSinkInfo>) override {}
    void ClaimObjectiveReward(ferrox::StringRef) override {}
    void SpendAttributePoints(PlayOrdersTypes::StatMap) override {}
    void PurchaseHeal(std::int32_t) override {}
    void SetFaction(ferrox::Ref<PlayOrdersTypes::R::Factions::FactionRef>, bool) override {}
    void SetTeamPresetActive(std::int32_t) override {}
    void SetTeamPresetSlot(std::int32_t, std::int32_t, std::int32_t) override {}
    void PurchaseAgentHeal(std::int32_t) override {}
    void TrainAgent(std::int32_t, std::int32_t) override {}
    void EvolveAgent(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void UpgradeFacility(ferrox::Ref<PlayOrdersTypes::R::Facilities::FacilityUpgradeRef>,
                         bool) override {}
    void CollectFacilityIncome() override {}
    void CreatePersonalInfusion(ferrox::Ref<PlayOrdersTypes::R::Infusions::InfusionRef>,
                                ferrox::StringRef) override {}
    void RewardActiveInfusion(ferrox::Ref<InfusionState>) override {}
    void ClearActiveInfusions() override {}
    void AssignAgentToPvpMission(ferrox::Ref<AgentState>, std::int32_t) override {}
    void PerformPvpAttack(ferrox::Ref<PvpMissionState>) override {}
    void EquipGearToPvpMission(ferrox::Ref<PvpMissionState>, ferrox::StringRef) override {}
    // No mission is made and onResponse is not called. A test that needs a PvpMissionState
    // overrides this and invokes the callback itself.
    void StartPvpMission(PvpType, ferrox::Ref<PvpOpponent>, ferrox::Ref<PvpOpponentState>,
                         ferrox::Ref<PvpMissionStarted>) override {}
    void RetreatFromPvpMission(ferrox::Ref<PvpMissionState>) override {}
    void FinishPvpMission(ferrox::Ref<PvpMissionState>) override {}
    void DeployPvpAgents(ferrox::Ref<PvpMissionState>) override {}
    ferrox::Ref<System::Object> FindPvpOpponents(std::int32_t,
                                                 ferrox::Ref<PvpOpponentsFound>) override {
        // An empty Ref is null. The callback does not run with an empty list either, so code under
        // test sees no answer at all, which differs from finding no opponents.
        return {};
    }
    void GainPvpEnergy(std::int32_t) override {}
    void ExchangePvpSlots(ferrox::Ref<PvpMissionState>, WardogRole, std::int32_t,
                          std::int32_t) override {}
    void PerformPvpExecution(ferrox::Ref<PvpMissionState>,
                             ferrox::Ref<PlayOrdersTypes::R::Pvp::PvpExecutionRef>) override {}
    void StartPveMission(ferrox::Ref<PlayOrdersTypes::R::Pve::PveMissionRef>,
                         ferrox::Ref<AgentState>) override {}
    void MakePveChoice(ferrox::Ref<PveMissionState>, ferrox::StringRef) override {}
    void PerformPveTap(ferrox::Ref<PveMissionState>) override {}
    void ResumePveMission(ferrox::Ref<PveMissionState>) override {}
    // AllianceCreateOrFail also lands here, so overriding this one method lets a double capture
    // both kinds of creation.
    void AllianceCreate(ferrox::StringRef, ferrox::StringRef, RecruitmentStatus, RecruitmentPolicy,
                        ferrox::StringRef, ferrox::Ref<AllianceOrderValidated>) override {}
    void SendSelfMail(ferrox::Ref<GameMail>) override {}
    void GetPlayerLeaderboard(ferrox::StringRef, std::int32_t, std::int32_t,
                              ferrox::Ref<PlayerLeaderboardReceived>) override {}
    void GetPlayerActiveEventLeaderboard(std::int32_t, std::int32_t,
                                         ferrox::Ref<PlayerLeaderboardReceived>) override {}
    void GetPlayerLeaderboardScore(ferrox::StringRef, ferrox::StringRef,
                                   ferrox::Ref<PlayerScoreReceived>) override {}
    void FinishLeaderboard(ferrox::StringRef, ferrox::Ref<LeaderboardFinished>) override {}
    void RewardLeaderboard(ferrox::Ref<PlayOrdersTypes::R::Prizes::RewardRef>) override {}
    void StartLeaderboard(ferrox::StringRef) override {}
    ferrox::Ref<System::Object> SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived>) override {
        return {};
    }
    ferrox::Ref<System::Object>
    GetGroupsLeaderboard(ferrox::StringRef, std::int32_t, std::int32_t,
                         ferrox::Ref<GroupLeaderboardReceived>) override {
        return {};
    }
    ferrox::Ref<System::Object>
    GetGroupLeaderboardByScore(ferrox::StringRef, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, bool, ferrox::Ref<GroupLeaderboardReceived>) override {
        // GetGroupLeaderboardByScoreOrFail returns this null as well, because its default body
        // forwards to this method.
        return {};
    }
    // Neither chat callback runs. To test the failure path, override the method and invoke onFail.
    void JoinChatRoom(ferrox::StringRef, ferrox::Ref<PlayOrderDone>,
                      ferrox::Ref<PlayOrderFailed>) override {}
    void GetGeneralChatRoomName(ferrox::StringRef, ferrox::Ref<ChatRoomNameReceived>,
                                ferrox::Ref<PlayOrderFailed>) override {}
    void BlockChatUser(ferrox::StringRef, ferrox::Ref<ChatUserBlocked>,
                       ferrox::Ref<PlayOrderFailed>) override {}
    void UnblockChatUser(ferrox::StringRef, ferrox::Ref<PlayOrderDone>,
                         ferrox::Ref<PlayOrderFailed>) override {}
    void SendPrivateChatMail(ferrox::Ref<PrivateChatMail>, ferrox::Ref<PlayOrderDone>,
                             ferrox::Ref<PlayOrderFailed>) override {}
    void
    SetActivePlayerClass(ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassRef>) override {}
    void
    UpgradePlayerClassAbility(ferrox::Ref<PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef>,
                              bool) override {}
    void SetNextTutorialStep(TutorialStep) override {}
    ferrox::Ref<System::Object> SyncPendingPushes() override {
        // Null, not the complete operation the interface promises offline. A test whose code waits
        // on the result has to override this and return an operation.
        return {};
    }
    PlayOrdersTypes::BundleList GetBundlesOnSale() override {
        // An empty vector, so a loop over the bundles simply runs zero times; no offer timer is
        // saved.
        return {};
    }
    void ClaimGrantedSeasonsRewards() override {}
};

// The interface's class record (RegisterTutorialBridgeClasses calls it; register it once).
void RegisterPlayOrdersInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
