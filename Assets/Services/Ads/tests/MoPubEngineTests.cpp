// The interstitial service's engine environment on the booted engine: the scene's enabled
// renderers go off for a show and exactly those come back (one already off stays off, one
// destroyed meanwhile is skipped, a second switch-off while some are held changes nothing), and
// the clock, real time, reachability and device answers come from the engine.
#include "EngineApiTest.h"
#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Services/Ads/MoPubService.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

class NoCoroutines final : public AsyncOperations::Coroutines::ICoroutineStarter {
public:
    ferrox::Ref<System::Object> StartCoroutine(const ferrox::Ref<System::Object>& e) override {
        return e;
    }
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
};

ferrox::Ref<OndraEngine::MeshRenderer> Renderer(const char* name) {
    auto object = OndraEngine::GameObject::New(S(name).Get());
    return object->AddComponent<OndraEngine::MeshRenderer>();
}

} // namespace

class MoPubEngineTest : public EngineApiTest {};

TEST_F(MoPubEngineTest, AShowSwitchesTheEnabledRenderersOffAndExactlyThoseBackOn) {
    NoCoroutines starter;
    MoPubEnvironment env = MoPubEnvironment::Engine(starter);
    auto shown = Renderer("shown");
    auto hidden = Renderer("hidden");
    auto gone = Renderer("gone");
    hidden->set_enabled(false);
    env.turnOffSceneRenderers();
    EXPECT_FALSE(shown->get_enabled());
    EXPECT_FALSE(hidden->get_enabled());
    EXPECT_FALSE(gone->get_enabled());
    // Held renderers: a second switch-off leaves a renderer enabled since then alone.
    auto late = Renderer("late");
    env.turnOffSceneRenderers();
    EXPECT_TRUE(late->get_enabled());
    OndraEngine::Object::DestroyImmediate(gone->get_gameObject().Get());
    EXPECT_EQ(Raised([&] { env.turnOnSceneRenderers(); }), "");
    EXPECT_TRUE(shown->get_enabled());
    EXPECT_FALSE(hidden->get_enabled());
    // The cache is empty again: the next show switches the late one off too.
    env.turnOffSceneRenderers();
    EXPECT_FALSE(late->get_enabled());
    env.turnOnSceneRenderers();
    EXPECT_TRUE(late->get_enabled());
}

TEST_F(MoPubEngineTest, TheEnvironmentAnswersFromTheEngine) {
    NoCoroutines starter;
    MoPubEnvironment env = MoPubEnvironment::Engine(starter);
    EXPECT_EQ(Raised([&] { (void)env.internetReachable(); }), "");
    EXPECT_EQ(Raised([&] { (void)env.isTablet(); }), "");
    EXPECT_GE(env.realtimeSinceStartup(), 0.0f);
    EXPECT_EQ(env.utcNow().Kind(), System::DateTimeKind::Utc);
    EXPECT_TRUE(env.waitFixedUpdate());
}

} // namespace Vorn::Tarnwick::Services::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"MoPubEngineTests",
                                          [](ferrox::Image&) {},
                                          nullptr,
                                          {&MeshesModule(), &MeshBindingsModule()}};
    return image;
}
