// The players' shared timing as the log of factors per frame, on frames of chosen lengths; the
// event player, the list, the auto-play set and the lookups.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimation.h"

#include <string>
#include <vector>

namespace AnimationTests {
namespace {

using Vorn::UIAnimation::EasingType;
using Vorn::UIAnimation::UIAnimation;
using Vorn::UIAnimation::UIAnimationAutoPlay;
using Vorn::UIAnimation::UIAnimationEvents;
using Vorn::UIAnimation::UIAnimationList;
using Vorn::UIAnimation::UIAnimationUtil;
using Strings = std::vector<std::string>;

// Checks the timing that the players share by comparing logs. The recording player writes its
// start, its factors and its stop into the common log, and a callback adds "finish". Run steps two
// frames, clears the log, plays and steps on, so a log starts with "play" and the factor of the
// step that Play takes itself. The remaining tests cover event order, lists, the auto-play set and
// lookups by id.
class CoreTest : public AnimationTest {
protected:
    // Each call adds one more player to the same object, and they write into one log, so a player
    // still running would mix its entries into a later check.
    ferrox::Ref<RecordingAnimation> Player() {
        auto a = go->AddComponent<RecordingAnimation>();
        a->onFinish = LogCallback("finish");
        return a;
    }
    // Plays after one frame of `dt` (the play steps once on that frame's delta), then runs
    // `frames` more frames of `dt`.
    void Run(UIAnimation& a, double dt, int frames) {
        StepFrame(dt);
        StepFrame(dt);
        // Cleared after the two frames and right before Play, so nothing from the preparation or
        // an earlier run is compared.
        Log().clear();
        a.Play();
        for (int i = 0; i < frames; ++i)
            StepFrame(dt);
    }
};

TEST_F(CoreTest, PlayersStartDisabledAndADefaultRunEndsInTheFrameThatPassesItsDuration) {
    auto a = Player();
    EXPECT_FALSE(a->get_enabled());
    Run(*a, 0.3, 4);
    // The third frame brings the time to 1.2, which is held at 1.00; ending the run writes the end
    // factor once more before "stop" and "finish". The fourth frame adds nothing.
    EXPECT_EQ(Log(), (Strings{"play", "0.30", "0.60", "0.90", "1.00", "1.00", "stop", "finish"}));
    EXPECT_FALSE(a->get_isPlaying());
    EXPECT_FALSE(a->get_enabled());
}

TEST_F(CoreTest, TimingSettingsAsFactorsPerFrame) {
    struct Case {
        const char* name;
        float delayBefore, delayAfter;
        int skip;
        double dt;
        int frames;
        Strings log;
    };
    // In the first case Play uses 0.3 of the 0.5 wait and the next frame the last 0.2, so 0.1 is
    // left to advance. While waiting no factor is logged, whereas a hold or a skipped frame logs
    // 0.00. Play's own step counts as the first of the two skipped frames.
    const Case cases[] = {
        {"wait 0.5 on 0.3 frames: the second frame advances 0.1",
         0.5f,
         0,
         0,
         0.3,
         2,
         {"play", "0.10", "0.40"}},
        {"wait 0.5 on 0.25 frames: the frame using it up exactly advances nothing",
         0.5f,
         0,
         0,
         0.25,
         3,
         {"play", "0.25", "0.50"}},
        {"hold 0.5: the start factor while holding",
         0,
         0.5f,
         0,
         0.25,
         3,
         {"play", "0.00", "0.00", "0.25", "0.50"}},
        {"two skipped frames", 0, 0, 2, 0.25, 3, {"play", "0.00", "0.00", "0.25", "0.50"}},
    };
    for (const Case& c : cases) {
        auto a = Player();
        a->delayBeforeStart = c.delayBefore;
        a->delayAfterStart = c.delayAfter;
        a->skipFramesAfterStart = c.skip;
        Run(*a, c.dt, c.frames);
        EXPECT_EQ(Log(), c.log) << c.name;
        a->Stop();
        // Removed before the next case, so that one player at a time is stepped.
        OndraEngine::Object::DestroyImmediate(a.Get());
    }
}

// The number of runs: each run starts with OnUpdate factors rising from near 0.
int Runs(const Strings& log) {
    int runs = 0;
    // Starts above any factor, so the first number in a log already counts as a run.
    float last = 2.0f;
    for (const auto& entry : log) {
        // The marker words have to be passed over, since stof throws on text that is no number.
        if (entry == "play" || entry == "stop" || entry == "finish")
            continue;
        const float f = std::stof(entry);
        // Strictly smaller, because the end factor is logged twice: 0.80, 1.00, 1.00, 0.40 is one
        // new run, at 0.40.
        if (f < last)
            ++runs;
        last = f;
    }
    return runs;
}

TEST_F(CoreTest, LoopsRunAgainCountingDownAndEndlessLoopsNeverEnd) {
    auto a = Player();
    a->duration = 0.5f;
    a->looped = true;
    a->loopsCount = 2;
    Run(*a, 0.2, 30);
    // The count holds the repeats, so 2 gives three runs, the first one and two more.
    EXPECT_EQ(Runs(Log()), 3);
    EXPECT_EQ(a->loopsCount, 0);
    EXPECT_EQ(Log().back(), "finish");
    Run(*a, 0.2, 10); // the count stays spent: one run
    EXPECT_EQ(Runs(Log()), 1);

    auto once = Player();
    once->duration = 0.5f;
    once->looped = true;
    once->loopsCount = 0;
    Run(*once, 0.2, 10);
    EXPECT_EQ(Runs(Log()), 1);

    // The count is left at its default here, which means looping without end; a count of 0, as
    // above, means a single run.
    auto endless = Player();
    endless->duration = 0.5f;
    endless->looped = true;
    Run(*endless, 0.2, 40);
    EXPECT_TRUE(endless->get_isPlaying());
    // Forty frames of 0.2 are 8 seconds against a run of 0.5, which leaves plenty of room above
    // ten.
    EXPECT_GE(Runs(Log()), 10);
    endless->Stop();
}

TEST_F(CoreTest, PingPongGoesUpAndBackAndEndsAtZero) {
    auto a = Player();
    a->duration = 2.0f;
    a->pingPong = true;
    // The duration covers both ways: of the 2 seconds the first goes up to 1 and the second back
    // to 0.
    EXPECT_FLOAT_EQ(a->GetFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(a->GetFactor(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(a->GetFactor(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(a->GetFactor(0.5f), 0.5f);
    Run(*a, 0.25, 10);
    // Eleven steps of 0.25 pass the 2 seconds, and the end factor of a ping-pong run is 0 rather
    // than 1.
    EXPECT_EQ((Strings{Log().end() - 3, Log().end()}), (Strings{"0.00", "stop", "finish"}));
}

TEST_F(CoreTest, PlayDoesNotRestartAndForcePlayEndsTheRunFirst) {
    auto a = Player();
    Run(*a, 0.25, 1);
    // A running player ignores this call: the log gets no second "play" and the next factor is
    // 0.75.
    a->Play();
    StepFrame(0.25);
    EXPECT_EQ(Log(), (Strings{"play", "0.25", "0.50", "0.75"}));

    Log().clear();
    a->ForcePlay(); // the old callback once, then a new run
    // The old run is finished completely, end factor and callback included, before the new one
    // logs its start.
    EXPECT_EQ(Log(), (Strings{"1.00", "stop", "finish", "play", "0.25"}));

    Log().clear();
    a->ForcePlay(LogCallback("second"));
    // "finish" is missing here because it was reported at the ForcePlay before; the new callback
    // is heard when the new run ends.
    EXPECT_EQ(Log(), (Strings{"1.00", "stop", "play", "0.25"}));
    for (int i = 0; i < 5; ++i)
        StepFrame(0.25);
    EXPECT_EQ(Log().back(), "second");

    a->destroyOnFinish = true;
    Log().clear();
    a->ForcePlay(); // clears the flag: the component survives its run
    for (int i = 0; i < 6; ++i)
        StepFrame(0.25);
    EXPECT_FALSE(a->destroyOnFinish);
    EXPECT_TRUE(OndraEngine::IsAlive(a));
}

TEST_F(CoreTest, PauseFreezesTheRunAndResumeContinuesIt) {
    auto a = Player();
    Run(*a, 0.25, 1);
    a->Pause();
    // Time that passes during the pause is not made up: after Resume the factor goes on from 0.50
    // to 0.75.
    StepFrame(0.25);
    StepFrame(0.25);
    a->Stop(); // nothing is in progress while paused
    a->Resume();
    StepFrame(0.25);
    EXPECT_EQ(Log(), (Strings{"play", "0.25", "0.50", "0.75"}));
}

TEST_F(CoreTest, ResumeAfterTheEndEndsTheRunAgain) {
    auto a = Player();
    Run(*a, 0.5, 3);
    Log().clear();
    a->Resume();
    StepFrame(0.5);
    // There is no "play" entry, since Resume does not begin a new run. The time is still past the
    // duration, so the next frame ends the run again and calls the callback a second time.
    EXPECT_EQ(Log(), (Strings{"1.00", "1.00", "stop", "finish"}));
}

TEST_F(CoreTest, AnEmptyRunEndsAtOnceWithItsEndFactorInsteadOfNaN) {
    auto a = Player();
    // Dividing the time by a duration of zero would give no usable factor, so the end factor is
    // taken directly: 1, or 0 with ping-pong. No further frames are stepped, so the run ends
    // inside Play.
    a->duration = 0.0f;
    Run(*a, 0.25, 0);
    EXPECT_EQ(Log(), (Strings{"play", "1.00", "1.00", "stop", "finish"}));
    a->pingPong = true;
    Run(*a, 0.25, 0);
    EXPECT_EQ(Log(), (Strings{"play", "0.00", "0.00", "stop", "finish"}));
}

TEST_F(CoreTest, AnAnimationAboveTheMaximumLevelOfDetailEndsAtOnce) {
    auto a = Player();
    a->lod = 3;
    UIAnimation::maximumLod = 2;
    Run(*a, 0.25, 0);
    // The limit is static and applies to all players, so it is put back before anything else
    // happens.
    UIAnimation::maximumLod = INT_MAX;
    // The end factor appears once here, since the run is ended without taking a step first.
    EXPECT_EQ(Log(), (Strings{"play", "1.00", "stop", "finish"}));
}

TEST_F(CoreTest, DestroyOnFinishRemovesTheComponent) {
    auto a = Player();
    a->destroyOnFinish = true;
    a->duration = 0.1f;
    // The run of 0.1 is over within Play's own step of 0.25; two more frames pass before the
    // component is checked.
    Run(*a, 0.25, 2);
    EXPECT_FALSE(OndraEngine::IsAlive(a));
}

TEST_F(CoreTest, EventsFireInMomentOrderAndEqualMomentsInTheOrderAdded) {
    auto e = go->AddComponent<UIAnimationEvents>();
    // AddEvent returns the player, which allows the chaining.
    e->AddEvent(0.5f, LogCallback("a"))->AddEvent(0.2f, LogCallback("b"));
    e->AddEvent(0.5f, LogCallback("c"));
    StepFrame(0.3);
    e->Play();
    // Play's step reaches 0.3 and passes just the moment 0.2; the next frame reaches 0.6 and
    // passes both events at 0.5.
    EXPECT_EQ(Log(), (Strings{"b"}));
    StepFrame(0.3);
    EXPECT_EQ(Log(), (Strings{"b", "a", "c"}));
    for (int i = 0; i < 4; ++i)
        StepFrame(0.3);
    // The later frames must not fire an event again.
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(CoreTest, TheLongestOfAListSkipsLoopedEntriesAfterTheFirst) {
    auto make = [&](float d, bool looped) {
        auto a = Player();
        a->duration = d;
        a->looped = looped;
        return ferrox::Ref<UIAnimation>(a);
    };
    auto looped10 = make(10, true), two = make(2, false), three = make(3, false);
    auto list = UIAnimationList::New();
    for (auto& a : {looped10, two, three})
        list->Add(a);
    // A looped animation counts when it comes first, so the 10 seconds win here. In the second
    // list it comes later and is passed over, which leaves 3 as the longest.
    EXPECT_EQ(list->GetLongest().Get(), looped10.Get());
    auto list2 = UIAnimationList::New();
    for (auto& a : {two, looped10, three})
        list2->Add(a);
    EXPECT_EQ(list2->GetLongest().Get(), three.Get());
    list2->Add(nullptr);
    // The list still holds a reference to the destroyed player, so Play meets both a null and a
    // dead entry.
    OndraEngine::Object::DestroyImmediate(two.Get());
    list2->Play(); // skips the null and the destroyed entry
    EXPECT_TRUE(list2->IsPlaying());
    list2->StopAndClear();
    EXPECT_EQ(list2->Count(), 0);
    EXPECT_FALSE(UIAnimationList::New()->GetLongest());
}

TEST_F(CoreTest, AutoPlayCollectsByIdSubstringAndReportsTheEndOfTheSet) {
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    // Three of these contain the filter "intro"; "Intro" differs in case, and the last player gets
    // no id at all.
    const char* ids[] = {"intro", "intro_2", "my_intro", "Intro", nullptr};
    for (const char* id : ids) {
        auto a = other->AddComponent<RecordingAnimation>();
        a->duration = 0.1f;
        if (id)
            a->id = S(id);
    }
    auto set = go->AddComponent<UIAnimationAutoPlay>();
    set->filterById = S("intro");
    auto objects = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>::New(1);
    objects[0] = other;
    set->gameObjects = objects;
    set->Rescan();
    EXPECT_EQ(set->get_collectedAnimations()->Count(), 3);
    set->filterById = S("");
    set->Rescan();
    EXPECT_EQ(set->get_collectedAnimations()->Count(), 5);

    set->onFinished = LogCallback("all done");
    StepFrame(0.02);
    set->Play();
    EXPECT_TRUE(set->IsPlaying());
    for (int i = 0; i < 5; ++i)
        StepFrame(0.05);
    // Five players end, but the set reports its end once.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "all done"), 1);
    OndraEngine::Object::DestroyImmediate(other.Get());

    auto empty = go->AddComponent<UIAnimationAutoPlay>();
    empty->onFinished = LogCallback("empty done");
    empty->Play();
    // A set with nothing to play does not call back from within Play; the report comes with the
    // next frame.
    EXPECT_EQ(Log().back(), "all done");
    StepFrame(0.05);
    EXPECT_EQ(Log().back(), "empty done");
}

TEST_F(CoreTest, LookupsOnAnObjectFindByExactIdAndMissingComponentsRaise) {
    auto a = Player();
    a->id = S("pulse");
    auto b = Player();
    b->id = S("Pulse");
    EXPECT_EQ(UIAnimationUtil::GetUIAnimationById(a.Get(), S("pulse").Get()).Get(), a.Get());
    // A part of an id is not enough for this lookup, unlike the filter of the auto-play set, and
    // "Pulse" is told apart by its case.
    EXPECT_FALSE(UIAnimationUtil::GetUIAnimationById(a.Get(), S("puls").Get()));
    // The component passed in just leads to its object, so the other player on that object is
    // started and stopped as well.
    UIAnimationUtil::PlayAllUIAnimations(a.Get());
    EXPECT_TRUE(a->get_isPlaying());
    EXPECT_TRUE(b->get_isPlaying());
    UIAnimationUtil::StopAllUIAnimationsInChildren(a.Get());
    EXPECT_FALSE(b->get_isPlaying());
    EXPECT_EQ(Raised([] {
                  UIAnimationUtil::PlayAllUIAnimations(nullptr);
              }).rfind("System.NullReferenceException", 0),
              0u);
}

} // namespace
} // namespace AnimationTests
