// AdColony: the video-ads plug-in as the ad services reach it: configuration, availability,
// showing videos and rewarded videos (V4VC), and four static callbacks. The plug-in's native
// side is a kit with a null twin in a slot (docs/SEAMS.md): without an installed kit no video is
// ever available and nothing is shown.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::AdColonyPlugin {

// An empty zone id means the plug-in's default zone (the first configured).
class AdColonyKit {
public:
    virtual ~AdColonyKit() = default;
    virtual void Configure(const std::string& appVersion, const std::string& appId,
                           const std::vector<std::string>& zoneIds) = 0;
    virtual bool IsVideoAvailable(const std::string& zoneId) = 0;
    virtual bool IsV4VCAvailable(const std::string& zoneId) = 0;
    virtual bool ShowVideoAd(const std::string& zoneId) = 0;
    virtual bool ShowV4VC(bool popupResult, const std::string& zoneId) = 0;
    virtual void OfferV4VC(bool popupResult, const std::string& zoneId) = 0;
    virtual void SetCustomID(const std::string& customId) = 0;
};

class NullAdColonyKit final : public AdColonyKit {
public:
    void Configure(const std::string&, const std::string&,
                   const std::vector<std::string>&) override {}
    bool IsVideoAvailable(const std::string&) override { return false; }
    bool IsV4VCAvailable(const std::string&) override { return false; }
    bool ShowVideoAd(const std::string&) override { return false; }
    bool ShowV4VC(bool, const std::string&) override { return false; }
    void OfferV4VC(bool, const std::string&) override {}
    void SetCustomID(const std::string&) override {}
};

ServiceSlot<AdColonyKit>& AdColonyKitSlot();

// The plug-in's static face. The kit calls the callbacks on the main thread.
class AdColony {
public:
    static inline std::function<void()> OnVideoStarted;
    static inline std::function<void(bool)> OnVideoFinished;
    // Rewarded-video result: success, currency name, amount.
    static inline std::function<void(bool, const std::string&, std::int32_t)> OnV4VCResult;
    // Availability: available, zone id.
    static inline std::function<void(bool, const std::string&)> OnAdAvailabilityChange;

    static void Configure(const std::string& appVersion, const std::string& appId,
                          const std::vector<std::string>& zoneIds);
    static bool IsVideoAvailable(const std::string& zoneId = std::string());
    static bool IsV4VCAvailable(const std::string& zoneId = std::string());
    static bool ShowVideoAd(const std::string& zoneId = std::string());
    static bool ShowV4VC(bool popupResult, const std::string& zoneId = std::string());
    static void OfferV4VC(bool popupResult, const std::string& zoneId = std::string());
    static void SetCustomID(const std::string& customId);

    // The kit's entries for its messages; each calls the callback when one is set.
    static void VideoStarted();
    static void VideoFinished(bool shown);
    static void V4VCResult(bool success, const std::string& currency, std::int32_t amount);
    static void AdAvailabilityChange(bool available, const std::string& zoneId);

    // No callbacks (test set-up).
    static void ResetForTests();
};

} // namespace Vorn::AdColonyPlugin
