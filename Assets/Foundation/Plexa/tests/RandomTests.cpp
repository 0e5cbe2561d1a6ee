/*
 * Pins the output of two seeded generators, Randomizer and Random, to fixed sequences, so a change
 * in seeding, in draw order or in the mapping to a range shows up as a failure. The two treat
 * bounds differently: Randomizer includes the upper bound and accepts swapped ones, while Random
 * excludes it and throws when they are reversed. The static members of Random are compared with a
 * generator seeded from a fixed clock.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/DateTime/DateTimeValue.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/Randomizer.h"
#include "ferrox/corlib/System/DateTimeSource.h"
#include "ferrox/runtime/Exception.h"

#include <vector>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using RandomizerTest = PlexaTest;
using RandomTest = PlexaTest;

TEST_F(RandomizerTest, UnwarmedSeedGivesMinus63ThenLagWrap) {
    // For seed 7 the 33 equal draws are followed by 7 + 34 + 63 = 104 and then 105.
    for (int seed : {0, 7, 100000}) {
        auto r = Randomizer::New(seed, false);
        for (int i = 0; i < 33; ++i)
            ASSERT_EQ(r->GetInt(), -63) << "seed " << seed << " draw " << i;
        // Then the first overwritten slot comes round: (sid + 34) - (-63), (sid + 35) - (-63).
        EXPECT_EQ(r->GetInt(), seed + 97);
        EXPECT_EQ(r->GetInt(), seed + 98);
    }
}

TEST_F(RandomizerTest, WarmedSequencesMatchTheServer) {
    struct Case {
        int seed;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {0, {2102948720, -1306880479, -1713003965, -1613805150, -833610102}},
        {1, {1431970849, 1742544389, -866251249}},
    };
    // The draws come in order from one generator, so a single extra or missing step while warming
    // up shifts all that follow.
    for (const Case& c : cases) {
        auto r = Randomizer::New(c.seed);
        for (int expected : c.draws)
            EXPECT_EQ(r->GetInt(), expected) << "seed " << c.seed;
    }
}

TEST_F(RandomizerTest, DiceRangeDraws) {
    auto r = Randomizer::New(12345);
    // Both ends belong to the range: 1 and 6 each turn up.
    const int expected[] = {2, 4, 1, 6, 4, 5, 6, 6, 6, 1};
    for (int e : expected)
        EXPECT_EQ(r->GetInt(1, 6), e);
}

TEST_F(RandomizerTest, DegenerateRangesStayDefined) {
    auto r = Randomizer::New(3);
    for (int i = 0; i < 200; ++i) {
        const int full = r->GetInt(INT32_MIN, INT32_MAX); // width 2^32: no overflow to zero
        (void)full;
        const int swapped = r->GetInt(6, 1);
        EXPECT_GE(swapped, 1);
        EXPECT_LE(swapped, 6);
        EXPECT_EQ(r->GetInt(4, 4), 4);
    }
}

TEST_F(RandomTest, Seed0Sequences) {
    auto r = Random::New(0);
    EXPECT_EQ(r->Next(), 1976681210);
    EXPECT_EQ(r->Next(), 551155468);
    EXPECT_EQ(r->Next(), 2145952487);
    // This is the first integer draw on a unit scale: 1976681210 / 2147483647 is about 0.92046.
    EXPECT_NEAR(Random::New(0)->NextDouble(), 0.920463917274244, 1e-15);
}

TEST_F(RandomTest, PercentRollSeed42) {
    auto r = Random::New(42);
    for (int e : {66, 21, 7, 40, 11})
        EXPECT_EQ(r->Next(0, 100), e);
}

TEST_F(RandomTest, NarrowRangesDoNotDraw) {
    auto a = Random::New(9);
    auto b = Random::New(9);
    EXPECT_EQ(a->Next(5, 6), 5);
    EXPECT_EQ(a->Next(5, 5), 5);
    // A range with a single possible result must not advance the generator, so the third call on a
    // still matches the first on b.
    EXPECT_EQ(a->Next(), b->Next());
}

TEST_F(RandomTest, BadBoundsRaise) {
    auto r = Random::New(1);
    EXPECT_THROW(r->Next(-1), ferrox::ScriptException);
    try {
        r->Next(5, 4);
        FAIL();
    } catch (const ferrox::ScriptException& e) {
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and allows further text after it.
        EXPECT_EQ(
            ferrox::ExceptionMessage(e.Get()).rfind("Min value is greater than max value.", 0), 0u);
    }
}

TEST_F(RandomTest, NegativeAndSmallestSeedsAreDeterministic) {
    EXPECT_EQ(Random::New(-42)->Next(), Random::New(42)->Next());
    // INT32_MIN has no positive counterpart in 32 bits, so the sign cannot simply be dropped as
    // for -42.
    auto r = Random::New(INT32_MIN);
    const double d = r->NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
}

TEST_F(RandomTest, StaticRangesStayInBounds) {
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(-5, 5);
        EXPECT_GE(v, -5);
        EXPECT_LE(v, 4);
        const double d = Random::Range(1.0, 2.0);
        EXPECT_GE(d, 1.0);
        EXPECT_LT(d, 2.0);
    }
}

// The static members seed a fresh generator from the clock on every call: within one tick they
// repeat themselves, and they are the first draw of a generator seeded with the tick's low bits.
TEST_F(RandomTest, StaticMembersSeedFromTheClockOnEveryCall) {
    struct FixedClock {
        static std::int64_t Ticks() { return 638000000000000000LL + 123456789LL; }
    };
    System::SetUtcNowSource(&FixedClock::Ticks);
    // The seed must be computed after the clock is fixed; it keeps the low 32 bits of the local
    // ticks, reinterpreted as signed.
    const auto seed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(DateTimeValue::LocalNow().Ticks() & 0xffffffffLL));
    const double first = Random::New(seed)->NextDouble();
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::New()->Next(), Random::New(seed)->Next());
    EXPECT_EQ(Random::Range(2.0, 4.0), 2.0 * first + 2.0);
    // The cast truncates toward zero after the offset is added: a draw of 0.47 would give -0.3 and
    // so 0, where flooring gives -1.
    EXPECT_EQ(Random::Range(-5, 5), static_cast<std::int32_t>(-5.0 + 10.0 * first));
    // The clock source outlives this test, so it is cleared for the ones that follow.
    System::SetUtcNowSource(nullptr);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
