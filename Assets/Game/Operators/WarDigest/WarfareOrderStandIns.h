// Stand-ins for the warfare orders that the war digest sends and the results it reads, until the
// orders library of the alliance war (Vorn.Tarnwick.Game.Model.Orders.Warfare) lands: the base
// `WarfareOrder` and its result `WarfareOrderResponse`, the hit order `PacketHitSoldierOrder`
// with its `Args`, and the results of the war synchronisation, bastion-slot and hit orders. They
// carry exactly the fields the client reads or fills; the client never validates or executes a
// warfare order (Validate refuses, nothing is built), it only sends it. The orders library
// replaces this header and its classes.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Warfare/WarfareRecords.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses {
class PlayerClassAbilityUpgradeRef;
}

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using PushRevisionList = Plexa::Collections::Generic::LinqList<std::int64_t>;

#define VORN_WARFAREORDERRESPONSE_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PushRevisionList>,               \
      pushRevisions, ferrox::kFieldPublic)

// The common result of warfare orders; pushRevisions stays null unless an order fills it.
class WarfareOrderResponse : public ValidatedResponse {
    FERROX_CLASS(WarfareOrderResponse, ValidatedResponse)
public:
    VORN_WARFAREORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    WarfareOrderResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<WarfareOrderResponse> New();
};

#define VORN_SYNCWARFAREORDERRESPONSE_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::WarState>, warState,                     \
      ferrox::kFieldPublic)                                                                        \
    F(bool, nextCheckTimeSet, ferrox::kFieldPublic)                                                \
    F(System::DateTime, nextCheckTime, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::AllianceWarReward>, reward,              \
      ferrox::kFieldPublic)                                                                        \
    F(bool, newWarStarted, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, thirdEnergy, ferrox::kFieldPublic)                                             \
    F(bool, newWarStarter, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::PreviousWarResult>, warResult,           \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, numAwWars, ferrox::kFieldPublic)

class SyncWarfareOrderResponse final : public WarfareOrderResponse {
    FERROX_CLASS(SyncWarfareOrderResponse, WarfareOrderResponse)
public:
    VORN_SYNCWARFAREORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    SyncWarfareOrderResponse() = default;
    void Ctor() { WarfareOrderResponse::Ctor(); }
    static ferrox::Ref<SyncWarfareOrderResponse> New();
};

#define VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(F)                                                \
    F(::Vorn::ClientKit::Reference::StringMap, values, ferrox::kFieldPublic)                       \
    F(::Vorn::ClientKit::Reference::StringMap, valuesOpponent, ferrox::kFieldPublic)

class GetBastionSlotsOrderResponse final : public WarfareOrderResponse {
    FERROX_CLASS(GetBastionSlotsOrderResponse, WarfareOrderResponse)
public:
    VORN_GETBASTIONSLOTSORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GetBastionSlotsOrderResponse() = default;
    void Ctor() { WarfareOrderResponse::Ctor(); }
    static ferrox::Ref<GetBastionSlotsOrderResponse> New();
};

#define VORN_PACKETHITSOLDIERORDERRESPONSE_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult>, hitSoldierResult,     \
      ferrox::kFieldPublic)

class PacketHitSoldierOrderResponse final : public WarfareOrderResponse {
    FERROX_CLASS(PacketHitSoldierOrderResponse, WarfareOrderResponse)
public:
    VORN_PACKETHITSOLDIERORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitSoldierOrderResponse() = default;
    void Ctor() { WarfareOrderResponse::Ctor(); }
    static ferrox::Ref<PacketHitSoldierOrderResponse> New();
};

// The base of the warfare orders: sent only, never validated or executed by the client.
class WarfareOrder : public ClientKit::Orders::Order {
    FERROX_CLASS(WarfareOrder, ClientKit::Orders::Order)
public:
    WarfareOrder() = default;
    bool Validate() override { return false; }
    void onRegisterTargets(ferrox::Ref<System::Object>,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory>) override {}
    void onBuildPipeline(ferrox::Ref<System::Object>,
                         ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>) override {}
};

#define VORN_PACKETHITSOLDIERORDERARGS_FIELDS(F)                                                   \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, targetPlayerId, ferrox::kFieldPublic)                                     \
    F(std::int32_t, hitCount, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>,  \
      classPower, ferrox::kFieldPublic)

// PacketHitSoldierOrder.Args: what travels to the game server.
class PacketHitSoldierOrderArgs final : public System::Object {
    FERROX_CLASS(PacketHitSoldierOrderArgs, System::Object)
public:
    VORN_PACKETHITSOLDIERORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitSoldierOrderArgs() = default;
};

#define VORN_PACKETHITSOLDIERORDER_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PacketHitSoldierOrderArgs>,      \
      args, ferrox::kFieldPublic)

// A batch of hits by the requester on one bastion soldier; its result is a
// PacketHitSoldierOrderResponse.
class PacketHitSoldierOrder final : public WarfareOrder {
    FERROX_CLASS(PacketHitSoldierOrder, WarfareOrder)
public:
    using Args = PacketHitSoldierOrderArgs;
    VORN_PACKETHITSOLDIERORDER_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitSoldierOrder() = default;
    // Empty Args; the result factory makes a PacketHitSoldierOrderResponse.
    static ferrox::Ref<PacketHitSoldierOrder> New();
    // IMyAllianceOrder: the player's alliance id, filled by the warfare-order entry.
    void SetMyAllianceId(ferrox::StringRef allianceId) { args->allianceId = std::move(allianceId); }
};

void RegisterWarfareOrderStandInClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
