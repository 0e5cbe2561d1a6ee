/*
 * Produces pseudo-random numbers from a table of 55 integers, where each draw is the difference of
 * two entries and overwrites one of them. Seed fills and mixes the table, Sample advances it, and
 * the instance methods scale what Sample returns. Value and the Range forms build a clock-seeded
 * generator per call instead, so they neither read nor move the state of a Random that a caller
 * holds.
 */
#include "Foundation/Plexa/Random.h"

#include "Foundation/Plexa/DateTime/DateTimeValue.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Plexa {

namespace {
constexpr std::int32_t kM = 2147483647;
constexpr std::int32_t kMSeed = 161803398;
constexpr std::int32_t kTableSize = 56;

std::int32_t ClockSeed() {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(DateTimeValue::LocalNow().Ticks() & 0xffffffffLL));
}
} // namespace

FERROX_DESCRIBE(Random) {
    VORN_RANDOM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, NextDouble);
}

ferrox::Ref<Random> Random::New() {
    return New(ClockSeed());
}

ferrox::Ref<Random> Random::New(std::int32_t seed) {
    ferrox::Ref<Random> r = ferrox::New<Random>();
    r->_rnd = ferrox::ArrayRef<std::int32_t>::New(kTableSize);
    r->Seed(seed);
    return r;
}

void Random::Seed(std::int32_t seed) {
    std::int32_t* table = _rnd.begin();
    const std::int32_t a = seed < 0 ? WrapSub(0, seed) : seed; // the smallest int stays itself
    std::int32_t mj = WrapSub(kMSeed, a);
    table[55] = mj;
    std::int32_t mk = 1;
    for (std::int32_t i = 1; i < 55; ++i) {
        // 21 and 55 have no common factor, so i from 1 to 54 reaches each slot from 1 to 54 once;
        // slot 55 is set above and slot 0 stays unused. With seed 0, i = 1 puts 1 into slot 21 and
        // i = 2 puts 161803397 into slot 42.
        const std::int32_t ii = (21 * i) % 55;
        table[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0)
            mk = WrapAdd(mk, kM);
        mj = table[ii];
    }
    for (int k = 0; k < 4; ++k) {
        for (std::int32_t i = 1; i < 56; ++i) {
            // The partner lies 31 slots ahead and wraps within 1 to 55: slot 1 pairs with 32, slot
            // 25 with 1. Entries change in place, so the loop order is part of the result.
            table[i] = WrapSub(table[i], table[1 + (i + 30) % 55]);
            if (table[i] < 0)
                table[i] = WrapAdd(table[i], kM);
        }
    }
    _inext = 0;
    // Sample advances both cursors before it reads, so the first draw subtracts slot 32 from slot
    // 1.
    _inextp = 31;
}

double Random::Sample() {
    std::int32_t* table = _rnd.begin();
    if (++_inext >= 56)
        _inext = 1;
    if (++_inextp >= 56)
        _inextp = 1;
    std::int32_t r = WrapSub(table[_inext], table[_inextp]);
    if (r < 0)
        r = WrapAdd(r, kM);
    table[_inext] = r;
    return r * (1.0 / 2147483647.0);
}

double Random::NextDouble() {
    return Sample();
}

std::int32_t Random::Next() {
    return static_cast<std::int32_t>(Sample() * 2147483647.0);
}

std::int32_t Random::Next(std::int32_t maxValue) {
    if (maxValue < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("maxValue", "Max value is less than min value.");
    // A maxValue of 0 gives 0 but still uses up a draw, unlike the two-argument form with a width
    // of 0.
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (maxValue < minValue)
        ferrox::corlib::ThrowArgumentOutOfRange("minValue", "Min value is greater than max value.");
    // Unsigned subtraction holds widths past the signed range: -2147483648 to 2147483647 gives
    // 4294967295. For -5 to 5 the width is 10, and a sample of 0.73 gives offset 7 and result 2.
    const std::uint32_t diff =
        static_cast<std::uint32_t>(maxValue) - static_cast<std::uint32_t>(minValue);
    if (diff <= 1)
        return minValue;
    const auto offset = static_cast<std::uint32_t>(Sample() * diff);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minValue) + offset);
}

double Random::Value() {
    return NewRandom()->NextDouble();
}

double Random::Range(double min, double max) {
    return (max - min) * Value() + min;
}

float Random::Range(float min, float max) {
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * Value());
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    return RandomRangeInt(min, max);
}

std::int32_t Random::RandomRangeInt(std::int32_t min, std::int32_t max) {
    return static_cast<std::int32_t>(
        static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * Value());
}

} // namespace Vorn::Plexa
