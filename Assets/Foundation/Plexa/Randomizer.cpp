#include "Foundation/Plexa/Randomizer.h"

#include "Foundation/Plexa/WrappingArithmetic.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Plexa {

FERROX_DESCRIBE(Randomizer) {
    VORN_RANDOMIZER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Regenerate);
}

ferrox::Ref<Randomizer> Randomizer::New(std::int32_t sid, bool andRegenerate) {
    ferrox::Ref<Randomizer> r = ferrox::New<Randomizer>();
    r->_array = ferrox::ArrayRef<std::int32_t>::New(kSlots);
    r->_step = 0;
    r->Init(sid, andRegenerate);
    return r;
}

void Randomizer::Init(std::int32_t sid, bool andRegenerate) {
    std::int32_t* slots = _array.begin();
    for (std::int32_t i = 0; i < kSlots; ++i)
        slots[i] = WrapAdd(sid, i);
    _step = 0;
    if (andRegenerate)
        Regenerate();
}

void Randomizer::Regenerate() {
    for (std::int32_t i = 0; i < kWarmUpDraws; ++i)
        GetInt();
}

std::int32_t Randomizer::GetInt() {
    std::int32_t* slots = _array.begin();
    const std::int32_t s = _step;
    const std::int32_t i1 = s < _a ? s + 1 : s - _a;
    const std::int32_t i2 = s < _b ? s + (kSlots - _b) : s - _b;
    const std::int32_t d = WrapSub(slots[i1], slots[i2]);
    const std::int32_t r = d < 0 ? d + 1 : d;
    slots[s] = r;
    _step = s == _a ? 0 : s + 1;
    return r;
}

std::int32_t Randomizer::GetInt(std::int32_t min, std::int32_t max) {
    const std::int32_t r = GetInt();
    // |r| fits: r is never the smallest int.
    const std::int64_t a = r < 0 ? -static_cast<std::int64_t>(r) : r;
    // The width is computed in 64 bits: a full-range draw (max - min + 1 = 2^32) stays exact
    // instead of overflowing to zero. For max < min the range is read as [max, min], so the
    // result is always one of the two bounds' range instead of a remainder by a non-positive
    // count.
    std::int64_t lo = min, hi = max;
    if (hi < lo)
        std::swap(lo, hi);
    const std::int64_t width = hi - lo + 1;
    return static_cast<std::int32_t>(lo + a % width);
}

} // namespace Vorn::Plexa
