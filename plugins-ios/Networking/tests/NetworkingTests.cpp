/*
 * Checks how reachability flags become a status and how that status reaches handlers, the engine's
 * value and the download queries. Most tests feed flags to the shared watcher by hand through
 * ApplyFlags, which stores the status and calls the callback on the spot. One test changes real
 * network links and has to drive the main run loop to receive the reports. The shared watcher and
 * the state of Networking outlive a single test, so the fixture resets both.
 */
#include "plugins-ios/Networking/NetworkingReachability.h"

#include "Device/DeviceProfile.h"
#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Tarnwick::Plugins;
using Tarnwick::Platform::GetMainRunLoop;
using Vorn::Platform::Networking;
using Vorn::Platform::NetworkingPlatform;
using Vorn::Platform::NetworkingPlatformSlot;
using Status = Networking::InternetConnectionStatus;
namespace P = Tarnwick::Platform;

// Only the reachable flag without the connection-required flag counts as online; the WWAN flag
// then chooses between the two online states and is ignored otherwise.
TEST(ReachabilityStatus, FromFlags) {
    struct Case {
        uint32_t flags;
        Status status;
    };
    const Case cases[] = {
        {0, Status::Offline},
        {P::kReachabilityReachable, Status::WiFi},
        {P::kReachabilityReachable | P::kReachabilityIsWWAN, Status::WWAN},
        // An on-demand connection not yet made counts as offline.
        {P::kReachabilityReachable | P::kReachabilityConnectionRequired, Status::Offline},
        {P::kReachabilityConnectionRequired | P::kReachabilityIsWWAN, Status::Offline},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusFromReachabilityFlags(c.flags), static_cast<int32_t>(c.status)) << c.flags;
}

class NetworkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetMainRunLoop().RunPending();
        Networking::ResetForTests();
    }
    // The watcher is shut down before the queue is drained. Reports still queued hold a pointer to
    // it, but they find their generation expired and do nothing when RunPending runs them. The
    // device profile is restored because a test may have set it.
    void TearDown() override {
        ShutdownReachability();
        GetMainRunLoop().RunPending();
        Networking::ResetForTests();
        P::SetDeviceProfile(P::DeviceProfile());
    }
    HostNetworking m_Kit;
    ScopedServiceInstall<NetworkingPlatform> m_Installed{NetworkingPlatformSlot(), m_Kit};
};

// The first read is made when the watcher starts, on the main thread: the status is known at
// once and nothing waits on the main run loop.
TEST_F(NetworkingTest, StatusKnownFromTheStart) {
    // PlatformReachabilityStatus creates no watcher, so it shows the state before the next line
    // starts one. That line can only rule out Unknown, as the actual status depends on the
    // machine.
    EXPECT_EQ(PlatformReachabilityStatus(), static_cast<int32_t>(Status::Unknown)); // no watcher
    EXPECT_NE(Networking::connectionStatus(), Status::Unknown);
    EXPECT_FALSE(GetMainRunLoop().HasPending());
}

TEST_F(NetworkingTest, StoppedWatcherIsUnknown) {
    PlatformReachabilityInit(nullptr);
    // The shared object stays in place after the stop, and a further init would only set its
    // callback, so the status remains Unknown.
    SharedNetworkingReachability()->stopWatching();
    EXPECT_EQ(Networking::connectionStatus(), Status::Unknown);
}

// Collects what the handlers hear while the main run loop is driven.
std::vector<Status> DriveUntil(Status wanted, std::vector<Status>& heard) {
    // Bounded only so that a change that never comes fails instead of hanging.
    for (int i = 0; i < 6000 && (heard.empty() || heard.back() != wanted); ++i) {
        // Reports wait in the queue until this call, so sleeping alone would never show a change.
        // With 6000 passes of 10 ms the wait lasts at least a minute before giving up.
        GetMainRunLoop().RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return heard;
}

// In a network namespace of its own (in-network-namespace.sh): a change the kernel reports on
// the watcher's thread reaches the handlers on the main thread.
TEST_F(NetworkingTest, LiveChangeReachesTheHandlersOnTheMainThread) {
    // The test adds links and replaces the default route, which must not happen to the machine's
    // own network.
    if (std::getenv("TARNWICK_NETWORK_NAMESPACE") == nullptr)
        GTEST_SKIP() << "runs inside in-network-namespace.sh";
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Status> heard;
    bool onMainThread = true;
    Networking::add_onConnectionStatusChanged([&](Status s) {
        // Once false it stays false, so a single call on another thread fails the test even if
        // later ones are right.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        heard.push_back(s);
    });
    // Checked before any link is made, so that the WWAN heard later has to come from a change and
    // not from the first read.
    EXPECT_EQ(Networking::connectionStatus(), Status::Offline);
    if (std::system("ip link add wwan0 type veth peer name wwpeer0 2>&1") != 0)
        GTEST_SKIP() << "no virtual links (veth) in this kernel";
    // A veth link has a carrier only when both of its ends are up, so the peer is raised too
    // before the route is set.
    ASSERT_EQ(std::system("ip link set wwpeer0 up && ip link set wwan0 up && "
                          "ip route replace default dev wwan0 2>&1"),
              0);
    EXPECT_EQ(DriveUntil(Status::WWAN, heard).back(), Status::WWAN);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(NetworkReachability(), 1);
}

TEST_F(NetworkingTest, HandlersHearTheStatusReadAtTheCall) {
    // Done before the handler is added: this call sets the callback to null, and made later it
    // would cut the handlers off from ApplyFlags.
    PlatformReachabilityInit(nullptr);
    std::vector<Status> heard;
    const int token =
        Networking::add_onConnectionStatusChanged([&](Status s) { heard.push_back(s); });
    VornNetworkingReachability* shared = SharedNetworkingReachability();
    ASSERT_NE(shared, nullptr);
    shared->ApplyFlags(P::kReachabilityReachable | P::kReachabilityIsWWAN);
    Networking::Callback(3); // a stale report: the handler hears WWAN, as read now
    Networking::remove_onConnectionStatusChanged(token);
    // The handler is gone by now, so heard keeps its two entries while the stored status still
    // moves to Offline.
    shared->ApplyFlags(0);
    EXPECT_EQ(heard, (std::vector<Status>{Status::WWAN, Status::WWAN}));
    EXPECT_EQ(Networking::connectionStatus(), Status::Offline);
}

// The engine's numbers differ in order from the flags: local network is 2 and carrier is 1.
TEST_F(NetworkingTest, EngineReachabilityFollowsTheWatcherUnlessSet) {
    PlatformReachabilityInit(nullptr);
    VornNetworkingReachability* shared = SharedNetworkingReachability();
    const std::pair<uint32_t, int> cases[] = {
        {0, 0},
        {P::kReachabilityReachable, 2},
        {P::kReachabilityReachable | P::kReachabilityIsWWAN, 1},
    };
    for (auto [flags, expected] : cases) {
        shared->ApplyFlags(flags);
        EXPECT_EQ(NetworkReachability(), expected) << flags;
    }
    // A profile setting of 0 or more wins over the watcher. The flags applied next would give 2,
    // yet the result stays 1.
    P::DeviceProfile profile;
    profile.reachability = 1;
    P::SetDeviceProfile(profile);
    shared->ApplyFlags(P::kReachabilityReachable);
    EXPECT_EQ(NetworkReachability(), 1);
}

// The kit is installed but its download slot holds the null engine: the request does nothing,
// state -1 reads as NotExist, and the null error text comes back as no error.
TEST_F(NetworkingTest, WithoutADownloadEngineNoDownloadExists) {
    Networking::DownloadFileToPath("http://127.0.0.1:1/a.bin", "/tmp/never");
    EXPECT_EQ(Networking::GetDownloadStateForFile("http://127.0.0.1:1/a.bin"),
              Networking::DownloadState::NotExist);
    EXPECT_EQ(Networking::GetDownloadProgressForFile("http://127.0.0.1:1/a.bin"), 0);
    EXPECT_EQ(Networking::GetDownloadSizeForFile("http://127.0.0.1:1/a.bin"), 0);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile("http://127.0.0.1:1/a.bin"));
}

// Here the platform itself is missing, not just the engine, and the size is -1 where the installed
// kit gives 0. Without the fixture, the test has to reset Networking before and after by itself.
TEST(NetworkingWithoutKit, AnswersAsTheNullKit) {
    Networking::ResetForTests();
    EXPECT_EQ(Networking::connectionStatus(), Status::Unknown);
    EXPECT_EQ(Networking::GetDownloadStateForFile("x"), Networking::DownloadState::NotExist);
    EXPECT_EQ(Networking::GetDownloadSizeForFile("x"), -1);
    Networking::ResetForTests();
}

} // namespace
