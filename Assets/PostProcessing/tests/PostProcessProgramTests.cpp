// The post-process program and the effects on the recording device: effect collection, pass
// interleaving, rebuilds, visibility and keywords, texture demands, the debug view's
// thumbnails and each effect's compose properties.
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/Effects/BlurEffects.h"
#include "PostProcessing/Effects/ComposeEffects.h"
#include "PostProcessing/Effects/MotionBlurPostEffect.h"
#include "PostProcessing/PostProcessProgram.h"
#include "Shaders/Material.h"
#include "Textures/Texture2D.h"
#include "ferrox/runtime/Exception.h"

#include "HeldScriptObjects.h"
#include "PostProcessTestWorld.h"

#include <algorithm>

using namespace PostProcessing;
using namespace PostProcessingTesting;

namespace {

// Shared set-up for the tests below. Spies() fills a configuration with settings whose effects
// write each callback to SpyLog(), so a test can compare call order as plain strings. Source()
// supplies the 960 x 640 frame, the screen size that the expected texture sizes and thumbnail
// cells are worked out from.
class PostProcessProgramTest : public PostProcessWorldTest {
protected:
    // A configuration of spies: A with 3 passes, B with 1, C with 2 and disabled.
    void Spies(PostProcessConfiguration& config) {
        // AddComponentObject hands back the added object as its base settings type, so the cast is
        // needed to reach the spy's own `passes` field. The order of the three additions matters:
        // the expected logs list A, B, C in this order.
        auto& a =
            static_cast<SpySettings&>(config.AddComponentObject(ferrox::New<SpySettings>("SpyA")));
        a.passes = 3;
        config.AddComponentObject(ferrox::New<SpySettings>("SpyB"));
        auto& c =
            static_cast<SpySettings&>(config.AddComponentObject(ferrox::New<SpySettings>("SpyC")));
        c.passes = 2;
        // C stays in the configuration while disabled. It is still initialised and ticked and its
        // 2 passes are counted, but it must run neither a pass nor a patch until it is played.
        c.SetEnabled(false);
    }
    // Each call makes a new texture and overwrites `frame`, so `frame` refers to the latest source
    // only.
    std::shared_ptr<RenderTextureWrapper> Source() {
        frame = MakeTexture(960, 640);
        return RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(frame));
    }
    // The wrapper must carry a requirement, because the pointer is dereferenced unchecked. The
    // tests call this on textures an effect has demanded in its Init.
    static const PostEffectTextureRequirement& Req(RenderTextureWrapper* w) {
        return *w->TextureRequirement();
    }
    // Null until Source() has run. The depth of field test wraps it a second time to have a depth
    // source.
    RenderTexture* frame = nullptr;
};

TEST_F(PostProcessProgramTest, PassesRunInterleavedByIndexThenPatchThenOneComposeDraw) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    Spies(config);
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    // The first build forces every effect's visibility, disabled ones included.
    EXPECT_EQ(SpyLog(), (std::vector<std::string>{"SpyA:init", "SpyA:show", "SpyB:init",
                                                  "SpyB:show", "SpyC:init", "SpyC:hide"}));
    EXPECT_EQ(program.MaxPassCount(), 3); // hidden effects count too
    ASSERT_NE(program.ComposeMaterial(), nullptr);
    EXPECT_STREQ(NativeMaterial(program.ComposeMaterial())->GetName(),
                 "PostProcessProgram Compositor Material");
    EXPECT_EQ(NativeMaterial(program.ComposeMaterial())->GetHideFlags(),
              unsigned(kHideAndDontSave));
    auto source = Source();
    auto window = RenderTextureWrapper::WrapSingleRenderTexture(960, 640);
    // Both records are cleared after the build, so the init and show entries and the device calls
    // made so far cannot mix with those of the one Execute.
    SpyLog().clear();
    device.ClearCalls();
    program.Execute(&config, source.get(), nullptr, window.get());
    // The outer loop is the pass index and the inner one the effects. Index 0 runs A and B,
    // indices 1 and 2 run only A because B has a single pass, and C is hidden and runs none of its
    // 2. The patches come after the last pass, so the compose material gets its properties once
    // all passes are done.
    EXPECT_EQ(SpyLog(), (std::vector<std::string>{"SpyA:pass0", "SpyB:pass0", "SpyA:pass1",
                                                  "SpyA:pass2", "SpyA:patch", "SpyB:patch"}));
    EXPECT_EQ(device.Count("ImmediateEnd"), 1); // one compose quad for all effects
}

TEST_F(PostProcessProgramTest, UpdateRebuildsOnChangedSettingsAndOnAReset) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    Spies(config);
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    PostEffect* first = program.Effect("SpyA");
    SpyLog().clear();
    // Nothing has changed, so the update only ticks. C is ticked although it is disabled, and the
    // effect objects stay the same.
    program.Update(&config);
    EXPECT_EQ(program.Effect("SpyA"), first);
    EXPECT_EQ(SpyLog(), (std::vector<std::string>{"SpyA:tick", "SpyB:tick", "SpyC:tick"}));

    // A reset re-initialises every effect (same objects) in the same update.
    static_cast<SpySettings*>(config.GetSettings("SpyB"))->reset = true;
    SpyLog().clear();
    program.Update(&config);
    EXPECT_EQ(program.Effect("SpyA"), first);
    // One reset request from B rebuilds all three, and only after every tick has run. Each effect
    // then goes through hide, destroy, init and show before the next one starts. C has neither
    // hide nor show in its sequence: it is already hidden and its settings are disabled.
    EXPECT_EQ(SpyLog(), (std::vector<std::string>{
                            "SpyA:tick", "SpyB:tick", "SpyC:tick", "SpyA:hide", "SpyA:destroy",
                            "SpyA:init", "SpyA:show", "SpyB:hide", "SpyB:destroy", "SpyB:init",
                            "SpyB:show", "SpyC:destroy", "SpyC:init"}));
    // The flag would ask for a reset again at the next tick, so it is cleared before the component
    // list is changed.
    static_cast<SpySettings*>(config.GetSettings("SpyB"))->reset = false;

    // New settings: new effect objects.
    config.AddComponentObject(ferrox::New<SpySettings>("SpyC")); // replaced below
    config.RemoveComponent(*config.Components().back());
    program.Update(&config);
    EXPECT_NE(program.Effect("SpyA"), nullptr);
    EXPECT_EQ(program.Effects().size(), 3u);
}

TEST_F(PostProcessProgramTest, PlayAndStopSwitchSettingsAndVisibility) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    Spies(config);
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    SpyLog().clear();
    // An unknown name is ignored: no effect gets a callback and nothing is thrown.
    program.PlayEffect(&config, "BloomPostEffect"); // not in the configuration
    EXPECT_TRUE(SpyLog().empty());
    program.PlayEffect(&config, "SpyC");
    // Playing changes two states at once, the enabled flag of the settings and the visibility of
    // the effect, without waiting for an Update. The Update that follows must leave C visible,
    // which shows that the two agree.
    EXPECT_TRUE(config.GetSettings("SpyC")->IsEnabled());
    EXPECT_TRUE(program.Effect("SpyC")->IsVisible());
    program.Update(&config);
    EXPECT_TRUE(program.Effect("SpyC")->IsVisible());
    // Stopping is the mirror image: the flag and the visibility both go off in the call itself.
    program.StopEffect(&config, "SpyA");
    EXPECT_FALSE(config.GetSettings("SpyA")->IsEnabled());
    EXPECT_FALSE(program.Effect("SpyA")->IsVisible());
}

TEST_F(PostProcessProgramTest, MissingSettingsRaiseTheRunTimesError) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    Spies(config);
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    PostProcessConfiguration& other =
        held.Make<PostProcessConfiguration>(); // holds none of the program's effect types
    // One unrelated component keeps `other` from being empty, so the error is tied to the missing
    // spy settings and not to an empty list.
    other.AddComponent<VignettingPostEffectSettings>();
    auto source = Source();
    EXPECT_ANY_THROW(program.Execute(&other, source.get(), nullptr, nullptr));
    // A null configuration already fails in the constructor, before there is a program to execute.
    EXPECT_ANY_THROW(PostProcessProgram(ScriptShader(compose), nullptr, nullptr));
}

// Texture demands on a 960 x 640 screen, with the pass counts of each quality.
TEST_F(PostProcessProgramTest, EffectsRegisterTheirTextureDemands) {
    HeldScriptObjects held;
    using Q = BloomPostEffectSettings::BlurQuality;
    {
        // The manager lives in its own block with the two bloom effects, so their demands stay
        // apart from those of the blur cases further down.
        RenderTextureManager manager;
        BloomPostEffectSettings& s = held.Make<BloomPostEffectSettings>();
        s.blurQuality = Q::Medium;
        BloomPostEffect bloom;
        // Init only registers the demands. Sizes and pass indices can be read here although
        // CreateAllRenderTextures has not been called.
        bloom.Init(&s, nullptr, manager);
        // One brightness pass plus a horizontal and a vertical pass per quality step: Medium gives
        // 1 + 2 * 2 = 5, and High below gives 1 + 2 * 3 = 7.
        EXPECT_EQ(bloom.GetPassCount(), 5);
        const PostEffectTextureRequirement& b = Req(bloom.brightnessTexture());
        const PostEffectTextureRequirement& h = Req(bloom.horizontalBloomTexture());
        const PostEffectTextureRequirement& v = Req(bloom.verticalBloomTexture());
        // Each row is width, height, pass index and final flag. Brightness is half the screen, and
        // the blur pair is a quarter of it, 960 / 4 = 240 by 640 / 4 = 160. The pair is registered
        // for passes 1 and 2 only, though there are five passes, and just the vertical texture is
        // marked final.
        EXPECT_EQ((std::vector<int>{b.SizeX, b.SizeY, b.PassIndex, b.IsFinal}),
                  (std::vector<int>{480, 320, 0, 0}));
        EXPECT_EQ((std::vector<int>{h.SizeX, h.SizeY, h.PassIndex, h.IsFinal}),
                  (std::vector<int>{240, 160, 1, 0}));
        EXPECT_EQ((std::vector<int>{v.SizeX, v.SizeY, v.PassIndex, v.IsFinal}),
                  (std::vector<int>{240, 160, 2, 1}));
        ASSERT_NE(bloom.BlurMaterial(), nullptr);
        EXPECT_STREQ(NativeMaterial(bloom.BlurMaterial())->GetName(),
                     "BloomPostEffect Bloom Blur Material");
        EXPECT_EQ(NativeMaterial(bloom.BlurMaterial())->GetShader(),
                  FindShaderByName(BloomPostEffect::SEPARABLE_BLUR_SHADER));
        // The same settings object is changed and given to a second effect. With Half the blur
        // pair is 960 / 2 = 480 wide instead of 240.
        s.bloomSize = BloomPostEffectSettings::BloomSize::Half;
        s.blurQuality = Q::High;
        BloomPostEffect half;
        half.Init(&s, nullptr, manager);
        EXPECT_EQ(half.GetPassCount(), 7);
        EXPECT_EQ(Req(half.verticalBloomTexture()).SizeX, 480);
        bloom.Destroy();
        half.Destroy();
    }
    using BQ = BlurPostEffectSettings::BlurQuality;
    struct BlurCase {
        int iterations;
        BQ quality;
        int passes;
        std::vector<std::vector<int>>
            demands; // w, h, pass, final: intermediates, horizontal, vertical
    };
    // With n downsample iterations there are n - 1 copy passes, each into a texture half the size
    // of the one before, and the blur pair has the screen size divided by 2 to the power n. The
    // quality adds 2, 4 or 6 blur passes. For n = 3 and High: copies at 480 x 320 and 240 x 160,
    // the pair at 120 x 80, and 2 + 6 = 8 passes. For n = 0 and n = 1 there is no copy, so the
    // pair starts at pass 0.
    const BlurCase cases[] = {
        // A negative count runs as 0.
        {-2, BQ::Low, 2, {{960, 640, 0, 0}, {960, 640, 1, 1}}},
        {0, BQ::Low, 2, {{960, 640, 0, 0}, {960, 640, 1, 1}}},
        {1, BQ::Medium, 4, {{480, 320, 0, 0}, {480, 320, 1, 1}}},
        {2, BQ::Low, 3, {{480, 320, 0, 0}, {240, 160, 1, 0}, {240, 160, 2, 1}}},
        {3, BQ::Low, 4, {{480, 320, 0, 0}, {240, 160, 1, 0}, {120, 80, 2, 0}, {120, 80, 3, 1}}},
        {3, BQ::High, 8, {{480, 320, 0, 0}, {240, 160, 1, 0}, {120, 80, 2, 0}, {120, 80, 3, 1}}},
    };
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(c.iterations);
        // A new manager for each case, so the demands of one case are not added to those of the
        // one before.
        RenderTextureManager manager;
        BlurPostEffectSettings& s = held.Make<BlurPostEffectSettings>();
        s.downsampleIterations = c.iterations;
        s.blurQuality = c.quality;
        BlurPostEffect blur;
        blur.Init(&s, nullptr, manager);
        EXPECT_EQ(blur.GetPassCount(), c.passes);
        std::vector<std::vector<int>> got;
        // Collected in the same order as the expected rows, intermediates first and then the
        // horizontal and vertical textures, since the two lists are compared as a whole.
        for (const auto& w : blur.IntermediateTextures())
            got.push_back({Req(w.get()).SizeX, Req(w.get()).SizeY, Req(w.get()).PassIndex,
                           Req(w.get()).IsFinal});
        for (RenderTextureWrapper* w : {blur.horizontalBlurTexture(), blur.verticalBlurTexture()})
            got.push_back({Req(w).SizeX, Req(w).SizeY, Req(w).PassIndex, Req(w).IsFinal});
        EXPECT_EQ(got, c.demands);
        // The limit on a negative count applies inside the effect only: the -2 in the settings
        // must still be -2 after Init.
        EXPECT_EQ(s.downsampleIterations, c.iterations);
        // A tick with unchanged settings must not ask for a reset, also for -2. Comparing the raw
        // value with the limited one would see a difference on every frame and rebuild the
        // pipeline each time.
        EXPECT_EQ(blur.Tick(&s), PostEffect::PipelineResetStatus::DontReset);
        blur.Destroy();
    }
}

// Textures are made when the program is built; executing frames makes none.
TEST_F(PostProcessProgramTest, ExecutingFramesAllocatesNoTexture) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    // Seven bloom passes, a blur with two copy passes and the depth of field together give a chain
    // with many texture sizes, where an allocation during a frame would show up in the count.
    config.AddComponent<BloomPostEffectSettings>().blurQuality =
        BloomPostEffectSettings::BlurQuality::High;
    config.AddComponent<BlurPostEffectSettings>().downsampleIterations = 3;
    config.AddComponent<DepthOfFieldPostEffectSettings>();
    config.AddComponent<VignettingPostEffectSettings>();
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    auto source = Source();
    auto window = RenderTextureWrapper::WrapSingleRenderTexture(960, 640);
    // Counts the live RenderTexture objects. `source` and `window` are made before the first
    // count, so they do not disturb the comparison.
    auto count = [] {
        std::vector<Object*> textures;
        FindObjectsOfClass(ClassID_RenderTexture, &textures, false);
        return textures.size();
    };
    // One update runs before the count is taken, so work done only by the first update is not
    // mistaken for an allocation per frame.
    program.Update(&config);
    const size_t before = count();
    for (int frame = 0; frame < 3; ++frame) {
        program.Update(&config);
        program.Execute(&config, source.get(), nullptr, window.get());
    }
    EXPECT_EQ(count(), before);
    // Two shared textures serve the whole chain, however many passes and effects it has. The debug
    // view tests rely on the same number when they pick the texture by pass % 2.
    EXPECT_EQ(program.TextureManager().UberTextures().size(), 2u);
}

TEST_F(PostProcessProgramTest, BloomTickResetsOnShapeChangesAndSwitchesTheMaskPair) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    BloomPostEffectSettings& s = held.Make<BloomPostEffectSettings>();
    BloomPostEffect bloom;
    bloom.Init(&s, nullptr, manager);
    EXPECT_EQ(bloom.Tick(&s), PostEffect::PipelineResetStatus::DontReset);
    EXPECT_TRUE(Keyword("BLOOM_ALPHA_MASK_OFF"));
    // Neither the mask nor the intensity changes a texture size or a pass count, so Tick handles
    // them in place: it swaps the two mask keywords and asks for no reset.
    s.masked = true;
    s.intensity = 3.0f;
    EXPECT_EQ(bloom.Tick(&s), PostEffect::PipelineResetStatus::DontReset);
    EXPECT_TRUE(Keyword("BLOOM_ALPHA_MASK_ON"));
    EXPECT_FALSE(Keyword("BLOOM_ALPHA_MASK_OFF"));
    // The bloom size decides the size of the blur textures, which Tick does not remake itself. It
    // returns Reset and leaves the rebuild to its caller.
    s.bloomSize = BloomPostEffectSettings::BloomSize::Half;
    EXPECT_EQ(bloom.Tick(&s), PostEffect::PipelineResetStatus::Reset);
    bloom.Show();
    EXPECT_TRUE(Keyword("BLOOM_ENABLED"));
    bloom.Hide();
    EXPECT_TRUE(Keyword("BLOOM_DISABLED"));
    // Hiding also switches the mask keyword off, although `s.masked` is still true.
    EXPECT_FALSE(Keyword("BLOOM_ALPHA_MASK_ON"));
    // Settings of another class are the run time's cast error.
    BlurPostEffectSettings& wrong = held.Make<BlurPostEffectSettings>();
    EXPECT_ANY_THROW(bloom.Tick(&wrong));
    bloom.Destroy();
}

TEST_F(PostProcessProgramTest, ReplacingTheBloomQualityRebuildsEveryEffectInOneUpdate) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& bloom = config.AddComponent<BloomPostEffectSettings>();
    config.AddComponent<VignettingPostEffectSettings>();
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    // The default quality gives 1 + 2 = 3 passes, and vignetting adds none because it works in the
    // compose step alone.
    EXPECT_EQ(program.MaxPassCount(), 3);
    RenderTexture* before =
        NativeRenderTexture(program.TextureManager().UberTextures().front()->Texture());
    ASSERT_NE(before, nullptr);
    // The ID is taken before the update because the texture is destroyed in it. After that the old
    // pointer must not be used, and a new texture could even get the same address.
    const int beforeID = before->GetInstanceID();
    bloom.blurQuality = BloomPostEffectSettings::BlurQuality::High;
    program.Update(&config);
    // A single update sees the new quality and finishes the rebuild: the pass count goes from 3 to
    // 7, with new textures in place of the old ones.
    EXPECT_EQ(program.MaxPassCount(), 7);
    ASSERT_FALSE(program.TextureManager().UberTextures().empty());
    EXPECT_NE(NativeRenderTexture(program.TextureManager().UberTextures().front()->Texture())
                  ->GetInstanceID(),
              beforeID);
    // The lookup by ID must find nothing, which shows that the old texture was destroyed and not
    // just dropped from the list.
    EXPECT_EQ(RenderTextureByID(beforeID), nullptr);
}

// Medium quality gives five passes: brightness at 0, then horizontal and vertical in turn at 1 to
// 4. So pass 2 is a vertical pass but not the last one, and pass 4 is the one that may use the
// glare material.
TEST_F(PostProcessProgramTest, LensGlareUsesItsMaterialOnlyForTheLastVerticalPass) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    BloomWithLensGlarePostEffectSettings& s = held.Make<BloomWithLensGlarePostEffectSettings>();
    s.blurQuality = BloomPostEffectSettings::BlurQuality::Medium;
    BloomWithLensGlarePostEffect glare;
    glare.Init(&s, nullptr, manager);
    // The passes below draw into real textures, and Init has only registered what it needs.
    manager.CreateAllRenderTextures();
    ASSERT_NE(glare.GlareMaterial(), nullptr);
    EXPECT_STREQ(NativeMaterial(glare.GlareMaterial())->GetName(),
                 "BloomWithLensGlarePostEffect Bloom Blur (Dirty Lens Glare) Material");
    auto dirt = ferrox::New<OndraEngine::Texture2D>();
    dirt->Ctor(4, 4);
    s.dirtyTexture = dirt;
    s.dirtyIntensity = 0.0f; // like a plain bloom
    glare.Tick(&s);
    const int intensityID = PropertyID("_DirtyLensGlareIntensity");
    for (int pass = 0; pass < glare.GetPassCount(); ++pass)
        glare.DoPass(&s, glare.brightnessTexture(), nullptr, pass);
    EXPECT_FLOAT_EQ(NativeMaterial(glare.GlareMaterial())->GetFloat(intensityID),
                    0.0f); // never used
    s.dirtyIntensity = 1.5f;
    glare.Tick(&s);
    glare.DoPass(&s, glare.brightnessTexture(), nullptr, 2); // not the last: the bloom's
    EXPECT_FLOAT_EQ(NativeMaterial(glare.GlareMaterial())->GetFloat(intensityID), 0.0f);
    // Pass 4 is the last vertical pass, so the intensity of 1.5 now reaches the glare material.
    glare.DoPass(&s, glare.brightnessTexture(), nullptr, 4);
    EXPECT_FLOAT_EQ(NativeMaterial(glare.GlareMaterial())->GetFloat(intensityID), 1.5f);
    const ColorRGBAf offsets =
        NativeMaterial(glare.GlareMaterial())->GetColor(PropertyID("offsets"));
    // A vertical pass puts its step in the green component. It is one texel of the quarter-size
    // texture, which is 640 / 4 = 160 high.
    EXPECT_FLOAT_EQ(offsets.g, 1.0f / 160.0f);
    glare.Destroy();
    EXPECT_EQ(glare.GlareMaterial(), nullptr);
}

TEST_F(PostProcessProgramTest, DepthOfFieldCorrectsItsPlanesAndSwitchesTheDebugKeyword) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    DepthOfFieldPostEffectSettings& s = held.Make<DepthOfFieldPostEffectSettings>();
    DepthOfFieldPostEffect dof;
    // The pass count of 5 holds only where depth render textures are supported, as the end of this
    // test shows with a count of 0.
    ASSERT_FALSE(dof.ForceDisabled());
    EXPECT_EQ(dof.GetPassCount(), 5);
    dof.Init(&s, nullptr, manager);
    dof.Show();
    s.focusDistance = -5.0f;
    s.nearPlane = 3.0f;
    s.farPlane = -1.0f;
    dof.Tick(&s);
    // Tick writes the corrected values back into the settings. The negative focus distance and far
    // plane become 0, and the near plane of 3 comes down to 0 with them, so a positive value can
    // be corrected too.
    EXPECT_EQ((std::vector<float>{s.focusDistance, s.nearPlane, s.farPlane}),
              (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Keyword("DEPTH_OF_FIELD_ENABLED"));
    // Debug output replaces the normal keyword instead of being added to it. The enabled, debug
    // and disabled keywords exclude one another, so Hide must clear the debug one as well.
    s.visualize = true;
    dof.Tick(&s);
    EXPECT_TRUE(Keyword("DEPTH_OF_FIELD_DEBUG_ENABLED"));
    EXPECT_FALSE(Keyword("DEPTH_OF_FIELD_ENABLED"));
    dof.Hide();
    EXPECT_FALSE(Keyword("DEPTH_OF_FIELD_DEBUG_ENABLED"));
    EXPECT_TRUE(Keyword("DEPTH_OF_FIELD_DISABLED"));
    dof.Destroy();

    // Without depth render textures the effect stays out of the way.
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = false;
    DepthOfFieldPostEffect off;
    EXPECT_TRUE(off.ForceDisabled());
    EXPECT_EQ(off.GetPassCount(), 0);
    off.Init(&s, nullptr, manager);
    // Show is called on purpose: a forced-off effect must stay hidden even when it is asked to
    // appear.
    off.Show();
    EXPECT_FALSE(off.IsVisible());
}

// With a depth source the depth of field blurs its half-size copy: horizontal from the
// half-size texture (480 wide), vertical from the horizontal one (160 high), horizontal again
// from the vertical one (240 wide). Without one it only copies the frame, and its blur is
// never touched.
TEST_F(PostProcessProgramTest, DepthOfFieldBlursItsCopyOnlyWithADepthSource) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    DepthOfFieldPostEffectSettings& s = held.Make<DepthOfFieldPostEffectSettings>();
    // A spread other than 1 makes the factor visible in the expected offsets, such as 2 / 480.
    s.blurSpread = 2.0f;
    DepthOfFieldPostEffect dof;
    dof.Init(&s, nullptr, manager);
    manager.CreateAllRenderTextures();
    ASSERT_NE(dof.BlurMaterial(), nullptr);
    auto source = Source();
    // The same frame serves as depth source. The offsets checked here depend on a depth source
    // being given, not on what it contains.
    auto depth = RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(frame));
    const int offsetsID = PropertyID("offsets");
    // Read anew on every call, because each blur pass overwrites the offsets of the one before.
    const auto offsets = [&] { return NativeMaterial(dof.BlurMaterial())->GetColor(offsetsID); };
    // The step is the spread divided by the size of the texture that is read, along one axis only:
    // red for a horizontal pass, green for a vertical one. The third row divides by 240 and not
    // 480 because its input is already the smaller blur texture.
    const struct {
        int pass;
        float x, y;
    } steps[] = {{1, 2.0f / 480.0f, 0.0f}, {2, 0.0f, 2.0f / 160.0f}, {3, 2.0f / 240.0f, 0.0f}};
    for (const auto& step : steps) {
        dof.DoPass(&s, source.get(), depth.get(), step.pass);
        EXPECT_FLOAT_EQ(offsets().r, step.x) << step.pass;
        EXPECT_FLOAT_EQ(offsets().g, step.y) << step.pass;
    }
    // No blur step gives 7, so the value acts as a marker: if one of the five passes below touched
    // the blur material's offsets, it would be gone.
    NativeMaterial(dof.BlurMaterial())->SetColor(offsetsID, ColorRGBAf(7, 7, 7, 7));
    for (int pass = 0; pass < dof.GetPassCount(); ++pass)
        dof.DoPass(&s, source.get(), nullptr, pass);
    EXPECT_EQ(offsets().r, 7.0f);
    EXPECT_EQ(offsets().g, 7.0f);
    dof.Destroy();
}

// Every pass of an effect, a copy pass or one past the chain too, refuses settings of another
// class with the run time's error.
TEST_F(PostProcessProgramTest, EveryPassRefusesSettingsOfAnotherClass) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    BloomPostEffectSettings& bloomSettings = held.Make<BloomPostEffectSettings>();
    BlurPostEffectSettings& blurSettings = held.Make<BlurPostEffectSettings>();
    // Three iterations make pass 0 of the blur a copy pass. Without copies it would be a blur
    // pass, and the copy branch would not be tested.
    blurSettings.downsampleIterations = 3;
    BloomPostEffect bloom;
    bloom.Init(&bloomSettings, nullptr, manager);
    BlurPostEffect blur;
    blur.Init(&blurSettings, nullptr, manager);
    DepthOfFieldPostEffect dof;
    dof.Init(&held.Make<DepthOfFieldPostEffectSettings>(), nullptr, manager);
    manager.CreateAllRenderTextures();
    auto source = Source();
    // The default bloom has three passes, so 7 lies past its chain. The settings must therefore be
    // checked before the pass index is looked at. Null settings are refused in the same way.
    EXPECT_ANY_THROW(bloom.DoPass(&blurSettings, source.get(), nullptr, 7));
    EXPECT_ANY_THROW(bloom.DoPass(nullptr, source.get(), nullptr, 7));
    EXPECT_ANY_THROW(blur.DoPass(&bloomSettings, source.get(), nullptr, 0)); // a copy
    EXPECT_ANY_THROW(dof.DoPass(&bloomSettings, source.get(), nullptr, 3));
    // The counterpart to the throws above: the same pass indices with settings of the right class
    // go through, so the error comes from the settings and not from the index.
    EXPECT_NO_THROW(bloom.DoPass(&bloomSettings, source.get(), nullptr, 7));
    EXPECT_NO_THROW(blur.DoPass(&blurSettings, source.get(), nullptr, 0));
    bloom.Destroy();
    blur.Destroy();
    dof.Destroy();
}

TEST_F(PostProcessProgramTest, ComposeOnlyEffectsPatchTheirProperties) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<VignettingPostEffectSettings>();
    config.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 0.25f;
    auto& cc = config.AddComponent<ColorCorrectionPostEffectSettings>();
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    // None of the three effects has a pass of its own, so Execute goes straight to the patches and
    // the compose draw.
    EXPECT_EQ(program.MaxPassCount(), 0);
    EXPECT_TRUE(Keyword("VIGNETTING_ENABLED"));
    EXPECT_TRUE(Keyword("CHROMATIC_ABERRATION_ENABLED"));
    EXPECT_TRUE(Keyword("COLOR_CORRECTION_ENABLED"));
    cc._ColorCorrectionRampDirty = true;
    auto source = Source();
    // Neither a depth source nor a destination wrapper is given, and the frame must still be
    // composed.
    program.Execute(&config, source.get(), nullptr, nullptr);
    Ondra::Material& m = *NativeMaterial(program.ComposeMaterial());
    const ColorRGBAf v = m.GetColor(PropertyID("_VignetteColor"));
    EXPECT_EQ((std::vector<float>{v.r, v.g, v.b, v.a}), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(m.GetFloat(PropertyID("_ChromaticAberration")), 0.25f);
    EXPECT_FALSE(cc._ColorCorrectionRampDirty); // rebuilt by the patch
    // A hidden effect patches nothing.
    program.StopEffect(&config, "ChromaticAberrationPostEffect");
    config.GetSettings("ChromaticAberrationPostEffect")->SetEnabled(false);
    static_cast<ChromaticAberrationPostEffectSettings*>(
        config.GetSettings("ChromaticAberrationPostEffect"))
        ->aberration = 0.75f;
    // The settings now say 0.75, but the effect is hidden and its patch is skipped, so the compose
    // material keeps the 0.25 of the first Execute.
    program.Execute(&config, source.get(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(m.GetFloat(PropertyID("_ChromaticAberration")), 0.25f);
    EXPECT_TRUE(Keyword("CHROMATIC_ABERRATION_DISABLED"));
}

// The shared helpers reach the engine through the script classes: the keyword pairs through
// Shader.EnableKeyword / DisableKeyword, and a shader that is not found gives a hidden material
// without a shader, which takes properties like any other.
TEST_F(PostProcessProgramTest, HelpersSwitchKeywordsAndMakeMaterialsThroughTheScriptClasses) {
    // The first name is switched on and the second off. The call is then repeated with the names
    // swapped, so each keyword is seen going both ways.
    SwitchKeywordPair("MOTION_BLUR_ENABLED", "MOTION_BLUR_DISABLED");
    EXPECT_TRUE(Keyword("MOTION_BLUR_ENABLED"));
    EXPECT_FALSE(Keyword("MOTION_BLUR_DISABLED"));
    SwitchKeywordPair("MOTION_BLUR_DISABLED", "MOTION_BLUR_ENABLED");
    EXPECT_FALSE(Keyword("MOTION_BLUR_ENABLED"));
    EXPECT_TRUE(Keyword("MOTION_BLUR_DISABLED"));

    struct Case {
        const char* shader;
        bool found;
    };
    for (const Case& c : {Case{BloomPostEffect::SEPARABLE_BLUR_SHADER, true},
                          Case{"Kelmira/Post Effect/Not There", false}}) {
        ferrox::Ref<OndraEngine::Material> material = CreateEffectMaterial(c.shader, "Helper");
        Ondra::Material* native = NativeMaterial(material.Get());
        ASSERT_NE(native, nullptr) << c.shader;
        EXPECT_STREQ(native->GetName(), "Helper");
        EXPECT_EQ(native->GetHideFlags(), unsigned(kHideAndDontSave));
        // For the unknown name the material exists with a null shader. The property set below must
        // still read back as 2, so callers need no special case for a missing shader.
        EXPECT_EQ(native->GetShader(), c.found ? FindShaderByName(c.shader) : nullptr) << c.shader;
        SetMaterialFloat(material.Get(), "_BlurScale", 2.0f);
        EXPECT_FLOAT_EQ(native->GetFloat(PropertyID("_BlurScale")), 2.0f) << c.shader;
        // The ID is kept because `native` may not be used once the material is destroyed. The
        // helper also clears the reference it is given, and the object is gone as soon as it
        // returns.
        const int id = native->GetInstanceID();
        DestroyEffectMaterial(material);
        EXPECT_EQ(material, nullptr);
        EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    }
}

TEST_F(PostProcessProgramTest, MotionBlurSizesItsVelocityFieldAndCachesTheStretchPair) {
    HeldScriptObjects held;
    RenderTextureManager manager;
    MotionBlurPostEffectSettings& s = held.Make<MotionBlurPostEffectSettings>();
    // Half of the 960 x 640 screen gives the 480 x 320 field checked below, and Quarter gives the
    // width of 240 after the second Init.
    s.velocityBufferSize = MotionBlurPostEffectSettings::VelocityBufferSize::Half;
    Camera* camera = MakeCamera();
    MotionBlurPostEffect blur;
    blur.Init(&s, ScriptCamera(camera), manager);
    RenderTexture* field = NativeRenderTexture(blur.VelocityFieldTexture());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetWidth(), 480);
    EXPECT_EQ(field->GetHeight(), 320);
    EXPECT_STREQ(field->GetName(), "MotionBlurPostEffect Velocity Field");
    ASSERT_NE(blur.VelocityFieldCamera(), nullptr);
    // The velocity camera stays disabled so that the engine does not render it along with the
    // other cameras. The effect renders it in its own pass.
    EXPECT_FALSE(NativeCamera(blur.VelocityFieldCamera())->GetEnabled());
    const GameObject* velocityObject = NativeCamera(blur.VelocityFieldCamera())->GetGameObjectPtr();
    EXPECT_STREQ(velocityObject->GetName(), "MotionBlurPostEffect Velocity Camera");
    EXPECT_EQ(velocityObject->GetHideFlags(), unsigned(kHideAndDontSave));
    EXPECT_TRUE(Keyword("MOTION_BLUR_STRETCH_GEOMETRY_OFF"));
    // Stretching is only a pair of keywords, so Tick switches it in place. The buffer size changes
    // the texture and therefore asks for a reset.
    s.stretchBlurredGeometry = true;
    EXPECT_EQ(blur.Tick(&s), PostEffect::PipelineResetStatus::DontReset);
    EXPECT_TRUE(Keyword("MOTION_BLUR_STRETCH_GEOMETRY_ON"));
    s.velocityBufferSize = MotionBlurPostEffectSettings::VelocityBufferSize::Quarter;
    EXPECT_EQ(blur.Tick(&s), PostEffect::PipelineResetStatus::Reset);
    const int fieldID = field->GetInstanceID();
    blur.Destroy();
    EXPECT_EQ(FindObjectByInstanceIDNoLock(fieldID), nullptr);
    EXPECT_EQ(blur.VelocityFieldCamera(), nullptr);
    // The same object is initialised again after Destroy, the order a rebuild by the program
    // follows. It must pick up the new size and keep nothing of the old field.
    blur.Init(&s, ScriptCamera(camera), manager);
    EXPECT_EQ(NativeRenderTexture(blur.VelocityFieldTexture())->GetWidth(), 240);
    blur.Show();
    EXPECT_TRUE(blur.FirstTime());
    EXPECT_TRUE(Keyword("MOTION_BLUR_ENABLED"));
    blur.Destroy();
}

// The capture components run around the velocity render; the first frame after Show uses the
// camera's current matrices as the previous ones.
TEST_F(PostProcessProgramTest, MotionBlurRollsThePreviousMatricesAroundTheCaptures) {
    HeldScriptObjects held;
    // Records when it is called and which previous view matrix it is given. The matrix is copied
    // because the parameter is a reference to the caller's own. `log` must be set before the first
    // capture, as both callbacks write through it.
    struct Capture final : MotionBlurCaptureTarget {
        std::vector<std::string>* log;
        OndraEngine::Matrix4x4 seenV{};
        void PreMotionRender(OndraEngine::Matrix4x4& prevV, OndraEngine::Matrix4x4&) override {
            seenV = prevV;
            log->push_back("pre");
        }
        void PostMotionRender() override { log->push_back("post"); }
    };
    std::vector<std::string> log;
    Capture capture;
    capture.log = &log;
    // The list of targets is static and outlives this test. `capture` is a local object, so it has
    // to be taken out again before the test ends.
    MotionBlurPostEffect::RegisterObject(&capture);
    RenderTextureManager manager;
    MotionBlurPostEffectSettings& s = held.Make<MotionBlurPostEffectSettings>();
    Camera* camera = MakeCamera();
    MotionBlurPostEffect blur;
    blur.Init(&s, ScriptCamera(camera), manager);
    blur.Show();
    blur.DoPass(&s, nullptr, nullptr, 1); // other passes do nothing
    EXPECT_TRUE(log.empty());
    // Pass 0 is the one that renders the velocity field, and it uses up the first-frame state that
    // Show had set.
    blur.DoPass(&s, nullptr, nullptr, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "post"}));
    EXPECT_FALSE(blur.FirstTime());
    const Matrix4x4f& v = camera->GetWorldToCameraMatrix();
    // Walks the sixteen floats from m00 onwards, which relies on the script matrix storing its
    // elements in the same order as the native one.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ((&capture.seenV.m00)[i], v.m_Data[i]) << i;
    Camera* velocityCamera = NativeCamera(blur.VelocityFieldCamera());
    ASSERT_NE(velocityCamera, nullptr);
    EXPECT_EQ(velocityCamera->GetClearFlags(), 2);
    // The camera holds its target as an instance ID, so the ID of the velocity field is compared
    // and not a pointer.
    EXPECT_EQ(velocityCamera->GetTargetTexture(), blur.VelocityFieldTexture()->GetInstanceID());
    MotionBlurPostEffect::DeregisterObject(&capture);
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());
    blur.Destroy();
}

// Five passes and two uber textures: five thumbnails, cellW apart, alternating the textures.
TEST_F(PostProcessProgramTest, DebugViewDrawsOneThumbnailPerPass) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<BloomPostEffectSettings>().blurQuality =
        BloomPostEffectSettings::BlurQuality::Medium;
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    ASSERT_EQ(program.MaxPassCount(), 5);
    ASSERT_EQ(program.TextureManager().UberTextures().size(), 2u);
    auto source = Source();
    auto window = RenderTextureWrapper::WrapSingleRenderTexture(960, 640);
    // Viewports set while the program was built must not count as thumbnails.
    device.ClearCalls();
    program.ExecuteDebug(&config, source.get(), nullptr, window.get(), DebugOutput::Alpha);
    ASSERT_NE(program.DebugMaterial(), nullptr);
    EXPECT_STREQ(NativeMaterial(program.DebugMaterial())->GetName(),
                 "PostProcessProgram Debug Material");
    const auto& ubers = program.TextureManager().UberTextures();
    const int maxW = std::max(NativeRenderTexture(ubers[0]->Texture())->GetWidth(),
                              NativeRenderTexture(ubers[1]->Texture())->GetWidth());
    const int cellW = 960 / 5;
    std::vector<std::string> expected;
    for (int pass = 0; pass < 5; ++pass) {
        RenderTexture* t = NativeRenderTexture(ubers[size_t(pass % 2)]->Texture());
        // The widest texture fills its cell except for 2 pixels: 960 / 5 = 192, so 190. A texture
        // half as wide gets 95. The height follows the texture's own proportions, so 480 x 320 at
        // the full 190 gives 126.67, cut to 126.
        const float w = float(cellW - 2) * float(t->GetWidth()) / float(maxW);
        const float h = float(t->GetHeight()) / float(t->GetWidth()) * w;
        expected.push_back(std::to_string(pass * cellW) + ", 0, " + std::to_string(int(w)) + ", " +
                           std::to_string(int(h)));
    }
    // Each thumbnail's viewport, in order among the other viewports of the passes.
    size_t next = 0;
    // Looks for the expected viewports as an ordered subsequence. Other viewports in between are
    // skipped, and `next` moves on only at a match, so it reaches five only if all thumbnails are
    // drawn from left to right.
    for (const RecordedGfxCall& call : device.CallsNamed("SetViewport"))
        if (next < expected.size() && call.arguments == expected[next])
            ++next;
    EXPECT_EQ(next, expected.size()) << (next < expected.size() ? expected[next] : "");
}

// A pass whose uber texture is gone draws no thumbnail but keeps its cell: the later thumbnails
// stay at their pass's place.
TEST_F(PostProcessProgramTest, DebugViewKeepsTheCellOfAPassWithoutATexture) {
    HeldScriptObjects held;
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<BloomPostEffectSettings>().blurQuality =
        BloomPostEffectSettings::BlurQuality::Medium;
    PostProcessProgram program(ScriptShader(compose), &config, nullptr);
    ASSERT_EQ(program.MaxPassCount(), 5);
    const auto& ubers = program.TextureManager().UberTextures();
    ASSERT_EQ(ubers.size(), 2u);
    RenderTexture* kept = NativeRenderTexture(ubers[0]->Texture());
    // Only the native texture is destroyed. Its wrapper stays in the list and reports null, so the
    // list still has two entries and pass % 2 still picks the same one.
    DestroySingleObject(NativeRenderTexture(ubers[1]->Texture()));
    ASSERT_EQ(ubers[1]->Texture(), nullptr);
    auto source = Source();
    auto window = RenderTextureWrapper::WrapSingleRenderTexture(960, 640);
    device.ClearCalls();
    program.ExecuteDebug(&config, source.get(), nullptr, window.get(), DebugOutput::Color);
    const int cellW = 960 / 5;
    // The remaining texture is the widest by default, so its thumbnail takes the full 192 - 2 =
    // 190 pixels.
    const float w = float(cellW - 2);
    const float h = float(kept->GetHeight()) / float(kept->GetWidth()) * w;
    std::vector<std::string> expected;
    // The even passes use the texture that is left. Their cells start at 0, 384 and 768, with the
    // places at 192 and 576 left empty.
    for (int pass : {0, 2, 4})
        expected.push_back(std::to_string(pass * cellW) + ", 0, " + std::to_string(int(w)) + ", " +
                           std::to_string(int(h)));
    std::vector<std::string> thumbnails;
    // Every viewport at y = 0 with the thumbnail's width is collected, and the whole list is
    // compared. An extra thumbnail for pass 1 or 3 would fail the test, as would one that had
    // moved into an empty cell.
    for (const RecordedGfxCall& call : device.CallsNamed("SetViewport"))
        if (call.arguments.find(", 0, " + std::to_string(int(w)) + ", ") != std::string::npos)
            thumbnails.push_back(call.arguments);
    EXPECT_EQ(thumbnails, expected);
}

} // namespace
