/*
 * Checks how often the pack cache and the one-frame delay notify their listeners. Both tests
 * register a counting callback, drive the object and compare the count; the delay's time moves
 * only through the fake engine's StepFrame.
 */
#include "DLC/Downloading.h"

#include "Foundation/Async/Engine/testing/FakeEngine.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::DLC::Tests {
namespace TARNWICK_TEST_UNIT {

TEST(PacksCacheTest, OnlyANewPackRaisesTheChange) {
    PacksCache cache;
    int changes = 0;
    const int handle = cache.add_onChanged([&changes] { ++changes; });
    cache.Add("a_1");
    cache.Add("b_2");
    cache.Add("a_1");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(cache.AllCached(), (PackNames{"a_1", "b_2"}));
    EXPECT_TRUE(cache.IsCached("b_2"));
    EXPECT_FALSE(cache.IsCached("a_2"));
    cache.Reset();
    // Reset empties the cache without raising the change, so the count stays at 2.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(cache.AllCached().empty());
    cache.remove_onChanged(handle);
    // After Reset this pack is new again, so only the removed handler keeps the count at 2.
    cache.Add("a_1");
    EXPECT_EQ(changes, 2);
}

TEST(DelayOperationTest, FinishesOneFrameLaterOrWhenCancelled) {
    Engine::Testing::FakeEngine engine;
    auto starter = std::make_shared<AOps::Coroutines::CoroutineStarter>();
    auto delay = DelayOperation::Create(starter);
    int calls = 0;
    delay->add_finished([&calls] { ++calls; });
    EXPECT_FALSE(delay->isFinished());
    engine.StepFrame();
    EXPECT_TRUE(delay->isFinished());
    EXPECT_FALSE(delay->exception());
    EXPECT_EQ(calls, 1);
    delay->add_finished([&calls] { ++calls; }); // at once
    EXPECT_EQ(calls, 2);

    auto cancelled = DelayOperation::Create(starter);
    int cancelCalls = 0;
    cancelled->add_finished([&cancelCalls] { ++cancelCalls; });
    cancelled->Cancel();
    EXPECT_EQ(cancelCalls, 1);
    EXPECT_EQ(std::string(cancelled->exception()->GetClass()->name), "OperationCanceledException");
    // This frame would have finished the delay had it not been cancelled; the count of 1 shows it
    // does not finish twice.
    engine.StepFrame();
    EXPECT_EQ(cancelCalls, 1);
    cancelled->Cancel();
    EXPECT_EQ(cancelCalls, 1);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::DLC::Tests
