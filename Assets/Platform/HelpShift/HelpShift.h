// Vorn.HelpShift: the support desk. Installs the SDK once, keeps the player's lifetime spending
// for a spending tier and tags on every support request, opens the help screen, and passes the
// SDK's session and unread-count messages (sent to the "HelpShift" object through the
// send-message queue) on as events.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "Platform/HelpShift/HelpShiftSdk.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/String.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ferrox {
class Image;
}

namespace Vorn {

class HelpShift : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(HelpShift, OndraEngine::FerroxBehaviour)
public:
    static constexpr std::string_view GAME_OBJECT_NAME = "HelpShift";

    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.HelpShift"); }
    };

    static inline std::function<void()> onSessionBegin;
    static inline std::function<void()> onSessionEnd;
    static inline std::function<void(std::int32_t)> onNotificationCountReceived;

    static inline SupportMetadata _userData;
    // The SDK once Init ran (calls go to the slot's current kit, which may be the null twin
    // after the application module shut down).
    static inline HelpShiftSdk* _support = nullptr;
    static inline SupportPairs _config;
    static inline SupportPairs _tags;
    static inline std::int64_t _LifetimeValue = 0;
    // The clock (tests set it).
    static inline std::function<std::chrono::system_clock::time_point()> now;

    HelpShift() = default;

    static const SupportMetadata& userData() { return _userData; }
    static void Init(const std::string& apiKey, const std::string& domainName,
                     const std::string& appId);
    static void SetUserIdentifier(const std::string& identifier);
    static void SetNameAndEmail(const std::string& name, const std::string& email);
    static void TrackRevenueInUSD(double revenue);
    static void Launch();
    static std::int32_t getUserTier();
    static void PauseDispayOfInAppNotification(bool pause);
    static std::int32_t NotificationCount();

    // The SDK's messages, delivered to the component by name.
    void didReceiveInAppNotificationCount(System::String* count);
    void helpshiftSessionBegan();
    void helpshiftSessionEnded();

    // Back to the state before the first Init (test set-up).
    static void ResetForTests();
};

void RegisterHelpShiftClasses(ferrox::Image& image);

} // namespace Vorn
