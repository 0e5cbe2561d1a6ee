/*
 * Runs coroutines frame by frame on a FakeEngine, with no real time passing. One test polls a
 * placeholder while a stepped clock finishes the real operation behind it. The others check that
 * the two coroutine starters keep separate hosts, and that callbacks queued on a worker thread
 * wait for the next engine step.
 */
#include "AsyncTestSupport.h"

#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "Foundation/Async/AsyncOperations/CallbackPump.h"
#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Foundation/Async/AsyncOperations/ProxyOperations.h"
#include "Foundation/Async/Engine/testing/FakeEngine.h"

#include "ferrox/corlib/System/Collections/Iterator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Vorn::AsyncOperations::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Engine::Testing::FakeEngine;
using Func = IAsyncProgressFunc<int, int>;

// A clock stepped by the test; timers due at a time finish when the clock passes it.
struct SteppedClock {
    double now = 0.0;
    std::vector<std::pair<double, Ptr<ManualOperation<>>>> timers;
    Ptr<ManualOperation<>> Delay(double seconds, FinishCallback<Func> onFinish) {
        auto op = ManualOperation<>::Start(std::move(onFinish));
        timers.emplace_back(now + seconds, op);
        return op;
    }
    // Passed timers stay in the list and are finished again on later calls, which is harmless
    // because ManualOperation ignores a second Finish. The result is the due time cut to a whole
    // number, so 2.5 gives 2.
    void Advance(double dt) {
        now += dt;
        for (auto& [due, op] : timers)
            if (due <= now)
                op->Finish(static_cast<int>(due));
    }
};

// The parameters are taken by value because the coroutine outlives the call that made it. The
// shared counter lets the test read the frame afterwards, while the engine is a plain pointer and
// must outlive the coroutine.
ferrox::corlib::IteratorTask Await(ferrox::Ref<System::Object> operationEnumerator,
                                   std::shared_ptr<int> resumedAtFrame, const FakeEngine* engine) {
    while (Step(operationEnumerator))
        co_yield nullptr;
    *resumedAtFrame = engine->frame;
}

TEST(AsyncCoroutineTest, ADelayedOperationAwaitedInACoroutineOverASteppedClock) {
    FakeEngine engine;
    SteppedClock clock;
    Coroutines::CoroutineStarter starter;
    auto delayed = std::make_shared<ProxyOperations::DelayedAsyncFunc<Func, int>>(nullptr);
    auto resumed = std::make_shared<int>(-1);
    starter.StartCoroutine(Await(delayed->GetEnumerator(), resumed, &engine));
    for (int frame = 1; frame <= 8; ++frame) {
        // The clock moves before the engine steps, so an operation finished here is seen by the
        // coroutine in the same frame. Steps of 0.5 add up exactly, so t is 2.5 in frame 5.
        clock.Advance(0.5);
        if (frame == 2) // the real operation starts late: a delay of 1.5 s from t = 1
            delayed->StartOperation([&](FinishCallback<Func> f) { return clock.Delay(1.5, f); });
        engine.StepFrame();
    }
    EXPECT_EQ(*resumed, 5); // due at t = 2.5, passed in frame 5
    EXPECT_EQ(delayed->result(), 2);
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
}

TEST(AsyncCoroutineTest, TheTwoLibrariesHaveTheirOwnHostsWithTheSameName) {
    FakeEngine engine;
    Coroutines::CoroutineStarter asyncStarter;
    AOps::Coroutines::CoroutineStarter aopsStarter;
    asyncStarter.StartCoroutine(EmptyEnumerator());
    aopsStarter.StartCoroutine(EmptyEnumerator());
    EXPECT_EQ(engine.GameObjectsNamed("_Vorn.Coroutines.CoroutineStarter").size(), 2u);
    EXPECT_NE(Coroutines::CoroutineStarter::Host(), AOps::Coroutines::CoroutineStarter::Host());
    EXPECT_EQ(engine.Objects().at(Coroutines::CoroutineStarter::Host()).behaviourClass,
              "Vorn.AsyncOperations.Coroutines.Internals.CoroutineHost");
    // Lost between two frames: the next use makes a new host.
    const auto old = Coroutines::CoroutineStarter::Host();
    // Only the host's game object is destroyed; the starter itself is kept and must recover on its
    // next use.
    engine.Destroy(engine.Objects().at(old).gameObject);
    engine.StepFrame();
    asyncStarter.StartCoroutine(EmptyEnumerator());
    EXPECT_NE(Coroutines::CoroutineStarter::Host(), old);
}

TEST(AsyncCoroutineTest, ThePumpOfThisLibraryRunsQueuedCallbacksInOrder) {
    FakeEngine engine;
    MainThreadCallbackPump::CoroutineCallbackPump pump(
        std::make_shared<Coroutines::CoroutineStarter>());
    std::vector<int> seen;
    std::thread([&] {
        for (int i = 0; i < 100; ++i)
            pump.CallOnMainThread([&seen, i] { seen.push_back(i); });
        pump.CallOnMainThread(nullptr); // not queued
    }).join();
    // The join has ended the worker, so an empty list shows that queuing alone runs nothing.
    EXPECT_TRUE(seen.empty());
    engine.StepFrame();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AsyncOperations::Tests
