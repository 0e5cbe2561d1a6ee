/*
 * Checks that the engine-side classes get their answers from the device code once
 * InstallDeviceBridges has run. A test writes at one end, such as the device profile, the
 * reachability watcher or a data folder, and reads the result at the other. The profile, the
 * device facts and the backend settings are shared by the whole process, so the fixture installs
 * the bridges before a test and puts the device state back after it.
 */
#include "Classes/DeviceBridges.h"
#include "Classes/DeviceFacts.h"
#include "Classes/PlatformServices.h"

#include "DataFolderWriter.h"
#include "Device/DeviceProfile.h"
#include "Diagnostics/FileDescriptorDetector.h"
#include "Host/MainRunLoop.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/System/PlatformSystem.h"
#include "Player/Player.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "plugins-ios/BuildInfo/BundleInfo.h"
#include "plugins-ios/Networking/NetworkingReachability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace P = Tarnwick::Platform;

class DeviceBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDeviceBridges(); }
    void TearDown() override {
        // The bridges go first and the main run loop is drained next, so work still queued runs
        // before the profile and the facts are put back.
        UninstallDeviceBridges();
        P::GetMainRunLoop().RunPending();
        P::SetDeviceProfile(P::DeviceProfile());
        ResetDeviceFacts();
    }
};

// Tracking off makes the advertising identifier all zeros, whatever the device holds.
TEST_F(DeviceBridgeTest, AdvertisingIdentifierFollowsTracking) {
    const std::string id = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    // Both passes store the same identifier, so a different answer can come only from the tracking
    // flag. The profile changes after the install, which shows that the answers are not fixed at
    // install time.
    for (bool tracking : {false, true}) {
        P::DeviceProfile profile;
        profile.advertisingTrackingEnabled = tracking;
        profile.advertisingIdentifier = id;
        P::SetDeviceProfile(profile);
        EXPECT_EQ(Vorn::Platform::System::AdvertisingTrackingEnabled(), tracking);
        EXPECT_EQ(Vorn::Platform::System::AdvertisingIdentifier(),
                  tracking ? id : "00000000-0000-0000-0000-000000000000");
    }
}

TEST_F(DeviceBridgeTest, VendorIdentifierIsTheDeviceFacts) {
    EXPECT_EQ(Vorn::Platform::System::IdentifierForVendor(), std::string(GetVendorIdentifier()));
}

// The backend client is told the engine's platform with the device's identifiers.
TEST_F(DeviceBridgeTest, BackendSettingsCarryTheEnginePlatformAndTheIdentifiers) {
    // SetUp has already filled the settings. Removing the bridges, writing 7 and an empty
    // identifier, then installing again shows that the install itself writes both fields.
    UninstallDeviceBridges();
    Vorn::Vornon::Settings().runtimePlatform = 7;
    Vorn::Vornon::Settings().identifierForVendor.clear();
    InstallDeviceBridges();
    EXPECT_EQ(Vorn::Vornon::Settings().runtimePlatform, GetRuntimePlatform());
    EXPECT_EQ(Vorn::Vornon::Settings().identifierForVendor, std::string(GetVendorIdentifier()));
}

// The debug reporter's descriptor count comes from the installed probe: the descriptor this
// test opens is listed by its path, and it is gone again once closed.
TEST_F(DeviceBridgeTest, OpenDescriptorsAreListedByTheirPaths) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tarnwick-descriptor-probe.txt";
    std::FILE* open = std::fopen(file.c_str(), "w");
    ASSERT_NE(open, nullptr);
    const std::string path = std::filesystem::canonical(file).string(); // as the kernel names it
    // This list has to be taken while the stream is open and the second one after fclose.
    // Searching for one path keeps the process's other descriptors out of the result.
    const std::vector<std::string> listed = Vorn::FileDescriptorDetector::GetOpenedFiles();
    std::fclose(open);
    std::filesystem::remove(file);
    EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end());
    const std::vector<std::string> after = Vorn::FileDescriptorDetector::GetOpenedFiles();
    EXPECT_EQ(std::find(after.begin(), after.end(), path), after.end());
}

TEST_F(DeviceBridgeTest, EngineReachabilityFollowsTheWatcher) {
    Tarnwick::Plugins::VornNetworkingReachability* watcher =
        Tarnwick::Plugins::SharedNetworkingReachability();
    ASSERT_NE(watcher, nullptr);
    // Flags go in by hand, so the machine's own network does not matter: reachable with WWAN reads
    // as 1, no flags as 0.
    watcher->ApplyFlags(P::kReachabilityReachable | P::kReachabilityIsWWAN);
    EXPECT_EQ(GetInternetReachability(), 1);
    watcher->ApplyFlags(0);
    EXPECT_EQ(GetInternetReachability(), 0);
}

// The data-folder writer puts the app-info file beside "Data"; the installed kit reads it.
TEST_F(DeviceBridgeTest, BundleValuesFromTheDataFolder) {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // array; afterwards it is the folder's path.
    char pattern[] = "/tmp/tarnwick-bundle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    data_folder_writer::DataFolderSpec spec;
    spec.appInfo.bundleIdentifier = "com.example.bridges";
    spec.appInfo.bundleVersion = "4321";
    std::string error;
    ASSERT_TRUE(data_folder_writer::WriteDataFolder(pattern, spec, error)) << error;
    setenv("ONDRA_DATA_FOLDER", pattern, 1);
    EXPECT_EQ(Vorn::OndraBuildSystem::BuildInfo::bundleId(), "com.example.bridges");
    EXPECT_EQ(Vorn::OndraBuildSystem::BuildInfo::bundleVersion(), "4321");
    // The spec was given no short version, so 1.0 is a default, unlike the two values above.
    EXPECT_EQ(Vorn::OndraBuildSystem::BuildInfo::bundleShortVersionString(), "1.0");
    unsetenv("ONDRA_DATA_FOLDER");
    std::filesystem::remove_all(pattern);
}

} // namespace
