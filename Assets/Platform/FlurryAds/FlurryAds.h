// Vorn.FlurryAds: full-screen video ads that reward the player. FlurryAds keeps the state and
// the events and asks the native half for ads; FlurryAdsFetcher, on a scene object kept across
// scene loads, asks for a fresh ad every 180 seconds of game time.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "Platform/FlurryAds/FlurryAdsNative.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string_view>

namespace ferrox {
class Image;
}

namespace Vorn::FlurryAds {

using AdEvent = System::Action<>;
using RewardEvent = System::Action<std::uint32_t>;

// A static class: every member is class-wide.
class FlurryAds final : public System::Object {
    FERROX_CLASS(FlurryAds, System::Object)
public:
    static constexpr std::string_view GAME_OBJECT_NAME = "FlurryAdsFetcher";

    static inline bool _isInitialized = false;
    static inline std::uint32_t _rewardAmount = 0;
    static inline ferrox::Ref<AdEvent> onStarted;
    static inline ferrox::Ref<AdEvent> onFinished;
    static inline ferrox::Ref<RewardEvent> onReward;

    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.FlurryAds"); }
    };

    // The native entry points and the callbacks they call.
    class platform {
    public:
        static void ViewOpened();
        static void ViewClosed();
        static void RewardReceived();
        // The native-callable wrappers: each catches and logs what the script side raises, so
        // that nothing unwinds into native code.
        static void ViewOpenedEntry();
        static void ViewClosedEntry();
        static void RewardReceivedEntry();
        // The installed kit, with the callbacks handed to it.
        static FlurryAdsNative& Native();
    };

    FlurryAds() = default;

    static void Init(System::String* apiKey, System::String* adSpaceName,
                     std::uint32_t rewardAmount);
    static bool IsAvailable();
    static std::uint32_t GetExpectedReward() { return _rewardAmount; }
    static void Show();
    static void SetUserID(System::String* userId);
    static void OnFetch();

    static void add_onStarted(AdEvent* handler);
    static void remove_onStarted(AdEvent* handler);
    static void add_onFinished(AdEvent* handler);
    static void remove_onFinished(AdEvent* handler);
    static void add_onReward(RewardEvent* handler);
    static void remove_onReward(RewardEvent* handler);

    // Back to the state before the first Init (test set-up).
    static void ResetForTests();
};

#define VORN_FLURRY_ADS_FETCHER_FIELDS(F)                                                          \
    F(float, COROUTINE_SLEEP_INTERVAL, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<AdEvent>, onFetch, ferrox::kFieldPrivate)

class FlurryAdsFetcher : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FlurryAdsFetcher, OndraEngine::FerroxBehaviour)
public:
    VORN_FLURRY_ADS_FETCHER_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr float kSleepInterval = 180.0f;

    FlurryAdsFetcher() = default;
    void Ctor() { COROUTINE_SLEEP_INTERVAL = kSleepInterval; }

    // Forever: wait `interval` seconds of game time, then raise `onFetch`.
    static ferrox::corlib::IteratorTask FetchLoop(float interval, ferrox::Ref<AdEvent> onFetch);
};

// FlurryAds and FlurryAdsFetcher; the fetcher is a behaviour, so the image follows the engine's.
void RegisterFlurryAdsClasses(ferrox::Image& image);

} // namespace Vorn::FlurryAds
