// The interstitial service's engine environment on the booted engine: the scene's enabled
// renderers go off for a show and exactly those come back (one already off stays off, one
// destroyed meanwhile is skipped, a second switch-off while some are held changes nothing), and
// the clock, real time, reachability and device answers come from the engine; and a whole show
// through the real interstitial bridge over a recording binding, from the prefetch to the
// dismissal that puts sound and music back.
#include "AdsTestSupport.h"
#include "EngineApiTest.h"
#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Platform/MoPub/MoPubPlugin.h"
#include "Services/Ads/MoPubService.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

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

// The SDK's calls recorded; the test sends its messages through the manager's entries.
class RecordingBinding final : public MoPub::MoPubBinding {
public:
    std::vector<std::string> calls;
    void SetCallbacks(MoPub::InterstitialCallback, MoPub::InterstitialCallback,
                      MoPub::InterstitialCallback) override {}
    void requestInterstitialAd(const char* unit, const char*) override {
        calls.push_back(std::string("request ") + unit);
    }
    void showInterstitialAd(const char* unit) override {
        calls.push_back(std::string("show ") + unit);
    }
    void reportApplicationOpen(const char*) override { calls.push_back("open"); }
};

class Limits final : public System::Object, public IMoPubConfigurationParameters {
    FERROX_CLASS(Limits, System::Object)
public:
    Limits() = default;
    bool Enabled() override { return true; }
    bool AvailableForNonSpendersOnly() override { return false; }
    std::int32_t SessionNumber() override { return 0; }
    std::int32_t NumMinutesBeforeNextMoPubAd() override { return 0; }
    std::int32_t NumMinutesBeforeFirstMoPubAd() override { return 0; }
    std::int32_t AmountPerDay() override { return 5; }
};

// The test engine's device reports no network; the show needs one.
MoPubEnvironment Reachable(MoPubEnvironment env) {
    env.internetReachable = [] { return true; };
    return env;
}

ferrox::Ref<OndraEngine::MeshRenderer> Renderer(const char* name) {
    auto object = OndraEngine::GameObject::New(S(name).Get());
    return object->AddComponent<OndraEngine::MeshRenderer>();
}

} // namespace

FERROX_DESCRIBE(Limits) {
    builder.AddInterface(ferrox::ClassOf<IMoPubConfigurationParameters>());
}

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

TEST_F(MoPubEngineTest, AShowThroughTheRealBridgeEndsWithItsDismissal) {
    RecordingBinding binding;
    ScopedServiceInstall<MoPub::MoPubBinding> installed{MoPub::MoPubBindingSlot(), binding};
    SteppedCoroutines coroutines;
    auto prefs = ferrox::New<MemoryPrefs>();
    auto audio = ferrox::New<RecordingAudioManager>();
    audio->musicEnabled = false;
    auto events = Analytics::GameEvents::New();
    auto ids = MoPubInitializationParameters::New(nullptr);
    ids->_moPubAdUnitPhones = S("unit-phone");
    ids->_moPubAdUnitTablets = S("unit-tablet");
    auto service = MoPubService::New(
        ferrox::ObjectRef(prefs.Get()), coroutines, ferrox::ObjectRef(ferrox::New<Limits>().Get()),
        ferrox::ObjectRef(ids.Get()), nullptr, ferrox::ObjectRef(audio.Get()), nullptr, nullptr,
        events, Reachable(MoPubEnvironment::Engine(coroutines)));
    Analytics::Raise(events->OnLoadComplete, ferrox::Ref<Game::Model::Rules::PlayRules>());
    coroutines.Step();
    ASSERT_FALSE(binding.calls.empty());
    EXPECT_EQ(binding.calls.back().rfind("request unit-", 0), 0u) << binding.calls.back();
    const std::string unit = binding.calls.back().substr(8);
    EXPECT_FALSE(service->ForceOpen(false)) << "nothing loaded yet";
    MoPub::MoPubManager::interstitialDidLoadAd(unit.c_str());
    coroutines.Step();
    ASSERT_TRUE(service->ForceOpen(false));
    EXPECT_EQ(binding.calls.back(), "show " + unit);
    EXPECT_FALSE(audio->soundEnabled);
    EXPECT_FALSE(service->ForceOpen(false)) << "one on screen";
    MoPub::MoPubManager::interstitialDidDismiss(unit.c_str());
    EXPECT_TRUE(audio->soundEnabled);
    EXPECT_FALSE(audio->musicEnabled);
    EXPECT_EQ(prefs->ints["MoPubService.CounterPerDay"], 1);
    // The next prefetch goes out once the dismissal dropped the shown one.
    const std::size_t before = binding.calls.size();
    coroutines.Step();
    coroutines.Step();
    EXPECT_EQ(binding.calls.size(), before + 1);
    EXPECT_EQ(binding.calls.back(), "request " + unit);
}

} // namespace Vorn::Tarnwick::Services::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MoPubEngineTests",
        [](ferrox::Image& image) {
            using namespace Vorn::Tarnwick;
            Services::RegisterPlayOrdersSeamClasses(image);
            ferrox::RegisterInterface<UIIoC::Game::Audio::IAudioManager>(
                image, UIIoC::Game::Audio::kAudioNamespace);
            Vorn::UI::GameActions::RegisterGameActionClasses(image);
            Vorn::MoPub::RegisterMoPubClasses(image);
            Services::Analytics::RegisterGameEventsClasses(image);
            Services::RegisterMoPubServiceClasses(image);
            constexpr const char* ns = "Vorn.Tarnwick.Services.Tests";
            ferrox::RegisterClass<Services::Tests::MemoryPrefs>(image, ns);
            UIIoC::Game::Audio::Testing::RegisterRecordingAudioManager(image);
            ferrox::RegisterClass<Services::Tests::Limits>(image, ns);
        },
        nullptr,
        {&MeshesModule(), &MeshBindingsModule()}};
    return image;
}
