// The colour tween and its runner on a real behaviour's coroutines: fractions per frame, the
// channel modes, a second start replacing the first, an inactive container and a missing one.
#include "EngineApiTest.h"

#include "Time/TimeManager.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/CoroutineTween.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/UIBehaviour.h"

#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::EventSystems::UIBehaviour;
using OndraEngine::UI::CoroutineTween::ColorTween;
using Runner = OndraEngine::UI::Graphic::ColorTweenRunner;
using ColorAction = OndraEngine::Events::OndraActionOf<Color>;

std::vector<Color> g_Seen;

class UITweenTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = GameObject::New(S("Faded").Get());
        container = go->AddComponent<UIBehaviour>();
        runner = ferrox::New<Runner>();
        runner->Init(container.Get());
        g_Seen.clear();
    }
    void TearDown() override {
        Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    static ColorTween Tween(Color from, Color to, float duration,
                            ColorTween::ColorTweenMode mode = ColorTween::ColorTweenMode::All) {
        ColorTween tween;
        tween.m_StartColor = from;
        tween.m_TargetColor = to;
        tween.m_Duration = duration;
        tween.m_TweenMode = mode;
        tween.AddOnChangedCallback(ColorAction::Static([](Color c) { g_Seen.push_back(c); }).Get());
        return tween;
    }
    Ref<GameObject> go;
    Ref<UIBehaviour> container;
    Ref<Runner> runner;
};

TEST_F(UITweenTest, FractionsFollowTheFrameTimeAndEndAtOne) {
    runner->StartTween(Tween(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.1f));
    for (int i = 0; i < 8; ++i)
        Frame();
    ASSERT_GE(g_Seen.size(), 5u);
    EXPECT_NEAR(g_Seen.front().r, 0.2f, 1e-4);
    EXPECT_EQ(g_Seen.back().r, 1.0f);
    for (std::size_t i = 1; i < g_Seen.size(); ++i)
        EXPECT_GE(g_Seen[i].r, g_Seen[i - 1].r);
}

TEST_F(UITweenTest, ChannelModesKeepTheStartChannels) {
    const Color from(0.0f, 0.2f, 0.4f, 0.25f);
    const Color to(1.0f, 1.0f, 1.0f, 1.0f);
    go->SetActive(false); // applied at once, at fraction 1
    runner->StartTween(Tween(from, to, 1.0f, ColorTween::ColorTweenMode::RGB));
    runner->StartTween(Tween(from, to, 1.0f, ColorTween::ColorTweenMode::Alpha));
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].r, 1.0f);
    EXPECT_EQ(g_Seen[0].a, 0.25f);
    EXPECT_EQ(g_Seen[1].r, 0.0f);
    EXPECT_EQ(g_Seen[1].b, 0.4f);
    EXPECT_EQ(g_Seen[1].a, 1.0f);
    go->SetActive(true);
}

TEST_F(UITweenTest, ASecondStartReplacesTheFirst) {
    runner->StartTween(Tween(Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0.1f));
    runner->StartTween(Tween(Color(0, 0, 0, 1), Color(0, 0, 1, 1), 0.1f));
    for (int i = 0; i < 8; ++i)
        Frame();
    ASSERT_FALSE(g_Seen.empty());
    // The first may have taken its first step inside its start; it never goes further.
    int firstSteps = 0;
    for (const Color& c : g_Seen) {
        EXPECT_LT(c.r, 1.0f);
        firstSteps += c.r > 0.0f ? 1 : 0;
    }
    EXPECT_LE(firstSteps, 1);
    EXPECT_EQ(g_Seen.back().b, 1.0f);
}

// With the game's time stopped, a tween on scaled time holds still; one on unscaled time ends.
TEST_F(UITweenTest, OnlyAnUnscaledTweenMovesWhileTimeIsStopped) {
    struct Case {
        bool ignoreTimeScale;
        bool reachesTarget;
    } cases[] = {{false, false}, {true, true}};
    TimeManager& time = GetTimeManager();
    const float before = time.GetTimeScale();
    for (const Case& c : cases) {
        g_Seen.clear();
        time.SetTimeScale(0.0f);
        ColorTween tween = Tween(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.1f);
        tween.set_ignoreTimeScale(c.ignoreTimeScale);
        runner->StartTween(tween);
        for (int i = 0; i < 10; ++i)
            Frame();
        time.SetTimeScale(before);
        const bool reached = !g_Seen.empty() && g_Seen.back().r == 1.0f;
        EXPECT_EQ(reached, c.reachesTarget) << "ignoreTimeScale " << c.ignoreTimeScale;
        // A first step taken inside the start may still use the last running frame's time;
        // after it, a scaled tween holds its fraction.
        for (const Color& seen : g_Seen)
            EXPECT_TRUE(c.reachesTarget || seen.r == g_Seen.front().r);
    }
    // A frame at the restored scale, so that a later test's first step does not take the
    // stopped frames' time.
    Frame();
}

TEST_F(UITweenTest, WithoutAContainerNothingStarts) {
    Ref<Runner> idle = ferrox::New<Runner>();
    idle->StartTween(Tween(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.0f));
    Frame();
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_NE(Logged().find("Coroutine container not configured... did you forget to call Init?"),
              std::string::npos);
    // A tween without a callback has no target and ends at once.
    ColorTween bare;
    bare.m_Duration = 1.0f;
    EXPECT_FALSE(bare.ValidTarget());
    runner->StartTween(bare);
    Frame();
    EXPECT_TRUE(g_Seen.empty());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
