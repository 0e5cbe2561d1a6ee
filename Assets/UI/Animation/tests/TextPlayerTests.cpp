// The text players on real labels: typing with whole tags, scrambling, sticking, counting,
// outlines, and the typing sound through a recording source.
#include "AnimationTestSupport.h"
#include "UI/Animation/TypingSound.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Widgets/UIWidget.h"

#include <cctype>
#include <set>

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using Strings = std::vector<std::string>;

// Runs the text players on a real label and compares the text shown at chosen moments. The fixture
// supplies the label; a test sets its text, adds a player to the same object and steps frames,
// either by hand or through Run, which collects the text after each one. Play already takes a step
// with the latest frame's delta, so a frame of the wanted length has to come before it.
class TextTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        label = go->AddComponent<UILabel>();
    }
    std::string Shown() { return Text(label->get_text()); }
    // Every text shown while the player runs on frames of `dt`.
    Strings Run(UIAnimation& a, double dt) {
        StepFrame(dt);
        StepFrame(dt);
        a.Play();
        // The text left by Play's own step comes first, so the result is never empty and back()
        // can be used on it.
        Strings shown{Shown()};
        // The cap of 200 frames keeps a player that does not end from hanging the test.
        for (int i = 0; i < 200 && a.get_isPlaying(); ++i) {
            StepFrame(dt);
            shown.push_back(Shown());
        }
        return shown;
    }
    ferrox::Ref<UILabel> label;
};

TEST_F(TextTest, TypingHelloShowsHelAfterHalfTheRun) {
    label->set_text(S("Hello"));
    auto t = go->AddComponent<UIAnimationTypingText>();
    StepFrame(0.25);
    t->Play();
    // A quarter of five letters is 1.25, which rounds to one; half is 2.5, which rounds up to
    // three.
    EXPECT_EQ(Shown(), "H");
    StepFrame(0.25);
    EXPECT_EQ(Shown(), "Hel");
    for (int i = 0; i < 4; ++i)
        StepFrame(0.25);
    EXPECT_EQ(Shown(), "Hello");
}

TEST_F(TextTest, ColourTagsAreTypedWholeAndATagCutShortCopiesWhatRemains) {
    label->set_text(S("a[ff0000]b[-]c"));
    auto t = go->AddComponent<UIAnimationTypingText>();
    // The text has 14 characters including its tags, so one takes 0.1 seconds and a frame of 0.05
    // moves half a character. No stage can be jumped over, and a partly typed tag would show up in
    // the set.
    t->duration = 1.4f;
    const Strings shown = Run(*t, 0.05);
    const std::set<std::string> distinct(shown.begin(), shown.end());
    EXPECT_EQ(distinct, (std::set<std::string>{"a", "a[ff0000]", "a[ff0000]b", "a[ff0000]b[-]",
                                               "a[ff0000]b[-]c"}));

    // These tags have no closing bracket, so typing them whole must stop at the end of the text.
    label->set_text(S("ab[ff"));
    EXPECT_EQ(Run(*t, 0.1).back(), "ab[ff");
    label->set_text(S("ab["));
    EXPECT_EQ(Run(*t, 0.1).back(), "ab[");
}

TEST_F(TextTest, SpeedSetsTheDurationAndAForcedTextIsTypedOnce) {
    label->set_text(S("0123456789012345678901234"));
    auto t = go->AddComponent<UIAnimationTypingText>();
    t->Setup(10.0f, 0.0f, 9.0f, EasingType::Linear);
    StepFrame(0.1);
    t->Play();
    // 25 characters at a speed of 10 take 2.5 seconds, which replaces the duration of 9 given to
    // Setup.
    EXPECT_FLOAT_EQ(t->duration, 2.5f);
    t->Stop();
    t->Setup(S("Forced"), 0.0f, 0.5f, EasingType::Linear);
    t->speed = -1.0f;
    EXPECT_EQ(Run(*t, 0.1).back(), "Forced");
    // The forced text was used up by the run before, so this one types the label's own text again.
    label->set_text(S("Own"));
    EXPECT_EQ(Run(*t, 0.1).back(), "Own");
}

TEST_F(TextTest, TheTypingSoundLoopsForTheRunAndIsReleasedAtItsEnd) {
    struct Recorder final : Vorn::SoundManager::ISoundEffectInstance {
        void Play(Vorn::SoundManager::StopCallback) override { Log().push_back("sound play"); }
        Vorn::SoundManager::Vector3 position() const override { return {}; }
        void set_position(Vorn::SoundManager::Vector3) override {}
        void Stop() override { Log().push_back("sound stop"); }
        void Dispose() override { Log().push_back("sound dispose"); }
    };
    // Knows one name and returns null for any other, which the second half of the test relies on.
    SetTypingSoundSource([](const std::string& name) {
        Log().push_back("sound " + name);
        return name == "typing" ? std::make_shared<Recorder>() : nullptr;
    });
    label->set_text(S("Hi"));
    auto t = go->AddComponent<UIAnimationTypingText>();
    t->typingSound = S("typing");
    t->duration = 0.2f;
    Run(*t, 0.1);
    // The exact order matters: the sound is stopped before it is disposed, and it is looked up and
    // played once for the run.
    EXPECT_EQ(Log(), (Strings{"sound typing", "sound play", "sound stop", "sound dispose"}));
    t->typingSound = S("missing");
    // Finding the type name at position 0 checks how the message begins and leaves the rest of it
    // open.
    EXPECT_EQ(Raised([&] { t->Play(); }).rfind("System.NullReferenceException", 0), 0u);
    // The source is set through a free function and would outlast the test, so it is taken out
    // again.
    SetTypingSoundSource(nullptr);
}

TEST_F(TextTest, ScrambleShowsTheFinalLengthWithDigitsOrCapitalsAsAsked) {
    label->set_text(S("abcdefgh"));
    auto s = go->AddComponent<UIAnimationTypingTextShuffle>();
    s->useOnlyNumbers = true;
    s->useOnlyCapitals = true;
    StepFrame(0.25);
    s->Play(); // 2 of 8 revealed
    const std::string shown = Shown();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.substr(0, 2), "AB");
    // The cast is needed because isdigit is undefined for negative char values.
    for (char c : shown.substr(2))
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << shown;
    for (int i = 0; i < 5; ++i)
        StepFrame(0.25);
    EXPECT_EQ(Shown(), "ABCDEFGH");
}

TEST_F(TextTest, StickingTypesInItsPartFlickersWithinTheCaseAndRestoresAtTheEnd) {
    label->set_text(S("Spy HQ abc"));
    auto s = go->AddComponent<UIAnimationTypingTextWithSticking>();
    // Typing takes the first half of the one-second run, and a stuck character changes every 0.1
    // seconds.
    s->Setup(0.5f, 0.1f, 0.0f, 1.0f, EasingType::Linear);
    StepFrame(0.1);
    s->Play();
    for (int i = 0; i < 4; ++i)
        StepFrame(0.1);
    const std::string half = Shown(); // typed through at half the run
    // The exact length is asserted first, since the loop below indexes both strings with the same
    // position.
    ASSERT_EQ(half.size(), 10u);
    int differing = 0;
    const std::string original = "Spy HQ abc";
    for (std::size_t i = 0; i < half.size(); ++i)
        if (half[i] != original[i]) {
            ++differing;
            EXPECT_EQ(std::isupper(static_cast<unsigned char>(half[i])) != 0,
                      std::isupper(static_cast<unsigned char>(original[i])) != 0);
        }
    // At most one character may be off at a time, and its replacement keeps the case of the
    // original.
    EXPECT_LE(differing, 1);
    for (int i = 0; i < 8; ++i)
        StepFrame(0.1);
    EXPECT_EQ(Shown(), original);

    label->set_text(S("   [ff0000][-]"));
    EXPECT_EQ(Raised([&] { Run(*s, 0.1); }), ""); // nothing visible: nothing sticks
}

TEST_F(TextTest, CountingShowsWholeNumbersWhenRoundedAndWaitsItsFirstDelay) {
    label->set_text(S("old"));
    auto c = go->AddComponent<UIAnimationCountText>();
    c->Setup(0.0f, 1235.0f, 0.5f, 1.0f, EasingType::Linear);
    StepFrame(0.25);
    c->Play();
    StepFrame(0.25);
    EXPECT_EQ(Shown(), "old"); // the frame that uses the wait up advances nothing
    StepFrame(0.25);
    // A quarter of 1235 is 308.75 and a half is 617.5; without rounding the fraction is shown.
    EXPECT_EQ(Shown(), "308.75");
    StepFrame(0.25);
    EXPECT_EQ(Shown(), "617.5");
    c->Stop();
    c->round = true;
    c->delayBeforeStart = 0.0f;
    for (const auto& text : Run(*c, 0.1))
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_EQ(Shown(), "1235");
}

TEST_F(TextTest, OutlinesGrowAndRestoreTheLabelsEffect) {
    label->set_effectStyle(UILabelEffect::Shadow);
    auto o = go->AddComponent<UIAnimationLabelOutline>();
    o->Setup({4, 4}, {1, 0, 0, 1}, 0.0f, 0.5f, EasingType::Linear);
    StepFrame(0.25);
    o->Play();
    EXPECT_EQ(label->get_effectStyle(), UILabelEffect::Outline);
    // Play's own step covers 0.25 of the 0.5 seconds, so the distance is half of 4.
    EXPECT_FLOAT_EQ(label->get_effectDistance().x, 2.0f);
    for (int i = 0; i < 3; ++i)
        StepFrame(0.25);
    EXPECT_EQ(label->get_effectStyle(), UILabelEffect::Shadow);

    label->set_color({0, 1, 0, 1});
    // With a duration of zero the tween is over before Begin returns: the distance stays, the
    // effect style is the label's own, and the red passed last, whose green is 0, is not left on
    // the label.
    auto t = TweenLabelOutline::Begin(go.Get(), 0.0f, {3, 5}, {1, 1, 1, 1}, true, {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(label->get_effectDistance().y, 5.0f);
    EXPECT_EQ(label->get_effectStyle(), UILabelEffect::Shadow);
    EXPECT_FLOAT_EQ(label->get_color().g, 1.0f);
    EXPECT_FALSE(TweenLabelOutline::IsRunning(go.Get()));
}

} // namespace
} // namespace AnimationTests
