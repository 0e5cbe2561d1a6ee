// The presets: counting on from the last target, the number formats, a progress bar slide and
// the tutorial blink.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimationPresets.h"
#include "UI/Widgets/UIControls.h"

#include <limits>

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using P = UIAnimationPresets;

// Drives the preset helpers on real widgets and reads back what the widgets show. The fixture puts
// one label on the shared object; a test calls a preset, steps frames of 0.05 seconds through
// Settle or its own loop, then checks the label text, bar value or sprite alpha. A repeated call
// for the same widget is expected to hand back the same player, so a reference from the first call
// also observes later runs.
class PresetTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        label = go->AddComponent<UILabel>();
        StepFrame(0.05);
    }
    // Stops after 100 frames, or 5 seconds of run time, so a player that does not end fails the
    // next expectation instead of hanging the test.
    void Settle(UIAnimation& a) {
        for (int i = 0; i < 100 && a.get_isPlaying(); ++i)
            StepFrame(0.05);
    }
    std::string Shown() { return Text(label->get_text()); }
    ferrox::Ref<UILabel> label;
};

TEST_F(PresetTest, CountingGoesOnFromTheLastTarget) {
    auto a = P::SetCountAndAnimate(label.Get(), 5);
    Settle(*a);
    EXPECT_EQ(Shown(), "5");
    auto again = P::SetCountAndAnimate(label.Get(), 12);
    EXPECT_EQ(again.Get(), a.Get());
    // The new run starts at 5, the target of the first call, and counts from there to 12.
    EXPECT_FLOAT_EQ(a->from, 5.0f);
    EXPECT_EQ(a->easingType, EasingType::SinusoidalOut);
    EXPECT_EQ(a->skipFramesAfterStart, 2);
    EXPECT_EQ(a->lod, 1);
    Settle(*a);
    EXPECT_EQ(Shown(), "12");
}

TEST_F(PresetTest, FloatCountsShowOneDecimalUnlessWhole) {
    // The returned reference is a temporary that lives until the end of the full expression, so
    // the player stays referenced while Settle steps it.
    Settle(*P::SetCountAndAnimate(label.Get(), 2.5f));
    EXPECT_EQ(Shown(), "2.5");
    Settle(*P::SetCountAndAnimate(label.Get(), 3.0f));
    EXPECT_EQ(Shown(), "3");
    EXPECT_EQ(Text(P::FormatOneDecimal(2.46f)), "2.5");
    // 2.04 rounds to 2.0 and then loses its zero decimal, while 2.46 above rounds to 2.5 and keeps
    // it.
    EXPECT_EQ(Text(P::FormatOneDecimal(2.04f)), "2");
    // Halves round away from zero; rounding them to even would give 2 and -2.
    EXPECT_EQ(Text(P::FormatWhole(2.5f)), "3");
    EXPECT_EQ(Text(P::FormatWhole(-2.5f)), "-3");
    // Counts of any size, and values that are no number, show without overflow.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 1e10 exceeds a 32-bit integer and -1e19 a signed 64-bit one; the digits expected for the
    // latter are those of the nearest float. Small negatives that round to zero lose their minus
    // sign.
    struct Case {
        float value;
        const char *whole, *oneDecimal;
    } cases[] = {{1e10f, "10000000000", "10000000000"},
                 {-1e19f, "-9999999980506447872", "-9999999980506447872"},
                 {-0.4f, "0", "-0.4"},
                 {-0.04f, "0", "0"},
                 {nan, "NaN", "NaN"},
                 {inf, "Infinity", "Infinity"},
                 {-inf, "-Infinity", "-Infinity"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text(P::FormatWhole(c.value)), c.whole) << c.value;
        EXPECT_EQ(Text(P::FormatOneDecimal(c.value)), c.oneDecimal) << c.value;
    }
}

TEST_F(PresetTest, ASecondCountWhileRunningKeepsTheClock) {
    auto a = P::SetCountAndAnimate(label.Get(), 10);
    for (int i = 0; i < 4; ++i)
        StepFrame(0.05);
    const float before = a->get_factor();
    // The factor has to be above zero first, or the comparison after the second call could not
    // tell a kept clock from a restarted one.
    ASSERT_GT(before, 0.0f);
    P::SetCountAndAnimate(label.Get(), 20);
    StepFrame(0.05);
    EXPECT_GT(a->get_factor(), before);
    Settle(*a);
    EXPECT_EQ(Shown(), "20");
}

TEST_F(PresetTest, AProgressBarSlidesWithAnEaseOut) {
    auto bar = go->AddComponent<UIProgressBar>();
    bar->set_value(0.2f);
    auto a = P::SetValueAndAnimate(bar.Get(), 1.0f);
    // The first entry is read before any further frame, so it must still be the start value 0.2.
    std::vector<float> values{bar->get_value()};
    for (int i = 0; i < 20 && a->get_isPlaying(); ++i) {
        StepFrame(0.05);
        values.push_back(bar->get_value());
    }
    EXPECT_FLOAT_EQ(values.front(), 0.2f);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Ease-out: the first steps after the skipped frames are the largest.
    EXPECT_GT(values[3] - values[2], values[6] - values[5]);
}

TEST_F(PresetTest, TheTextPresetPutsTheTextAndTypesItInEndingARunningTyping) {
    auto localization = go->AddComponent<LabelLocalization>();
    StepFrame(0.05);
    auto a = P::SetTextAndAnimate(localization.Get(), S("Agent ready"), 0.5f, 0.1f, 0.4f);
    EXPECT_FLOAT_EQ(a->typingPart, 0.5f);
    EXPECT_FLOAT_EQ(a->stickingCharChangePeriod, 0.2f);
    EXPECT_FLOAT_EQ(a->delayAfterStart, 0.1f);
    EXPECT_FLOAT_EQ(a->duration, 0.4f);
    EXPECT_EQ(a->easingType, EasingType::Linear);
    EXPECT_EQ(a->skipFramesAfterStart, 2);
    EXPECT_EQ(a->lod, 1);
    EXPECT_TRUE(a->get_isPlaying());
    // 0.25 seconds pass here, less than the 0.1 delay plus the 0.4 duration, so the second call
    // meets a run still in progress.
    for (int i = 0; i < 5; ++i)
        StepFrame(0.05);
    ASSERT_TRUE(a->get_isPlaying());
    // A second text while the first is typing: the same player, its run ended and started anew.
    auto again = P::SetTextAndAnimate(localization.Get(), S("Mission over"), 0.5f, 0.0f, 0.4f);
    EXPECT_EQ(again.Get(), a.Get());
    EXPECT_TRUE(a->get_isPlaying());
    Settle(*a);
    EXPECT_EQ(Shown(), "Mission over");
}

TEST_F(PresetTest, TheTutorialBlinkIsMadeOnceActivatesItsWidgetAndStopsAtItsRecordedAlpha) {
    auto sprite = go->AddComponent<UISprite>();
    // Stopping before any start still returns a player, idle and already carrying its id; the
    // start below must reuse it.
    auto made = P::StopTutorialBlinking(sprite.Get());
    EXPECT_FALSE(made->get_isPlaying());
    EXPECT_EQ(Text(made->id), "tutorial_blink");
    // Hidden on purpose, so that the start has to activate the object itself.
    go->SetActive(false);
    auto blink = P::StartTutorialBlinking(sprite.Get());
    EXPECT_EQ(blink.Get(), made.Get());
    EXPECT_TRUE(go->get_activeSelf());
    EXPECT_TRUE(blink->get_isPlaying());
    for (int i = 0; i < 7; ++i)
        StepFrame(0.05);
    EXPECT_LT(sprite->get_alpha(), 1.0f);
    P::StopTutorialBlinking(sprite.Get());
    // Alpha was below 1 in mid-blink, so the stop must write back the value from before the blink.
    EXPECT_FLOAT_EQ(sprite->get_alpha(), 1.0f);
}

} // namespace
} // namespace AnimationTests
