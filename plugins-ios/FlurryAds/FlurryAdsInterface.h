// Native half of the rewarded-ads bridge over the ad SDK (platform/AdKits). The SDK calls its
// ad delegate on whatever thread it likes; every callback into script code is posted to the main
// run loop, so scripts only ever see the main thread. Fetches are posted there too.
#pragma once

#include "Platform/FlurryAds/FlurryAdsNative.h"

#include "AdKits/FlurryKit.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Tarnwick::Platform {
class MainRunLoop;
}

namespace Tarnwick::Plugins {

// The ad delegate: the one object that the first initialisation makes.
class FlurryAdsInterface final : public Platform::AdKits::FlurryAdDelegate {
public:
    struct Callbacks {
        std::atomic<Vorn::FlurryAds::AdCallback> opened{nullptr};
        std::atomic<Vorn::FlurryAds::AdCallback> closed{nullptr};
        std::atomic<Vorn::FlurryAds::AdCallback> reward{nullptr};
    };

    FlurryAdsInterface(Platform::AdKits::FlurryKit& kit, Platform::MainRunLoop& mainLoop,
                       const Callbacks& callbacks, std::string adSpaceName);

    const std::string& adSpaceName() const { return m_AdSpaceName; }
    // Asks the SDK for an ad of the space, on the main run loop.
    void FetchAd();

    bool ShouldDisplayAd(const std::string& adSpace, bool fullScreen) override;
    void DidDismissAd(const std::string& adSpace, bool fullScreen) override;
    void VideoDidFinish(const std::string& adSpace) override;

private:
    void Post(const std::atomic<Vorn::FlurryAds::AdCallback>& callback);

    Platform::AdKits::FlurryKit& m_Kit;
    Platform::MainRunLoop& m_MainLoop;
    const Callbacks& m_Callbacks;
    const std::string m_AdSpaceName;
};

// The native entry points.
class FlurryAdsBridge final : public Vorn::FlurryAds::FlurryAdsNative {
public:
    FlurryAdsBridge(Platform::AdKits::FlurryKit& kit, Platform::MainRunLoop& mainLoop);
    ~FlurryAdsBridge() override;

    void SetCallbacks(Vorn::FlurryAds::AdCallback opened, Vorn::FlurryAds::AdCallback closed,
                      Vorn::FlurryAds::AdCallback reward) override;
    void Initialize(const char* apiKey, const char* adSpaceName) override;
    bool IsAvailable() override;
    bool SetUserID(const char* userId) override;
    void Show() override;
    void FetchAd() override;

private:
    FlurryAdsInterface* Interface() const;

    Platform::AdKits::FlurryKit& m_Kit;
    Platform::MainRunLoop& m_MainLoop;
    FlurryAdsInterface::Callbacks m_Callbacks;
    mutable std::mutex m_Mutex;
    std::unique_ptr<FlurryAdsInterface> m_Interface;
};

} // namespace Tarnwick::Plugins
