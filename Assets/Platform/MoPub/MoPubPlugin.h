// What the interstitial bridge uses of the ad service's engine plug-in: MoPubBinding (the calls
// into the SDK, a kit with a null twin in a slot, docs/SEAMS.md) and MoPubManager (the component
// that receives the SDK's messages and raises them as static events on the main thread).
// Without an installed kit every requested ad fails to load at once and nothing is shown.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::MoPub {

// A message of the SDK about an ad unit (NUL-terminated UTF-8); called on the main thread.
using InterstitialCallback = void (*)(const char* adUnitId);

class MoPubBinding {
public:
    virtual ~MoPubBinding() = default;
    virtual void SetCallbacks(InterstitialCallback didLoad, InterstitialCallback didFailToLoad,
                              InterstitialCallback didDismiss) = 0;
    // Later exactly one of the load and failure messages comes for the ad unit.
    virtual void requestInterstitialAd(const char* adUnitId, const char* keywords) = 0;
    // Shows the loaded ad; the dismiss message comes when it is closed.
    virtual void showInterstitialAd(const char* adUnitId) = 0;
    virtual void reportApplicationOpen(const char* iTunesAppId) = 0;
    // The banner view's load and failure messages and the expiry of a loaded ad; a binding
    // whose SDK sends none of them ignores these.
    virtual void SetBannerCallbacks(InterstitialCallback /*adViewDidLoad*/,
                                    InterstitialCallback /*adViewDidFailToLoad*/,
                                    InterstitialCallback /*interstitialDidExpire*/) {}
};

class NullMoPubBinding final : public MoPubBinding {
public:
    void SetCallbacks(InterstitialCallback, InterstitialCallback didFailToLoad,
                      InterstitialCallback) override {
        m_DidFail = didFailToLoad;
    }
    // No SDK, no ad: the request fails at once, so that nobody waits for a load forever.
    void requestInterstitialAd(const char* adUnitId, const char*) override {
        if (m_DidFail)
            m_DidFail(adUnitId);
    }
    void showInterstitialAd(const char*) override {}
    void reportApplicationOpen(const char*) override {}

private:
    InterstitialCallback m_DidFail = nullptr;
};

ServiceSlot<MoPubBinding>& MoPubBindingSlot();
// The installed binding, with MoPubManager's message entries handed to it.
MoPubBinding& Binding();

// A static event with the ad unit id; handlers run in the order added, each once per raise, and
// a handler removed during a raise is not called afterwards.
class InterstitialEvent {
public:
    using Handler = std::function<void(const std::string& adUnitId)>;
    std::uint64_t Add(Handler handler);
    void Remove(std::uint64_t id);
    void Raise(const std::string& adUnitId);
    std::size_t Count() const { return m_Handlers.size(); }
    void Clear() { m_Handlers.clear(); }

private:
    std::uint64_t m_Next = 1;
    std::vector<std::pair<std::uint64_t, Handler>> m_Handlers;
};

class MoPubManager : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MoPubManager, OndraEngine::FerroxBehaviour)
public:
    MoPubManager() = default;

    static inline InterstitialEvent interstitialDidLoadAdEvent;
    static inline InterstitialEvent interstitialDidFailToLoadAdEvent;
    static inline InterstitialEvent interstitialDidDismissEvent;
    // The banner and expiry messages.
    static inline InterstitialEvent adViewDidFailToLoadAdEvent;
    static inline InterstitialEvent adViewDidLoadAdEvent;
    static inline InterstitialEvent interstitialDidExpireEvent;

    // The native-callable message entries: each raises its event and catches and logs what a
    // handler raises, so that nothing unwinds into native code.
    static void interstitialDidLoadAd(const char* adUnitId);
    static void interstitialDidFailToLoadAd(const char* adUnitId);
    static void interstitialDidDismiss(const char* adUnitId);
    static void adViewDidLoadAd(const char* adUnitId);
    static void adViewDidFailToLoadAd(const char* adUnitId);
    static void interstitialDidExpire(const char* adUnitId);
};

} // namespace Vorn::MoPub
