// Shader keywords: the map of names to indices and 64-bit keyword sets.
#include "Shaders/Glazework/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name map and the global set are static state that outlives a test. Both are cleared before
// and after each one, so that names registered by one test cannot shift the indices the next
// expects.
struct KeywordTest : ::testing::Test {
    void SetUp() override {
        ShaderKeywordMap::Cleanup();
        GlobalShaderKeywords().Reset();
    }
    void TearDown() override {
        ShaderKeywordMap::Cleanup();
        GlobalShaderKeywords().Reset();
    }
};

TEST_F(KeywordTest, BuiltinsComeFirst) {
    struct Case {
        const char* name;
        int index;
    };
    // The rows depend on their order: the new name takes the first index after the 19 built-ins,
    // and the lowercase name then takes 20, because names are case-sensitive. The repeated last
    // row shows that a known name keeps its index.
    const Case cases[] = {
        {"SPOT", 0},          {"POINT_COOKIE", 4},    {"SHADOWS_SCREEN", 7},
        {"LIGHTMAP_ON", 13},  {"VERTEXLIGHT_ON", 16}, {"HDR_LIGHT_PREPASS_ON", 18},
        {"MY_FIRST_NEW", 19}, {"shadows_screen", 20}, {"SHADOWS_SCREEN", 7}};
    ShaderKeywordMap::Cleanup();
    // The very first call registers the built-ins before the name asked for.
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("MY_FIRST_NEW"), 19);
    for (const Case& c : cases)
        EXPECT_EQ(ShaderKeywordMap::GetOrCreate(c.name), c.index) << c.name;
    EXPECT_EQ(ShaderKeywordMap::GetName(7), "SHADOWS_SCREEN");
    // Index 64 is one past the last slot and gives an empty name.
    EXPECT_EQ(ShaderKeywordMap::GetName(64), "");
}

TEST_F(KeywordTest, SixtyFifthNameIsIgnored) {
    // The built-ins hold 0 to 18, so 45 new names fill 19 to 63 exactly, with KW_44 in the last
    // slot.
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(ShaderKeywordMap::GetOrCreate("KW_" + std::to_string(i)), 19 + i);
    EXPECT_EQ(ShaderKeywordMap::Count(), 64);
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("KW_OVERFLOW"), 64);
    // Asking again gives 64 again, since a refused name is not stored.
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("KW_OVERFLOW"), 64);
    EXPECT_EQ(ShaderKeywordMap::Count(), 64);
    EnableGlobalShaderKeyword("KW_OVERFLOW");
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty());
    EnableGlobalShaderKeyword("KW_44");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(63));
    // Bit 63 is bit 31 of the second 32-bit word, hence the top bit alone.
    EXPECT_EQ(GlobalShaderKeywords().GetWord(1), 0x80000000u);
    // After a clean-up the built-ins come first again.
    ShaderKeywordMap::Cleanup();
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("KW_OVERFLOW"), 19);
}

TEST_F(KeywordTest, EnableThenDisableRestoresTheSet) {
    EnableGlobalShaderKeyword("SPOT");
    const uint64_t before = GlobalShaderKeywords().GetMask();
    EnableGlobalShaderKeyword("SOME_KEYWORD");
    DisableGlobalShaderKeyword("SOME_KEYWORD");
    EXPECT_EQ(GlobalShaderKeywords().GetMask(), before);
    EXPECT_EQ(before, 1u);
}

TEST_F(KeywordTest, SetOperations) {
    ShaderKeywordSet a, b;
    a.Enable(0);
    a.Enable(33);
    // Indices 64 and -1 lie outside the set and must leave the mask alone.
    a.Enable(64);
    a.Enable(-1);
    EXPECT_EQ(a.GetMask(), (uint64_t(1) << 33) | 1u);
    b.Enable(33);
    b.Enable(5);
    EXPECT_EQ(a.Intersect(b).GetMask(), uint64_t(1) << 33);
    ShaderKeywordSet c = a;
    c |= b;
    // The union of {0, 33} and {33, 5} is {0, 5, 33}. Removing b then leaves bit 0, although a had
    // also set bit 33.
    EXPECT_EQ(c.Count(), 3);
    c.RemoveAll(b);
    EXPECT_EQ(c.GetMask(), 1u);
    EXPECT_FALSE(c.IsEnabled(64));
    c.Disable(0);
    EXPECT_TRUE(c.IsEmpty());
}

} // namespace
