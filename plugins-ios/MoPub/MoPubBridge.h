// Native half of the interstitial ads bridge: the engine plug-in's binding over the SDK stand-in
// (platform/AdKits). The SDK's delegate calls may come on any thread; each message is posted to
// the main run loop, where MoPubManager raises it, as the plug-in promises. While a loaded ad
// waits to be shown the SDK's expiry is polled once a turn of the main run loop.
#pragma once

#include "Platform/MoPub/MoPubPlugin.h"

#include "AdKits/MoPubKit.h"

#include <atomic>
#include <memory>
#include <string>

namespace Tarnwick::Platform {
class MainRunLoop;
}

namespace Tarnwick::Plugins {

class MoPubBridge final : public Vorn::MoPub::MoPubBinding,
                          public Platform::AdKits::MoPubKitDelegate {
public:
    MoPubBridge(Platform::AdKits::MoPubKit& kit, Platform::MainRunLoop& mainLoop);
    ~MoPubBridge() override;
    MoPubBridge(const MoPubBridge&) = delete;
    MoPubBridge& operator=(const MoPubBridge&) = delete;

    void SetCallbacks(Vorn::MoPub::InterstitialCallback didLoad,
                      Vorn::MoPub::InterstitialCallback didFailToLoad,
                      Vorn::MoPub::InterstitialCallback didDismiss) override;
    void requestInterstitialAd(const char* adUnitId, const char* keywords) override;
    void showInterstitialAd(const char* adUnitId) override;
    void reportApplicationOpen(const char* iTunesAppId) override;
    void SetBannerCallbacks(Vorn::MoPub::InterstitialCallback adViewDidLoad,
                            Vorn::MoPub::InterstitialCallback adViewDidFailToLoad,
                            Vorn::MoPub::InterstitialCallback interstitialDidExpire) override;

    void InterstitialDidLoad(const std::string& adUnitId) override;
    void InterstitialDidFailToLoad(const std::string& adUnitId) override;
    void InterstitialDidDismiss(const std::string& adUnitId) override;
    void AdViewDidLoad(const std::string& adUnitId) override;
    void AdViewDidFailToLoad(const std::string& adUnitId) override;
    void InterstitialDidExpire(const std::string& adUnitId) override;

private:
    void Post(const std::atomic<Vorn::MoPub::InterstitialCallback>& callback,
              const std::string& adUnitId);

    Platform::AdKits::MoPubKit& m_Kit;
    Platform::MainRunLoop& m_MainLoop;
    std::atomic<Vorn::MoPub::InterstitialCallback> m_DidLoad{nullptr};
    std::atomic<Vorn::MoPub::InterstitialCallback> m_DidFail{nullptr};
    std::atomic<Vorn::MoPub::InterstitialCallback> m_DidDismiss{nullptr};
    std::atomic<Vorn::MoPub::InterstitialCallback> m_AdViewDidLoad{nullptr};
    std::atomic<Vorn::MoPub::InterstitialCallback> m_AdViewDidFail{nullptr};
    std::atomic<Vorn::MoPub::InterstitialCallback> m_DidExpire{nullptr};
    // Whether the expiry poll is queued; shared with it, so that a poll outliving the bridge
    // only touches the kit.
    std::shared_ptr<std::atomic<bool>> m_Polling = std::make_shared<std::atomic<bool>>(false);
};

} // namespace Tarnwick::Plugins
