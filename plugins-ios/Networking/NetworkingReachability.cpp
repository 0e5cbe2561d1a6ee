#include "plugins-ios/Networking/NetworkingReachability.h"

#include "Device/DeviceProfile.h"
#include "Host/MainRunLoop.h"

#include <memory>

namespace Tarnwick::Plugins {

ONDRA_DEFINE_SERVICE_SLOT(DownloadEngineSlot, DownloadEngine, NullDownloadEngine)

namespace {

using Status = Vorn::Platform::Networking::InternetConnectionStatus;

std::unique_ptr<VornNetworkingReachability> g_Shared;

// Tells reports of a stopped watcher apart from the current one's.
std::shared_ptr<int> g_Generation = std::make_shared<int>(0);

} // namespace

int32_t StatusFromReachabilityFlags(uint32_t flags) {
    using namespace Platform;
    if ((flags & (kReachabilityReachable | kReachabilityConnectionRequired)) !=
        kReachabilityReachable)
        return static_cast<int32_t>(Status::Offline);
    return static_cast<int32_t>((flags & kReachabilityIsWWAN) != 0 ? Status::WWAN : Status::WiFi);
}

bool VornNetworkingReachability::startWatching() {
    std::weak_ptr<int> generation = g_Generation;
    // The watcher reports changes on its own thread; the status function runs on the main
    // thread.
    const bool started = m_Watcher.Start([this, generation](uint32_t flags) {
        Platform::GetMainRunLoop().Post([this, generation, flags] {
            if (!generation.expired())
                ApplyFlags(flags);
        });
    });
    if (!started)
        return false;
    // The first read is a short kernel query: made here, on the main thread, so the status is
    // known from the start and the main run loop carries only real changes.
    Platform::NetworkState state;
    if (Platform::ReadNetworkState(state))
        ApplyFlags(Platform::FlagsFromNetworkState(state, Platform::CellularLinkPattern()));
    return true;
}

void VornNetworkingReachability::stopWatching() {
    m_Watcher.Stop();
    m_Status.store(static_cast<int32_t>(Status::Unknown), std::memory_order_release);
}

void VornNetworkingReachability::ApplyFlags(uint32_t flags) {
    const int32_t status = StatusFromReachabilityFlags(flags);
    m_Status.store(status, std::memory_order_release);
    if (m_Callback != nullptr)
        m_Callback(status);
}

void PlatformReachabilityInit(VornNetworkingReachability::Callback callback) {
    if (!g_Shared) {
        g_Shared = std::make_unique<VornNetworkingReachability>();
        g_Shared->startWatching();
    }
    g_Shared->setCallback(callback);
}

VornNetworkingReachability* SharedNetworkingReachability() {
    return g_Shared.get();
}

int32_t PlatformReachabilityStatus() {
    return g_Shared ? g_Shared->status() : static_cast<int32_t>(Status::Unknown);
}

void ShutdownReachability() {
    if (!g_Shared)
        return;
    g_Shared->stopWatching();
    g_Shared.reset();
    g_Generation = std::make_shared<int>(0); // reports still queued are dropped
}

int NetworkReachability() {
    const int setting = Platform::GetDeviceProfile().reachability;
    if (setting >= 0)
        return setting <= 2 ? setting : 0;
    switch (static_cast<Status>(PlatformReachabilityStatus())) {
    case Status::WWAN:
        return 1;
    case Status::WiFi:
        return 2;
    default:
        return 0;
    }
}

} // namespace Tarnwick::Plugins
