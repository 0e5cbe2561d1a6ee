// Vorn.Tarnwick.Game.Model.Orders: the directive orders that run the agency (agents, the
// player's own heal and attribute points, team presets, facilities, crafting and gear, player
// classes, speed-ups). Each wraps one operation of the play rules on the requester's state;
// the result is the DirectiveResponse with the play state's resource table (absent for the two
// team-preset orders). Each Validate refuses what a client could forge (an agent, preset, level,
// item or price the player does not have), so the rules run only on arguments they can take.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace AgencyTypes {
namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
using StatIntMap =
    ::Vorn::ClientKit::Reference::EnumIntMap<::Vorn::Tarnwick::Game::Model::Enums::CoreStat>;
using GearIntMap = ::Vorn::ClientKit::Reference::EntityIntMap<R::Gear::GearRef>;
} // namespace AgencyTypes

#define VORN_TRAINAGENTORDER_ARGS(F)                                                               \
    F(std::int32_t, agentId, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, initialTrainingLevel, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(TrainAgentOrder, DirectiveOrder, VORN_TRAINAGENTORDER_ARGS)

#define VORN_EVOLVEAGENTORDER_ARGS(F)                                                              \
    F(std::int32_t, agentId, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, initialTrainingLevel, ferrox::kFieldPublic)                                    \
    F(std::int32_t, agentUsed1Id, ferrox::kFieldPublic)                                            \
    F(std::int32_t, agentUsed2Id, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(EvolveAgentOrder, DirectiveOrder, VORN_EVOLVEAGENTORDER_ARGS)

#define VORN_PURCHASEAGENTORDER_ARGS(F) F(ferrox::StringRef, agentRefId, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(PurchaseAgentOrder, DirectiveOrder, VORN_PURCHASEAGENTORDER_ARGS)

#define VORN_PURCHASEAGENTHEALORDER_ARGS(F) F(std::int32_t, passport, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(PurchaseAgentHealOrder, DirectiveOrder, VORN_PURCHASEAGENTHEALORDER_ARGS)

// The player's own heal at `cost` money. Validate refuses a cost below the heal's current price
// (InvalidArgs) and a cost the player cannot pay (NotEnoughMON), so a heal is never bought for
// less than it costs.
#define VORN_PURCHASEHEALORDER_ARGS(F) F(std::int32_t, cost, ferrox::kFieldPublic)
class PurchaseHealOrder final : public DirectiveOrder {
    FERROX_CLASS(PurchaseHealOrder, DirectiveOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_PURCHASEHEALORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    ferrox::Ref<Args> args;
    PurchaseHealOrder() = default;
    void Ctor();
    static ferrox::Ref<PurchaseHealOrder> New();
    bool Validate() override;
    void Execute() override;
    using DirectiveOrder::Execute;
};

#define VORN_SPENDATTRIBUTEPOINTSORDER_ARGS(F)                                                     \
    F(::Vorn::Tarnwick::Game::Model::Orders::AgencyTypes::StatIntMap, spent, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SpendAttributePointsOrder, DirectiveOrder, VORN_SPENDATTRIBUTEPOINTSORDER_ARGS)

#define VORN_SETTEAMPRESETACTIVEORDER_ARGS(F) F(std::int32_t, presetIndx, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SetTeamPresetActiveOrder, DirectiveOrder, VORN_SETTEAMPRESETACTIVEORDER_ARGS)

#define VORN_SETTEAMPRESETSLOTORDER_ARGS(F)                                                        \
    F(std::int32_t, presetIndx, ferrox::kFieldPublic)                                              \
    F(std::int32_t, slotIndx, ferrox::kFieldPublic)                                                \
    F(std::int32_t, agentPassport, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SetTeamPresetSlotOrder, DirectiveOrder, VORN_SETTEAMPRESETSLOTORDER_ARGS)

#define VORN_UPGRADEFACILITYORDER_ARGS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Facilities::FacilityUpgradeRef>,       \
      upgrade, ferrox::kFieldPublic)                                                               \
    F(bool, isInstant, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(UpgradeFacilityOrder, DirectiveOrder, VORN_UPGRADEFACILITYORDER_ARGS)

VORN_ORDER_WITHOUT_ARGS(CollectFacilityIncomeOrder, DirectiveOrder)

#define VORN_CRAFTITEMORDER_ARGS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, item,                 \
      ferrox::kFieldPublic)                                                                        \
    F(bool, isInstant, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(CraftItemOrder, DirectiveOrder, VORN_CRAFTITEMORDER_ARGS)

#define VORN_PURCHASEGEARORDER_ARGS(F)                                                             \
    F(::Vorn::Tarnwick::Game::Model::Orders::AgencyTypes::GearIntMap, gears, ferrox::kFieldPublic) \
    F(bool, isInstant, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(PurchaseGearOrder, DirectiveOrder, VORN_PURCHASEGEARORDER_ARGS)

#define VORN_UPGRADEPLAYERCLASSABILITYORDER_ARGS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityRef>, \
      abilityRef, ferrox::kFieldPublic)                                                            \
    F(bool, isInstant, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(UpgradePlayerClassAbilityOrder, DirectiveOrder,
                     VORN_UPGRADEPLAYERCLASSABILITYORDER_ARGS)

#define VORN_SPEEDUPDURABLEORDER_ARGS(F) F(std::int32_t, passport, ferrox::kFieldPublic)
VORN_ORDER_WITH_ARGS(SpeedupDurableOrder, DirectiveOrder, VORN_SPEEDUPDURABLEORDER_ARGS)

void RegisterAgencyOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders

namespace Vorn::Tarnwick::Game::Model::PlayerClasses {

#define VORN_SETACTIVEPLAYERCLASSORDER_ARGS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      playerClassRef, ferrox::kFieldPublic)
// Vorn.Tarnwick.Game.Model.PlayerClasses.SetActivePlayerClassOrder.
VORN_ORDER_WITH_ARGS(SetActivePlayerClassOrder,
                     ::Vorn::Tarnwick::Game::Model::Orders::DirectiveOrder,
                     VORN_SETACTIVEPLAYERCLASSORDER_ARGS)

} // namespace Vorn::Tarnwick::Game::Model::PlayerClasses
