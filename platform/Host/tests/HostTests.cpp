// The host's run loop, display link and notification centre.
#include "Host/DisplayLink.h"
#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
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

namespace {

// A service made at program start, before the main run loop, whose thread posts to the loop
// until the service's destructor stops it, as the store's thread does: at exit the process
// destroys it after every static made later, the main run loop among them.
class PostingService {
public:
    void Start() {
        m_Thread = std::thread([this] {
            while (!m_Stop.load())
                GetMainRunLoop().Post([] {});
        });
        while (!GetMainRunLoop().HasPending())
            std::this_thread::yield();
    }
    ~PostingService() {
        m_Stop.store(true);
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};
PostingService s_PostingService;

} // namespace

// The main run loop is never destroyed: a thread still posting to it while the process exits
// uses no freed memory. In a child process, which exits normally only when none was used
// (AddressSanitizer, ThreadSanitizer).
TEST(MainRunLoop, OutlivesTheThreadsPostingToItAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            s_PostingService.Start();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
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

// A value post reaches value observers as the dictionary itself, nested values included, and
// text observers with its top-level texts; a text post reaches value observers as a dictionary
// of texts (and as null without fields).
TEST(NotificationCenter, ObserversTakeTheUserInformationInTheirForm) {
    NotificationCenter center;
    std::vector<PlatformValue> values;
    std::vector<UserInfo> texts;
    center.AddValueObserver(
        "n", [&](const std::string&, const PlatformValue& info) { values.push_back(info); });
    center.AddObserver("n",
                       [&](const std::string&, const UserInfo& info) { texts.push_back(info); });

    PlatformValue aps = PlatformValue::Dictionary();
    aps.entries.push_back({"alert", PlatformValue::String("hi")});
    PlatformValue badge;
    badge.kind = PlatformValue::kInteger;
    badge.integer = 3;
    aps.entries.push_back({"badge", badge});
    PlatformValue payload = PlatformValue::Dictionary();
    payload.entries.push_back({"aps", aps});
    payload.entries.push_back({"game", PlatformValue::String("level 2")});
    center.PostValue("n", payload);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], payload);
    ASSERT_NE(values[0].Find("aps"), nullptr);
    EXPECT_EQ(values[0].Find("aps")->Find("badge")->integer, 3);
    EXPECT_EQ(texts, (std::vector<UserInfo>{{{"game", "level 2"}}}));

    center.PostValue("n", PlatformValue::Data(std::string("\x00\xff", 2)));
    EXPECT_EQ(values[1].kind, PlatformValue::kData);
    EXPECT_EQ(values[1].text, std::string("\x00\xff", 2));
    EXPECT_TRUE(texts[1].empty());

    center.Post("n", {{"url", "x://y"}});
    PlatformValue url = PlatformValue::Dictionary();
    url.entries.push_back({"url", PlatformValue::String("x://y")});
    EXPECT_EQ(values[2], url);
    EXPECT_EQ(texts[2], (UserInfo{{"url", "x://y"}}));
    center.Post("n");
    EXPECT_EQ(values[3].kind, PlatformValue::kNull);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(texts.size(), 4u);
}
