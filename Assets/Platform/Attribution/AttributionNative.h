// The native entry points of the attribution bridges (AdX, Nanigans) and the Adjust SDK's
// component, as kits with null twins in slots (docs/SEAMS.md). Without installed kits nothing is
// reported.
#pragma once

#include "seams/ServiceSlot.h"

#include <string>

namespace Vorn::AdX {

class AdXNative {
public:
    virtual ~AdXNative() = default;
    // Texts are NUL-terminated UTF-8, or null.
    virtual void ADX_initialize(const char* urlScheme, const char* clientId, const char* appleId,
                                bool isUpgrade) = 0;
    virtual void ADX_trackAction(const char* name) = 0;
    virtual void ADX_trackSuccessfulPurchase(float price, const char* currency) = 0;
};

class NullAdXNative final : public AdXNative {
public:
    void ADX_initialize(const char*, const char*, const char*, bool) override {}
    void ADX_trackAction(const char*) override {}
    void ADX_trackSuccessfulPurchase(float, const char*) override {}
};

ServiceSlot<AdXNative>& AdXNativeSlot();

} // namespace Vorn::AdX

namespace Vorn {

class NanigansNative {
public:
    virtual ~NanigansNative() = default;
    virtual void Nanigans_setFbAppId(const char* appId) = 0;
    // keys and values: NULL-terminated arrays of the same length, or both NULL.
    virtual void Nanigans_trackEvent(const char* userId, const char* type, const char* name,
                                     const char** keys, const char** values) = 0;
};

class NullNanigansNative final : public NanigansNative {
public:
    void Nanigans_setFbAppId(const char*) override {}
    void Nanigans_trackEvent(const char*, const char*, const char*, const char**,
                             const char**) override {}
};

ServiceSlot<NanigansNative>& NanigansNativeSlot();

// The Adjust SDK's component on the game object "AdjustManager".
struct AdjustSettings {
    std::string appToken;
    bool eventBuffering = false;
    bool sandbox = false;
    bool startManually = false;
};

class AdjustSdk {
public:
    virtual ~AdjustSdk() = default;
    virtual bool ComponentExists() = 0;
    // Makes the object with the component and the settings, then starts the SDK.
    virtual void CreateAndStart(const std::string& objectName, const AdjustSettings& settings) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackRevenue(double amountInCents, const std::string& eventToken) = 0;
};

class NullAdjustSdk final : public AdjustSdk {
public:
    bool ComponentExists() override { return false; }
    void CreateAndStart(const std::string&, const AdjustSettings&) override {}
    void TrackEvent(const std::string&) override {}
    void TrackRevenue(double, const std::string&) override {}
};

ServiceSlot<AdjustSdk>& AdjustSdkSlot();

} // namespace Vorn
