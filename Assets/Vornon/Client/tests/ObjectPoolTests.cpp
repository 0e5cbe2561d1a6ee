// The two object pools: first-in first-out reuse, null objects, the fixed pool's limits and
// its errors, and sharing between threads.
#include "Vornon/Client/ObjectPools.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Vorn::VornonTests {
namespace {

using Vorn::Vornon::DynamicObjectPool;
using Vorn::Vornon::FixedObjectPool;

std::string ExceptionClass(const std::function<void()>& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name;
    }
    return "<none>";
}

TEST(ObjectPoolTest, DynamicPoolHandsBackTheOldestAndNothingWhenEmpty) {
    DynamicObjectPool<std::shared_ptr<int>> pool;
    EXPECT_EQ(pool.GetObject(), nullptr);
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    pool.ReturnObject(a);
    pool.ReturnObject(b);
    pool.ReturnObject(nullptr); // ignored
    // The null return took no place: two real objects, count 2.
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), nullptr);
}

TEST(ObjectPoolTest, FixedPoolStartsFullAndRefusesBeyondItsSize) {
    FixedObjectPool<std::shared_ptr<int>> pool(2);
    EXPECT_EQ(pool.Count(), 2);
    // Full: a return has no free slot.
    EXPECT_EQ(ExceptionClass([&] { pool.ReturnObject(std::make_shared<int>(9)); }),
              "IndexOutOfRangeException");
    EXPECT_EQ(pool.Count(), 2);
    auto first = pool.GetObject();
    auto second = pool.GetObject();
    EXPECT_NE(first, nullptr); // made up front, one per slot
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Both slots are taken, so a third request throws, where the dynamic pool would answer null;
    // the count stays 0.
    EXPECT_EQ(ExceptionClass([&] { pool.GetObject(); }), "OutOfMemoryException");
    EXPECT_EQ(pool.Count(), 0);
    // Unlike in the dynamic pool, a null takes a slot: the count rises from 0 to 1 and the next
    // request hands it back.
    pool.ReturnObject(nullptr); // stored like any other
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_EQ(ExceptionClass([] { FixedObjectPool<int> negative(-1); }), "ArgumentException");
}

TEST(ObjectPoolTest, PoolsAreSharedBetweenThreads) {
    DynamicObjectPool<std::shared_ptr<int>> pool;
    constexpr int kPerThread = 2000;
    auto fill = [&] {
        for (int i = 0; i < kPerThread; ++i)
            pool.ReturnObject(std::make_shared<int>(i));
    };
    std::thread a(fill);
    std::thread b(fill);
    a.join();
    b.join();
    // Both writers are joined first, so the count is final: 2 x 2000 = 4000, and a return lost
    // between the threads would make it smaller.
    EXPECT_EQ(pool.Count(), 2u * kPerThread);
    int taken = 0;
    // Null ends the loop, which is unambiguous here because this pool ignores null returns.
    while (pool.GetObject())
        ++taken;
    EXPECT_EQ(taken, 2 * kPerThread);
}

} // namespace
} // namespace Vorn::VornonTests
