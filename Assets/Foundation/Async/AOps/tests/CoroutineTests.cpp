/*
 * Checks how coroutines are hosted and how callbacks reach the main thread, with a fake engine
 * whose frames advance only on StepFrame. Starters share one hidden host object, and the pump uses
 * a starter to run queued callbacks once a frame. A call on the main thread bypasses the queue, so
 * the queue tests post from other threads. Callbacks then run inside StepFrame on the test's own
 * thread.
 */
#include "Foundation/Async/AOps/CallbackPump.h"
#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "Foundation/Async/Engine/testing/FakeEngine.h"

#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::AOps::Tests {
namespace {

using Coroutines::CoroutineStarter;
using Engine::Testing::FakeEngine;
using MainThreadCallbackPump::CoroutineCallbackPump;

// Never ends by itself: each step adds one and suspends, so the count equals the steps taken. The
// shared pointer is held by value because the coroutine outlives the call.
ferrox::corlib::IteratorTask Counter(std::shared_ptr<int> steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

TEST(CoroutineStarterTest, OneHiddenPersistentHostPerClass) {
    FakeEngine engine;
    CoroutineStarter a;
    CoroutineStarter b;
    auto steps = std::make_shared<int>(0);
    a.StartCoroutine(Counter(steps));
    EXPECT_EQ(*steps, 1); // the first step runs inside StartCoroutine
    b.StartCoroutine(Counter(steps));
    const auto hosts = engine.GameObjectsNamed("_Vorn.Coroutines.CoroutineStarter");
    ASSERT_EQ(hosts.size(), 1u);
    const FakeEngine::Object& host = engine.Objects().at(CoroutineStarter::Host());
    EXPECT_EQ(host.gameObject, hosts[0]);
    EXPECT_EQ(host.behaviourClass, "Vorn.AOps.Coroutines.Internals.CoroutineHost");
    EXPECT_FALSE(host.enabled);
    EXPECT_FALSE(host.useGUILayout);
    EXPECT_TRUE(engine.Objects().at(hosts[0]).dontDestroyOnLoad);
    engine.StepFrame();
    // Each counter took one step at its start and one in this frame: 2 + 2 = 4.
    EXPECT_EQ(*steps, 4);
}

TEST(CoroutineStarterTest, ADestroyedHostIsMadeAgain) {
    FakeEngine engine;
    CoroutineStarter starter;
    auto steps = std::make_shared<int>(0);
    ferrox::Ref<System::Object> first = Counter(steps);
    starter.StartCoroutine(first);
    const Engine::EngineObjectId oldHost = CoroutineStarter::Host();
    engine.Destroy(engine.Objects().at(oldHost).gameObject); // lost between two frames
    engine.StepFrame();
    EXPECT_EQ(*steps, 1); // the coroutine ended with its host
    auto again = std::make_shared<int>(0);
    starter.StartCoroutine(Counter(again));
    EXPECT_NE(CoroutineStarter::Host(), oldHost);
    // The count is 2 because the fake still lists the destroyed object beside the new one.
    EXPECT_EQ(engine.GameObjectsNamed("_Vorn.Coroutines.CoroutineStarter").size(), 2u);
    engine.StepFrame();
    EXPECT_EQ(*again, 2);
    // Stopping by enumerator.
    ferrox::Ref<System::Object> stopped = Counter(again);
    starter.StartCoroutine(stopped);
    starter.StopCoroutine(stopped);
    // The counter started on the new host is the one left; the first ended with the old host and
    // this last one was stopped.
    EXPECT_EQ(engine.RunningCoroutines(), 1u);
}

TEST(CallbackPumpTest, OnTheMainThreadACallbackRunsAtOnce) {
    FakeEngine engine;
    CoroutineCallbackPump pump(std::make_shared<CoroutineStarter>());
    int calls = 0;
    pump.CallOnMainThread([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Called directly, the callback hands its error to the caller, unlike a queued callback.
    EXPECT_THROW(pump.CallOnMainThread([] { ferrox::Throw<System::FormatException>("x"); }),
                 ferrox::ScriptException);
}

// Four producers and a frame driver: each producer's callbacks run in its order, a throwing
// callback does not stop the run, and a callback queued while a run is going on waits a frame.
TEST(CallbackPumpTest, FourProducersAndAFrameDriver) {
    FakeEngine engine;
    CoroutineCallbackPump pump(std::make_shared<CoroutineStarter>());
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 500;
    // Needs no lock: the producers only queue the callbacks, and the thread that steps the frames
    // runs them.
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                pump.CallOnMainThread([&seen, p, i] { seen[p].push_back(i); });
                // True for i = 0, 97, 194, 291, 388 and 485, so each producer queues 6 throwing
                // callbacks among its 500 counting ones.
                if (i % 97 == 0)
                    pump.CallOnMainThread([] { ferrox::Throw<System::FormatException>("pumped"); });
            }
            // Raised only after the producer's last call, so a count of 4 means that everything is
            // queued.
            done.fetch_add(1);
        });
    while (done.load() < kProducers)
        engine.StepFrame();
    for (std::thread& t : producers)
        t.join();
    // Takes what was queued after the last frame of the loop had done its run.
    engine.StepFrame();
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPerProducer));
        for (int i = 0; i < kPerProducer; ++i)
            ASSERT_EQ(seen[p][i], i);
    }

    // Queued from another thread during a run: the next frame.
    std::vector<std::string> log;
    std::thread([&] {
        pump.CallOnMainThread([&] {
            log.push_back("first");
            // The join makes sure "late" is queued while the run is still going on. It would never
            // return if the pump ran callbacks under a lock that CallOnMainThread also needs.
            std::thread([&] { pump.CallOnMainThread([&] { log.push_back("late"); }); }).join();
        });
        pump.CallOnMainThread([&] { log.push_back("second"); });
    }).join();
    engine.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    engine.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "late"}));
}

} // namespace
} // namespace Vorn::AOps::Tests
