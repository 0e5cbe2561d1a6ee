/*
 * Turns elapsed time into whole units. Mine writes the new time and cart, Collected repeats its
 * sums without writing, and StoreIntermediateResult calls Mine and returns the withdrawn units to
 * the cart.
 */
#include "Game/Rules/State/Miner.h"

#include "Foundation/Plexa/Math.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State {

FERROX_DESCRIBE(Miner){VORN_MINER_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<Miner> Miner::New() {
    return ferrox::New<Miner>();
}

std::int32_t Miner::Mine(System::DateTime now, std::int32_t ratePerHour) {
    const std::int32_t seconds = Dates::SecondsBetween(lastMineTime, now);
    if (seconds < MinPeriodSec)
        return 0;
    // From an empty cart, 90 seconds at 100 per hour add about 2.5: 2 units are returned and about
    // 0.5 stays.
    cart += static_cast<float>(seconds) * (static_cast<float>(ratePerHour) / 3600.0f);
    lastMineTime = now;
    // Written as a negation so that a NaN cart also returns here, before FloorToInt.
    if (!(cart >= 1.0f))
        return 0;
    const std::int32_t units = Plexa::Math::FloorToInt(cart);
    cart -= static_cast<float>(units);
    return units;
}

std::int32_t Miner::Collected(System::DateTime now, std::int32_t ratePerHour) const {
    const std::int32_t seconds = Dates::SecondsBetween(lastMineTime, now);
    if (seconds < MinPeriodSec)
        return 0;
    return Plexa::Math::FloorToInt(
        static_cast<float>(seconds) * (static_cast<float>(ratePerHour) / 3600.0f) + cart);
}

std::int32_t Miner::StoreIntermediateResult(System::DateTime now, std::int32_t ratePerHour) {
    const std::int32_t units = Mine(now, ratePerHour);
    cart += static_cast<float>(units);
    return units;
}

} // namespace Vorn::Tarnwick::Game::Model::State
