// Delayed calls against the time manager's clocks: due times, modes, repeats and
// cancellation during a pass.
#include "SceneTestWorld.h"

#include "Core/Modules/EngineModule.h"
#include "Scene/DelayedCallManager.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"

#include <algorithm>

namespace {

std::vector<std::string> g_Calls;

void Record(Object*, void* userData) {
    g_Calls.push_back(static_cast<const char*>(userData));
}
void Cleanup(void* userData) {
    g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
}

class DelayedCallTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_Calls.clear();
        owner = MakeObject("owner", {});
        // Two frames so the clock moves in real time from here on.
        Frame(0.0);
        Frame(0.0);
    }
    void Frame(double now) {
        SetFakeClock(now);
        GetTimeManager().Update();
    }
    DelayedCallManager& Manager() { return GetDelayedCallManager(); }
    GameObject* owner = nullptr;
};

TEST_F(DelayedCallTest, ZeroDelayIsDueAtOnceAndRunsOncePerMatchingMask) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"a", 0, &Cleanup, 3);
    Manager().Update(4); // mask does not match
    EXPECT_TRUE(g_Calls.empty());
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a", "cleanup a"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

TEST_F(DelayedCallTest, DelayWaitsForTheClock) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.5f, (void*)"a", 0, nullptr, 2);
    Frame(0.3);
    Manager().Update(2);
    EXPECT_TRUE(g_Calls.empty());
    Frame(0.6);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a"}));
}

TEST_F(DelayedCallTest, NextFrameModeNeverRunsInTheSchedulingFrame) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"a", 0, nullptr, 10);
    Manager().Update(2); // after Update of the same frame
    Manager().Update(2); // after LateUpdate
    EXPECT_TRUE(g_Calls.empty());
    Frame(0.02);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a"}));
}

void Reschedule(Object* object, void* userData) {
    g_Calls.push_back("outer");
    GetDelayedCallManager().CallDelayed(&Record, object->GetInstanceID(), 0.0f, userData, 0,
                                        nullptr, 2);
}

TEST_F(DelayedCallTest, CallScheduledDuringAPassWaitsForTheNextPass) {
    Manager().CallDelayed(&Reschedule, owner->GetInstanceID(), 0.0f, (void*)"inner", 0, nullptr, 2);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"outer"}));
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DelayedCallTest, RepeatingCallCatchesUpWithinOnePass) {
    // Due at T = now + 1 with rate 0.1; the pass runs at T + 0.35.
    const double start = GetTimeManager().GetCurTime();
    GetTimeManager().SetMaximumTimestep(10.0f);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 1.0f, (void*)"r", 0.1f, &Cleanup, 2);
    Frame(1.35); // the frame clock runs 0.02 ahead of the fake real time
    ASSERT_NEAR(GetTimeManager().GetCurTime(), start + 1.35, 1e-6);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r", "r", "r", "r"}));
    EXPECT_EQ(Manager().GetPendingCount(), 1u); // the repeat lives on, its data with it
    Manager().ClearAll();
    EXPECT_EQ(g_Calls.back(), "cleanup r");
    GetTimeManager().SetMaximumTimestep(0.33333334f);
}

// Late in a session the clock's float steps outgrow a short repeat rate: adding the rate no
// longer moves the due time. The repeat then runs once per pass instead of catching up for ever.
TEST_F(DelayedCallTest, RepeatShorterThanTheClocksStepRunsOncePerPass) {
    GetTimeManager().SetMaximumTimestep(100000.0f);
    Frame(4096.0); // a float step of the clock is now 0.00049 s
    const float rate = 0.0001f;
    ASSERT_EQ(static_cast<float>(GetTimeManager().GetCurTime()) + rate,
              static_cast<float>(GetTimeManager().GetCurTime()));
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"r", rate, &Cleanup, 2);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r"}));
    Manager().Update(2); // the same time: not due again
    EXPECT_EQ(g_Calls.size(), 1u);
    Frame(4096.5);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r", "r"}));
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
    Manager().ClearAll();
    EXPECT_EQ(g_Calls.back(), "cleanup r");
    GetTimeManager().SetMaximumTimestep(0.33333334f);
}

// A negative rate (a wait polling its condition) keeps the call due in every matching pass,
// once per pass, also while the clock stands still under a time scale of 0 and once the float
// time no longer moves down.
TEST_F(DelayedCallTest, NegativeRepeatRateRunsOnceInEveryPass) {
    GetTimeManager().SetTimeScale(0.0f);
    Frame(0.5);
    const double frozen = GetTimeManager().GetCurTime();
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"w", -1.0f, &Cleanup, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"late", -1.0e-9f, &Cleanup,
                          2);
    for (int pass = 1; pass <= 3; ++pass) {
        Frame(0.5 + 0.02 * pass);
        ASSERT_EQ(GetTimeManager().GetCurTime(), frozen);
        Manager().Update(4); // another mask: nothing runs
        Manager().Update(2);
        EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "w"), pass);
        EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "late"), pass);
    }
    EXPECT_EQ(Manager().GetPendingCount(), 2u);
    Manager().CancelCallDelayedForObject(owner->GetInstanceID(), &Record, nullptr);
    EXPECT_EQ(g_Calls.back(), "cleanup late");
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    GetTimeManager().SetTimeScale(1.0f);
}

void* g_CleanupOwner = nullptr;
void Noop(Object*, void*) {}

void CleanupThatCancels(void* userData) {
    g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
    Object* owner = static_cast<Object*>(g_CleanupOwner);
    // Its own call among them: the one being cleared.
    GetDelayedCallManager().CancelCallDelayedForObject(owner->GetInstanceID(), &Noop, &Record);
}

void CleanupThatSchedules(void* userData) {
    g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
    if (std::string(static_cast<const char*>(userData)) == "first")
        GetDelayedCallManager().CallDelayed(&Record,
                                            static_cast<Object*>(g_CleanupOwner)->GetInstanceID(),
                                            5.0f, (void*)"late", 0, &Cleanup, 2);
}

void CleanupThatAlwaysSchedules(void* userData) {
    g_Calls.push_back("cleanup again");
    GetDelayedCallManager().CallDelayed(&Noop,
                                        static_cast<Object*>(g_CleanupOwner)->GetInstanceID(), 1.0f,
                                        userData, 0, &CleanupThatAlwaysSchedules, 2);
}

// Clearing runs every pending call's clean-up once, also when a clean-up cancels the calls
// still to be cleared or schedules a new one (which is cleared in turn).
TEST_F(DelayedCallTest, ClearingSurvivesCleanUpsThatCancelOrSchedule) {
    g_CleanupOwner = owner;
    Manager().CallDelayed(&Noop, owner->GetInstanceID(), 1.0f, (void*)"canceller", 0,
                          &CleanupThatCancels, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 2.0f, (void*)"a", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 3.0f, (void*)"b", 0, &Cleanup, 2);
    Manager().ClearAll();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup canceller", "cleanup a", "cleanup b"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);

    g_Calls.clear();
    Manager().CallDelayed(&Noop, owner->GetInstanceID(), 1.0f, (void*)"first", 0,
                          &CleanupThatSchedules, 2);
    Manager().ClearAll();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup first", "cleanup late"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_FALSE(Manager().HasDelayedCall(owner->GetInstanceID(), &Record));

    // A clean-up that schedules again every time does not hold the clearing for ever.
    g_Calls.clear();
    Manager().CallDelayed(&Noop, owner->GetInstanceID(), 1.0f, (void*)"again", 0,
                          &CleanupThatAlwaysSchedules, 2);
    Manager().ClearAll();
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_FALSE(g_Calls.empty());
}

DelayedCallFunction g_CancelTarget = nullptr;
void CancelOthers(Object* object, void*) {
    g_Calls.push_back("canceller");
    GetDelayedCallManager().CancelCallDelayed(object->GetInstanceID(), g_CancelTarget, nullptr,
                                              nullptr);
}

TEST_F(DelayedCallTest, CancellingTheNextCallDuringAPass) {
    g_CancelTarget = &Record;
    Manager().CallDelayed(&CancelOthers, owner->GetInstanceID(), 0.0f, (void*)"c", 0, nullptr, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"victim", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"victim2", 0, &Cleanup, 2);
    GameObject* other = MakeObject("other", {});
    Manager().CallDelayed(&Record, other->GetInstanceID(), 0.0f, (void*)"survivor", 0, nullptr, 2);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"canceller", "cleanup victim", "cleanup victim2",
                                                 "survivor"}));
}

int MatchName(void* userData, void* predicateData) {
    return std::string(static_cast<const char*>(userData)) ==
                   static_cast<const char*>(predicateData)
               ? 1
               : 2;
}

TEST_F(DelayedCallTest, PredicateMustAnswerOne) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 5.0f, (void*)"keep", 0, nullptr, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 5.0f, (void*)"drop", 0, &Cleanup, 2);
    Manager().CancelCallDelayed(owner->GetInstanceID(), &Record, &MatchName, (void*)"drop");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup drop"}));
    EXPECT_TRUE(Manager().HasDelayedCall(owner->GetInstanceID(), &Record));
    Manager().CancelCallDelayedForObject(owner->GetInstanceID(), nullptr, &Record);
    EXPECT_FALSE(Manager().HasDelayedCall(owner->GetInstanceID(), &Record));
}

void Other(Object*, void* userData) {
    g_Calls.push_back(std::string("other ") + static_cast<const char*>(userData));
}

// Cancelling finds an object's calls among every object's: only that object's calls of the
// given functions go, their clean-ups in the order the calls would have run.
TEST_F(DelayedCallTest, CancellingTakesOnlyTheObjectsCallsInRunOrder) {
    GameObject* other = MakeObject("other", {});
    const int me = owner->GetInstanceID(), them = other->GetInstanceID();
    Manager().CallDelayed(&Record, me, 0.3f, (void*)"late", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, them, 0.1f, (void*)"theirs", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, me, 0.1f, (void*)"early", 0, &Cleanup, 2);
    Manager().CallDelayed(&Other, me, 0.1f, (void*)"kept", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, me, 0.1f, (void*)"early2", 0, &Cleanup, 2);
    Manager().CancelCallDelayed(me, &Record, nullptr, nullptr);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"cleanup early", "cleanup early2", "cleanup late"}));
    EXPECT_FALSE(Manager().HasDelayedCall(me, &Record));
    EXPECT_TRUE(Manager().HasDelayedCall(me, &Other));
    EXPECT_TRUE(Manager().HasDelayedCall(them, &Record));
    EXPECT_EQ(Manager().GetPendingCount(), 2u);
    g_Calls.clear();
    Manager().CancelCallDelayedForObject(them, &Other, &Record);
    Manager().CancelCallDelayedForObject(me, nullptr, &Record); // none left of those
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup theirs"}));
    Frame(0.2);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup theirs", "other kept", "cleanup kept"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

// A repeating call is scheduled again on each run: its next run is still the object's to
// cancel, and objects that schedule and cancel again and again (more of them than the manager
// keeps idle) each find only their own calls.
TEST_F(DelayedCallTest, RescheduledAndReusedCallsStayCancellable) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.1f, (void*)"r", 1.0f, &Cleanup, 2);
    Frame(0.15);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r"}));
    EXPECT_TRUE(Manager().HasDelayedCall(owner->GetInstanceID(), &Record));
    Manager().CancelCallDelayed(owner->GetInstanceID(), &Record, nullptr, nullptr);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r", "cleanup r"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);

    std::vector<int> objects;
    for (int i = 0; i < 600; ++i)
        objects.push_back(MakeObject("row", {})->GetInstanceID());
    for (int round = 0; round < 3; ++round) {
        for (int id : objects)
            Manager().CallDelayed(&Record, id, 5.0f, (void*)"start", 0, nullptr, 2);
        // Every other object's call is cancelled; the rest stay, one each.
        for (std::size_t i = 0; i < objects.size(); i += 2)
            Manager().CancelCallDelayed(objects[i], &Record, nullptr, nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i)
            ASSERT_EQ(Manager().HasDelayedCall(objects[i], &Record), i % 2 == 1) << i;
        ASSERT_EQ(Manager().GetPendingCount(), objects.size() / 2);
        for (std::size_t i = 1; i < objects.size(); i += 2)
            Manager().CancelCallDelayedForObject(objects[i], &Record, nullptr);
        ASSERT_EQ(Manager().GetPendingCount(), 0u);
    }
}

TEST_F(DelayedCallTest, MissingObjectRunsOnlyTheCleanup) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"gone", 0, &Cleanup, 3);
    Manager().CallDelayed(&Record, 0, 0.0f, (void*)"null", 0, nullptr, 3);
    DestroySingleObject(owner);
    Manager().Update(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup gone"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

TEST_F(DelayedCallTest, FixedStepPassesReadTheFixedClock) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.05f, (void*)"fixed", 0, nullptr, 1);
    Frame(0.1); // frame clock 0.1 - fixed steps walk 0.02 at a time
    std::vector<double> stepsRunAt;
    while (GetTimeManager().StepFixedTime()) {
        Manager().Update(1);
        if (!g_Calls.empty() && stepsRunAt.empty())
            stepsRunAt.push_back(GetTimeManager().GetCurTime());
    }
    ASSERT_EQ(stepsRunAt.size(), 1u);
    EXPECT_GE(stepsRunAt[0] + 1e-6, 0.02 + 0.05);
}

// The call map's node pool belongs to one boot: the engine's shutdown frees it, and the next
// boot schedules into a new one. The test shuts the running world down with a call still
// pending and boots the same modules again.
TEST_F(DelayedCallTest, CallsScheduleAndRunAfterTheEngineIsBootedAgain) {
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 5.0f, (void*)"pending", 0, &Cleanup, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"first", 0, nullptr, 2);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first"}));
    DestroySingleObject(owner);

    const std::vector<const EngineModule*> modules = BootedEngineModules();
    ShutdownEngine(); // the manager goes with its pending call
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first", "cleanup pending"}));
    ASSERT_TRUE(BootEngine(modules));

    g_Calls.clear();
    SceneTest::SetUp();
    owner = MakeObject("owner again", {});
    Frame(0.0);
    Frame(0.0);
    // Many nodes from the new pool, and a repeating call that is re-inserted.
    for (int i = 0; i < 64; ++i)
        Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"again", 0, nullptr, 2);
    Manager().CallDelayed(&Record, owner->GetInstanceID(), 0.0f, (void*)"repeat", 5.0f, nullptr, 2);
    Manager().Update(2);
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "again"), 64);
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "repeat"), 1);
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
}

} // namespace

// Calls run by due time, then in the order they were scheduled, however runs of one due time
// are interleaved with other times and cut by cancels: each step schedules a call at a delay or
// cancels an object's calls, and the pass runs what is left in that order.
TEST_F(DelayedCallTest, CallsOfOneDueTimeRunInTheOrderTheyWereScheduled) {
    GameObject* other = MakeObject("other", {});
    const int me = owner->GetInstanceID(), them = other->GetInstanceID();
    struct Step {
        int object;
        float delay; // below 0: cancel the object's calls
        const char* name;
    };
    const std::vector<Step> steps = {
        {me, 0.1f, "a1"},   {me, 0.1f, "a2"},  {them, 0.1f, "a3"}, {me, 0.2f, "b1"},
        {them, 0.1f, "a4"}, {me, 0.05f, "c1"}, {them, 0.2f, "b2"}, {them, 0.2f, "b3"},
        {them, -1.0f, ""},  {me, 0.2f, "b4"},  {me, 0.1f, "a5"},   {them, 0.1f, "a6"},
        {them, 0.1f, "a7"}, {them, -1.0f, ""}, {me, 0.1f, "a8"},   {me, 0.05f, "c2"},
    };
    for (const Step& step : steps) {
        if (step.delay < 0.0f)
            Manager().CancelCallDelayed(step.object, &Record, nullptr, nullptr);
        else
            Manager().CallDelayed(&Record, step.object, step.delay, (void*)step.name, 0, nullptr,
                                  2);
    }
    Frame(0.3);
    Manager().Update(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c1", "c2", "a1", "a2", "a5", "a8", "b1", "b4"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}
