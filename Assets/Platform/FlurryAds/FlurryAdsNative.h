// The native entry points of the rewarded-ads bridge as a kit interface with a null twin in a
// slot (docs/SEAMS.md). Without an installed kit no ad is ever available and nothing is shown.
#pragma once

#include "seams/ServiceSlot.h"

namespace Vorn::FlurryAds {

// A callback of the native half (ad opened, closed, reward earned); called on the main thread.
using AdCallback = void (*)();
using ViewOpenedCallback = AdCallback;
using ViewClosedCallback = AdCallback;
using RewardReceivedCallback = AdCallback;

class FlurryAdsNative {
public:
    virtual ~FlurryAdsNative() = default;
    virtual void SetCallbacks(ViewOpenedCallback opened, ViewClosedCallback closed,
                              RewardReceivedCallback reward) = 0;
    // Texts are NUL-terminated UTF-8, or null.
    virtual void Initialize(const char* apiKey, const char* adSpaceName) = 0;
    virtual bool IsAvailable() = 0;
    virtual bool SetUserID(const char* userId) = 0;
    virtual void Show() = 0;
    virtual void FetchAd() = 0;
};

class NullFlurryAdsNative final : public FlurryAdsNative {
public:
    void SetCallbacks(AdCallback, AdCallback, AdCallback) override {}
    void Initialize(const char*, const char*) override {}
    bool IsAvailable() override { return false; }
    bool SetUserID(const char*) override { return false; }
    void Show() override {}
    void FetchAd() override {}
};

ServiceSlot<FlurryAdsNative>& FlurryAdsNativeSlot();

} // namespace Vorn::FlurryAds
