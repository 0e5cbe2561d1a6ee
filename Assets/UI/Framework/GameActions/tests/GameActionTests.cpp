// The game-action sequencer on the real client-kit timer, driven frame by frame with a stepped
// engine clock: calls and delays in sequences, the groups' endings, terminate and complete,
// triggers, one-frame waits, real time under a scaled clock and the start and add errors.
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"

#include "ClientKit/Timer/Timer.h"
#include "FakeEngine.h"
#include "FakeEngineTime.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::UI::GameActions {
namespace {

// The callbacks and predicates below capture nothing, so what they record and read lives at file
// scope; SetUp resets it before each test.
std::vector<std::string> g_Log;
int g_PredicateCalls = 0;
bool g_Predicate = false;

// The order of the notes in g_Log is the order in which the calls ran.
ferrox::Ref<ActionCall> Call(const char* note) {
    // The note travels as the call's target: a string object.
    return ActionCall::New(ActionCallback::Bind(
        ferrox::NewString(note), [](System::String* s) { g_Log.push_back(s->ToUtf8()); }));
}

// Logs the prefix and the class name of the action that raised the event: Note("finished") on a
// sequence gives "finished ActionSequence".
ferrox::Ref<GameActionHandler> Note(const char* prefix) {
    return GameActionHandler::Bind(
        ferrox::NewString(prefix), [](System::String* s, ferrox::Ref<GameAction> action) {
            g_Log.push_back(s->ToUtf8() + " " + action->GetClass()->name);
        });
}

class GameActionTest : public ::testing::Test {
protected:
    // Runs once the fixture's members are constructed, so the fake engine and clock are in place
    // when the timer is created.
    void SetUp() override {
        g_Log.clear();
        g_PredicateCalls = 0;
        g_Predicate = false;
        timer = ClientKit::Common::Timer::Create();
    }
    // One engine frame `seconds` long (game time scaled by `scale`).
    void Frame(float seconds, float scale = 1.0f) {
        // The clock moves before the engine runs its frame, so that update handlers see the new
        // time and frame number; the other way round a delay would end one frame late.
        clock.Advance(seconds, scale);
        engine.Frame();
    }
    ferrox::Ref<System::Object> Timer() { return ferrox::Ref<System::Object>(timer.Get()); }
    ferrox::Ref<ActionDelaySec> Delay(float seconds) {
        return ActionDelaySec::New(Timer(), seconds);
    }

    // Members are destroyed in reverse order: the timer reference goes first, while the clock and
    // the engine still exist.
    ClientKit::Testing::FakeEngine engine;
    Testing::FakeEngineTime clock;
    ferrox::Ref<ClientKit::Common::Timer> timer;
};

// The three short frames bring the game clock to 0.5, 0.99 and 1.01 s. The delay is still short at
// the second and over at the third, and the second call and the sequence's own finish follow
// within that same frame.
TEST_F(GameActionTest, CallDelayCallRunsTheSecondCallAtTheFirstUpdateOneSecondLater) {
    ferrox::Ref<ActionSequence> sequence =
        ActionSequence::New({Call("first"), Delay(1.0f), Call("second")});
    sequence->add_OnFinish(Note("finished"));
    sequence->Start();
    // The sequence runs on through children that finish within Start, so the first call has
    // already logged and the delay is what holds it up.
    EXPECT_EQ(g_Log, std::vector<std::string>{"first"});
    Frame(0.5f);
    Frame(0.49f);
    EXPECT_EQ(g_Log.size(), 1u);
    Frame(0.02f);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"first", "second", "finished ActionSequence"}));
    EXPECT_EQ(sequence->actionState(), ActionState::Finished);
    Frame(5.0f); // nothing more happens
    EXPECT_EQ(g_Log.size(), 3u);
}

// With no child whose end could finish the group later, Start itself has to finish it; no frame is
// run here.
TEST_F(GameActionTest, EmptyGroupsFinishWithinStart) {
    const std::vector<ferrox::Ref<GameAction>> groups = {ActionSequence::New(), ActionAccord::New(),
                                                         ActionAny::New(), ActionWaitFirst::New()};
    for (const ferrox::Ref<GameAction>& group : groups) {
        group->add_OnFinish(Note("finished"));
        group->Start();
        EXPECT_EQ(group->actionState(), ActionState::Finished) << group->GetClass()->name;
    }
    EXPECT_EQ(g_Log, (std::vector<std::string>{"finished ActionSequence", "finished ActionAccord",
                                               "finished ActionAny", "finished ActionWaitFirst"}));
}

// Each call finishes within its own Start, so the accord hears of all three ends before its own
// Start returns, and must not take the first for the last.
TEST_F(GameActionTest, AccordOfThreeCallsFinishesAfterTheThird) {
    ferrox::Ref<ActionAccord> accord = ActionAccord::New({Call("a"), Call("b"), Call("c")});
    accord->add_OnFinish(Note("finished"));
    accord->Start();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a", "b", "c", "finished ActionAccord"}));
    EXPECT_EQ(accord->actionsDone, 3);
}

// At 1.5 s only the 1 s delay is over; at 2.5 s the 2 s delay is over too and the accord ends.
TEST_F(GameActionTest, AccordOfDelaysWaitsForTheSlowest) {
    ferrox::Ref<ActionAccord> accord = ActionAccord::New({Delay(1.0f), Delay(2.0f)});
    accord->Start();
    Frame(1.5f);
    EXPECT_EQ(accord->actionState(), ActionState::Started);
    Frame(1.0f);
    EXPECT_EQ(accord->actionState(), ActionState::Finished);
}

// Both group kinds must behave alike here. The slow delay stands first in the list, so the fast
// one wins by time and not by position: at 0.9 s neither is over, at 1.1 s only the 1 s delay is.
TEST_F(GameActionTest, AnyGroupEndsWithTheFasterDelayAndTerminatesTheSlower) {
    for (bool waitFirst : {false, true}) {
        // SetUp does not run between passes, so the log is emptied by hand. The clock runs on, to
        // 4.1 s after the first pass, which does no harm because a delay measures from its own
        // start.
        g_Log.clear();
        ferrox::Ref<ActionDelaySec> slow = Delay(2.0f);
        ferrox::Ref<ActionDelaySec> fast = Delay(1.0f);
        slow->add_OnTerminate(Note("terminated"));
        ferrox::Ref<GameAction> group;
        if (waitFirst)
            group = ActionWaitFirst::New({slow, fast});
        else
            group = ActionAny::New({slow, fast});
        group->add_OnFinish(Note("finished"));
        group->Start();
        Frame(0.9f);
        EXPECT_TRUE(g_Log.empty());
        Frame(0.2f);
        // The loser is terminated before the group raises its own OnFinish.
        EXPECT_EQ(g_Log,
                  (std::vector<std::string>{"terminated ActionDelaySec",
                                            std::string("finished ") + group->GetClass()->name}));
        EXPECT_EQ(slow->actionState(), ActionState::Terminated);
        EXPECT_EQ(fast->actionState(), ActionState::Finished);
        Frame(3.0f); // the terminated delay left the timer
        EXPECT_EQ(g_Log.size(), 2u);
    }
}

// The frame of 0.6 s ends the 0.5 s delay and starts the next one. Terminate skips children that
// have ended, so "terminated done" must not appear, but it does reach the call that was never
// started, since Created counts as not ended. The sequence's own event comes after those of its
// children.
TEST_F(GameActionTest, TerminatingARunningSequenceTerminatesTheRestAndRaisesItsOwnEventLast) {
    ferrox::Ref<ActionDelaySec> done = Delay(0.5f);
    ferrox::Ref<ActionDelaySec> running = Delay(1.0f);
    ferrox::Ref<ActionCall> later = Call("never");
    done->add_OnTerminate(Note("terminated done"));
    running->add_OnTerminate(Note("terminated"));
    later->add_OnTerminate(Note("terminated"));
    ferrox::Ref<ActionSequence> sequence = ActionSequence::New({done, running, later});
    sequence->add_OnFinish(Note("finished"));
    sequence->add_OnTerminate(Note("terminated"));
    sequence->Start();
    Frame(0.6f);
    sequence->Terminate();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"terminated ActionDelaySec", "terminated ActionCall",
                                               "terminated ActionSequence"}));
    EXPECT_EQ(later->actionState(), ActionState::Terminated);
    // The running delay began at 0.6 s and would be over by now, at 2.6 s, if it were still on the
    // timer.
    Frame(2.0f);
    EXPECT_EQ(g_Log.size(), 3u);
}

// No frame runs and the clock stays at 0, so these finishes come from Complete and not from
// elapsed time. The second and third delays have not been started when Complete is called, yet
// they finish too, in list order.
TEST_F(GameActionTest, CompleteFinishesASequenceOfDelaysInOrderWithinTheCall) {
    ferrox::Ref<ActionDelaySec> a = Delay(1.0f), b = Delay(2.0f), c = Delay(3.0f);
    a->add_OnFinish(Note("a"));
    b->add_OnFinish(Note("b"));
    c->add_OnFinish(Note("c"));
    ferrox::Ref<ActionSequence> sequence = ActionSequence::New({a, b, c});
    sequence->add_OnFinish(Note("finished"));
    sequence->Start();
    sequence->Complete();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a ActionDelaySec", "b ActionDelaySec",
                                               "c ActionDelaySec", "finished ActionSequence"}));
}

// The base Complete also completes the children; an any group ends alone. Its member stays on the
// timer and finishes at 1.5 s, when its report reaches a group that has already ended and must not
// finish again.
TEST_F(GameActionTest, CompleteOfAnAnyGroupLeavesItsMembersRunning) {
    ferrox::Ref<ActionDelaySec> member = Delay(1.0f);
    ferrox::Ref<ActionAny> group = ActionAny::New({member});
    group->Start();
    group->Complete();
    EXPECT_EQ(group->actionState(), ActionState::Finished);
    EXPECT_EQ(member->actionState(), ActionState::Started);
    Frame(1.5f); // the late report is ignored
    EXPECT_EQ(member->actionState(), ActionState::Finished);
    EXPECT_EQ(group->actionState(), ActionState::Finished);
}

TEST_F(GameActionTest, TriggerFinishesWhenItsPredicateHolds) {
    // Counting the calls shows whether a trigger is still polling after it has finished.
    const auto predicate = ActionPredicate::Static([] {
        ++g_PredicateCalls;
        return g_Predicate;
    });
    // The predicate already holds, so the check within Start ends the trigger without a frame.
    g_Predicate = true;
    ferrox::Ref<ActionTrigger> at_once = ActionTrigger::New(Timer(), predicate);
    at_once->Start();
    EXPECT_EQ(at_once->actionState(), ActionState::Finished);
    EXPECT_EQ(g_PredicateCalls, 1);
    Frame(0.1f); // no handler was left on the timer
    EXPECT_EQ(g_PredicateCalls, 1);

    g_Predicate = false;
    ferrox::Ref<ActionTrigger> later = ActionTrigger::New(Timer(), predicate);
    later->Start();
    Frame(0.1f);
    EXPECT_EQ(later->actionState(), ActionState::Started);
    // Nothing announces this change; the trigger notices it when it asks again at the next timer
    // update.
    g_Predicate = true;
    Frame(0.1f);
    EXPECT_EQ(later->actionState(), ActionState::Finished);
}

// Terminate acts in any state, so the event is raised straight from Created. It also runs Release,
// which must therefore cope with a delay that never subscribed to the timer.
TEST_F(GameActionTest, DelayTerminatedBeforeItsStartRaisesTheEvent) {
    ferrox::Ref<ActionDelaySec> delay = Delay(1.0f);
    delay->add_OnTerminate(Note("terminated"));
    delay->add_OnFinish(Note("finished"));
    delay->Terminate();
    EXPECT_EQ(g_Log, std::vector<std::string>{"terminated ActionDelaySec"});
    Frame(2.0f);
    EXPECT_EQ(g_Log.size(), 1u);
}

TEST_F(GameActionTest, WaitOneFrameFinishesAtTheFirstUpdateOfTheNextFrame) {
    ferrox::Ref<ActionWait1Frame> wait = ActionWait1Frame::New(Timer());
    wait->Start();
    // Calling the engine directly leaves the fake frame number at 0, the one the wait started in;
    // the fixture's Frame below moves it to 1.
    engine.Frame(); // an update of the same frame
    EXPECT_EQ(wait->actionState(), ActionState::Started);
    Frame(0.016f);
    EXPECT_EQ(wait->actionState(), ActionState::Finished);
}

// After the three frames game time stands at 0.3, 0.3 and 1.3 s, real time at 0.6, 1.2 and 2.2 s.
// So the real-time delay of 1 s ends at the second frame, while both game-time delays, of 1 s and
// 0.5 s, have to wait for the third.
TEST_F(GameActionTest, RealTimeDelayCountsWhileTheGameClockIsScaledOrPaused) {
    ferrox::Ref<ActionDelaySec> game = Delay(1.0f);
    ferrox::Ref<ActionDelayRealtimeSec> real = ActionDelayRealtimeSec::New(Timer(), 1.0f);
    ferrox::Ref<ActionDelay> millis = ActionDelay::New(Timer(), 500.0f);
    game->Start();
    real->Start();
    millis->Start();
    // 500 ms is stored as seconds, the unit the inherited delay works in.
    EXPECT_FLOAT_EQ(millis->time, 0.5f);
    Frame(0.6f, 0.5f);
    EXPECT_EQ(millis->actionState(), ActionState::Started); // 0.3 s of game time
    Frame(0.6f, 0.0f);
    EXPECT_EQ(real->actionState(), ActionState::Finished);
    EXPECT_EQ(game->actionState(), ActionState::Started);
    Frame(1.0f);
    EXPECT_EQ(game->actionState(), ActionState::Finished);
    EXPECT_EQ(millis->actionState(), ActionState::Finished);
}

TEST_F(GameActionTest, ConditionalRunsTheChosenActionAndFinishesWithIt) {
    g_Predicate = true;
    const auto predicate = ActionPredicate::Static([] { return g_Predicate; });
    ferrox::Ref<ActionDelaySec> chosen = Delay(1.0f);
    ferrox::Ref<ActionConditional> conditional =
        ActionConditional::New(predicate, chosen, Call("false branch"));
    conditional->add_OnFinish(Note("finished"));
    conditional->Start();
    EXPECT_EQ(chosen->actionState(), ActionState::Started);
    // Exactly 1 s is enough, as the delay asks for at least its time. The log then holds no "false
    // branch", so the other action was not run.
    Frame(1.0f);
    EXPECT_EQ(g_Log, std::vector<std::string>{"finished ActionConditional"});

    g_Log.clear();
    g_Predicate = false;
    // Only a true action is given, so a false predicate leaves nothing to run and the conditional
    // finishes within Start, without logging "true branch".
    ferrox::Ref<ActionConditional> without = ActionConditional::New(predicate, Call("true branch"));
    without->Start(); // the false action is absent
    EXPECT_EQ(without->actionState(), ActionState::Finished);
    EXPECT_TRUE(g_Log.empty());

    // Terminate reaches the running child.
    g_Predicate = true;
    ferrox::Ref<ActionDelaySec> child = Delay(1.0f);
    // Terminate has to pass through two levels, from the wrap to the conditional and from there to
    // the delay.
    ferrox::Ref<ActionWrap> wrap = ActionWrap::New(ActionConditional::New(predicate, child));
    wrap->Start();
    wrap->Terminate();
    EXPECT_EQ(child->actionState(), ActionState::Terminated);
}

TEST_F(GameActionTest, StartingTwiceAndAddingAfterTheStartFail) {
    ferrox::Ref<ActionCall> call = Call("once");
    call->Start();
    try {
        call->Start();
        // Reached only when nothing was thrown; FAIL records the failure and returns from the
        // test.
        FAIL() << "a second start must fail";
    } catch (const ferrox::ScriptException& e) {
        // The message is compared in full, with the class name filled in, so rewording it means
        // changing this line as well.
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Action 'ActionCall' has been yet started.");
    }
    // The state check comes before the action's own work, so the refused start did not run the
    // callback again.
    EXPECT_EQ(g_Log, std::vector<std::string>{"once"});

    ferrox::Ref<ActionSequence> sequence = ActionSequence::New({Delay(1.0f)});
    sequence->Start();
    try {
        sequence->Add(Call("late"));
        FAIL() << "adding after the start must fail";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "Adding new actions to sequences once it started is not supported currenly");
    }
    // The refused action was not left in the list.
    EXPECT_EQ(sequence->actions->Count(), 1);
}

} // namespace
} // namespace Vorn::UI::GameActions
