// Vorn.Tarnwick.Services.MoPubService: full-screen interstitial ads within the limits of the
// client configuration's MoPub section (first ad, pause between ads, ads per day, sessions,
// tutorial, spenders). One interstitial is prefetched at a time once the player's state has
// loaded; while one is on screen the scene's renderers, sound and music are off and come back
// exactly as they were. Switched off, the service never makes the bridge and refuses every open.
#pragma once

#include "Platform/MoPub/MoPub.h"
#include "Services/Configuration/ClientCfg.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}
namespace Vorn::Tarnwick::UIIoC::Game::Audio {
class IAudioManager;
}

namespace Vorn::Tarnwick::Services {

class ClientConfiguration;
class IPlayerPrefsWrapper;

class IMoPubConfigurationParameters {
    FERROX_INTERFACE(IMoPubConfigurationParameters)
public:
    virtual ~IMoPubConfigurationParameters() = default;
    virtual bool Enabled() = 0;
    virtual bool AvailableForNonSpendersOnly() = 0;
    virtual std::int32_t SessionNumber() = 0;
    virtual std::int32_t NumMinutesBeforeNextMoPubAd() = 0;
    virtual std::int32_t NumMinutesBeforeFirstMoPubAd() = 0;
    virtual std::int32_t AmountPerDay() = 0;
};

class IMoPubInitializationParameters {
    FERROX_INTERFACE(IMoPubInitializationParameters)
public:
    virtual ~IMoPubInitializationParameters() = default;
    virtual ferrox::StringRef iTunesAppId() = 0;
    virtual ferrox::StringRef MoPubAdUnitTablets() = 0;
    virtual ferrox::StringRef MoPubAdUnitPhones() = 0;
};

#define VORN_MOPUBCONFIGURATIONPARAMETERS_FIELDS(F)                                                \
    F(bool, _enabled, ferrox::kFieldPrivate)                                                       \
    F(bool, _availableForNonSpendersOnly, ferrox::kFieldPrivate)                                   \
    F(std::int32_t, _sessionNumber, ferrox::kFieldPrivate)                                         \
    F(std::int32_t, _numMinutesBeforeNextMoPubAd, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _numMinutesBeforeFirstMoPubAd, ferrox::kFieldPrivate)                          \
    F(std::int32_t, _amountPerDay, ferrox::kFieldPrivate)

class MoPubConfigurationParameters final : public System::Object,
                                           public IMoPubConfigurationParameters {
    FERROX_CLASS(MoPubConfigurationParameters, System::Object)
public:
    VORN_MOPUBCONFIGURATIONPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    MoPubConfigurationParameters() = default;
    // A missing section reads as switched off.
    static ferrox::Ref<MoPubConfigurationParameters> New(const Configuration::MoPubCfg* cfg);

    bool Enabled() override { return _enabled; }
    bool AvailableForNonSpendersOnly() override { return _availableForNonSpendersOnly; }
    std::int32_t SessionNumber() override { return _sessionNumber; }
    std::int32_t NumMinutesBeforeNextMoPubAd() override { return _numMinutesBeforeNextMoPubAd; }
    std::int32_t NumMinutesBeforeFirstMoPubAd() override { return _numMinutesBeforeFirstMoPubAd; }
    std::int32_t AmountPerDay() override { return _amountPerDay; }
};

#define VORN_MOPUBINITIALIZATIONPARAMETERS_FIELDS(F)                                               \
    F(ferrox::StringRef, _iTunesAppId, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _moPubAdUnitTablets, ferrox::kFieldPrivate)                               \
    F(ferrox::StringRef, _moPubAdUnitPhones, ferrox::kFieldPrivate)

class MoPubInitializationParameters final : public System::Object,
                                            public IMoPubInitializationParameters {
    FERROX_CLASS(MoPubInitializationParameters, System::Object)
public:
    VORN_MOPUBINITIALIZATIONPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    MoPubInitializationParameters() = default;
    // A missing section gives empty identifiers.
    static ferrox::Ref<MoPubInitializationParameters> New(const Configuration::MoPubCfg* cfg);

    ferrox::StringRef iTunesAppId() override { return _iTunesAppId; }
    ferrox::StringRef MoPubAdUnitTablets() override { return _moPubAdUnitTablets; }
    ferrox::StringRef MoPubAdUnitPhones() override { return _moPubAdUnitPhones; }
};

class IMoPubService {
    FERROX_INTERFACE(IMoPubService)
public:
    virtual ~IMoPubService() = default;
    // The placement is not used: false when switched off, else Open(false).
    virtual bool Request(ferrox::StringRef placement) = 0;
    // Whether an interstitial was shown; `force` only decides whether a failed open is reported.
    virtual bool Open(bool force) = 0;
};

// One interstitial prefetch as a game action: finished when the bridge has answered, with or
// without an interstitial.
class RequestInterstitialAdAction final : public UI::GameActions::GameAction {
    FERROX_CLASS(RequestInterstitialAdAction, UI::GameActions::GameAction)
public:
    RequestInterstitialAdAction() = default;
    static ferrox::Ref<RequestInterstitialAdAction> New(std::shared_ptr<MoPub::IMoPub> moPub,
                                                        std::string adUnitId);
    void Start() override;
    const MoPub::Ptr<MoPub::IMoPubInterstitialPrefetch>& MoPubInterstitialPrefetch() const {
        return _prefetch;
    }

private:
    std::shared_ptr<MoPub::IMoPub> _moPub;
    std::string _moPubAdUnitId;
    MoPub::Ptr<MoPub::IMoPubInterstitialPrefetch> _prefetch;
};

// What the service asks of the engine and the device; the defaults ask the engine, tests set
// their own.
struct MoPubEnvironment {
    std::function<System::DateTime()> utcNow;
    std::function<float()> realtimeSinceStartup;
    std::function<bool()> internetReachable;
    // The device generation's name contains "iPad".
    std::function<bool()> isTablet;
    std::function<std::shared_ptr<MoPub::IMoPub>(const std::string& iTunesAppId)> createMoPub;
    // Switches every enabled renderer of the scene off and remembers them / back on.
    std::function<void()> turnOffSceneRenderers;
    std::function<void()> turnOnSceneRenderers;
    // The two fixed-step and frame waits the coroutines yield.
    std::function<ferrox::Ref<System::Object>()> waitFixedUpdate;

    static MoPubEnvironment Engine(AsyncOperations::Coroutines::ICoroutineStarter& starter);
};

using SessionCount = System::Func<std::int32_t>;
using OpenMoPubFailed = System::Action<>;

#define VORN_MOPUBSERVICE_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::RequestInterstitialAdAction>, _requestAction,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerPrefsWrapper, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _moPubConfigurationParameters, ferrox::kFieldPrivate)           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::StringRef, _moPubAdUnitId, ferrox::kFieldPrivate)                                    \
    F(bool, _isInterfaceOpened, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::SessionCount>, _getTotalSessionNumbers,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::OpenMoPubFailed>, _openMoPubFailed,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _soundSettingsValue, ferrox::kFieldPrivate)                                            \
    F(bool, _musicSettingsValue, ferrox::kFieldPrivate)                                            \
    F(bool, _isLoadComplete, ferrox::kFieldPrivate)

class MoPubService final : public System::Object, public IMoPubService {
    FERROX_CLASS(MoPubService, System::Object)
public:
    static constexpr float REQUEST_TIME_INTERVAL = 30.0f;
    static constexpr const char* LAST_OPEN_TIME_KEY = "MoPubService.LastOpenTime";
    static constexpr const char* COUNTER_PER_DAY_KEY = "MoPubService.CounterPerDay";
    static constexpr const char* CURRENT_DAY_KEY = "MoPubService.CurrentDay";
    // The first tutorial step after FinalDialog (AllianceBaseExplain).
    static constexpr std::int32_t FIRST_STEP_WITH_ADS = 19;

    VORN_MOPUBSERVICE_FIELDS(FERROX_DECLARE_FIELD)

    MoPubService() = default;
    ~MoPubService() override;
    // playerPrefs: the IPlayerPrefsWrapper; configuration: the IMoPubConfigurationParameters;
    // initialization: the IMoPubInitializationParameters; audioManager: the IAudioManager. The
    // coroutines start on `starter` when enabled.
    static ferrox::Ref<MoPubService>
    New(ferrox::Ref<System::Object> playerPrefs,
        AsyncOperations::Coroutines::ICoroutineStarter& starter,
        ferrox::Ref<System::Object> configuration, ferrox::Ref<System::Object> initialization,
        ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<SessionCount> getTotalSessionNumbers,
        ferrox::Ref<OpenMoPubFailed> openFailed, ferrox::Ref<Analytics::GameEvents> gameEvents,
        MoPubEnvironment environment);

    bool Request(ferrox::StringRef placement) override;
    bool Open(bool force) override;
    bool ForceOpen(bool force);
    void ForceRequest();
    void OnLoadComplete(ferrox::Ref<Game::Model::Rules::PlayRules> rules);
    void Handle_InterstitialDismissed();

    // The SDK manager's events: a shown banner and a dismissed interstitial are reported to the
    // game events ("MOPUB"); the others change nothing.
    void AdViewDidFailToLoadAdEvent(const std::string& adUnitId);
    void AdViewDidLoadAdEvent(const std::string& adUnitId);
    void InterstitialDidDismissEvent(const std::string& adUnitId);
    void InterstitialDidExpireEvent(const std::string& adUnitId);
    void InterstitialDidFailToLoadAdEvent(const std::string& adUnitId);
    void InterstitialDidLoadAdEvent(const std::string& adUnitId);

    // The two coroutines, forever: prefetch when there is none; drop a prefetch that found
    // nothing every REQUEST_TIME_INTERVAL seconds of real time.
    static ferrox::corlib::IteratorTask
    RequestInterstitialAdCoroutine(ferrox::Ref<MoPubService> self);
    static ferrox::corlib::IteratorTask
    CheckInterstitialAdCoroutine(ferrox::Ref<MoPubService> self);

private:
    bool Enabled();
    IMoPubConfigurationParameters& Limits();
    IPlayerPrefsWrapper& Prefs();
    UIIoC::Game::Audio::IAudioManager* Audio();
    void CheckCounter();
    void SpendInterstitial();
    System::DateTime LastOpenTime();
    bool Waiting() const;
    // The scene's enabled renderers off while an interstitial is shown, and back on.
    void TurnOffSceneRenderers();
    void TurnOnSceneRenderers();

    std::shared_ptr<MoPub::IMoPub> _moPub;
    MoPub::Ptr<MoPub::IMoPubInterstitialShow> _show;
    MoPubEnvironment _env;
    std::vector<std::uint64_t> _managerHandlers;
};

void RegisterMoPubServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
