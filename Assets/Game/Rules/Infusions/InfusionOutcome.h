// Vorn.Tarnwick.Game.Model.Infusions: a boss event's status over time and the outcome of one
// hit on it, as the player and the game server see it.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Infusions {

// Where a boss event stands at a moment; BeatenAndCollected is set by the boss orders only.
enum class InfusionStatus : std::int32_t {
    Active = 0,
    Spoiled = 1,
    ToBeRemoved = 2,
    Beaten = 3,
    BeatenAndCollected = 4,
};

#define VORN_INFUSIONOUTCOME_FIELDS(F)                                                             \
    F(std::int32_t, damageBoss, ferrox::kFieldPublic)                                              \
    F(std::int32_t, damagePlayer, ferrox::kFieldPublic)                                            \
    F(std::int32_t, stageChangedTo, ferrox::kFieldPublic)                                          \
    F(std::int32_t, pvpEnergyConsumed, ferrox::kFieldPublic)                                       \
    F(bool, defeated, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, damagedStageId, ferrox::kFieldPublic)                                          \
    F(std::int32_t, damagedTargetId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, hitTimeMS, ferrox::kFieldPublic)                                               \
    F(std::int32_t, killDurationMS, ferrox::kFieldPublic)

// One hit: the damage dealt and taken, the stage and target hit, the stage after the hit, the
// milliseconds from the boss's start, and (when the hit finished the last stage) the kill time.
class InfusionOutcome final : public System::Object {
    FERROX_CLASS(InfusionOutcome, System::Object)
public:
    VORN_INFUSIONOUTCOME_FIELDS(FERROX_DECLARE_FIELD)
    InfusionOutcome() = default;
};

void RegisterInfusionOutcomeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Infusions
