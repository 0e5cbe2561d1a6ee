// Vorn.Tarnwick.Game.Model.State.Miner: turns elapsed whole seconds into whole units at a rate
// per hour, keeping the fraction in its cart between steps. Energies, hit points, the boss drain
// and facility income each keep one.
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::State {

#define VORN_MINER_FIELDS(F)                                                                       \
    F(System::DateTime, lastMineTime, ferrox::kFieldPublic)                                        \
    F(float, cart, ferrox::kFieldPublic)
class Miner final : public System::Object {
    FERROX_CLASS(Miner, System::Object)
public:
    VORN_MINER_FIELDS(FERROX_DECLARE_FIELD)
    Miner() = default;
    static ferrox::Ref<Miner> New();

    // The shortest step that mines anything, in seconds.
    static constexpr double MinPeriodSec = 1.0;

    // Moves the time since lastMineTime into the cart (nothing when less than a whole second
    // passed) and takes the whole units out of it.
    std::int32_t Mine(System::DateTime now, std::int32_t ratePerHour);
    // What Mine would return now, without changing the miner.
    std::int32_t Collected(System::DateTime now, std::int32_t ratePerHour) const;
    // Mines, then puts the units back into the cart: the time is consumed, the units stay.
    std::int32_t StoreIntermediateResult(System::DateTime now, std::int32_t ratePerHour);
};

} // namespace Vorn::Tarnwick::Game::Model::State
