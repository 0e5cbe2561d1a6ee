/*
 * Checks how a configuration gathers settings components into an ordered table of effects, and how
 * settings are blended and cloned, singly and through whole configurations. Reading the effect
 * types builds the table and clears the changed flag, so the tests look at the flag before they
 * read the types. Most tests create the script objects directly and need only a started run time;
 * the hosted test at the end uses an engine world, because there the engine itself adds the
 * components.
 */
#include "PostProcessing/PostProcessConfiguration.h"

#include "Ferrox/FerroxScript.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/Effects/MotionBlurCapture.h"
#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Objects/GameObject.h"

#include <gtest/gtest.h>

#include "HeldScriptObjects.h"
#include "PostProcessTestWorld.h"
#include "ScriptBridge.h"

using namespace PostProcessing;
using PostProcessingTesting::HeldScriptObjects;

namespace {

// The settings are script objects: the run time with the game's classes must be up.
class PostProcessConfigurationTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no script
        // object is made without a run time.
        ASSERT_TRUE(PostProcessingTesting::ScriptBridge::RuntimeStarted())
            << ferrox::harness::StartError();
    }
};

} // namespace

TEST_F(PostProcessConfigurationTest, EffectsInComponentOrderAndLookup) {
    HeldScriptObjects held;
    PostProcessConfiguration& conf = held.Make<PostProcessConfiguration>();
    conf.AddComponent<BloomPostEffectSettings>();
    conf.AddComponent<VignettingPostEffectSettings>();
    // Adding components only marks the table as out of date; the call to GetPostEffectTypes below
    // brings it up to date and clears the mark.
    EXPECT_TRUE(conf.SettingsChanged());
    const std::vector<std::string> types = conf.GetPostEffectTypes();
    EXPECT_EQ(types, (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    EXPECT_FALSE(conf.SettingsChanged());
    // An effect without settings gives null, not an error, so callers can use the lookup to ask
    // whether an effect is configured.
    EXPECT_EQ(conf.GetSettings("BlurPostEffect"), nullptr);
    EXPECT_NE(conf.GetSettings("BloomPostEffect"), nullptr);
    // Adding a component after the table was built must mark it again, or the third effect would
    // be missing from the next read.
    conf.AddComponent<BlurPostEffectSettings>();
    EXPECT_TRUE(conf.SettingsChanged());
    EXPECT_EQ(conf.GetPostEffectTypes().size(), 3u);
}

TEST_F(PostProcessConfigurationTest, BlendRulesPerSettingsClass) {
    HeldScriptObjects held;
    BloomPostEffectSettings& from = held.Make<BloomPostEffectSettings>();
    BloomPostEffectSettings& to = held.Make<BloomPostEffectSettings>();
    BloomPostEffectSettings& into = held.Make<BloomPostEffectSettings>();
    to.intensity = 3.0f;
    to.masked = true;
    to.bloomSize = BloomPostEffectSettings::BloomSize::Half;
    into.Blend(&from, &to, 0.25f);
    // The source left at its defaults has intensity 1, so a factor of 0.25 gives 1 + (3 - 1) *
    // 0.25 = 1.5.
    EXPECT_FLOAT_EQ(into.intensity, 1.5f);
    EXPECT_TRUE(into.masked);
    // An enumeration has no value in between, and at this factor the result does not take Half
    // from the second source.
    EXPECT_EQ(into.bloomSize, BloomPostEffectSettings::BloomSize::Quarter);

    MotionBlurPostEffectSettings& a = held.Make<MotionBlurPostEffectSettings>();
    MotionBlurPostEffectSettings& b = held.Make<MotionBlurPostEffectSettings>();
    MotionBlurPostEffectSettings& c = held.Make<MotionBlurPostEffectSettings>();
    a.cullingMask = OndraEngine::LayerMask{0b0011};
    b.cullingMask = OndraEngine::LayerMask{0b0100};
    // The masks are united rather than blended: 0011 | 0100 = 0111 for every factor tried, the two
    // ends included, so no layer of either source drops out during a transition.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        c.Blend(&a, &b, t);
        EXPECT_EQ(c.cullingMask.m_Mask, 0b0111);
    }

    DepthOfFieldPostEffectSettings& dof = held.Make<DepthOfFieldPostEffectSettings>();
    DepthOfFieldPostEffectSettings& target = held.Make<DepthOfFieldPostEffectSettings>();
    // The two fields differ between source and target on purpose: Clone carries over focusDistance
    // but leaves the target's own visualize flag alone.
    dof.visualize = true;
    dof.focusDistance = 5.0f;
    target.visualize = false;
    dof.Clone(&target);
    EXPECT_FALSE(target.visualize);
    EXPECT_FLOAT_EQ(target.focusDistance, 5.0f);

    // Covers the case where both sources are disabled: the result must then be disabled too.
    from.SetEnabled(false);
    to.SetEnabled(false);
    into.Blend(&from, &to, 0.5f);
    EXPECT_FALSE(into.IsEnabled());
}

TEST_F(PostProcessConfigurationTest, WrongOrMissingSettingsRaiseScriptErrors) {
    HeldScriptObjects held;
    // Two settings classes that do not fit together: the calls below pass the wrong class or null,
    // as a blend source and as a clone target.
    BloomPostEffectSettings& bloom = held.Make<BloomPostEffectSettings>();
    BlurPostEffectSettings& blur = held.Make<BlurPostEffectSettings>();
    // Script errors, never a native null dereference (before the run time starts they surface
    // as its start-up fault).
    EXPECT_ANY_THROW(bloom.Blend(&bloom, &blur, 0.5f));
    EXPECT_ANY_THROW(bloom.Blend(nullptr, &bloom, 0.5f));
    EXPECT_ANY_THROW(bloom.Clone(&blur));
    EXPECT_ANY_THROW(bloom.Clone(nullptr));
}

TEST_F(PostProcessConfigurationTest, BlendingConfigurationsClampsTheFactor) {
    HeldScriptObjects held;
    PostProcessConfiguration& from = held.Make<PostProcessConfiguration>();
    PostProcessConfiguration& to = held.Make<PostProcessConfiguration>();
    PostProcessConfiguration& current = held.Make<PostProcessConfiguration>();
    from.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 1.0f;
    to.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 3.0f;
    // Refers to the component inside the target configuration, so the result of each blend can be
    // read from it directly.
    auto& mine = current.AddComponent<ChromaticAberrationPostEffectSettings>();
    // The target is initialised before the first blend; the two sources are used as they are.
    current.Init();
    // The factor 1.7 is cut to 1, which gives the second value, 3. Unclamped it would be 1 + (3 -
    // 1) * 1.7 = 4.4. In the same way -2 is cut to 0 below and gives 1 instead of -3.
    current.Blend2PostProcessConfigurations(&from, &to, 1.7f);
    EXPECT_FLOAT_EQ(mine.aberration, 3.0f);
    current.Blend2PostProcessConfigurations(&from, &to, -2.0f);
    EXPECT_FLOAT_EQ(mine.aberration, 1.0f);
}

TEST_F(PostProcessConfigurationTest, SharedSettingsFollowOwnOnesAndDuplicatesAreErrors) {
    HeldScriptObjects held;
    PostProcessConfiguration& shared = held.Make<PostProcessConfiguration>("shared");
    shared.AddComponent<VignettingPostEffectSettings>();
    PostProcessConfiguration& conf = held.Make<PostProcessConfiguration>("conf");
    conf.AddComponent<BloomPostEffectSettings>();
    conf.SharedConfiguration = &shared;
    EXPECT_EQ(conf.GetPostEffectTypes(),
              (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    // Reading through the outer configuration also clears the flag of the shared one, so its
    // settings are not reported as changed again.
    EXPECT_FALSE(shared.SettingsChanged());

    // The outer configuration already has bloom settings of its own, so the same effect now comes
    // from two places.
    shared.AddComponent<BloomPostEffectSettings>();
    // A change in the shared configuration counts as a change of the one that uses it; otherwise
    // the table would not be rebuilt.
    EXPECT_TRUE(conf.SettingsChanged());
    // The duplicate is found while the table is built, not when the component is added, so the
    // error surfaces at the first read after the change.
    EXPECT_ANY_THROW(conf.GetPostEffectTypes());
}

TEST_F(PostProcessConfigurationTest, CloneTakesSharedSettingsAsItsOwn) {
    HeldScriptObjects held;
    PostProcessConfiguration& shared = held.Make<PostProcessConfiguration>("shared");
    shared.AddComponent<VignettingPostEffectSettings>().vignetteColor =
        OndraEngine::Vector4(1, 0, 0, 1);
    PostProcessConfiguration& conf = held.Make<PostProcessConfiguration>("conf");
    auto& bloom = conf.AddComponent<BloomPostEffectSettings>();
    bloom.intensity = 2.0f;
    // Disabled on purpose, so the test can tell a copied enabled state from a default one.
    bloom.SetEnabled(false);
    conf.SharedConfiguration = &shared;
    ferrox::Ref<PostProcessConfiguration> clone = conf.Clone();
    EXPECT_EQ(clone->Name(), "conf");
    // The clone must drop the link, since the shared settings are now its own; with the link kept,
    // vignetting would be found twice and raise the duplicate error.
    EXPECT_EQ(clone->SharedConfiguration, nullptr);
    EXPECT_TRUE(clone->SettingsChanged());
    // No duplicate effects: the table builds and lists each effect once.
    EXPECT_EQ(clone->GetPostEffectTypes(),
              (std::vector<std::string>{"BloomPostEffect", "VignettingPostEffect"}));
    auto* copy = dynamic_cast<BloomPostEffectSettings*>(clone->GetSettings("BloomPostEffect"));
    ASSERT_NE(copy, nullptr);
    // The clone holds a settings object of its own, so changing it leaves the original untouched.
    EXPECT_NE(copy, &bloom);
    EXPECT_FLOAT_EQ(copy->intensity, 2.0f);
    EXPECT_FALSE(copy->IsEnabled());
    auto* vignette =
        dynamic_cast<VignettingPostEffectSettings*>(clone->GetSettings("VignettingPostEffect"));
    ASSERT_NE(vignette, nullptr);
    EXPECT_FLOAT_EQ(vignette->vignetteColor.r, 1.0f);
}

namespace {

// The "Add Component" menu path a class records, or empty.
std::string MenuPathOf(const ferrox::Class* cls) {
    // Takes the first matching attribute that has an argument; one recorded without arguments is
    // passed over. The class must not be null.
    for (const ferrox::Attribute& attribute : cls->attributes)
        if (attribute.cls == ferrox::ClassOf<OndraEngine::AddComponentMenu>() &&
            !attribute.args.empty())
            return attribute.args[0].s;
    return std::string();
}

} // namespace

TEST_F(PostProcessConfigurationTest, EveryComponentClassHasItsMenuPath) {
    // With a null attribute class the comparison in MenuPathOf could not identify the right
    // attribute, so this is ruled out first.
    ASSERT_NE(ferrox::ClassOf<OndraEngine::AddComponentMenu>(), nullptr);
    // The paths are written out in full because they cannot be derived from the class names: the
    // chromatic aberration entry, for one, is shorter than its class name.
    const struct {
        const ferrox::Class* cls;
        const char* path;
    } cases[] = {
        {ferrox::ClassOf<PostProcessConfiguration>(),
         "Kelmira/PostProcess/PostProcessConfiguration"},
        {ferrox::ClassOf<BloomPostEffectSettings>(), "Kelmira/PostProcess/BloomPostEffectSettings"},
        {ferrox::ClassOf<BloomWithLensGlarePostEffectSettings>(),
         "Kelmira/PostProcess/BloomWithLensGlarePostEffectSettings"},
        {ferrox::ClassOf<BlurPostEffectSettings>(), "Kelmira/PostProcess/BlurPostEffectSettings"},
        {ferrox::ClassOf<ChromaticAberrationPostEffectSettings>(),
         "Kelmira/PostProcess/ChromaticAberrationSettings"},
        {ferrox::ClassOf<ColorCorrectionPostEffectSettings>(),
         "Kelmira/PostProcess/ColorCorrectionPostEffectSettings"},
        {ferrox::ClassOf<DepthOfFieldPostEffectSettings>(),
         "Kelmira/PostProcess/DepthOfFieldPostEffectSettings"},
        {ferrox::ClassOf<MotionBlurPostEffectSettings>(),
         "Kelmira/PostProcess/MotionBlurPostEffectSettings"},
        {ferrox::ClassOf<VignettingPostEffectSettings>(),
         "Kelmira/PostProcess/VignettingPostEffectSettings"},
        {ferrox::ClassOf<MotionBlurPostEffectCaptureVelocityHelper>(),
         "Kelmira/PostProcess/MotionBlurPostEffectCaptureVelocityHelper"},
    };
    for (const auto& c : cases) {
        // Comes before the lookup, which dereferences the class, and names the path so that a
        // missing class can be identified.
        ASSERT_NE(c.cls, nullptr) << c.path;
        EXPECT_EQ(MenuPathOf(c.cls), c.path);
    }
    // The abstract base is not offered.
    EXPECT_EQ(MenuPathOf(ferrox::ClassOf<PostEffectSettings>()), "");
}

namespace {

// All tests of one suite must share a fixture class, so the test that needs an engine world gets a
// suite of its own.
class HostedConfigurationTest : public PostProcessingTesting::PostProcessWorldTest {};

} // namespace

// A settings component needs its configuration beside it: adding one to a bare object adds the
// configuration first, and the configuration then lists the effect.
TEST_F(HostedConfigurationTest, SettingsAddedToABareObjectBringTheirConfiguration) {
    using PostProcessingTesting::ScriptGameObject;
    // The configuration's script asset, as the player's content holds one per game class.
    ASSERT_NE(CreateFerroxScript(ferrox::ClassOf<PostProcessConfiguration>()), nullptr);
    // The object starts with only a transform, so the configuration found on it later can only
    // have come with the settings component.
    GameObject* look = CreateGameObject("Look", "Transform", nullptr);
    OndraEngine::GameObject* object = ScriptGameObject(look);
    ferrox::Ref<VignettingPostEffectSettings> vignetting =
        object->AddComponent<VignettingPostEffectSettings>();
    ASSERT_TRUE(OndraEngine::IsAlive(vignetting));
    ferrox::Ref<PostProcessConfiguration> configuration =
        object->GetComponent<PostProcessConfiguration>();
    ASSERT_TRUE(OndraEngine::IsAlive(configuration));
    EXPECT_EQ(configuration->GetPostEffectTypes(),
              (std::vector<std::string>{"VignettingPostEffect"}));
    // A second settings class joins the same configuration.
    object->AddComponent<BloomPostEffectSettings>();
    // The types were already read once, so this also shows that the table is rebuilt after a later
    // addition. Had the second component brought a configuration of its own, this one would still
    // list vignetting alone.
    EXPECT_EQ(configuration->GetPostEffectTypes(),
              (std::vector<std::string>{"VignettingPostEffect", "BloomPostEffect"}));
}
