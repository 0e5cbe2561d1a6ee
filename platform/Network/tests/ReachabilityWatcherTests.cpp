#include "Network/ReachabilityWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace Tarnwick::Platform;

TEST(ReachabilityFlags, FromLinksAndDefaultRoutes) {
    NetworkState base;
    base.links[1] = {"lo", true, true};
    base.links[2] = {"eth0", true, false};
    base.links[3] = {"wwan0", true, false};
    base.links[4] = {"eth1", false, false};
    struct Case {
        std::vector<int> routes;
        const char* pattern;
        uint32_t flags;
    };
    const uint32_t reachable = kReachabilityReachable, cellular = reachable | kReachabilityIsWWAN;
    const Case cases[] = {
        {{}, "wwan*", 0},             // no default route
        {{2}, "wwan*", reachable},    // through a local link
        {{3}, "wwan*", cellular},     // through the carrier's link
        {{4}, "wwan*", 0},            // the link is down
        {{1}, "wwan*", 0},            // loopback leads nowhere
        {{9}, "wwan*", 0},            // a link that is not listed
        {{3, 2}, "wwan*", reachable}, // a local path beside the carrier's
        {{2}, "eth*", cellular},      // the setting names the cellular links
    };
    for (const Case& c : cases) {
        NetworkState state = base;
        state.defaultRouteLinks = c.routes;
        EXPECT_EQ(FlagsFromNetworkState(state, c.pattern), c.flags)
            << c.pattern << " routes " << c.routes.size();
    }
}

TEST(ReachabilityFlags, ReadsThisNamespace) {
    NetworkState state;
    ASSERT_TRUE(ReadNetworkState(state));
    bool loopback = false;
    for (const auto& entry : state.links)
        loopback = loopback || entry.second.loopback;
    EXPECT_TRUE(loopback);
}

TEST(ReachabilityFlags, CellularPatternSetting) {
    EXPECT_EQ(CellularLinkPattern(), "wwan*");
    SetCellularLinkPattern("rmnet*");
    EXPECT_EQ(CellularLinkPattern(), "rmnet*");
    SetCellularLinkPattern("wwan*");
}

// Collects the watcher's reports (from its thread).
class Reports {
public:
    void Add(uint32_t flags) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Last = flags;
        ++m_Count;
        m_Changed.notify_all();
    }
    // Waits until the latest report is `flags`; false after a minute without it.
    bool WaitFor(uint32_t flags) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::minutes(1),
                                  [&] { return m_Count > 0 && m_Last == flags; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    uint32_t m_Last = 0;
    int m_Count = 0;
};

void Shell(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
}

// Runs in a network namespace of its own (in-network-namespace.sh): links and routes made
// here reach the watcher through the kernel.
TEST(LiveNetwork, WatcherFollowsLinksAndRoutes) {
    if (std::getenv("TARNWICK_NETWORK_NAMESPACE") == nullptr)
        GTEST_SKIP() << "runs inside in-network-namespace.sh";
    Reports reports;
    ReachabilityWatcher watcher;
    ASSERT_TRUE(watcher.Start([&](uint32_t flags) { reports.Add(flags); }));
    NetworkState start;
    ASSERT_TRUE(ReadNetworkState(start));
    EXPECT_EQ(FlagsFromNetworkState(start, CellularLinkPattern()), 0u); // only loopback, down

    Shell("ip link set lo up && ip route add default dev lo");
    if (std::system("ip link add wwan0 type veth peer name wwpeer0 2>&1") != 0)
        GTEST_SKIP() << "no virtual links (veth) in this kernel";
    Shell("ip link set wwpeer0 up && ip link set wwan0 up && ip route replace default dev wwan0");
    EXPECT_TRUE(reports.WaitFor(kReachabilityReachable | kReachabilityIsWWAN));

    Shell("ip link add eth0 type veth peer name ethpeer0 && ip link set ethpeer0 up && "
          "ip link set eth0 up && ip route replace default dev eth0");
    EXPECT_TRUE(reports.WaitFor(kReachabilityReachable));

    Shell("ip link set eth0 down"); // the kernel drops the route with the link
    EXPECT_TRUE(reports.WaitFor(0));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
}

} // namespace
