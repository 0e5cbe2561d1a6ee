#include "plugins-ios/Networking/NetworkingReachability.h"

#include "Device/DeviceProfile.h"
#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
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
    void TearDown() override {
        ShutdownReachability();
        GetMainRunLoop().RunPending();
        Networking::ResetForTests();
        P::SetDeviceProfile(P::DeviceProfile());
    }
    HostNetworking m_Kit;
    ScopedServiceInstall<NetworkingPlatform> m_Installed{NetworkingPlatformSlot(), m_Kit};
};

// The watcher's first read comes from its thread through the main run loop; until the main
// thread runs it the status is unknown, and the handlers then hear the status read now.
TEST_F(NetworkingTest, FirstReadArrivesOnTheMainThread) {
    std::vector<Status> heard;
    Networking::add_onConnectionStatusChanged([&](Status s) { heard.push_back(s); });
    ASSERT_NE(SharedNetworkingReachability(), nullptr);
    // Bounded only so that a kernel that never answers fails instead of hanging.
    for (int i = 0; i < 6000 && heard.empty(); ++i) {
        GetMainRunLoop().RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0], Status::Unknown);
    EXPECT_EQ(heard[0], Networking::connectionStatus());
}

TEST_F(NetworkingTest, UnknownBeforeTheFirstRead) {
    EXPECT_EQ(Networking::connectionStatus(), Status::Unknown); // nothing run on the main loop
}

TEST_F(NetworkingTest, HandlersHearTheStatusReadAtTheCall) {
    PlatformReachabilityInit(nullptr);
    std::vector<Status> heard;
    const int token =
        Networking::add_onConnectionStatusChanged([&](Status s) { heard.push_back(s); });
    VornNetworkingReachability* shared = SharedNetworkingReachability();
    ASSERT_NE(shared, nullptr);
    shared->ApplyFlags(P::kReachabilityReachable | P::kReachabilityIsWWAN);
    Networking::Callback(3); // a stale report: the handler hears WWAN, as read now
    Networking::remove_onConnectionStatusChanged(token);
    shared->ApplyFlags(0);
    EXPECT_EQ(heard, (std::vector<Status>{Status::WWAN, Status::WWAN}));
    EXPECT_EQ(Networking::connectionStatus(), Status::Offline);
}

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
    P::DeviceProfile profile;
    profile.reachability = 1;
    P::SetDeviceProfile(profile);
    shared->ApplyFlags(P::kReachabilityReachable);
    EXPECT_EQ(NetworkReachability(), 1);
}

TEST_F(NetworkingTest, WithoutADownloadEngineNoDownloadExists) {
    Networking::DownloadFileToPath("http://127.0.0.1:1/a.bin", "/tmp/never");
    EXPECT_EQ(Networking::GetDownloadStateForFile("http://127.0.0.1:1/a.bin"),
              Networking::DownloadState::NotExist);
    EXPECT_EQ(Networking::GetDownloadProgressForFile("http://127.0.0.1:1/a.bin"), 0);
    EXPECT_EQ(Networking::GetDownloadSizeForFile("http://127.0.0.1:1/a.bin"), 0);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile("http://127.0.0.1:1/a.bin"));
}

TEST(NetworkingWithoutKit, AnswersAsTheNullKit) {
    Networking::ResetForTests();
    EXPECT_EQ(Networking::connectionStatus(), Status::Unknown);
    EXPECT_EQ(Networking::GetDownloadStateForFile("x"), Networking::DownloadState::NotExist);
    EXPECT_EQ(Networking::GetDownloadSizeForFile("x"), -1);
    Networking::ResetForTests();
}

} // namespace
