/*
 * Describes the warfare orders and their answers to the ferrox runtime and creates them. The
 * descriptions expand the same field lists that declare the C++ members in the header, so a field
 * added to a list reaches both. The static New of each answer allocates the object and then runs
 * its Ctor, which chains up through the base answers. The hit order gets its Args first and then
 * gives its base a factory for the answer it expects.
 */
#include "Game/Operators/WarDigest/WarfareOrderStandIns.h"

#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;

FERROX_DESCRIBE(WarfareOrderResponse) {
    VORN_WARFAREORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&WarfareOrderResponse::Ctor>();
}
FERROX_DESCRIBE(SyncWarfareOrderResponse) {
    VORN_SYNCWARFAREORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SyncWarfareOrderResponse::Ctor>();
}
FERROX_DESCRIBE(GetBastionSlotsOrderResponse) {
    VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GetBastionSlotsOrderResponse::Ctor>();
}
FERROX_DESCRIBE(PacketHitSoldierOrderResponse) {
    VORN_PACKETHITSOLDIERORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PacketHitSoldierOrderResponse::Ctor>();
}
FERROX_DESCRIBE(WarfareOrder) {}
FERROX_DESCRIBE(PacketHitSoldierOrderArgs){VORN_PACKETHITSOLDIERORDERARGS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PacketHitSoldierOrder){
    VORN_PACKETHITSOLDIERORDER_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<WarfareOrderResponse> WarfareOrderResponse::New() {
    auto made = ferrox::New<WarfareOrderResponse>();
    made->Ctor();
    return made;
}
ferrox::Ref<SyncWarfareOrderResponse> SyncWarfareOrderResponse::New() {
    auto made = ferrox::New<SyncWarfareOrderResponse>();
    made->Ctor();
    return made;
}
ferrox::Ref<GetBastionSlotsOrderResponse> GetBastionSlotsOrderResponse::New() {
    auto made = ferrox::New<GetBastionSlotsOrderResponse>();
    made->Ctor();
    return made;
}
ferrox::Ref<PacketHitSoldierOrderResponse> PacketHitSoldierOrderResponse::New() {
    auto made = ferrox::New<PacketHitSoldierOrderResponse>();
    made->Ctor();
    return made;
}

ferrox::Ref<PacketHitSoldierOrder> PacketHitSoldierOrder::New() {
    auto order = ferrox::New<PacketHitSoldierOrder>();
    // Args must exist before anyone uses the order: SetMyAllianceId writes through args without a
    // null check.
    order->args = ferrox::New<PacketHitSoldierOrderArgs>();
    // The factory makes a new hit answer on each call, so orders do not share one. It returns the
    // answer as the base type OrderResponse.
    order->Order::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(PacketHitSoldierOrderResponse::New()); }));
    return order;
}

// Bases are registered ahead of the classes derived from them: WarfareOrderResponse before the
// three special answers, WarfareOrder before PacketHitSoldierOrder.
void RegisterWarfareOrderStandInClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders.Warfare";
    ferrox::RegisterClass<WarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<SyncWarfareOrderResponse>(image, ns);
    ferrox::RegisterClass<GetBastionSlotsOrderResponse>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderResponse>(image, ns);
    ferrox::RegisterClass<WarfareOrder>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrderArgs>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
