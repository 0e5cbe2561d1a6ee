/*
 * Shows full-screen interstitial ads one at a time when the configured limits allow it. Two
 * endless coroutines share _requestAction: one starts a prefetch when that field is empty and the
 * player's state has loaded, the other clears it when a prefetch has answered with nothing. Open
 * checks the limits and hands over to ForceOpen, which shows the loaded interstitial, silences the
 * game and stores the time and the day's count in the player preferences. The dismissal restores
 * renderers and audio and empties _requestAction, which lets the next prefetch start.
 */
#include "Services/Ads/MoPubService.h"

#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/MoPub/MoPubPlugin.h"
#include "Services/Ads/SectionText.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Behaviours/WaitForFixedUpdate.h"
#include "engine-api/Input/Handheld.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Vorn::Tarnwick::Services {

namespace {

using UI::GameActions::ActionState;

bool IsOn(Configuration::Switch value) {
    return value == Configuration::Switch::ON;
}

// Turns a null text into an empty one, so the identifiers stored from a missing section or an
// unset entry are never null.
ferrox::StringRef Copy(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}

// Decides between the tablet and the phone ad unit. A generation that is not listed here counts as
// a phone.
bool NameHasIPad(OndraEngine::iPhoneGeneration generation) {
    using G = OndraEngine::iPhoneGeneration;
    switch (generation) {
    case G::iPad1Gen:
    case G::iPad2Gen:
    case G::iPad3Gen:
    case G::iPadMini1Gen:
    case G::iPad4Gen:
    case G::iPad5Gen:
    case G::iPadMini2Gen:
    case G::iPadMini3Gen:
    case G::iPadAir2:
    case G::iPadUnknown:
        return true;
    default:
        return false;
    }
}

} // namespace

FERROX_DESCRIBE(IMoPubConfigurationParameters) {}

FERROX_DESCRIBE(MoPubConfigurationParameters) {
    builder.AddInterface(ferrox::ClassOf<IMoPubConfigurationParameters>());
    // The same field list is expanded in the class with FERROX_DECLARE_FIELD, so a field added to
    // the macro is both declared and recorded.
    VORN_MOPUBCONFIGURATIONPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(IMoPubInitializationParameters) {}

FERROX_DESCRIBE(MoPubInitializationParameters) {
    builder.AddInterface(ferrox::ClassOf<IMoPubInitializationParameters>());
    VORN_MOPUBINITIALIZATIONPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(RequestInterstitialAdAction) {}

FERROX_DESCRIBE(IMoPubService) {}

FERROX_DESCRIBE(MoPubService) {
    builder.AddInterface(ferrox::ClassOf<IMoPubService>());
    VORN_MOPUBSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Request);
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, ForceOpen);
    FERROX_METHOD(builder, ForceRequest);
    FERROX_METHOD(builder, OnLoadComplete);
    FERROX_METHOD(builder, Handle_InterstitialDismissed);
}

ferrox::Ref<MoPubConfigurationParameters>
MoPubConfigurationParameters::New(const Configuration::MoPubCfg* cfg) {
    auto self = ferrox::New<MoPubConfigurationParameters>();
    if (!cfg)
        return self;
    self->_enabled = IsOn(cfg->Switch);
    self->_availableForNonSpendersOnly = IsOn(cfg->MoPubAvailableForNonSpendersOnly);
    self->_sessionNumber = cfg->MoPubSessionNumber;
    self->_numMinutesBeforeNextMoPubAd = cfg->MoPubNumMinutesBeforeNextAd;
    self->_numMinutesBeforeFirstMoPubAd = cfg->MoPubNumMinutesBeforeFirstAd;
    self->_amountPerDay = cfg->MoPubAmountPerDay;
    return self;
}

ferrox::Ref<MoPubInitializationParameters>
MoPubInitializationParameters::New(const Configuration::MoPubCfg* cfg) {
    auto self = ferrox::New<MoPubInitializationParameters>();
    self->_iTunesAppId = Copy(cfg ? cfg->MoPubITunesAppId : ferrox::StringRef());
    self->_moPubAdUnitTablets = Copy(cfg ? cfg->MoPubAdUnitTablets : ferrox::StringRef());
    self->_moPubAdUnitPhones = Copy(cfg ? cfg->MoPubAdUnitPhones : ferrox::StringRef());
    return self;
}

ferrox::Ref<RequestInterstitialAdAction>
RequestInterstitialAdAction::New(std::shared_ptr<MoPub::IMoPub> moPub, std::string adUnitId) {
    auto self = ferrox::New<RequestInterstitialAdAction>();
    // The action shares ownership of the bridge, which therefore lives at least as long as a
    // pending request.
    self->_moPub = std::move(moPub);
    self->_moPubAdUnitId = std::move(adUnitId);
    return self;
}

void RequestInterstitialAdAction::Start() {
    // The base Start runs before the request, because the bridge may answer inside the call and
    // the callback finishes only an action that is in state Started.
    GameAction::Start();
    _prefetch.reset();
    // The callback holds a counted reference, so the action still exists when a late answer
    // arrives, even if the service has dropped it by then.
    ferrox::Ref<RequestInterstitialAdAction> self(this);
    auto prefetch = _moPub->RequestInterstitialAd(
        _moPubAdUnitId, std::string(),
        [self](const MoPub::Ptr<MoPub::IMoPubInterstitialPrefetch>& result) {
            self->_prefetch = result;
            // An action that was ended in the meantime stores the answer but is not finished a
            // second time.
            if (self->actionState() == ActionState::Started)
                self->Finish();
        });
    // A bridge that answers at once has already stored and finished.
    if (!_prefetch)
        _prefetch = std::move(prefetch);
}

MoPubEnvironment
MoPubEnvironment::Engine(AsyncOperations::Coroutines::ICoroutineStarter& /*starter*/) {
    MoPubEnvironment env;
    env.utcNow = [] { return System::DateTime::UtcNow(); };
    env.realtimeSinceStartup = [] { return OndraEngine::Time::get_realtimeSinceStartup(); };
    env.internetReachable = [] {
        return OndraEngine::Application::get_internetReachability() !=
               OndraEngine::NetworkReachability::NotReachable;
    };
    env.isTablet = [] { return NameHasIPad(OndraEngine::iPhone::get_generation()); };
    env.createMoPub = [](const std::string& iTunesAppId) -> std::shared_ptr<MoPub::IMoPub> {
        return std::make_shared<MoPub::MoPub_Cocoa>(iTunesAppId);
    };
    // Both renderer functions share this list through the pointer, and copies of the environment
    // share it too. The weak references do not keep a renderer alive if the scene drops it during
    // an ad.
    auto cache = std::make_shared<std::vector<ferrox::WeakRef<OndraEngine::Renderer>>>();
    env.turnOffSceneRenderers = [cache] {
        // A list with entries means the renderers are already off, so a second call changes
        // nothing until they have been switched back on.
        if (!cache->empty())
            return;
        for (const ferrox::Ref<OndraEngine::Renderer>& renderer :
             OndraEngine::Object::FindObjectsOfType<OndraEngine::Renderer>()) {
            // Only renderers that are enabled now are remembered. One that was hidden before the
            // ad is not in the list and so stays hidden afterwards.
            if (OndraEngine::IsAlive(renderer) && renderer->get_enabled()) {
                cache->push_back(ferrox::WeakRef<OndraEngine::Renderer>(renderer));
                renderer->set_enabled(false);
            }
        }
    };
    env.turnOnSceneRenderers = [cache] {
        for (const auto& weak : *cache)
            if (ferrox::Ref<OndraEngine::Renderer> renderer = weak.Lock();
                OndraEngine::IsAlive(renderer))
                renderer->set_enabled(true);
        // Emptying the list is what lets the next ad switch the renderers off again.
        cache->clear();
    };
    env.waitFixedUpdate = [] {
        return ferrox::Ref<System::Object>(ferrox::New<OndraEngine::WaitForFixedUpdate>().Get());
    };
    return env;
}

MoPubService::~MoPubService() {
    // The manager's events are static: nothing may call a service that is gone.
    if (_managerHandlers.size() == 6) {
        MoPub::MoPubManager::adViewDidFailToLoadAdEvent.Remove(_managerHandlers[0]);
        MoPub::MoPubManager::adViewDidLoadAdEvent.Remove(_managerHandlers[1]);
        MoPub::MoPubManager::interstitialDidDismissEvent.Remove(_managerHandlers[2]);
        MoPub::MoPubManager::interstitialDidExpireEvent.Remove(_managerHandlers[3]);
        MoPub::MoPubManager::interstitialDidFailToLoadAdEvent.Remove(_managerHandlers[4]);
        MoPub::MoPubManager::interstitialDidLoadAdEvent.Remove(_managerHandlers[5]);
    }
}

ferrox::Ref<MoPubService> MoPubService::New(
    ferrox::Ref<System::Object> playerPrefs,
    AsyncOperations::Coroutines::ICoroutineStarter& starter,
    ferrox::Ref<System::Object> configuration, ferrox::Ref<System::Object> initialization,
    ferrox::Ref<Game::Model::Rules::PlayRules> playInfo, ferrox::Ref<System::Object> audioManager,
    ferrox::Ref<SessionCount> getTotalSessionNumbers, ferrox::Ref<OpenMoPubFailed> openFailed,
    ferrox::Ref<Analytics::GameEvents> gameEvents, MoPubEnvironment environment) {
    // Prefs() and Limits() dereference their casts without a test, so a null or an object of the
    // wrong type has to be refused here. The audio manager, play rules and both callbacks may be
    // missing; their users test for that.
    if (!dynamic_cast<IPlayerPrefsWrapper*>(playerPrefs.Get()))
        ferrox::corlib::ThrowArgumentNull("playerPrefsWrapper");
    if (!dynamic_cast<IMoPubConfigurationParameters*>(configuration.Get()))
        ferrox::corlib::ThrowArgumentNull("moPubConfigurationParameters");
    if (!gameEvents)
        ferrox::corlib::ThrowArgumentNull("gameEvents");
    auto self = ferrox::New<MoPubService>();
    self->_playerPrefsWrapper = std::move(playerPrefs);
    self->_moPubConfigurationParameters = std::move(configuration);
    self->_playInfo = std::move(playInfo);
    self->_audioManager = std::move(audioManager);
    self->_getTotalSessionNumbers = std::move(getTotalSessionNumbers);
    self->_openMoPubFailed = std::move(openFailed);
    self->_gameEvents = std::move(gameEvents);
    self->_env = std::move(environment);
    self->_moPubAdUnitId = ferrox::NewString("");
    // Enabled() reads the configuration parameters, so the fields above must be set first. When it
    // is false, no bridge, handlers or coroutines are made, and _requestAction stays empty.
    if (self->Enabled()) {
        auto* ids = dynamic_cast<IMoPubInitializationParameters*>(initialization.Get());
        self->_moPub = self->_env.createMoPub(ids ? SectionText(ids->iTunesAppId()) : "");
        if (ids)
            self->_moPubAdUnitId =
                Copy(self->_env.isTablet() ? ids->MoPubAdUnitTablets() : ids->MoPubAdUnitPhones());
        // The static events get a plain pointer, which does not keep the service alive; the
        // destructor has to remove the handlers in return.
        MoPubService* raw = self.Get();
        auto handler = [raw](void (MoPubService::*event)(const std::string&)) {
            return [raw, event](const std::string& adUnitId) { (raw->*event)(adUnitId); };
        };
        using M = MoPub::MoPubManager;
        using S = MoPubService;
        // The destructor removes these by index, so the order here must match the order there. If
        // a handler is added or taken away, the count of 6 that it tests must change too.
        self->_managerHandlers = {
            M::adViewDidFailToLoadAdEvent.Add(handler(&S::AdViewDidFailToLoadAdEvent)),
            M::adViewDidLoadAdEvent.Add(handler(&S::AdViewDidLoadAdEvent)),
            M::interstitialDidDismissEvent.Add(handler(&S::InterstitialDidDismissEvent)),
            M::interstitialDidExpireEvent.Add(handler(&S::InterstitialDidExpireEvent)),
            M::interstitialDidFailToLoadAdEvent.Add(handler(&S::InterstitialDidFailToLoadAdEvent)),
            M::interstitialDidLoadAdEvent.Add(handler(&S::InterstitialDidLoadAdEvent)),
        };
        // The coroutines may start before OnLoadComplete is hooked below, since neither goes on to
        // request or drop a prefetch until _isLoadComplete is set.
        starter.StartCoroutine(RequestInterstitialAdCoroutine(self));
        starter.StartCoroutine(CheckInterstitialAdCoroutine(self));
    }
    // Combine appends to the handlers already on the event; a plain assignment would drop the
    // other listeners.
    self->_gameEvents->OnLoadComplete = ferrox::corlib::Combine(
        self->_gameEvents->OnLoadComplete,
        Analytics::GameEventTypes::OnPlayRules::Create<&MoPubService::OnLoadComplete>(self));
    return self;
}

void MoPubService::AdViewDidFailToLoadAdEvent(const std::string&) {}

void MoPubService::AdViewDidLoadAdEvent(const std::string&) {
    Analytics::Raise(_gameEvents->OnADDisplay, ferrox::NewString("MOPUB"));
}

void MoPubService::InterstitialDidDismissEvent(const std::string&) {
    Analytics::Raise(_gameEvents->OnADClicked, ferrox::NewString("MOPUB"));
}

void MoPubService::InterstitialDidExpireEvent(const std::string&) {}

void MoPubService::InterstitialDidFailToLoadAdEvent(const std::string&) {}

void MoPubService::InterstitialDidLoadAdEvent(const std::string&) {}

void MoPubService::TurnOffSceneRenderers() {
    if (_env.turnOffSceneRenderers)
        _env.turnOffSceneRenderers();
}

void MoPubService::TurnOnSceneRenderers() {
    if (_env.turnOnSceneRenderers)
        _env.turnOnSceneRenderers();
}

bool MoPubService::Enabled() {
    return Limits().Enabled();
}

// New has checked this cast, so the result is dereferenced directly.
IMoPubConfigurationParameters& MoPubService::Limits() {
    return *dynamic_cast<IMoPubConfigurationParameters*>(_moPubConfigurationParameters.Get());
}

IPlayerPrefsWrapper& MoPubService::Prefs() {
    return *dynamic_cast<IPlayerPrefsWrapper*>(_playerPrefsWrapper.Get());
}

// Null when no audio manager was given; callers then leave sound and music alone.
UIIoC::Game::Audio::IAudioManager* MoPubService::Audio() {
    return dynamic_cast<UIIoC::Game::Audio::IAudioManager*>(_audioManager.Get());
}

void MoPubService::OnLoadComplete(ferrox::Ref<Game::Model::Rules::PlayRules>) {
    // Releases both coroutines. Nothing here sets the flag back, so later loads make no
    // difference.
    _isLoadComplete = true;
}

bool MoPubService::Request(ferrox::StringRef) {
    if (!Enabled())
        return false;
    return Open(false);
}

System::DateTime MoPubService::LastOpenTime() {
    // The time is kept as the decimal text of DateTime's 64-bit binary form, as SpendInterstitial
    // writes it.
    const std::string text = SectionText(Prefs().GetString(ferrox::NewString(LAST_OPEN_TIME_KEY)));
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The whole text has to be a number: "12x" stops before the end and reads as 0, as does an
    // empty text. Zero is the earliest date, so a player who has never seen an ad has waited far
    // longer than a normal pause between ads.
    if (error != std::errc() || end != text.data() + text.size())
        binary = 0;
    try {
        return System::DateTime::FromBinary(binary);
    } catch (const ferrox::ScriptException&) {
        // Ticks out of range read as the earliest date, like text that does not parse.
        return System::DateTime::MinValue();
    }
}

bool MoPubService::Open(bool force) {
    if (!Enabled())
        return false;
    // Must run before the counter is read below, or yesterday's count could still refuse today's
    // first ad.
    CheckCounter();
    IMoPubConfigurationParameters& limits = Limits();
    const float spent = _playInfo ? _playInfo->GetPlayState()->iapRealMoneySpent : 0.0f;
    const System::DateTime now = _env.utcNow();
    const double sinceLast = now.Subtract(LastOpenTime()).TotalMinutes();
    // Whole minutes since the application started: 179 seconds give 2 and fail a limit of 3, 180
    // seconds give 3 and pass.
    const double sinceStart = std::floor(_env.realtimeSinceStartup() / 60.0f);
    // Without play rules the step is 0, which is below FIRST_STEP_WITH_ADS, so Open refuses.
    const auto step = _playInfo ? static_cast<std::int32_t>(_playInfo->GetTutorialStep()) : 0;
    const std::int32_t sessions = _getTotalSessionNumbers ? _getTotalSessionNumbers->Invoke() : 0;
    if (limits.AvailableForNonSpendersOnly() && spent > 0.0f)
        return false;
    // Part minutes do not count: with a limit of 5, an ad 4 minutes 59 seconds ago still refuses
    // and one exactly 5 minutes ago does not.
    if (std::floor(sinceLast) < limits.NumMinutesBeforeNextMoPubAd())
        return false;
    if (sinceStart < limits.NumMinutesBeforeFirstMoPubAd())
        return false;
    // More than the day's amount refused: the amount plus one are shown a day.
    if (Prefs().GetInt(ferrox::NewString(COUNTER_PER_DAY_KEY)) > limits.AmountPerDay())
        return false;
    if (step < FIRST_STEP_WITH_ADS)
        return false;
    if (sessions < limits.SessionNumber())
        return false;
    return ForceOpen(force);
}

bool MoPubService::ForceOpen(bool force) {
    // The limits checked by Open are not looked at here; a caller that comes directly needs only a
    // network, no ad on screen and a loaded interstitial.
    if (!_env.internetReachable() || _isInterfaceOpened)
        return false;
    MoPub::Ptr<MoPub::IMoPubInterstitial> loaded;
    // Stays null when there is no request, no prefetch handle yet, or a prefetch without a result;
    // all three take the failure path below.
    if (_requestAction && _requestAction->MoPubInterstitialPrefetch())
        loaded = _requestAction->MoPubInterstitialPrefetch()->result();
    if (loaded) {
        _isInterfaceOpened = true;
        TurnOffSceneRenderers();
        if (UIIoC::Game::Audio::IAudioManager* audio = Audio()) {
            // The player's settings must be read before the two calls below switch them off,
            // because the dismissal puts back exactly these values.
            _soundSettingsValue = audio->get_isSoundEnabled();
            _musicSettingsValue = audio->get_isMusicEnabled();
            audio->set_isSoundEnabled(false);
            audio->set_isMusicEnabled(false);
        }
        // The callback can outlive the service; the weak reference then fails to lock and the
        // dismissal is ignored.
        ferrox::WeakRef<MoPubService> weak{ferrox::Ref<MoPubService>(this)};
        // The show lives until its dismissal: the bridge's show listens only while it is held.
        _show = loaded->Show([weak](const MoPub::Ptr<MoPub::IMoPubInterstitialShow>&) {
            if (ferrox::Ref<MoPubService> self = weak.Lock())
                self->Handle_InterstitialDismissed();
        });
        // Only an interstitial that was shown uses up the pause and the day's count; a failed open
        // leaves both as they were.
        SpendInterstitial();
        return true;
    }
    if (force && _openMoPubFailed)
        _openMoPubFailed->Invoke();
    // Drops a prefetch that came back empty right away, so a new one can start without waiting for
    // the periodic check.
    if (_requestAction)
        ForceRequest();
    return false;
}

void MoPubService::ForceRequest() {
    if (!_requestAction)
        return;
    const ActionState state = _requestAction->actionState();
    const auto& prefetch = _requestAction->MoPubInterstitialPrefetch();
    // Drops the action only if it has ended and its prefetch holds no interstitial. One still
    // under way is left to finish, and a loaded interstitial is kept for the next open. The empty
    // field is the signal for RequestInterstitialAdCoroutine to ask again.
    if ((state == ActionState::Finished || state == ActionState::Terminated) && prefetch &&
        !prefetch->result())
        _requestAction = nullptr;
}

void MoPubService::SpendInterstitial() {
    const std::string binary = std::to_string(_env.utcNow().ToBinary());
    // The time has to be stored before CheckCounter, which takes the current day from it. With the
    // order reversed, the first ad of a day would leave the older day in place and the next check
    // would reset the count.
    Prefs().SetString(ferrox::NewString(LAST_OPEN_TIME_KEY), ferrox::NewString(binary));
    CheckCounter();
    Prefs().AddDelta(ferrox::NewString(COUNTER_PER_DAY_KEY), 1);
}

// Starts a new count when the stored day is not today. Say the last ad was on day 40 and today is
// day 41: Open's check keeps 40 and sets the count to 0. Once an ad is shown, SpendInterstitial
// stores the time first, so its check writes 41 and the count becomes 1. Later checks that day
// find 41 and leave the count alone.
void MoPubService::CheckCounter() {
    IPlayerPrefsWrapper& prefs = Prefs();
    const ferrox::StringRef dayKey = ferrox::NewString(CURRENT_DAY_KEY);
    if (prefs.GetInt(dayKey) == _env.utcNow().DayOfYear())
        return;
    prefs.SetInt(dayKey, LastOpenTime().DayOfYear());
    prefs.SetInt(ferrox::NewString(COUNTER_PER_DAY_KEY), 0);
}

void MoPubService::Handle_InterstitialDismissed() {
    // Undoes what ForceOpen switched off, with the sound and music values saved there.
    TurnOnSceneRenderers();
    if (UIIoC::Game::Audio::IAudioManager* audio = Audio()) {
        audio->set_isMusicEnabled(_musicSettingsValue);
        audio->set_isSoundEnabled(_soundSettingsValue);
    }
    _isInterfaceOpened = false;
    // The interstitial is used up; clearing the action lets RequestInterstitialAdCoroutine fetch
    // the next one.
    _requestAction = nullptr;
    _show.reset();
}

bool MoPubService::Waiting() const {
    // No action counts as not waiting, so a coroutine does not hang if the action is dropped while
    // it waits.
    if (!_requestAction)
        return false;
    const ActionState state = _requestAction->actionState();
    return state == ActionState::Created || state == ActionState::Started;
}

ferrox::corlib::IteratorTask
MoPubService::RequestInterstitialAdCoroutine(ferrox::Ref<MoPubService> self) {
    for (;;) {
        // One action exists at a time. A loaded one holds the loop here until it has been shown
        // and dismissed, an empty one until ForceRequest drops it.
        while (self->_requestAction || !self->_isLoadComplete)
            co_yield self->_env.waitFixedUpdate();
        self->_requestAction =
            RequestInterstitialAdAction::New(self->_moPub, SectionText(self->_moPubAdUnitId));
        self->_requestAction->Start();
        // Any answer ends this wait, with or without an interstitial; the loop then returns to the
        // wait above.
        while (self->Waiting())
            co_yield self->_env.waitFixedUpdate();
    }
}

ferrox::corlib::IteratorTask
MoPubService::CheckInterstitialAdCoroutine(ferrox::Ref<MoPubService> self) {
    for (;;) {
        // Real time: skip a frame, then wait until the interval has passed since the wait began.
        const float start = self->_env.realtimeSinceStartup();
        co_yield nullptr;
        // With a start at 100 seconds the wait ends on the first frame at or after 130. The
        // interval begins anew on each round, so time spent in the waits below is added to it.
        while (self->_env.realtimeSinceStartup() - start < REQUEST_TIME_INTERVAL)
            co_yield nullptr;
        while (!self->_requestAction || !self->_isLoadComplete)
            co_yield self->_env.waitFixedUpdate();
        // A request still under way is allowed to answer first, since ForceRequest would not touch
        // it and the round would be lost.
        while (self->Waiting())
            co_yield self->_env.waitFixedUpdate();
        self->ForceRequest();
    }
}

void RegisterMoPubServiceClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterInterface<IMoPubConfigurationParameters>(image, ns);
    ferrox::RegisterInterface<IMoPubInitializationParameters>(image, ns);
    ferrox::RegisterInterface<IMoPubService>(image, ns);
    ferrox::RegisterClass<MoPubConfigurationParameters>(image, ns);
    ferrox::RegisterClass<MoPubInitializationParameters>(image, ns);
    ferrox::RegisterClass<RequestInterstitialAdAction>(image, ns);
    ferrox::RegisterClass<MoPubService>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
