// Gradient: the constructor makes the engine gradient, Cleanup frees it once.
#include "MathsTestImage.h"

#include "Utilities/Gradient.h"
#include "engine-api/Values/GradientAlphaKey.h"
#include "engine-api/Values/GradientColorKey.h"

namespace mathstest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Gradient;

// Fixture that starts the shared run time before a test body, since ferrox::New and ClassOf are
// used there.
class GradientTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

TEST_F(GradientTest, ConstructorMakesTheDefaultGradient) {
    const auto gradient = ferrox::New<Gradient>();
    // New alone leaves m_Ptr null; the native gradient exists only once Ctor has run.
    EXPECT_EQ(gradient->m_Ptr, nullptr);
    gradient->Ctor();
    ASSERT_NE(gradient->m_Ptr, nullptr);
    // This reference points into the native record, so the reads through it must come before
    // Cleanup.
    const auto& native = *static_cast<const GradientNEW*>(gradient->m_Ptr);
    EXPECT_EQ(native.m_NumColorKeys, 2);
    EXPECT_EQ(native.m_NumAlphaKeys, 2);
    EXPECT_EQ(native.m_Keys[0], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(native.m_ColorTimes[1], 65535);
    gradient->Cleanup();
    // Cleanup has to null the pointer, or the second call would free the same record again.
    EXPECT_EQ(gradient->m_Ptr, nullptr);
    gradient->Cleanup(); // nothing left to free
}

TEST_F(GradientTest, KeyValueTypes) {
    const OndraEngine::GradientColorKey colour(OndraEngine::Color::red(), 0.25f);
    EXPECT_TRUE(colour.color.Equals(OndraEngine::Color::red()));
    EXPECT_EQ(colour.time, 0.25f);
    const OndraEngine::GradientAlphaKey alpha(0.5f, 0.75f);
    EXPECT_EQ(alpha.alpha, 0.5f);
    EXPECT_EQ(alpha.time, 0.75f);
    // 20 bytes: a colour of four floats (16) and the float time (4).
    EXPECT_EQ(ferrox::ClassOf<OndraEngine::GradientColorKey>()->valueSize, 20u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace mathstest
