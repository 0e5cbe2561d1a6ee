// The library's seeded integer generator: a lagged-Fibonacci generator with lags 97 and 33.
// The backend's rules draw from the same generator, so a seed must give exactly the same
// sequence on both sides, bit for bit.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Plexa {

#define VORN_RANDOMIZER_FIELDS(F)                                                                  \
    F(ferrox::ArrayRef<std::int32_t>, _array, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _step, ferrox::kFieldPrivate)

class Randomizer : public System::Object {
    FERROX_CLASS(Randomizer, System::Object)
public:
    static constexpr std::int32_t _a = 97; // long lag
    static constexpr std::int32_t _b = 33; // short lag
    static constexpr std::int32_t kSlots = 98;
    static constexpr std::int32_t kWarmUpDraws = 10000;

    VORN_RANDOMIZER_FIELDS(FERROX_DECLARE_FIELD)

    Randomizer() = default;
    // Seeds the table and, unless andRegenerate is false, discards the first 10,000 draws.
    static ferrox::Ref<Randomizer> New(std::int32_t sid, bool andRegenerate = true);

    void Regenerate();
    // The next raw value (never the smallest 32-bit value; may be negative).
    std::int32_t GetInt();
    // The next value in [min, max]. For max < min, or a range that spans every int, the range
    // width is computed in 64 bits so the result is always defined (see the .cpp).
    std::int32_t GetInt(std::int32_t min, std::int32_t max);

private:
    void Init(std::int32_t sid, bool andRegenerate);
};

} // namespace Vorn::Plexa
