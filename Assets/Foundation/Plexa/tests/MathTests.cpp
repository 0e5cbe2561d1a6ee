#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/Math.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using MathTest = PlexaTest;

TEST_F(MathTest, RoundToIntHalvesAwayFromZero) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 1},  {-0.5f, -1},  {2.5f, 3}, {-2.5f, -3},
                 {1.49f, 1}, {-1.49f, -1}, {0.0f, 0}, {1e10f, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(Math::RoundToInt(c.in), c.out) << c.in;
}

TEST_F(MathTest, RoundWithDigitsAndModes) {
    EXPECT_EQ(Math::Round(2.5), 3.0);
    EXPECT_EQ(Math::Round(-2.5), -3.0);
    EXPECT_EQ(Math::Round(2.5, 0), 2.0);
    EXPECT_EQ(Math::Round(3.5, 0), 4.0);
    EXPECT_EQ(Math::Round(2.5, 0, 1), 3.0);
    EXPECT_DOUBLE_EQ(Math::Round(1.25, 1), 1.2);
    EXPECT_THROW(Math::Round(1.0, 16), ferrox::ScriptException);
    EXPECT_THROW(Math::Round(1.0, 0, 2), ferrox::ScriptException);
}

TEST_F(MathTest, FloorCeilClamp) {
    EXPECT_EQ(Math::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Math::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Math::Clamp(-1, 5, 3), 5); // min wins when min > max
    EXPECT_TRUE(std::isnan(Math::Clamp01(NAN)));
}

TEST_F(MathTest, IntegerAbsNeverOverflows) {
    EXPECT_EQ(Math::Abs(std::int32_t{INT32_MIN}), INT32_MIN);
    EXPECT_EQ(Math::Abs(std::int64_t{-5}), 5);
    EXPECT_THROW(Math::Abs(std::int16_t{INT16_MIN}), ferrox::ScriptException);
}

TEST_F(MathTest, SmallHelpers) {
    EXPECT_EQ(Math::Min(std::vector<std::int32_t>{}), 0);
    EXPECT_EQ(Math::Max(std::vector<float>{}), 0.0f);
    EXPECT_EQ(Math::Max(std::vector<float>{1, 5, 3}), 5.0f);
    EXPECT_TRUE(Math::Approximately(0.0f, 1e-45f));
    EXPECT_EQ(Math::InverseLerp(3, 3, 7), 0.0f);
    EXPECT_EQ(Math::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(Math::Sign(-3.0), -1);
    EXPECT_THROW(Math::Sign(NAN), ferrox::ScriptException);
    EXPECT_EQ(Math::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
