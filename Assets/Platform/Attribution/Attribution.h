// The install-attribution wrappers: Vorn.AdX.AdX, Vorn.VornAdjust and Vorn.Nanigans report the
// launches, the tutorial's completion and completed purchases to their services.
#pragma once

#include "Platform/Attribution/AttributionNative.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::AdX {

class AdX {
public:
    static inline bool _isInitialized = false;

    static void Init(const std::string& urlScheme, const std::string& clientId,
                     const std::string& appleId, bool isUpgrade = false);
    static void TrackAction(const std::string& action);
    // The price as the store's decimal; the service takes a 32-bit float.
    static void TrackSuccessfulPurchase(double price, const std::string& currency);
};

} // namespace Vorn::AdX

namespace Vorn {

class VornAdjust {
public:
    static constexpr std::string_view OBJECT_NAME = "AdjustManager";
    static void Init(const std::string& appToken, bool sandbox);
    static void TrackAction(const std::string& eventToken);
    static void TrackSuccessfulPurchase(std::int32_t amountInCents, const std::string& eventToken);
};

class Nanigans {
public:
    enum class EventType : std::int32_t { Visit = 0, Install = 1, User = 2, Purchase = 3 };
    // Ordered pairs, as the caller gave them.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view TUTORIAL_COMPLETE_NAME = "tutorial";
    static constexpr std::string_view INSTALL_NAME = "main";
    static constexpr std::string_view VISIT_NAME = "dau";
    static constexpr std::string_view VALUE_PARAMETER_KEY = "value";
    static constexpr std::string_view PLAYER_PREFS_KEY = "com.vornworks.nanigans.install";

    static inline bool isInitialized = false;
    static inline std::optional<std::string> _userId;

    static void Init(const std::string& fbAppId,
                     const std::optional<std::string>& userId = std::nullopt);
    static void TrackPurchase(const std::string& name, std::uint32_t value);
    static void TrackTutorialComplete();
    // Null parameters send no dictionary; an empty list sends an empty one.
    static void TrackCustomEvent(EventType type, const std::string& name,
                                 const Parameters* parameters);
};

// Back to the state before any Init (test set-up).
void ResetAttributionForTests();

} // namespace Vorn
