// The host's run loop, display link and notification centre.
#include "Host/DisplayLink.h"
#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Tarnwick::Platform;

TEST(MainRunLoop, RunsTasksInOrderAndLeavesTasksTheyPostForTheNextPass) {
    MainRunLoop loop;
    std::vector<int> ran;
    loop.Post([&] { ran.push_back(1); });
    loop.Post([&] {
        ran.push_back(2);
        loop.Post([&] { ran.push_back(3); });
    });
    EXPECT_EQ(loop.RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(loop.HasPending());
    EXPECT_EQ(loop.RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(loop.HasPending());
}

TEST(MainRunLoop, TakesTasksFromOtherThreads) {
    MainRunLoop loop;
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                loop.Post([&] { ++count; });
        });
    size_t ran = 0;
    for (std::thread& thread : threads)
        thread.join();
    ran += loop.RunPending();
    EXPECT_EQ(ran, 400u);
    EXPECT_EQ(count, 400);
}

TEST(DisplayLink, FiresOnlyWhileNotPaused) {
    int ticks = 0;
    DisplayLink link([&] { ++ticks; });
    EXPECT_TRUE(link.Fire());
    link.SetPaused(true);
    EXPECT_FALSE(link.Fire());
    link.SetPaused(false);
    EXPECT_TRUE(link.Fire());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(link.TickCount(), 2u);
}

TEST(DisplayLink, IntervalIsAtLeastOne) {
    DisplayLink link([] {});
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {4, 4}};
    for (auto [given, kept] : cases) {
        link.SetFrameInterval(given);
        EXPECT_EQ(link.FrameInterval(), kept) << given;
    }
}

TEST(DisplayLink, WaitsForTheTimerThenFires) {
    int ticks = 0;
    DisplayLink link([&] { ++ticks; });
    link.SetFrameInterval(1);
    ASSERT_TRUE(link.WaitForTick());
    ASSERT_TRUE(link.WaitForTick());
    EXPECT_EQ(ticks, 2);
}

TEST(NotificationCenter, PostsToTheObserversOfTheName) {
    NotificationCenter center;
    std::vector<std::string> seen;
    const int first = center.AddObserver("a", [&](const std::string& name, const UserInfo& info) {
        seen.push_back("first " + name + " " + (info.count("url") ? info.at("url") : ""));
    });
    center.AddObserver(
        "a", [&](const std::string& name, const UserInfo&) { seen.push_back("second " + name); });
    center.AddObserver(
        "b", [&](const std::string& name, const UserInfo&) { seen.push_back("b " + name); });
    center.Post("a", {{"url", "x://y"}});
    center.RemoveObserver(first);
    center.Post("a");
    EXPECT_EQ(seen, (std::vector<std::string>{"first a x://y", "second a", "second a"}));
}
