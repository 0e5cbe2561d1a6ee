// Color and Color32: conversions, named colours, arithmetic, the != threshold and the sRGB
// channels.
#include "ValueTestEnvironment.h"

#include <cmath>
#include <limits>

namespace valuetest {
namespace {

using OndraEngine::Color;
using OndraEngine::Color32;
using OndraEngine::Vector4;

// Compares colour results with literal expected values, in tests that share no state and can run
// in any order. ExpectBytes serves the byte table and checks the channels without stopping, so one
// failure still shows the others. Elsewhere EXPECT_EQ pins the exact float a formula must give,
// and EXPECT_NEAR ties a result to its rounded decimal value.
void ExpectBytes(const Color32& c, int r, int g, int b, int a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

TEST(Colors, ToColor32Table) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels are limited to 0..1, scaled by 255 and truncated: 0.5 gives 127.5 and so 127, 0.999
    // gives 254.745 and so 254. NaN becomes 0, and huge values end at 0 or 255.
    const struct {
        Color in;
        int r, g, b, a;
    } cases[] = {
        {{1.5f, -0.2f, 0.5f, 1}, 255, 0, 127, 255},
        {Color::yellow(), 255, 235, 4, 255},
        {{0.999f, 1, 0, 0}, 254, 255, 0, 0},
        {{nan, 1e30f, -1e30f, 0.0039f}, 0, 255, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        ExpectBytes(Color32(c.in), c.r, c.g, c.b, c.a);
    }
}

TEST(Colors, FromColor32) {
    const Color c = Color32(255, 128, 0, 255);
    EXPECT_EQ(c.r, 1.0f);
    // Exact equality holds the conversion to one float division by 255.
    EXPECT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_NEAR(c.g, 0.5019608f, 1e-7f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(Colors, NamedColoursAndConstruction) {
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    EXPECT_TRUE(Color::red().Equals(Color(1, 0, 0, 1)));
    EXPECT_TRUE(Color::gray().Equals(Color::grey()));
    EXPECT_TRUE(Color::cyan().Equals(Color(0, 1, 1, 1)));
    EXPECT_TRUE(Color::magenta().Equals(Color(1, 0, 1, 1)));
    // The bit patterns are the floats nearest 235/255 and 4/255, which is why yellow converts to
    // the bytes 235 and 4 above.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Color::yellow().g), 0x3F6BEBECu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Color::yellow().b), 0x3C808081u);
    EXPECT_TRUE(Color::black().Equals(Color(0, 0, 0, 1)));
    EXPECT_TRUE(Color::white().Equals(Color(1, 1, 1, 1)));
    EXPECT_TRUE(Color::green().Equals(Color(0, 1, 0, 1)));
    EXPECT_TRUE(Color::blue().Equals(Color(0, 0, 1, 1)));
}

TEST(Colors, ArithmeticAndComparison) {
    EXPECT_FALSE(Color::red() != Color::red());
    // A gap of about 1e-6 in one channel is within the tolerance of !=, a gap of 0.01 is not.
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) != Color(0.5f + 1e-6f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) != Color(0.51f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(
        Color::Lerp(Color::black(), Color::white(), 0.25f).Equals(Color(0.25f, 0.25f, 0.25f, 1)));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 2).Equals(Color::white()));
    // Arithmetic does not clamp: channels may leave 0..1, as 4 + 1 = 5 does here.
    EXPECT_TRUE((Color(1, 2, 3, 4) + Color(1, 1, 1, 1)).Equals(Color(2, 3, 4, 5)));
    EXPECT_TRUE((Color(1, 2, 3, 4) - Color(1, 1, 1, 1)).Equals(Color(0, 1, 2, 3)));
    EXPECT_TRUE((Color(1, 2, 3, 4) * Color(2, 2, 2, 0.5f)).Equals(Color(2, 4, 6, 2)));
    EXPECT_TRUE((Color(1, 2, 3, 4) * 2.0f).Equals(Color(2, 4, 6, 8)));
    EXPECT_EQ(Color::white().grayscale(), 1.0f);
    // Pure green returns the green weight alone, 0.587, pinned to the bit.
    EXPECT_EQ(Color::green().grayscale(), std::bit_cast<float>(0x3F1645A2u));
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-7f);
    const Vector4 v = Color(1, 2, 3, 4);
    EXPECT_TRUE(v.Equals(Vector4(1, 2, 3, 4)));
    EXPECT_TRUE(Color(Vector4(4, 3, 2, 1)).Equals(Color(4, 3, 2, 1)));
    EXPECT_EQ(Color(1, 2, 3, 4).GetHashCode(), Vector4(1, 2, 3, 4).GetHashCode());
}

TEST(Colors, LinearAndGammaChannels) {
    // On the sRGB curve 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not a light
    // level and passes through unchanged.
    const Color linear = Color(0.5f, 0.5f, 0.5f, 0.5f).linear();
    EXPECT_NEAR(linear.r, 0.214f, 1e-3f);
    EXPECT_NEAR(linear.b, 0.214f, 1e-3f);
    EXPECT_EQ(linear.a, 0.5f);
    // 0.002 lies on the straight part of the curve near black, so it is just multiplied by 12.92.
    const Color gamma = Color(0.002f, 0.002f, 0.002f, 0.002f).gamma();
    EXPECT_EQ(gamma.r, 0.002f * 12.92f);
    EXPECT_NEAR(gamma.g, 0.02584f, 1e-6f);
    EXPECT_EQ(gamma.a, 0.002f);
}

} // namespace
} // namespace valuetest
