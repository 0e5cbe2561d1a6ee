#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

void RegisterWarfareOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders.Warfare";
    ferrox::RegisterClass<WarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<WarfareOrder>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrderArgs>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrder>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderArgs>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderResponse>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
