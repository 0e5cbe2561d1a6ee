// Shader players over overridable sprites, with shaders found by the library's names: the
// override for the run, the properties on the override and the draw material, the keywords.
// (The pictures the shaders draw are tested on Mesa with the materials library.)
#include "AnimationTestSupport.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationPresets.h"
#include "UI/Animation/UIAnimationShaders.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <fstream>
#include <sstream>

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using OndraEngine::Material;

// Plays shader-driven animations against a probe component and reads the resulting material
// properties and keywords from the native side. Shader sources are registered under their library
// names, the fixture adds the probe and steps two frames, and a test then adds a player to the
// same object. Playing it is expected to install an override on the probe and to write its
// properties both there and on the separate draw material. Registered shaders outlive a single
// test, while the probe is added anew for each one.
void LoadShader(const char* file, const char* name) {
    // Kept for the whole process, because the fixture asks for the same shaders before each test;
    // a name already listed is not registered a second time.
    static std::vector<std::string> loaded;
    if (std::find(loaded.begin(), loaded.end(), name) != loaded.end())
        return;
    std::ifstream in(std::string(VORN_UI_ANIMATION_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    // The mapper is created just when the context has none, so shaders registered earlier stay in
    // the one in use.
    if (!GetScriptMapper())
        SetManagerInContext(kScriptMapper,
                            CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID));
    auto* shader = CreateObjectOfClass<::Shader>(::Shader::kClassID);
    // Without a graphics device the source does not compile; the players only need the shader
    // found by its name and materials that keep the properties set on them.
    shader->SetScript(text.str());
    GetScriptMapper()->AddShader(shader, name);
    // Recorded last, so a load that raises partway is not taken for done by the next test.
    loaded.emplace_back(name);
}

// Steps from the scripting reference to the native material behind it, so the helpers below read
// stored values without going through the scripting accessors.
Ondra::Material* Native(const ferrox::Ref<Material>& m) {
    return static_cast<Ondra::Material*>(
        GetScriptingObjectCachedPtr(static_cast<ScriptingObjectPtr>(m.Get())));
}
float Float(const ferrox::Ref<Material>& m, const char* name) {
    return Native(m)->GetFloat(OndraEngine::Shader::PropertyToID(S(name).Get()));
}
// Reads a vector property through the colour getter: x, y, z and w arrive as r, g, b and a, so a
// projection of (2, 3) is found in r and g.
ColorRGBAf Vector(const ferrox::Ref<Material>& m, const char* name) {
    return Native(m)->GetColor(OndraEngine::Shader::PropertyToID(S(name).Get()));
}
std::vector<std::string> Keywords(const ferrox::Ref<Material>& m) {
    return Native(m)->GetShaderKeywords();
}

} // namespace

// A widget stand-in that accepts an override: its own material, the override, and a separate
// material standing for the copy its draw call draws with.
class OverridableProbe final : public OndraEngine::FerroxBehaviour, public IOverridableMaterial {
    FERROX_CLASS(OverridableProbe, OndraEngine::FerroxBehaviour)
public:
    // The three are kept apart so a test can tell which material a value was written to.
    ferrox::Ref<Material> own, over, drawn;
    ferrox::Ref<Material> get_overrideMaterial() override { return over; }
    // The draw material is built anew from the override's shader and takes none of the values set
    // on the override. A property found on it must therefore have been written to it directly.
    // Passing null drops both the override and the draw material, but leaves the widget's own one
    // alone.
    void set_overrideMaterial(ferrox::Ref<Material> value) override {
        over = std::move(value);
        drawn = over ? Material::New(over->get_shader().Get()) : nullptr;
    }
    // The override hides the widget's own material while it is set, and clearing it brings the own
    // one back.
    ferrox::Ref<Material> get_material() override { return over ? over : own; }
    void set_material(ferrox::Ref<Material> value) override { own = std::move(value); }
    ferrox::Ref<Material> get_dynamicMaterial() override { return drawn; }
};
// Declares the interface to the runtime class description as well; the C++ base class alone does
// not put it there.
FERROX_DESCRIBE(OverridableProbe) {
    builder.AddInterface(ferrox::ClassOf<IOverridableMaterial>());
}

namespace {

class ShaderTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ASSERT_EQ(Raised([&] { sprite = go->AddComponent<OverridableProbe>(); }), "");
        ASSERT_EQ(Raised([] {
                      LoadShader("UI-Colored-Highlight.shader", "Pelt/UI/UI-Colored-Highlight");
                      LoadShader("UI-Colored-DistortionTexture.shader",
                                 "Pelt/UI/UI-Colored-DistortionTexture");
                  }),
                  "");
        // The first step of a player is taken inside Play with the delta of the latest frame.
        // Stepping 0.25 beforehand therefore makes a one-second run begin at a factor of 0.25.
        StepFrame(0.25);
        StepFrame(0.25);
    }
    ferrox::Ref<OverridableProbe> sprite;
};

TEST_F(ShaderTest, AHighlightOverridesForTheRunAndMovesItsTimeShift) {
    auto h = go->AddComponent<UIAnimationShaderHighlight>();
    // Ends the test here when the shader was not found by name, rather than at a less telling
    // check further down.
    ASSERT_TRUE(OndraEngine::IsAlive(h->get_shader()));
    h->Play();
    // This reference is held past the end of the run, so the last value can still be read after
    // the probe has let go of its override.
    auto over = sprite->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(over));
    EXPECT_EQ(over->get_shader().Get(), h->get_shader().Get());
    EXPECT_NEAR(Float(over, "_TimeShift"), 0.25f, 1e-5f);
    StepFrame(0.25);
    EXPECT_NEAR(Float(over, "_TimeShift"), 0.5f, 1e-5f);
    EXPECT_NEAR(Float(sprite->get_dynamicMaterial(), "_TimeShift"), 0.5f, 1e-5f);
    // From 0.5 these four frames carry the run past its end: the property stays at 1 instead of
    // going beyond it, and the override is removed.
    for (int i = 0; i < 4; ++i)
        StepFrame(0.25);
    EXPECT_NEAR(Float(over, "_TimeShift"), 1.0f, 1e-5f);
    EXPECT_FALSE(OndraEngine::IsAlive(sprite->get_overrideMaterial()));

    // With reverting off, the second run also passes its end, in six frames of 0.25, yet its
    // override has to stay on the probe.
    h->revertMaterialAtTheEnd = false;
    h->Play();
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    EXPECT_TRUE(OndraEngine::IsAlive(sprite->get_overrideMaterial()));
}

TEST_F(ShaderTest, DistortionShiftsAlongItsUnitDirectionAndSwitchesItsKeywords) {
    auto d = go->AddComponent<UIAnimationShaderDistortionTexture>();
    // The direction has length 5, so its unit vector is (0.6, 0.8). The curve is flat at 0.5 and
    // the shift factor is 2, which makes the distance 1 and the expected shift (0.6, 0.8) itself.
    d->textureMoveDirection = {3, 4};
    d->textureShiftCurve = OndraEngine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 0.5f);
    d->textureShiftFactor = 2.0f;
    d->delayAfterStart = 0.5f; // holding: factor 0
    d->Play();
    auto over = sprite->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(over));
    const ColorRGBAf factor = Vector(over, "_DistortionFactor");
    // Play's own step covers 0.25 of the 0.5 hold, so the distortion is still zero while the
    // texture shift is already written.
    EXPECT_EQ(factor.r, 0.0f);
    EXPECT_EQ(factor.g, 0.0f);
    const ColorRGBAf shift = Vector(over, "_TextureShift");
    EXPECT_NEAR(shift.r, 0.6f, 1e-5f);
    EXPECT_NEAR(shift.g, 0.8f, 1e-5f);
    auto words = Keywords(over);
    EXPECT_NE(std::find(words.begin(), words.end(), "DISTORTION_ON"), words.end());
    EXPECT_EQ(std::find(words.begin(), words.end(), "DISTORTION_OFF"), words.end());
    d->Stop();
    // Keywords returns a copy, so the list has to be fetched again to see what the stop changed.
    // The two keywords exclude one another: one is on during the run, the other after it.
    words = Keywords(over);
    EXPECT_NE(std::find(words.begin(), words.end(), "DISTORTION_OFF"), words.end());
    EXPECT_EQ(std::find(words.begin(), words.end(), "DISTORTION_ON"), words.end());
}

// Every property a player drives reaches both the override and the material the widget draws
// with.
TEST_F(ShaderTest, AnimatedHighlightAndMaskTransitionWriteTheirProperties) {
    // Loaded here because the fixture registers just the two shaders that the other tests share.
    ASSERT_EQ(Raised([] {
                  LoadShader("UI-Colored-HighlightAnimated.shader",
                             "Pelt/UI/UI-Colored-HighlightAnimated");
                  LoadShader("UI-MaskTransition.shader", "Pelt/UI/UI-MaskTransition");
              }),
              "");
    auto blink = go->AddComponent<UIAnimationShaderHighlightAnimated>();
    blink->timeShift = 0.3f;
    blink->blinkDuration = 0.7f;
    blink->multiplier = 2.0f;
    blink->timeDelay = {0.4f, 0.6f};
    blink->duration = 1.0f;
    blink->delayAfterStart = 0.5f; // the shader's duration counts it
    blink->Play();
    struct Case {
        const char* name;
        float expected;
    };
    // The duration expected is 1.5, the run of 1.0 plus the delay of 0.5, and the two-part time
    // delay arrives as two separate float properties.
    const Case blinkCases[] = {{"_TimeShift", 0.3f},  {"_BlinkDuration", 0.7f},
                               {"_Duration", 1.5f},   {"_Multiplier", 2.0f},
                               {"_TimeDelayX", 0.4f}, {"_TimeDelayY", 0.6f}};
    for (const auto& material : {sprite->get_overrideMaterial(), sprite->get_dynamicMaterial()}) {
        ASSERT_TRUE(OndraEngine::IsAlive(material));
        for (const Case& c : blinkCases)
            EXPECT_FLOAT_EQ(Float(material, c.name), c.expected) << c.name;
    }
    // Stopping removes the override, so the mask transition below starts on a probe without one
    // and its values cannot be mixed with those of the highlight.
    blink->Stop();
    EXPECT_FALSE(OndraEngine::IsAlive(sprite->get_overrideMaterial()));

    auto mask = go->AddComponent<UIAnimationShaderMaskTransition>();
    mask->factor1From = 0.2f;
    mask->factor1To = 1.2f;
    mask->factor2 = 0.5f;
    mask->textureProjection = {2.0f, 3.0f};
    mask->duration = 1.0f;
    mask->Play(); // first step at a quarter of the run
    for (const auto& material : {sprite->get_overrideMaterial(), sprite->get_dynamicMaterial()}) {
        ASSERT_TRUE(OndraEngine::IsAlive(material));
        // A quarter of the way from 0.2 to 1.2 is 0.45.
        EXPECT_NEAR(Float(material, "_Factor1"), 0.45f, 1e-5f);
        EXPECT_FLOAT_EQ(Float(material, "_Factor2"), 0.5f);
        const ColorRGBAf projection = Vector(material, "_TextureProjection");
        EXPECT_EQ(projection.r, 2.0f);
        EXPECT_EQ(projection.g, 3.0f);
        // The projection has two parts; the remaining two of the vector are expected to be zero.
        EXPECT_EQ(projection.b, 0.0f);
        EXPECT_EQ(projection.a, 0.0f);
    }
    mask->Stop();
}

TEST_F(ShaderTest, ToggleKeywordKeepsTheOtherKeywords) {
    auto m =
        Material::New(OndraEngine::Shader::Find(S("Pelt/UI/UI-Colored-Highlight").Get()).Get());
    auto start = Material::Keywords::New(2);
    start[0] = S("KEEP_ME");
    start[1] = S("DISTORTION_OFF");
    m->set_shaderKeywords(start);
    UIAnimationUtil::ToggleKeyword(m.Get(), S("DISTORTION_ON").Get(), S("DISTORTION_OFF").Get());
    // The unrelated keyword keeps its place, the switched-off one is gone and the new one comes
    // last.
    EXPECT_EQ(Keywords(m), (std::vector<std::string>{"KEEP_ME", "DISTORTION_ON"}));
}

TEST_F(ShaderTest, AShaderThatIsNotFoundChangesNoMaterial) {
    auto s = go->AddComponent<UIAnimationShaderSelflum>(); // its shader is not loaded here
    s->Setup(0.0f, 1.0f, 0.0f, 0.5f, EasingType::Linear);
    s->Play();
    // Without its shader the player must not install an override, and the stop that follows has to
    // cope with having nothing to take back.
    EXPECT_FALSE(OndraEngine::IsAlive(sprite->get_overrideMaterial()));
    s->Stop();
}

TEST_F(ShaderTest, BlendWithWhiteInstallsItsMaterialOnceAndDrivesTheFactor) {
    auto blend = go->AddComponent<UIAnimationCurvesBlendWithWhite>();
    blend->BlendMaterial =
        Material::New(OndraEngine::Shader::Find(S("Pelt/UI/UI-Colored-Highlight").Get()).Get());
    blend->BlendFactor = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Timing and targets are prepared by hand before Play, so the test can look at the installed
    // material while nothing is running.
    blend->CalculateAnimationTime();
    blend->CollectElements();
    auto installed = sprite->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(installed));
    blend->CollectElements(); // a target is held: nothing new
    EXPECT_EQ(sprite->get_overrideMaterial().Get(), installed.Get());
    blend->Play();
    // The property runs against the curve: the curve rises from 0 to 1, while the factor is 1 at
    // the start and 0 at the end.
    EXPECT_FLOAT_EQ(Float(sprite->get_dynamicMaterial(), "_Factor"), 1.0f);
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    // The end value is read from the installed material and the start value from the draw
    // material, so both are covered.
    EXPECT_FLOAT_EQ(Float(installed, "_Factor"), 0.0f);
    EXPECT_TRUE(blend->get_Finished());
}

TEST_F(ShaderTest, TheSmallBlinkPresetConfiguresWithoutPlaying) {
    auto blink = go->AddComponent<UIAnimationShaderDistortionTexture>();
    UIAnimationPresets::SetupPresetSmallBlink(blink);
    EXPECT_FLOAT_EQ(blink->duration, 0.3f);
    EXPECT_FLOAT_EQ(blink->delayBeforeStart, 0.3f);
    EXPECT_FLOAT_EQ(blink->distortionFactor.x, 0.06f);
    EXPECT_FLOAT_EQ(blink->textureRotation, 90.0f);
    // The preset just fills in settings; starting the player is left to the caller.
    EXPECT_FALSE(blink->get_isPlaying());
}

TEST_F(ShaderTest, DissolveDrivesEveryRenderersOwnMaterial) {
    auto shared =
        Material::New(OndraEngine::Shader::Find(S("Pelt/UI/UI-Colored-Highlight").Get()).Get());
    auto model = OndraEngine::GameObject::New(S("Model").Get());
    auto part = OndraEngine::GameObject::New(S("Part").Get());
    part->get_transform()->set_parent(model->get_transform().Get());
    part->SetActive(false); // inactive parts are driven too
    auto r1 = model->AddComponent<OndraEngine::MeshRenderer>();
    auto r2 = part->AddComponent<OndraEngine::MeshRenderer>();
    // Both renderers start from one shared material, so driving them separately requires a
    // material for each.
    r1->set_sharedMaterial(shared.Get());
    r2->set_sharedMaterial(shared.Get());
    auto d = model->AddComponent<UIAnimationWeaponModelDissolve>();
    d->duration = 1.0f;
    d->Play();
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    auto m1 = r1->get_material();
    auto m2 = r2->get_material();
    EXPECT_NE(m1.Get(), shared.Get());
    EXPECT_NE(m1.Get(), m2.Get());
    // Six frames of 0.25 outlast the one-second run, so the threshold has reached its end value on
    // both parts, the inactive one included.
    EXPECT_FLOAT_EQ(Float(m1, "DissolveThreshold"), 1.0f);
    EXPECT_FLOAT_EQ(Float(m2, "DissolveThreshold"), 1.0f);
    EXPECT_FLOAT_EQ(Float(m2, "DissolveBorder"), 0.01f);
    // The model is not part of the fixture's object, so the test removes it itself.
    OndraEngine::Object::DestroyImmediate(model.Get());
}

} // namespace
} // namespace AnimationTests

// Defined outside the unnamed namespaces, so it has external linkage and can be called from
// another source file. The probe has to be registered before the fixture adds it as a component.
void RegisterShaderTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AnimationTests::OverridableProbe>(image, "AnimationTests");
}
