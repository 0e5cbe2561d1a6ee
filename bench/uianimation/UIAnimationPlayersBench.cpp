// 500 sprites, each animated by one running player (alpha, move and colour in turn, endless
// loops of 2 s), stepped for one frame by calling every player's per-frame step; the baseline
// is the widget kit's tweens (TweenAlpha, TweenPosition, TweenColor in turn, looping) on the
// same number of sprites. (The engine owns the global operator new, so allocations are not
// counted here.) Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Animation/UIAnimationPlayers.h"
#include "UI/Animation/UIAnimationRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"

#include <benchmark/benchmark.h>

#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UIAnimationBench",
        [](ferrox::Image& image) {
            // The lambda captures nothing and so converts to a plain function pointer. It
            // registers the classes of the sprites, the tweens and the players, which the two
            // scenes below add as components.
            RegisterWidgetKitClasses(image);
            Vorn::UI::GameActions::RegisterGameActionClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::UIAnimation::RegisterUIAnimationClasses(image);
        },
        nullptr,
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace {

using namespace Vorn::UIAnimation;
using ferrox::Ref;
using OndraEngine::GameObject;

constexpr int kCount = 500;

struct Boot : EngineApiTest {
    static void Once() {
        // The suite set-up runs at the first call only, so whichever scene is built first boots
        // the engine and the second finds it running.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    // One player-loop frame of 0.02 s: the frame delta every step below then advances by.
    static void Step() { Frame(); }
    void TestBody() override {}
};

struct PlayerScene {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<UIAnimation>> players;
    PlayerScene() {
        Boot::Once();
        for (int i = 0; i < kCount; ++i) {
            auto go = GameObject::New(ferrox::NewString("sprite").Get());
            go->AddComponent<UISprite>();
            Ref<UIAnimation> player;
            // The three kinds take turns by index: of 500 sprites, 167 get an alpha player, 167 a
            // move and 166 a colour. TweenScene uses the same split, which keeps the two mixes
            // equal; change both together.
            switch (i % 3) {
            case 0:
                // Setup returns the player, which is kept through the base type so that the three
                // kinds can be started and stepped alike.
                player = go->AddComponent<UIAnimationAlpha>()->Setup(0.0f, 1.0f, 0.0f, 2.0f,
                                                                     EasingType::QuadraticOut);
                break;
            case 1:
                player = go->AddComponent<UIAnimationMoveDelta>()->Setup(100.0f, 50.0f, 0.0f, 2.0f,
                                                                         EasingType::QuadraticOut);
                break;
            default:
                player = go->AddComponent<UIAnimationColor>()->Setup(
                    {1, 0, 0, 1}, {0, 0, 1, 1}, 0.0f, 2.0f, EasingType::QuadraticOut);
                break;
            }
            // Set before Play. A looping player has no end to reach, so the load stays at 500
            // running players however many iterations the library asks for.
            player->looped = true;
            player->Play();
            objects.push_back(go);
            players.push_back(player);
        }
    }
    // Calls the steps directly rather than running a player-loop frame, so the measured time holds
    // no rendering and none of the engine's own frame work.
    void Frame() {
        for (auto& p : players)
            p->Update();
    }
};

struct TweenScene {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<UITweener>> tweens;
    TweenScene() {
        Boot::Once();
        for (int i = 0; i < kCount; ++i) {
            auto go = GameObject::New(ferrox::NewString("sprite").Get());
            go->AddComponent<UISprite>();
            Ref<UITweener> tween;
            switch (i % 3) {
            case 0: {
                auto t = go->AddComponent<TweenAlpha>();
                // Only the start is set; the end alpha is whatever the component begins with.
                t->from = 0.0f;
                tween = t;
                break;
            }
            case 1: {
                auto t = go->AddComponent<TweenPosition>();
                t->to = {100.0f, 50.0f, 0.0f};
                tween = t;
                break;
            }
            default: {
                auto t = go->AddComponent<TweenColor>();
                t->from = {1, 0, 0, 1};
                t->to = {0, 0, 1, 1};
                tween = t;
                break;
            }
            }
            // Shared settings go through the base type. The 2 s length matches the players, and
            // looping keeps the tweens from finishing during the run.
            tween->duration = 2.0f;
            tween->style = UITweenerStyle::Loop;
            tween->method = UITweenerMethod::EaseOut;
            objects.push_back(go);
            tweens.push_back(tween);
        }
    }
    void Frame() {
        for (auto& t : tweens)
            t->Update();
    }
};

template <class Scene> void Run(benchmark::State& state, Scene& scene) {
    // One real frame sets the delta, and no other runs until the next call, so each later step
    // reads the same 0.02 s. A loop of 2 s therefore takes 100 steps, and the ten warm-up steps
    // cover 0.2 s of it.
    Boot::Step();
    for (int i = 0; i < 10; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
    state.counters["animated"] = kCount;
}

void BM_UIAnimationPlayersFrame(benchmark::State& state) {
    // Kept between calls: when the library runs this function again with more iterations, the
    // animations carry on from where they stood instead of being rebuilt.
    static PlayerScene scene;
    Run(state, scene);
    int playing = 0;
    // Counted after the timed loop as a check on the load: 500 means that no player stopped on the
    // way.
    for (auto& p : scene.players)
        playing += p->get_isPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    // Sprite 0 carries an alpha player; its factor shows how far that player had got when the run
    // ended.
    state.counters["first_factor"] = scene.players.front()->get_factor();
}
BENCHMARK(BM_UIAnimationPlayersFrame)->Unit(benchmark::kMicrosecond);

void BM_WidgetTweensFrame(benchmark::State& state) {
    static TweenScene scene;
    Run(state, scene);
}
BENCHMARK(BM_WidgetTweensFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
