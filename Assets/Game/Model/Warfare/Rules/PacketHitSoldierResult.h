// Vorn.Tarnwick.Game.Model.Warfare.PacketHitSoldierResult: what the server's replay of a hit
// packet returns: the packet's combined hit result, the push of the changed bastion counters for
// the attacker's alliance (or none), and the war points the packet earned.
#pragma once

#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

#define VORN_PACKETHITSOLDIERRESULT_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierResult>, hitSoldierResult,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceBastionDynamicsPush>,  \
      dynamicsPush, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, warPointsEarned, ferrox::kFieldPublic)

class PacketHitSoldierResult final : public System::Object {
    FERROX_CLASS(PacketHitSoldierResult, System::Object)
public:
    VORN_PACKETHITSOLDIERRESULT_FIELDS(FERROX_DECLARE_FIELD)
    PacketHitSoldierResult() = default;
    // A result whose hit result carries the flag; no push.
    static ferrox::Ref<PacketHitSoldierResult> New(bool isOpponent, ferrox::StringRef attackerId,
                                                   ferrox::StringRef targetId);
};

} // namespace Vorn::Tarnwick::Game::Model::Warfare
