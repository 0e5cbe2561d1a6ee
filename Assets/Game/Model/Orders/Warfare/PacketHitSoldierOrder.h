// PacketHitSoldierOrder: one packet of a player's taps on one soldier, replayed on the game
// server against both bastions' shared counters; answers with the combined hit result, tells
// both alliances about the changed counters (and about a wiped-out side) and books the
// attacker's war points.
#pragma once

#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClassPowerRef = ferrox::Ref<Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>;

#define VORN_PACKETHITSOLDIERORDERARGS_FIELDS(F)                                                   \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, targetPlayerId, ferrox::kFieldPublic)                                     \
    F(std::int32_t, hitCount, ferrox::kFieldPublic)                                                \
    F(::Vorn::Tarnwick::Game::Model::Orders::Warfare::ClassPowerRef, classPower,                   \
      ferrox::kFieldPublic)

class PacketHitSoldierOrderArgs final : public System::Object {
    FERROX_CLASS(PacketHitSoldierOrderArgs, System::Object)
public:
    VORN_PACKETHITSOLDIERORDERARGS_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitSoldierOrderArgs() = default;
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

#define VORN_PACKETHITSOLDIERORDER_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PacketHitSoldierOrderArgs>,      \
      args, ferrox::kFieldPublic)

class PacketHitSoldierOrder final : public WarfareOrder, public IMyAllianceOrder {
    FERROX_CLASS(PacketHitSoldierOrder, WarfareOrder)
public:
    VORN_PACKETHITSOLDIERORDER_FIELDS(FERROX_DECLARE_FIELD)
    using Args = PacketHitSoldierOrderArgs;
    struct States {
        ferrox::StringRef attackerPlayerId;
        PlayRulesRef attackerRules;
        AllianceRulesRef attackerAllianceRules;
        AllianceRulesRef targetAllianceRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionDynamicsPush>
            dynamicsPush;
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceSyncWarfarePush>
            syncPush;
        std::int32_t warPointsEarned = 0;
    };

    PacketHitSoldierOrder() = default;
    void Ctor();
    static ferrox::Ref<PacketHitSoldierOrder> New(bool isOpponent, ferrox::StringRef allianceId,
                                                  ferrox::StringRef targetPlayerId,
                                                  std::int32_t hitCount,
                                                  ClassPowerRef classPower = {});
    void SetMyAllianceId(ferrox::StringRef allianceId) override { args->allianceId = allianceId; }

    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;
    // Refuses every hit count below 1 (PacketHitCountZero), a war whose slot is over
    // (AllianceIsNotAtWar), an attacker below 1 war energy (NotEnoughEnergy).
    bool Validate() override;
    // The most hits one packet may carry.
    static constexpr std::int32_t kMaxPacketHits = 1000;
    void Execute(ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                 ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) override;
    using WarfareOrder::Execute;
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<AbstractTargetsFactory> factory) override;

    States states;

private:
    // The launched war's slot holds the server's now (from its start, up to its end).
    bool WarSlotOpen() const;
};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
