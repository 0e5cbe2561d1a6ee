// Vorn.Tarnwick.Game.Model.Orders: the directive orders of the store (items, mystery boxes,
// soft currency for hard currency, PvP energy and slots), story missions, the tutorial, the
// player's profile (motto, nickname, faction), objectives, season rewards and notifications,
// and the developers' cheat order (built only with TARNWICK_CHEATS). Each wraps one operation
// of the play rules; the result is the DirectiveResponse with the play state's resources.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/State/TutorialState.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

#define VORN_BUYSTOREITEMORDER_ARGS(F)                                                             \
    F(ferrox::StringRef, itemId, ferrox::kFieldPublic)                                             \
    F(std::int32_t, itemCount, ferrox::kFieldPublic)                                               \
    F(bool, canUseFree, ferrox::kFieldPublic)
// A new order's `itemCount` is 1.
VORN_ORDER_WITH_ARGS(BuyStoreItemOrder, DirectiveOrder, VORN_BUYSTOREITEMORDER_ARGS)

#define VORN_USESTOREITEMORDER_ARGS(F) F(ferrox::StringRef, itemId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(UseStoreItemOrder, DirectiveOrder, VORN_USESTOREITEMORDER_ARGS)

// Buys only the Money part of `requiredResources`; without a Money entry it fails
// (NotImplementedException) before any change.
#define VORN_PURCHASERESOURCESFORHCORDER_ARGS(F)                                                   \
    F(::Vorn::Tarnwick::Game::Model::Orders::OrderKindTypes::ResourceMap, requiredResources,       \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo>, sinkInfo,               \
      ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(PurchaseResourcesForHCOrder, DirectiveOrder,
                     VORN_PURCHASERESOURCESFORHCORDER_ARGS)

// The two mystery-box orders exist for the game server; locally they do nothing (the result's
// resources stay absent).
#define VORN_MYSTERYBOXORDER_ARGS(F) F(ferrox::StringRef, itemId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(OpenMysteryBoxOrder, DirectiveOrder, VORN_MYSTERYBOXORDER_ARGS)
VORN_ORDER_WITH_ARGS(PurchaseAndOpenMysteryBoxOrder, DirectiveOrder, VORN_MYSTERYBOXORDER_ARGS)

// Grants `amount` PvP energy. Validate refuses (InvalidArgs) an amount below 1 or above the
// room left under the player's maximum PvP energy, so a client cannot grant itself energy.
#define VORN_GAINPVPENERGYORDER_ARGS(F) F(std::int32_t, amount, ferrox::kFieldPublic)
class GainPvpEnergyOrder final : public DirectiveOrder {
    FERROX_CLASS(GainPvpEnergyOrder, DirectiveOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_GAINPVPENERGYORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    ferrox::Ref<Args> args;
    GainPvpEnergyOrder() = default;
    void Ctor();
    static ferrox::Ref<GainPvpEnergyOrder> New();
    bool Validate() override;
    void Execute() override;
    using DirectiveOrder::Execute;
};

#define VORN_EXCHANGEPVPSLOTSORDER_ARGS(F)                                                         \
    F(::Vorn::Tarnwick::Game::Model::State::Objectives::WardogRole, role, ferrox::kFieldPublic)    \
    F(std::int32_t, slot1, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, slot2, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(ExchangePvpSlotsOrder, DirectiveOrder, VORN_EXCHANGEPVPSLOTSORDER_ARGS)

#define VORN_STARTPVEMISSIONORDER_ARGS(F)                                                          \
    F(ferrox::StringRef, missionId, ferrox::kFieldPublic)                                          \
    F(std::int32_t, agentId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(StartPveMissionOrder, DirectiveOrder, VORN_STARTPVEMISSIONORDER_ARGS)

#define VORN_RESUMEPVEMISSIONORDER_ARGS(F) F(ferrox::StringRef, missionId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(ResumePveMissionOrder, DirectiveOrder, VORN_RESUMEPVEMISSIONORDER_ARGS)

#define VORN_MAKEPVECHOICEORDER_ARGS(F)                                                            \
    F(ferrox::StringRef, missionId, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, choice, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(MakePveChoiceOrder, DirectiveOrder, VORN_MAKEPVECHOICEORDER_ARGS)

#define VORN_PERFORMPVETAPORDER_ARGS(F) F(ferrox::StringRef, missionId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(PerformPveTapOrder, DirectiveOrder, VORN_PERFORMPVETAPORDER_ARGS)

#define VORN_SETNEXTTUTORIALSTEPORDER_ARGS(F)                                                      \
    F(::Vorn::Tarnwick::Game::Model::Tutorial::Enums::TutorialStep, step, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SetNextTutorialStepOrder, DirectiveOrder, VORN_SETNEXTTUTORIALSTEPORDER_ARGS)

#define VORN_CHANGEMOTTOORDER_ARGS(F) F(ferrox::StringRef, motto, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(ChangeMottoOrder, DirectiveOrder, VORN_CHANGEMOTTOORDER_ARGS)

#define VORN_CHANGENICKNAMEORDER_ARGS(F) F(ferrox::StringRef, nickname, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(ChangeNicknameOrder, DirectiveOrder, VORN_CHANGENICKNAMEORDER_ARGS)

#define VORN_SETFACTIONORDER_ARGS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, faction,        \
      ferrox::kFieldPublic)                                                                        \
    F(bool, grantAgent, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SetFactionOrder, DirectiveOrder, VORN_SETFACTIONORDER_ARGS)

#define VORN_CLAIMOBJECTIVEREWARDORDER_ARGS(F)                                                     \
    F(ferrox::StringRef, objectiveId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(ClaimObjectiveRewardOrder, DirectiveOrder, VORN_CLAIMOBJECTIVEREWARDORDER_ARGS)

VORN_ORDER_WITHOUT_ARGS(ClaimSeasonsRewardsOrder, DirectiveOrder)

// Removes every pending notification whose id equals `notificationId` (exact text).
#define VORN_CLOSENOTIFICATIONORDER_ARGS(F)                                                        \
    F(ferrox::StringRef, notificationId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(CloseNotificationOrder, DirectiveOrder, VORN_CLOSENOTIFICATIONORDER_ARGS)

void RegisterStoreOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
