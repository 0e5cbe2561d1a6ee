#include "Classes/DeviceBridges.h"

#include "Classes/DeviceFacts.h"
#include "Classes/Ondra/DownloadConnection.h"

#include "Core/Files/ApplicationFolders.h"
#include "Device/DeviceProfile.h"
#include "Diagnostics/FileDescriptorProbe.h"
#include "Player/Player.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "plugins-ios/BuildInfo/BundleInfo.h"
#include "plugins-ios/NativeMessage/NativeMessageTracker.h"
#include "plugins-ios/Networking/NetworkingReachability.h"
#include "plugins-ios/System/SystemBridge.h"

namespace {

bool AdvertisingTrackingEnabled() {
    return Tarnwick::Platform::GetDeviceProfile().advertisingTrackingEnabled;
}

Tarnwick::Plugins::DeviceIdentifierSources IdentifierSources() {
    Tarnwick::Plugins::DeviceIdentifierSources sources;
    sources.vendorIdentifier = &GetVendorIdentifier;
    sources.advertisingIdentifier = &GetAdvertisingIdentifier; // zeros while tracking is off
    sources.advertisingTrackingEnabled = &AdvertisingTrackingEnabled;
    return sources;
}

Tarnwick::Plugins::AppInfoBuildInfo g_BuildInfo;
Tarnwick::Plugins::HostNativeMessage g_NativeMessage;
Tarnwick::Plugins::HostNetworking g_Networking;
Tarnwick::Plugins::HostSystem g_System(IdentifierSources());

} // namespace

void InstallDeviceBridges() {
    Vorn::OndraBuildSystem::BuildInfoPlatformSlot().Install(&g_BuildInfo);
    Vorn::NativeMessagePlatformSlot().Install(&g_NativeMessage);
    Vorn::Platform::NetworkingPlatformSlot().Install(&g_Networking);
    Vorn::Platform::SystemPlatformSlot().Install(&g_System);
    // The debug performance reporter counts the open descriptors through it.
    Tarnwick::Plugins::InstallFileDescriptorProbe();
    Tarnwick::Plugins::DownloadEngineSlot().Install(&GetConnectionDownloads());
    // The downloads an earlier run left unfinished carry on.
    const std::string data = GetPersistentDataPath();
    if (!data.empty())
        GetConnectionDownloads().RestoreQueue(data + "/downloads.queue");
    // The backend client logs the device in with the system and identifiers this device has.
    Vorn::Vornon::VornonSettings& backend = Vorn::Vornon::Settings();
    backend.operatingSystem = GetOperatingSystemText();
    backend.identifierForVendor = GetVendorIdentifier();
    backend.deviceUniqueIdentifier = GetDeviceUniqueIdentifier();
    // The vendor identifier is asked of the platform only outside the editors.
    backend.runtimePlatform = GetRuntimePlatform();
    // The watcher runs from start-up, before any script asks.
    Tarnwick::Plugins::PlatformReachabilityInit(nullptr);
}

void UninstallDeviceBridges() {
    Tarnwick::Plugins::ShutdownReachability();
    // Before the process's notification centre can go: the events object leaves it now.
    g_System.StopSystemEvents();
    Tarnwick::Plugins::DownloadEngineSlot().Reset();
    Tarnwick::Plugins::UninstallFileDescriptorProbe();
    Vorn::Platform::SystemPlatformSlot().Reset();
    Vorn::Platform::NetworkingPlatformSlot().Reset();
    Vorn::NativeMessagePlatformSlot().Reset();
    Vorn::OndraBuildSystem::BuildInfoPlatformSlot().Reset();
}
