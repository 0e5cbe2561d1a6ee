// Post-effect players over a real configuration of the post-processing manager, and the particle
// player over real particle systems stepped by hand.
#include "AnimationTestSupport.h"
#include "Core/BaseObject/GameObject.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Particles/ParticleSystem.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "Scene/AddComponent.h"
#include "UI/Animation/UIAnimationParticles.h"
#include "UI/Animation/UIAnimationPostEffects.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/Transform.h"

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using Curve = OndraEngine::AnimationCurve;

// Runs effect players against live settings and particle systems, with time moved on by StepFrame.
// Play takes the first step itself, using the latest frame's delta, so values can be checked
// straight after it. The post-effect tests share one configuration whose known values must come
// back when a run ends or is stopped. The particle tests build a native system, wrap its object as
// a prefab, and follow the run through its callback, its spawned copy and its clock.
class EffectTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The configuration and its settings are components of the player's object.
        config = go->AddComponent<PostProcessing::PostProcessConfiguration>();
        aberration = &config->AddComponent<PostProcessing::ChromaticAberrationPostEffectSettings>();
        bloom = &config->AddComponent<PostProcessing::BloomPostEffectSettings>();
        // Starting disabled gives a run both a flag and a value to put back.
        aberration->SetEnabled(false);
        aberration->aberration = 0.3f;
        bloom->intensity = 0.7f;
        bloom->blackThreshold = 0.2f;
        manager = go->AddComponent<PostProcessing::PostProcessManager>();
        manager->SetCurrentConfiguration(config.Get());
    }
    ferrox::Ref<PostProcessing::PostProcessConfiguration> config;
    // Borrowed pointers: the components belong to go, so these are valid only while that object
    // lives.
    PostProcessing::ChromaticAberrationPostEffectSettings* aberration = nullptr;
    PostProcessing::BloomPostEffectSettings* bloom = nullptr;
    ferrox::Ref<PostProcessing::PostProcessManager> manager;
};

TEST_F(EffectTest, AberrationIsEnabledForTheRunAndRestoredAfterIt) {
    auto a = go->AddComponent<UIAnimationPostEffectAberration>();
    // Nothing here assigns the manager; the player has found the one on its own object.
    EXPECT_EQ(a->manager.Get(), manager.Get());
    a->aberration = Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    StepFrame(0.25);
    StepFrame(0.25);
    a->Play();
    EXPECT_TRUE(aberration->IsEnabled());
    // Play has applied one frame of 0.25, and the line from 0 to 2 gives 2 * 0.25 = 0.5 there.
    EXPECT_NEAR(aberration->aberration, 0.5f, 1e-4f);
    auto backup = OndraEngine::GameObject::Find(S("_PostEffectBackup").Get());
    EXPECT_TRUE(OndraEngine::IsAlive(backup));
    for (int i = 0; i < 5; ++i)
        StepFrame(0.25);
    EXPECT_FALSE(a->get_isPlaying());
    EXPECT_FALSE(aberration->IsEnabled());
    EXPECT_FLOAT_EQ(aberration->aberration, 0.3f);
}

TEST_F(EffectTest, BloomWithOnlyIntensityLeavesTheOtherValues) {
    auto b = go->AddComponent<UIAnimationPostEffectBloom>();
    b->animateIntensity = true;
    b->intensity = Curve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    StepFrame(0.5);
    StepFrame(0.5);
    b->Play();
    EXPECT_NEAR(bloom->intensity, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bloom->blackThreshold, 0.2f);
    // Stopping half way, at 2, restores 0.7 just as a run that reaches its end restores its
    // settings.
    b->Stop();
    EXPECT_FLOAT_EQ(bloom->intensity, 0.7f);

    b->animateBlurSpread = true; // its curve is missing
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // raised text begins with the exception's name.
    EXPECT_EQ(Raised([&] { b->Play(); }).rfind("System.NullReferenceException", 0), 0u);
}

TEST_F(EffectTest, APlayerWithoutAManagerOrSettingsFailsAtPlay) {
    // The fixture's manager is alive on go, yet Play still fails here: a player does not pick up a
    // manager from an unrelated object.
    auto other = OndraEngine::GameObject::New(S("NoManager").Get());
    auto a = other->AddComponent<UIAnimationPostEffectAberration>();
    a->aberration = Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(Raised([&] { a->Play(); }).rfind("System.NullReferenceException", 0), 0u);
    OndraEngine::Object::DestroyImmediate(other.Get());
}

TEST_F(EffectTest, AParticlePlayerEndsWhenItsSystemsHaveBurntOut) {
    ::GameObject* native = CreateGameObject("Burst", "Transform", "ParticleSystem", nullptr);
    auto* system = static_cast<::ParticleSystem*>(
        native->QueryComponentExactClass(::ParticleSystem::kClassID));
    system->GetSettings().lengthInSec = 1.5f;
    system->GetSettings().looping = false;
    // With emission off no particles are born, so the end depends on the 1.5 second length and not
    // on particle lifetimes.
    system->GetEmissionModule().enabled = false;
    system->GetShapeModule().enabled = false;
    auto prefab = ferrox::Ref<OndraEngine::GameObject>(static_cast<OndraEngine::GameObject*>(
        static_cast<System::Object*>(GetScriptingWrapperForObject(native))));

    auto p = go->AddComponent<UIAnimationParticles>();
    p->prefab = prefab;
    p->onFinish = LogCallback("burnt out");
    StepFrame(0.1);
    p->Play();
    // Counts the frame that Play consumes. The system lasts 1.5 and the end is expected about a
    // frame later, near 1.6, with a tolerance of one and a half steps.
    double elapsed = 0.1;
    for (int i = 0; i < 40 && p->get_isPlaying(); ++i) {
        StepFrame(0.1);
        elapsed += 0.1;
    }
    EXPECT_FALSE(p->get_isPlaying());
    EXPECT_NEAR(elapsed, 1.6, 0.15);
    // Comparing the whole log also catches a callback that runs twice.
    EXPECT_EQ(Log(), (std::vector<std::string>{"burnt out"}));

    auto missing = go->AddComponent<UIAnimationParticles>();
    // Setup accepts a path that leads nowhere; the failure appears when Play needs the effect.
    missing->Setup(S("no/such/effect"));
    StepFrame(0.1);
    EXPECT_EQ(Raised([&] { missing->Play(); }).rfind("System.NullReferenceException", 0), 0u);
    OndraEngine::Object::DestroyImmediate(prefab.Get());
}

TEST_F(EffectTest, AnEffectNoUICameraRendersGoesUnderTheFirstOneOnItsLayerAndFreezesWhenPaused) {
    auto eye = OndraEngine::GameObject::New(S("UI Camera").Get());
    eye->set_layer(5);
    auto camera = eye->AddComponent<OndraEngine::Camera>();
    camera->set_cullingMask(1 << 5); // not layer 0, where the effect is made
    eye->AddComponent<UICamera>();
    ::GameObject* native = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
    auto* system = static_cast<::ParticleSystem*>(
        native->QueryComponentExactClass(::ParticleSystem::kClassID));
    // Long enough that the few frames of 0.1 stepped below cannot end the run before Stop.
    system->GetSettings().lengthInSec = 5.0f;
    system->GetSettings().looping = false;
    system->GetEmissionModule().enabled = false;
    system->GetShapeModule().enabled = false;
    auto prefab = ferrox::Ref<OndraEngine::GameObject>(static_cast<OndraEngine::GameObject*>(
        static_cast<System::Object*>(GetScriptingWrapperForObject(native))));
    go->get_transform()->set_position({3, 4, 0});
    auto p = go->AddComponent<UIAnimationParticles>();
    p->prefab = prefab;
    p->localShift = {0, 0, 1};
    StepFrame(0.1);
    p->Play();
    auto spawned = p->_spawnedObject;
    ASSERT_TRUE(OndraEngine::IsAlive(spawned));
    EXPECT_EQ(spawned->get_transform()->get_parent().Get(), eye->get_transform().Get());
    EXPECT_EQ(spawned->get_layer(), 5);
    // The new parent does not move the effect sideways: x is still 3, from the player's object,
    // and the shift of 1 is along z.
    EXPECT_FLOAT_EQ(spawned->get_transform()->get_position().x, 3.0f);
    StepFrame(0.1);
    ferrox::Ref<OndraEngine::ParticleSystem> ps = (*p->_particleSystems)[0];
    const float time = ps->get_time();
    EXPECT_GT(time, 0.0f);
    p->Pause();
    StepFrame(0.1);
    StepFrame(0.1);
    // Two frames pass during the pause, so an equal time means the system itself stood still, not
    // just the player.
    EXPECT_FLOAT_EQ(ps->get_time(), time);
    p->Resume();
    StepFrame(0.1);
    EXPECT_GT(ps->get_time(), time);
    p->Stop(); // the spawned copy goes with the run
    // A frame is stepped before the check, so the copy need not be gone the moment Stop returns.
    StepFrame(0.1);
    EXPECT_FALSE(OndraEngine::IsAlive(spawned));
    OndraEngine::Object::DestroyImmediate(prefab.Get());
    OndraEngine::Object::DestroyImmediate(eye.Get());
}

} // namespace
} // namespace AnimationTests
