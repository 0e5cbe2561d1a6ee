// Curve animations on the real-time clock (stepped), their group, and the game actions that
// wait for curves, players and values.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationCurvesAllInOne.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"

namespace AnimationTests {
namespace {

using namespace Vorn::UI::GameActions;
using Strings = std::vector<std::string>;
using Curve = OndraEngine::AnimationCurve;

// Tests here change the log by running frames, then compare its entries; a tag left from an
// earlier run has to be cleared before the next wait for it.
class CurvesTest : public AnimationTest {
protected:
    // A position animation over x from 0 to 20 in 2 s, woken up after its settings are made
    // (as a scene loads it).
    ferrox::Ref<UIAnimationCurvesPosition> Slide(OndraEngine::GameObject& on, float delay = 0) {
        // The object is inactive while the component is added and set up, so the component wakes
        // only on the later SetActive(true) and finds its settings in place.
        on.SetActive(false);
        auto a = on.AddComponent<UIAnimationCurvesPosition>();
        a->AnimatePositionX = true;
        // The curve climbs 10 units a second, which makes expected positions easy to work out:
        // 0.25 s gives 2.5 and 1 s gives 10.
        a->PositionX = Curve::Linear(0.0f, 0.0f, 2.0f, 20.0f);
        a->Delay = delay;
        a->add_OnFinish(LogCallback("finish"));
        on.SetActive(true);
        return a;
    }
    float X() { return go->get_transform()->get_localPosition().x; }
    // Runs frames of `dt` until the log shows `tag`; the seconds it took.
    double RunUntil(const char* tag, double dt, int limit = 100) {
        // If the tag is already in the log, no frame runs and the result is 0. If it never
        // appears, the loop stops after `limit` frames without failing, so callers check the
        // outcome themselves.
        double elapsed = 0;
        for (int i = 0; i < limit && std::find(Log().begin(), Log().end(), tag) == Log().end();
             ++i) {
            StepFrame(dt);
            elapsed += dt;
        }
        return elapsed;
    }
};

TEST_F(CurvesTest, APlaySamplesTheStartHoldsItForTheDelayAndEndsOnTheExactEndTime) {
    auto a = Slide(*go, 0.5f);
    a->Play();
    // Checked before any frame has run: Play itself applies the first sample.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    StepFrame(0.25);
    StepFrame(0.25);
    // Two frames of 0.25 use up the delay of 0.5 exactly, and the position has not moved yet.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    StepFrame(0.25);
    // The third frame is 0.25 s into the curve, at 10 units a second.
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    const double took = 0.75 + RunUntil("finish", 0.25);
    // The delay of 0.5 plus the curve's 2 s. The 0.75 stands for the three frames stepped by hand
    // above.
    EXPECT_NEAR(took, 2.5, 1e-6);
    EXPECT_FLOAT_EQ(X(), 20.0f);
    EXPECT_TRUE(a->get_Finished());
    EXPECT_FALSE(a->get_Playing());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "finish"), 1);
}

TEST_F(CurvesTest, BackwardsStartsAtTheEndAndTimeScaleStretchesTheRun) {
    auto a = Slide(*go, 0.5f);
    a->Play(-1);
    // Played backwards, the run starts from the curve's last value, again before any frame.
    EXPECT_FLOAT_EQ(X(), 20.0f);
    RunUntil("finish", 0.25);
    EXPECT_FLOAT_EQ(X(), 0.0f);

    // The backward run left "finish" in the log, and with it RunUntil would return at once.
    Log().clear();
    UIAnimationCurvesBase::TimeScale = 0.5f;
    a->Play(1);
    const double took = RunUntil("finish", 0.25);
    // TimeScale is static and shared by all curve animations, so it is put back right after the
    // run; left at 0.5 it would slow the tests that follow.
    UIAnimationCurvesBase::TimeScale = 1.0f;
    // Twice the unscaled 2.5 s. The fake clock's absolute time depends on the tests that ran
    // before (a shuffled order), and with it the rounding of the curve's elapsed time: the end may
    // fall on the next 0.25 s frame.
    EXPECT_GE(took, 5.0 - 1e-6);
    EXPECT_LE(took, 5.25 + 1e-6);
}

TEST_F(CurvesTest, RelativeTimeJumpsAndAnAnimationWithoutKeysHasNone) {
    auto a = Slide(*go);
    a->SetRelativeTime(0.5f);
    // Half of the 2 s curve is 1 s, where x is 10. The jump takes effect without Play and without
    // a frame.
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FLOAT_EQ(a->GetRelativeTime(), 0.5f);
    auto empty = go->AddComponent<UIAnimationCurvesScale>();
    // An animation with no keys has no length to divide by, and the answer is a plain 0.
    EXPECT_EQ(empty->GetRelativeTime(), 0.0f);
}

TEST_F(CurvesTest, AGroupFinishesOnceWhenItsLastMemberFinishes) {
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
    auto members = CurvesArray::New(3);
    for (int i = 0; i < 3; ++i) {
        objects.push_back(OndraEngine::GameObject::New(S("Member").Get()));
        // Delays of 0, 0.25 and 0.5 spread the members' ends over 2, 2.25 and 2.5 s, so a group
        // that reported at the first end would put its entry too early in the log.
        members[i] = Slide(*objects.back(), 0.25f * static_cast<float>(i));
    }
    go->SetActive(false);
    auto group = go->AddComponent<UIAnimationCurvesGroup>();
    group->Curves = members;
    group->add_OnFinish(LogCallback("group"));
    go->SetActive(true);
    group->Play(1);
    RunUntil("group", 0.25);
    EXPECT_EQ(Log(), (Strings{"finish", "finish", "finish", "group"}));
    Log().clear();
    // The log was emptied just before, so the single "group" counted below belongs to this second
    // run.
    group->Play(1); // the count starts again
    RunUntil("group", 0.25);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "group"), 1);
    // The members sit on objects of their own, which the fixture's TearDown does not know about.
    for (auto& o : objects)
        OndraEngine::Object::DestroyImmediate(o.Get());
}

TEST_F(CurvesTest, AColourAnimationOfAlphaKeepsTheBaseColourAndMultipliesItsAlpha) {
    auto widget = go->AddComponent<UISprite>();
    widget->set_color({0.2f, 0.4f, 0.6f, 0.5f});
    go->SetActive(false);
    auto a = go->AddComponent<UIAnimationCurvesColor>();
    a->AnimateColorA = true;
    // Both keys hold 0.5, so the result does not depend on the moment of sampling.
    a->ColorA = Curve::Linear(0.0f, 0.5f, 1.0f, 0.5f);
    go->SetActive(true);
    // Collected after the widget got its colour, since the collected colour is the base that the
    // curve multiplies.
    a->CollectElements();
    a->Play();
    const OndraEngine::Color c = widget->get_color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    // Base alpha 0.5 times the curve's 0.5. The other three channels are not animated and keep
    // their values.
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST_F(CurvesTest, ARelativeSizeAnimationAddsToTheCollectedSizeAndRoundsHalvesUp) {
    auto widget = go->AddComponent<UISprite>();
    widget->set_width(100);
    go->SetActive(false);
    auto a = go->AddComponent<UIAnimationCurvesWidgetSize>();
    a->Relative = true;
    a->AnimateSizeX = true;
    a->SizeX = Curve::Linear(0.0f, 10.5f, 1.0f, 10.5f);
    go->SetActive(true);
    a->CollectElements();
    a->Play();
    // 100 + 10.5 = 110.5, which goes up to 111; rounding halves to the even number would give 110.
    EXPECT_EQ(widget->get_width(), 111);
}

TEST_F(CurvesTest, TheAllInOneAnimationScalesFromItsBaseScaleAndFinishesOnce) {
    go->get_transform()->set_localScale({2, 2, 1});
    go->SetActive(false);
    auto a = go->AddComponent<UIAnimationCurves>();
    a->AnimateScaleX = true;
    a->ScaleX = Curve::Linear(0.0f, 0.5f, 1.0f, 1.5f);
    a->AnimatePositionY = true;
    a->PositionY = Curve::Linear(0.0f, 10.0f, 1.0f, 20.0f);
    a->add_OnFinish(LogCallback("finish"));
    go->SetActive(true);
    a->Play();
    // The curve's value is a factor on the scale the object had: 2 * 0.5 = 1 at the start and 2 *
    // 1.5 = 3 at the end. The y scale is not animated and stays at 2.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().y, 2.0f);
    RunUntil("finish", 0.25);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 20.0f);
    EXPECT_TRUE(a->get_Finished());
    // Two curves ran, scale and position, but the component reports a single end.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "finish"), 1);
    a->Play(-1); // backwards: the end first
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 20.0f);
}

// Actions

ferrox::Ref<GameActionHandler> Note(const char* tag) {
    // The tag is bound as the handler's target, and the action passed to the handler is ignored.
    auto text = ferrox::NewString(tag);
    return GameActionHandler::Bind(
        text, [](System::String* t, ferrox::Ref<GameAction>) { Log().push_back(t->ToUtf8()); });
}

TEST_F(CurvesTest, CurveActionsCompleteOnlyWhenAllowed) {
    auto curves = Slide(*go);
    auto waits = ActionCurves::New(curves, 1);
    waits->add_OnFinish(Note("action"));
    waits->Start();
    // Without the third argument of New, Complete has no effect on a running action, which goes on
    // waiting for its curves.
    waits->Complete();
    EXPECT_EQ(waits->actionState(), ActionState::Started);
    RunUntil("action", 0.25);
    EXPECT_EQ(waits->actionState(), ActionState::Finished);

    Log().clear();
    // The third argument lets Complete cut the wait short: the action finishes at once, and the
    // curves stop on their end value.
    auto skips = ActionCurves::New(curves, 1, true);
    skips->add_OnFinish(Note("action"));
    skips->Start();
    StepFrame(0.25);
    skips->Complete();
    EXPECT_EQ(skips->actionState(), ActionState::Finished);
    EXPECT_FALSE(curves->get_Playing());
    EXPECT_FLOAT_EQ(X(), 20.0f);
    curves->Play(); // the curves' own end no longer reaches the action
    RunUntil("finish", 0.25);
    // The curves played to their end once more after the action had finished, and still "action"
    // stands in the log only once.
    EXPECT_EQ(Log(), (Strings{"action", "finish"}));
}

// Finished or terminated, the action's handler leaves the curves, and nothing keeps the action
// alive past its last reference.
TEST_F(CurvesTest, AnEndedCurveActionLeavesItsCurvesAndGoesWithItsLastReference) {
    auto curves = Slide(*go);
    // A weak reference does not keep the action alive, so it can tell whether something else still
    // does.
    ferrox::WeakRef<ActionCurves> finished;
    {
        auto action = ActionCurves::New(curves, 1);
        action->add_OnFinish(Note("action"));
        finished = action;
        action->Start();
        RunUntil("action", 0.25);
        EXPECT_EQ(action->actionState(), ActionState::Finished);
    }
    // The block has released the test's own reference. Had the curves kept the action's handler,
    // Lock would still return the action.
    EXPECT_FALSE(finished.Lock());
    Log().clear();
    curves->Play();
    RunUntil("finish", 0.25);
    EXPECT_EQ(Log(), (Strings{"finish"}));

    Log().clear();
    ferrox::WeakRef<ActionCurves> terminated;
    {
        auto action = ActionCurves::New(curves, 1);
        action->add_OnFinish(Note("action"));
        terminated = action;
        action->Start();
        StepFrame(0.25);
        // Terminating the action does not stop the curves: they run on and log their own "finish"
        // below.
        action->Terminate();
        EXPECT_EQ(action->actionState(), ActionState::Terminated);
    }
    EXPECT_FALSE(terminated.Lock());
    RunUntil("finish", 0.25);
    EXPECT_EQ(Log(), (Strings{"finish"}));

    // Terminated before it started: nothing was added, nothing to take away.
    auto never = ActionCurves::New(curves, 1);
    never->Terminate();
    EXPECT_EQ(never->actionState(), ActionState::Terminated);
}

// The group keeps the action's handler, but its later end neither finishes the completed action
// a second time nor turns a terminated one into a finished one.
TEST_F(CurvesTest, AnEndedGroupActionFinishesAtOnceAndNotAgainWhenTheGroupEnds) {
    auto curves = Slide(*go);
    auto members = CurvesArray::New(1);
    members[0] = curves;
    auto holder = OndraEngine::GameObject::New(S("Group").Get());
    // Kept inactive until its members are assigned, as in Slide, so that the group wakes with them
    // in place.
    holder->SetActive(false);
    auto group = holder->AddComponent<UIAnimationCurvesGroup>();
    group->Curves = members;
    holder->SetActive(true);
    auto action = ActionCurvesGroup::New(group, 1);
    action->add_OnFinish(Note("action"));
    action->Start();
    // A group action needs no permission to be completed: it finishes at once, while the member
    // curve plays on.
    action->Complete();
    EXPECT_EQ(Log(), (Strings{"action"}));
    EXPECT_TRUE(curves->get_Playing());
    RunUntil("finish", 0.25);
    // The member has now finished, and the action was still reported only once.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "action"), 1);
    EXPECT_EQ(action->actionState(), ActionState::Finished);

    Log().clear();
    auto terminated = ActionCurvesGroup::New(group, 1);
    terminated->add_OnFinish(Note("action"));
    terminated->Start();
    terminated->Terminate();
    RunUntil("finish", 0.25);
    // The terminated action never reports, so only the member's own entry is left.
    EXPECT_EQ(Log(), (Strings{"finish"}));
    EXPECT_EQ(terminated->actionState(), ActionState::Terminated);
    OndraEngine::Object::DestroyImmediate(holder.Get());
}

// A player's callback outlives its action: an action completed or terminated while the player
// runs is left as it ended when the player later finishes.
TEST_F(CurvesTest, APlayerEndAfterItsActionEndedChangesNothing) {
    // One table runs both kinds of player action through both early ends. `finishes` is how often
    // the action's own handler may log: once when completed, never when terminated.
    struct Case {
        const char* name;
        bool autoPlay;
        bool terminate;
        ActionState after;
        long finishes;
    };
    const Case cases[] = {
        {"animation completed", false, false, ActionState::Finished, 1},
        {"animation terminated", false, true, ActionState::Terminated, 0},
        {"auto-play completed", true, false, ActionState::Finished, 1},
        {"auto-play terminated", true, true, ActionState::Terminated, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        auto holder = OndraEngine::GameObject::New(S("Player").Get());
        auto player = holder->AddComponent<RecordingAnimation>();
        player->duration = 0.5f;
        ferrox::Ref<GameAction> action;
        if (c.autoPlay) {
            auto set = holder->AddComponent<Vorn::UIAnimation::UIAnimationAutoPlay>();
            auto animations = ferrox::ArrayRef<ferrox::Ref<Vorn::UIAnimation::UIAnimation>>::New(1);
            animations[0] = player;
            set->animations = animations;
            // Called after the array is assigned, so that the set takes in the new player.
            set->Rescan();
            action = ActionUIAnimatinoAutoPlay::New(set);
        } else {
            action = ActionUIAnimation::New(player);
        }
        action->add_OnFinish(Note("action"));
        action->Start();
        // One frame of 0.1 s leaves the 0.5 s player in mid-run when the action is ended.
        StepFrame(0.1);
        if (c.terminate)
            action->Terminate();
        else
            action->Complete();
        // Another 1 s of frames carries the player well past its end, which is when a late
        // callback could still change the action.
        for (int i = 0; i < 10; ++i)
            StepFrame(0.1);
        EXPECT_EQ(action->actionState(), c.after);
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "action"), c.finishes);
        // Destroyed in each round, so one case's player cannot log into the next.
        OndraEngine::Object::DestroyImmediate(holder.Get());
    }
}

TEST_F(CurvesTest, PlayerActionsFinishWithTheirPlayersAndMissingOnesRaiseAfterStarting) {
    auto player = go->AddComponent<RecordingAnimation>();
    player->duration = 0.5f;
    auto action = ActionUIAnimation::New(player);
    action->add_OnFinish(Note("action"));
    StepFrame(0.1);
    action->Start();
    RunUntil("action", 0.1);
    EXPECT_EQ(action->actionState(), ActionState::Finished);

    auto set = go->AddComponent<Vorn::UIAnimation::UIAnimationAutoPlay>();
    auto animations = ferrox::ArrayRef<ferrox::Ref<Vorn::UIAnimation::UIAnimation>>::New(1);
    animations[0] = player;
    set->animations = animations;
    set->Rescan();
    // The set holds the same player that the first action has already run to its end, so this also
    // shows that it can be played again.
    auto setAction = ActionUIAnimatinoAutoPlay::New(set);
    setAction->add_OnFinish(Note("set"));
    setAction->Start();
    RunUntil("set", 0.1);
    EXPECT_EQ(setAction->actionState(), ActionState::Finished);

    // Creating the action without a player is accepted, and only Start raises.
    auto missing = ActionUIAnimation::New(nullptr);
    EXPECT_EQ(Raised([&] { missing->Start(); }).rfind("System.NullReferenceException", 0), 0u);
    // The state had already moved to Started when the missing player was reached, and the error
    // does not roll it back.
    EXPECT_EQ(missing->actionState(), ActionState::Started);
}

TEST_F(CurvesTest, CallActionsCallOnStartAndOnTermination) {
    ferrox::Ref<ActionCallObject<std::int32_t>> empty;
    // Raised gives an empty text when nothing was raised. These are assertions that end the test,
    // because the lines after them use the created action.
    ASSERT_EQ(Raised([&] { empty = ActionCallObject<std::int32_t>::New(1, nullptr); }), "");
    ASSERT_EQ(Raised([&] { empty->Start(); }), "");
    // With no callback to call, Start still finishes the action.
    EXPECT_EQ(empty->actionState(), ActionState::Finished);
    auto call = System::Action<std::int32_t>::Static(
        [](std::int32_t v) { Log().push_back("called " + std::to_string(v)); });
    auto terminated = ActionCallObject<std::int32_t>::New(7, call);
    // Never started, yet termination makes the call with the stored value 7, so the effect is not
    // lost when an action is cut off.
    terminated->Terminate();
    EXPECT_EQ(Log(), (Strings{"called 7"}));
    EXPECT_EQ(terminated->actionState(), ActionState::Terminated);
}

TEST_F(CurvesTest, AWaitFinishesOnTheFirstSignalAfterItsStartOnly) {
    using Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder;
    auto value = ValueHolder<std::int32_t>::New(0);
    auto wait = ActionWaitForContinue<std::int32_t>::New(value);
    wait->add_OnFinish(Note("continue"));
    // Changed before Start, so this signal does not count.
    value->set_value(1);
    wait->Start();
    // Complete does not end a wait: the log stays empty until the value changes.
    wait->Complete();
    EXPECT_TRUE(Log().empty());
    // The change to 2 finishes the action. The change to 3 finds it finished and adds no second
    // entry.
    value->set_value(2);
    value->set_value(3);
    EXPECT_EQ(Log(), (Strings{"continue"}));
    EXPECT_EQ(wait->actionState(), ActionState::Finished);
}

} // namespace
} // namespace AnimationTests
