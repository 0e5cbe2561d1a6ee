/*
 * Drives one Recorder component through player-loop frames and compares the text it leaves in the
 * static Recorder::s_Log. A test starts a coroutine or an invoke, calls Frame() and reads the log,
 * where the order of the entries shows the order of the calls. A coroutine's first step runs
 * inside the start call itself, and later steps come after Update. Since the log is shared by
 * every Recorder, tests clear it before the stretch they want to check.
 */
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "Time/TimeManager.h"
#include "engine-api/Behaviours/SetupCoroutine.h"
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Box.h"

#include <algorithm>

namespace TARNWICK_TEST_UNIT {
namespace {

using apitest::Recorder;
using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;

// Gives each test a fresh active object named "Runner" with a Recorder that is past its first
// frame, and an empty log. The name matters, as one test expects it in a logged message.
class BehaviourTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = GameObject::New(S("Runner").Get());
        recorder = go->AddComponent<Recorder>();
        // Takes the new component through its first frame. The log is cleared afterwards, so
        // nothing recorded during start-up shows up in a test's own expectations.
        Frame();
        Recorder::s_Log.clear();
    }
    void TearDown() override {
        // The object is destroyed before the base fixture's own teardown, in reverse order of
        // SetUp.
        Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    Ref<GameObject> go;
    Ref<Recorder> recorder;
};

TEST_F(BehaviourTest, EnabledFlagJoinsAndLeavesTheUpdates) {
    EXPECT_TRUE(recorder->get_enabled());
    EXPECT_TRUE(recorder->get_isActiveAndEnabled());
    recorder->set_enabled(false);
    Frame();
    EXPECT_EQ(Recorder::s_Log, "");
    EXPECT_FALSE(recorder->get_isActiveAndEnabled());
    recorder->set_enabled(true);
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;");
}

TEST_F(BehaviourTest, CoroutineEndingInItsFirstStepGivesNull) {
    // The routine finishes inside StartCoroutine, so "q;" is there without any Frame() and there
    // is no running coroutine to return.
    EXPECT_EQ(recorder->StartCoroutine(recorder->Quick().Get()), nullptr);
    EXPECT_EQ(Recorder::s_Log, "q;");
}

TEST_F(BehaviourTest, YieldedNullNumbersAndZeroWaitsResumeNextFrameAfterUpdate) {
    struct Row {
        const char* method;
        const char* first;
        const char* second;
    };
    // The first text is recorded during the start call, the second by the next frame. YieldNull
    // leaves "a;" at once, then "Update;b;" one frame later.
    const Row rows[] = {{"YieldNull", "a;", "Update;b;"},
                        {"YieldNumber", "n1;", "Update;n2;"},
                        {"YieldText", "t1;", "Update;t2;"},
                        {"WaitZero", "w1;", "Update;w2;"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        Recorder::s_Log.clear();
        auto coroutine = recorder->StartCoroutineByName(S(row.method).Get());
        EXPECT_NE(coroutine, nullptr);
        EXPECT_EQ(Recorder::s_Log, row.first);
        Recorder::s_Log.clear();
        Frame();
        EXPECT_EQ(Recorder::s_Log, row.second);
        // A further frame records only "Update;", which shows that the routine ended with its
        // second step.
        Recorder::s_Log.clear();
        Frame();
        EXPECT_EQ(Recorder::s_Log, "Update;");
    }
}

// The wait follows game time: under a time scale of 0 it never ends, however many frames pass.
TEST_F(BehaviourTest, WaitForSecondsFollowsGameTime) {
    // The fake clock still moves 0.02 s a frame, 0.4 s over the 20 frames below, but game time
    // stands still.
    GetTimeManager().SetTimeScale(0.0f);
    EXPECT_NE(recorder->StartCoroutineByName(S("WaitShort").Get()), nullptr);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(Recorder::s_Log.find("s2"), std::string::npos) << Recorder::s_Log;
    // Restores normal speed for the rest of this test and for later ones, as the time manager is
    // not part of the fixture. Five frames then give about 0.1 s of game time, enough for the wait
    // to end.
    GetTimeManager().SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i)
        Frame();
    // The digit 2 occurs in "s2" and not in "Update;", so a count of 1 means the second step ran
    // exactly once.
    EXPECT_EQ(std::count(Recorder::s_Log.begin(), Recorder::s_Log.end(), '2'), 1)
        << Recorder::s_Log;
}

TEST_F(BehaviourTest, StoppingByEnumeratorOnlyStopsThatEnumerator) {
    // Two enumerators of the same method, of which only the first is started. Stopping the other
    // one must leave "tick;" in the log, so the match is by object and not by method.
    ferrox::ObjectRef running = recorder->Forever();
    ferrox::ObjectRef other = recorder->Forever();
    recorder->StartCoroutine(running.Get());
    Frame();
    Recorder::s_Log.clear();
    recorder->StopCoroutine(other.Get());
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;tick;");
    recorder->StopCoroutine(running.Get());
    Recorder::s_Log.clear();
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;");
    // By Coroutine object, and all at once.
    auto coroutine = recorder->StartCoroutine(recorder->Forever().Get());
    recorder->StopCoroutine(coroutine.Get());
    recorder->StartCoroutine(recorder->Forever().Get());
    recorder->StopAllCoroutines();
    Recorder::s_Log.clear();
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;");
}

TEST_F(BehaviourTest, SecondWaiterOnTheSameCoroutineIsRefused) {
    // Stored before the WaitFor routines start, because they wait on it in their first step. The
    // second waiter is therefore refused, and the message logged, before any frame runs.
    Recorder::s_Awaited = recorder->StartCoroutine(recorder->YieldNull().Get());
    recorder->StartCoroutine(recorder->WaitFor().Get());
    recorder->StartCoroutine(recorder->WaitFor().Get());
    EXPECT_EQ(log->Count("Another coroutine is already waiting for this coroutine!"), 1);
    Recorder::s_Log.clear();
    Frame();
    // The awaited one finishes, its one waiter resumes at once; the refused one never does.
    EXPECT_EQ(Recorder::s_Log, "Update;b;f2;");
    Recorder::s_Awaited = nullptr;
}

TEST_F(BehaviourTest, CoroutinesOnInactiveGameObjectsAreRefused) {
    go->SetActive(false);
    EXPECT_EQ(recorder->StartCoroutine(recorder->Forever().Get()), nullptr);
    EXPECT_EQ(log->Count("couldn't be started because the the game object 'Runner' is inactive!"),
              1);
    // The object is still inactive here, yet the call raises: a null enumerator is turned down
    // before the inactive check can return null.
    EXPECT_EQ(Raised([&] { recorder->StartCoroutine(nullptr); }),
              "System.NullReferenceException: (null)");
    go->SetActive(true);
    // With the object active again, the start gets as far as the name. An unknown name gives null
    // and a message, not an exception.
    EXPECT_EQ(recorder->StartCoroutineByName(S("NoSuchMethod").Get()), nullptr);
    EXPECT_EQ(log->Count("Coroutine 'NoSuchMethod' couldn't be started!"), 1);
}

TEST_F(BehaviourTest, InvokesRunOnGameTimeAndRepeatRatesAreChecked) {
    // One frame covers 0.02 s, so the call is not yet due after the first. Ten more bring the
    // total to 0.22 s, past the 0.1 s delay, and the single 'P' shows it ran once.
    recorder->Invoke(S("Ping").Get(), 0.1f);
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;");
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(std::count(Recorder::s_Log.begin(), Recorder::s_Log.end(), 'P'), 1)
        << Recorder::s_Log;
    // 0.000001 lies above 0 but below the limit of 0.00001, so it is refused, whereas exactly 0 is
    // accepted below.
    EXPECT_EQ(Raised([&] { recorder->InvokeRepeating(S("Ping").Get(), 0.0f, 0.000001f); }),
              "OndraEngine.OndraException: Invoke repeat rate has to be larger than 0.00001F)");
    // A rate of 0 is a single invoke; cancelling a name that is not pending does nothing.
    Recorder::s_Log.clear();
    recorder->InvokeRepeating(S("Ping").Get(), 0.0f, 0.0f);
    recorder->CancelInvoke(S("NotPending").Get());
    Frame();
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Ping;Update;Update;");
    // Cancelled before any frame has run, so neither the first call nor a repeat takes place.
    recorder->InvokeRepeating(S("Ping").Get(), 0.0f, 0.02f);
    recorder->CancelInvoke(S("Ping").Get());
    Recorder::s_Log.clear();
    Frame();
    EXPECT_EQ(Recorder::s_Log, "Update;");
}

TEST_F(BehaviourTest, SetupCoroutineInvokesByReflection) {
    OndraEngine::SetupCoroutine::InvokeMember(recorder.Get(), S("Ping").Get(), nullptr);
    auto value = ferrox::Box(2.5f);
    // The boxed float is unpacked for the parameter, and 2.5 is recorded as "25". The call before
    // passes null for a method without parameters.
    OndraEngine::SetupCoroutine::InvokeMember(recorder.Get(), S("TakesFloat").Get(), value.Get());
    EXPECT_EQ(Recorder::s_Log, "Ping;Float 25;");
    EXPECT_EQ(Raised([] {
                  OndraEngine::SetupCoroutine::InvokeMember(nullptr, S("Ping").Get(), nullptr);
              }),
              "System.NullReferenceException: ");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

// Started in Start and yielding null: the next step comes in the next frame, after Update.
TEST_F(BehaviourTest, CoroutineStartedInStartResumesInTheNextFrame) {
    // Set before the component is added, so that it is in place when Start runs in the first
    // frame.
    Recorder::s_StartYieldsInStart = true;
    auto other = GameObject::New(S("Starter").Get());
    other->AddComponent<Recorder>();
    Recorder::s_Log.clear();
    Frame();
    // This frame: Start ran the first step ("a"), both Updates ran, "b" waits.
    EXPECT_EQ(std::count(Recorder::s_Log.begin(), Recorder::s_Log.end(), 'b'), 0)
        << Recorder::s_Log;
    EXPECT_NE(Recorder::s_Log.find("a;"), std::string::npos) << Recorder::s_Log;
    Recorder::s_Log.clear();
    Frame();
    // The fixture's Recorder and the new one share the log, hence two updates. "b;" follows both:
    // the coroutine resumes after the Update of every object, not just its own.
    EXPECT_EQ(Recorder::s_Log, "Update;Update;b;");
    Object::DestroyImmediate(other.Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
