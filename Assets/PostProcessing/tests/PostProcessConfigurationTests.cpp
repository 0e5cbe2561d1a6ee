#include "PostProcessing/PostProcessConfiguration.h"

#include <gtest/gtest.h>

using namespace PostProcessing;

TEST(PostProcessConfiguration, EffectsInComponentOrderAndLookup) {
    PostProcessConfiguration conf;
    conf.AddComponent<BloomPostEffectSettings>();
    conf.AddComponent<VignettingPostEffectSettings>();
    EXPECT_TRUE(conf.SettingsChanged());
    const std::vector<std::string> types = conf.GetPostEffectTypes();
    EXPECT_EQ(types, (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    EXPECT_FALSE(conf.SettingsChanged());
    EXPECT_EQ(conf.GetSettings("BlurPostEffect"), nullptr);
    EXPECT_NE(conf.GetSettings("BloomPostEffect"), nullptr);
    conf.AddComponent<BlurPostEffectSettings>();
    EXPECT_TRUE(conf.SettingsChanged());
    EXPECT_EQ(conf.GetPostEffectTypes().size(), 3u);
}

TEST(PostProcessConfiguration, BlendRulesPerSettingsClass) {
    BloomPostEffectSettings from, to, into;
    to.intensity = 3.0f;
    to.masked = true;
    to.bloomSize = BloomPostEffectSettings::BloomSize::Half;
    into.Blend(&from, &to, 0.25f);
    EXPECT_FLOAT_EQ(into.intensity, 1.5f);
    EXPECT_TRUE(into.masked);
    EXPECT_EQ(into.bloomSize, BloomPostEffectSettings::BloomSize::Quarter);

    MotionBlurPostEffectSettings a, b, c;
    a.cullingMask = 0b0011;
    b.cullingMask = 0b0100;
    for (float t : {0.0f, 0.5f, 1.0f}) {
        c.Blend(&a, &b, t);
        EXPECT_EQ(c.cullingMask, 0b0111);
    }

    DepthOfFieldPostEffectSettings dof, target;
    dof.visualize = true;
    dof.focusDistance = 5.0f;
    target.visualize = false;
    dof.Clone(&target);
    EXPECT_FALSE(target.visualize);
    EXPECT_FLOAT_EQ(target.focusDistance, 5.0f);

    from.enabled = false;
    to.enabled = false;
    into.Blend(&from, &to, 0.5f);
    EXPECT_FALSE(into.enabled);
}

TEST(PostProcessConfiguration, WrongOrMissingSettingsRaiseScriptErrors) {
    BloomPostEffectSettings bloom;
    BlurPostEffectSettings blur;
    // Script errors, never a native null dereference (before the run time starts they surface
    // as its start-up fault).
    EXPECT_ANY_THROW(bloom.Blend(&bloom, &blur, 0.5f));
    EXPECT_ANY_THROW(bloom.Blend(nullptr, &bloom, 0.5f));
    EXPECT_ANY_THROW(bloom.Clone(&blur));
    EXPECT_ANY_THROW(bloom.Clone(nullptr));
}

TEST(PostProcessConfiguration, BlendingConfigurationsClampsTheFactor) {
    PostProcessConfiguration from, to, current;
    from.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 1.0f;
    to.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 3.0f;
    auto& mine = current.AddComponent<ChromaticAberrationPostEffectSettings>();
    current.Init();
    current.Blend2PostProcessConfigurations(&from, &to, 1.7f);
    EXPECT_FLOAT_EQ(mine.aberration, 3.0f);
    current.Blend2PostProcessConfigurations(&from, &to, -2.0f);
    EXPECT_FLOAT_EQ(mine.aberration, 1.0f);
}

TEST(PostProcessConfiguration, SharedSettingsFollowOwnOnesAndDuplicatesAreErrors) {
    PostProcessConfiguration shared("shared");
    shared.AddComponent<VignettingPostEffectSettings>();
    PostProcessConfiguration conf("conf");
    conf.AddComponent<BloomPostEffectSettings>();
    conf.SharedConfiguration = &shared;
    EXPECT_EQ(conf.GetPostEffectTypes(),
              (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    EXPECT_FALSE(shared.SettingsChanged());

    shared.AddComponent<BloomPostEffectSettings>();
    EXPECT_TRUE(conf.SettingsChanged());
    EXPECT_ANY_THROW(conf.GetPostEffectTypes());
}

TEST(PostProcessConfiguration, CloneTakesSharedSettingsAsItsOwn) {
    PostProcessConfiguration shared("shared");
    shared.AddComponent<VignettingPostEffectSettings>().vignetteColor =
        OndraEngine::Vector4(1, 0, 0, 1);
    PostProcessConfiguration conf("conf");
    auto& bloom = conf.AddComponent<BloomPostEffectSettings>();
    bloom.intensity = 2.0f;
    bloom.enabled = false;
    conf.SharedConfiguration = &shared;
    std::unique_ptr<PostProcessConfiguration> clone = conf.Clone();
    EXPECT_EQ(clone->Name(), "conf");
    EXPECT_EQ(clone->SharedConfiguration, nullptr);
    EXPECT_TRUE(clone->SettingsChanged());
    // No duplicate effects: the table builds and lists each effect once.
    EXPECT_EQ(clone->GetPostEffectTypes(),
              (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    auto* copy = dynamic_cast<BloomPostEffectSettings*>(clone->GetSettings("BloomPostEffect"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &bloom);
    EXPECT_FLOAT_EQ(copy->intensity, 2.0f);
    EXPECT_FALSE(copy->enabled);
    auto* vignette =
        dynamic_cast<VignettingPostEffectSettings*>(clone->GetSettings("VignettingPostEffect"));
    ASSERT_NE(vignette, nullptr);
    EXPECT_FLOAT_EQ(vignette->vignetteColor.x, 1.0f);
}
