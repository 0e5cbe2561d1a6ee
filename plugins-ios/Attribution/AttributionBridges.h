// Native halves of the attribution bridges over the recording SDK stand-ins
// (platform/AttributionKits). AdXVornDelegate also reports every return to the foreground.
#pragma once

#include "Platform/Attribution/AttributionNative.h"

#include "AttributionKits/AttributionKits.h"

#include <string>

namespace Tarnwick::Platform {
class NotificationCenter;
}

namespace Tarnwick::Plugins {

// Holds the AdX tracker and the bundle identifier for AdXBridge, and keeps one observer registered
// from construction to destruction. The tracker and the centre are references, so both must
// outlive this object.
class AdXVornDelegate {
public:
    // Observes `foregroundNotification` in the centre while it lives.
    AdXVornDelegate(Platform::Attribution::AdXTracker& tracker, std::string bundleIdentifier,
                    Platform::NotificationCenter& center,
                    const std::string& foregroundNotification);
    ~AdXVornDelegate();
    // The registered callback points at this very object, and a copy would also carry the same
    // token and remove the observer a second time.
    AdXVornDelegate(const AdXVornDelegate&) = delete;
    AdXVornDelegate& operator=(const AdXVornDelegate&) = delete;

    Platform::Attribution::AdXTracker& tracker() { return m_Tracker; }
    const std::string& bundleIdentifier() const { return m_BundleId; }
    // Run by the observer on each foreground notification; sends the same open and "Launch"
    // reports that end ADX_initialize.
    void enterForeground();

private:
    Platform::Attribution::AdXTracker& m_Tracker;
    std::string m_BundleId;
    Platform::NotificationCenter& m_Center;
    // Returned by AddObserver and needed by the destructor to remove exactly this observer.
    int m_Token = 0;
};

// Has no tracker of its own: it reaches the delegate's, so calls from the game and foreground
// reports land in one tracker in the order they happen. The delegate must outlive it.
class AdXBridge final : public Vorn::AdX::AdXNative {
public:
    explicit AdXBridge(AdXVornDelegate& delegate) : m_Delegate(delegate) {}
    void ADX_initialize(const char* urlScheme, const char* clientId, const char* appleId,
                        bool isUpgrade) override;
    void ADX_trackAction(const char* name) override;
    void ADX_trackSuccessfulPurchase(float price, const char* currency) override;

private:
    AdXVornDelegate& m_Delegate;
};

// Stateless apart from the tracker reference, which must outlive it.
class NanigansBridge final : public Vorn::NanigansNative {
public:
    explicit NanigansBridge(Platform::Attribution::NanigansTracker& tracker) : m_Tracker(tracker) {}
    void Nanigans_setFbAppId(const char* appId) override;
    void Nanigans_trackEvent(const char* userId, const char* type, const char* name,
                             const char** keys, const char** values) override;

private:
    Platform::Attribution::NanigansTracker& m_Tracker;
};

class AdjustBridge final : public Vorn::AdjustSdk {
public:
    explicit AdjustBridge(Platform::Attribution::AdjustKit& kit) : m_Kit(kit) {}
    // True from the first CreateAndStart on, since that call adds to the same list.
    bool ComponentExists() override { return !m_Kit.components.empty(); }
    void CreateAndStart(const std::string& objectName,
                        const Vorn::AdjustSettings& settings) override;
    void TrackEvent(const std::string& eventToken) override;
    void TrackRevenue(double amountInCents, const std::string& eventToken) override;

private:
    Platform::Attribution::AdjustKit& m_Kit;
};

} // namespace Tarnwick::Plugins
