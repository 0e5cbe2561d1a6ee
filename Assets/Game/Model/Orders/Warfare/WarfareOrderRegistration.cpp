/*
 * Registers the warfare order classes with a runtime image, all under one namespace name. The
 * interface registration runs first, then the common response and base order, then the classes of
 * the individual orders, with arguments and responses ahead of the order they belong to.
 */
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

void RegisterWarfareOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders.Warfare";
    // Kept ahead of the class registrations so that the interface is known to the image before
    // classes that may refer to it.
    RegisterMyAllianceOrderInterface(image);
    // The common response and the base order precede the specific orders that build on them; keep
    // new orders below these two.
    ferrox::RegisterClass<WarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<WarfareOrder>(image, ns);
    ferrox::RegisterClass<RequesterClock>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrderArgs>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrder>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderArgs>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderResponse>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrder>(image, ns);
    ferrox::RegisterClass<GetBastionSlotsOrderArgs>(image, ns);
    ferrox::RegisterClass<GetBastionSlotsOrderResponse>(image, ns);
    ferrox::RegisterClass<GetBastionSlotsOrder>(image, ns);
    // From here on the list holds only arguments and orders; no further response classes are
    // registered.
    ferrox::RegisterClass<SetupBastionSlotOrderArgs>(image, ns);
    ferrox::RegisterClass<SetupBastionSlotOrder>(image, ns);
    ferrox::RegisterClass<UpdateSlotOrderArgs>(image, ns);
    ferrox::RegisterClass<UpdateSlotOrder>(image, ns);
    ferrox::RegisterClass<UpgradeStructureOrderArgs>(image, ns);
    ferrox::RegisterClass<UpgradeStructureOrder>(image, ns);
    ferrox::RegisterClass<SpecializeStructureOrderArgs>(image, ns);
    ferrox::RegisterClass<SpecializeStructureOrder>(image, ns);
    ferrox::RegisterClass<CheckDurablesOrderArgs>(image, ns);
    ferrox::RegisterClass<CheckDurablesOrder>(image, ns);
    ferrox::RegisterClass<AssignKeycardOrderArgs>(image, ns);
    ferrox::RegisterClass<AssignKeycardOrder>(image, ns);
    ferrox::RegisterClass<SetWarTimeslotsOrderArgs>(image, ns);
    ferrox::RegisterClass<SetWarTimeslotsOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
