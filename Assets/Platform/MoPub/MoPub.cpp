/*
 * Runs interstitial ads as pollable operations, once against the ad plug-in and once as a timed
 * emulation. In the plug-in variant a prefetch subscribes to MoPubManager's static events, asks
 * the binding for an ad and finishes on the load or failure event; showing the loaded ad finishes
 * on the dismiss event. The emulation replaces those events with coroutines that wait a fixed
 * time. In both, any result or exception is set first, then the finished flag, and the callback
 * runs last, so it sees a completed operation.
 */
#include "Platform/MoPub/MoPub.h"

#include "Foundation/Async/Engine/EngineCoroutines.h"
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <chrono>
#include <random>

namespace Vorn::MoPub {
namespace {

// The manager's scene object, made once and again after it was destroyed.
Engine::EngineObjectId g_ManagerObject = 0;

// Each MoPub_Cocoa constructor calls this, so several instances share one scene object. An id of 0
// means none was made; the id of a destroyed object fails the isAlive test and is replaced by a
// new one.
void EnsureManager() {
    Engine::EngineCoroutines& engine = Engine::GetEngineCoroutines();
    if (g_ManagerObject != 0 && engine.isAlive(g_ManagerObject))
        return;
    g_ManagerObject = engine.newGameObject(std::string(MoPub_Cocoa::MANAGER_OBJECT_NAME));
    if (g_ManagerObject == 0)
        return; // no engine: the events are raised all the same
    // The manager has to outlive the scene that happened to be loaded when it was made.
    engine.dontDestroyOnLoad(g_ManagerObject);
    engine.addBehaviour(g_ManagerObject, "Vorn.MoPub.MoPubManager");
}

AsyncOperations::Error LoadFailed() {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), kLoadFailedMessage);
}

} // namespace

MoPub_Cocoa::MoPub_Cocoa(const std::string& iTunesAppId) {
    EnsureManager();
    const ferrox::StringRef key = ferrox::NewString(std::string(MOPUB_OPEN_REPORTED));
    // Only the presence of the key counts; the stored 1 is not read back. While the preferences
    // keep the key, later constructions skip the application-open report.
    if (!OndraEngine::PlayerPrefs::HasKey(key.Get())) {
        OndraEngine::PlayerPrefs::SetInt(key.Get(), 1);
        Binding().reportApplicationOpen(iTunesAppId.c_str());
    }
}

Ptr<IMoPubInterstitialPrefetch> MoPub_Cocoa::RequestInterstitialAd(const std::string& adUnitId,
                                                                   const std::string& keywords,
                                                                   PrefetchCallback onFinish) {
    // One prefetch per object at a time. One that has loaded or failed is simply replaced, and
    // since the finished flag is set before the callback, a callback may already request the next
    // ad.
    if (_moPubPrefetcher && !_moPubPrefetcher->isFinished())
        ferrox::Throw<System::NotImplementedException>(kPrefetchBusyMessage);
    auto prefetch = std::make_shared<MoPubPrefetcher>(adUnitId, std::move(onFinish));
    // Stored before Start because the request can finish inside that call: without a kit the
    // failure comes at once and onFinish runs before this method returns. If that callback
    // requests another ad, a later assignment here would overwrite the newer prefetch.
    _moPubPrefetcher = prefetch;
    prefetch->Start(keywords);
    return prefetch;
}

MoPub_Cocoa::MoPubPrefetcher::MoPubPrefetcher(std::string adUnitId, PrefetchCallback onFinish)
    : _adUnitId(std::move(adUnitId)), _onFinish(std::move(onFinish)) {}

MoPub_Cocoa::MoPubPrefetcher::~MoPubPrefetcher() {
    Unsubscribe();
}

// The handlers hold the prefetch weakly: a prefetch nobody keeps is gone, and so are they.
void MoPub_Cocoa::MoPubPrefetcher::Start(const std::string& keywords) {
    std::weak_ptr<MoPubPrefetcher> weak = weak_from_this();
    // Both handlers are added before the request goes out; a binding that answers at once would
    // otherwise find nobody listening and the prefetch would stay unfinished.
    _loadHandler = MoPubManager::interstitialDidLoadAdEvent.Add([weak](const std::string&) {
        // The locked pointer keeps the prefetch alive until Finish returns, even if the callback
        // drops the other references.
        if (auto self = weak.lock()) {
            self->_result = std::make_shared<MoPubInterstitial>(self->_adUnitId);
            self->Finish();
        }
    });
    _failHandler = MoPubManager::interstitialDidFailToLoadAdEvent.Add([weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->_exception = LoadFailed();
            self->Finish();
        }
    });
    Binding().requestInterstitialAd(_adUnitId.c_str(), keywords.c_str());
}

void MoPub_Cocoa::MoPubPrefetcher::Unsubscribe() {
    // Event ids start at 1, so 0 stands for not subscribed. Zeroing both below lets the destructor
    // call this again after Finish without effect.
    if (_loadHandler != 0)
        MoPubManager::interstitialDidLoadAdEvent.Remove(_loadHandler);
    if (_failHandler != 0)
        MoPubManager::interstitialDidFailToLoadAdEvent.Remove(_failHandler);
    _loadHandler = _failHandler = 0;
}

// Drops both subscriptions first: whichever message came, a further one no longer reaches this
// prefetch, so the callback runs once.
void MoPub_Cocoa::MoPubPrefetcher::Finish() {
    Unsubscribe();
    _isFinished = true;
    if (_onFinish)
        _onFinish(shared_from_this());
}

void MoPub_Cocoa::MoPubPrefetcher::Cancel() {
    ferrox::Throw<System::NotImplementedException>(kPrefetchCancelMessage);
}

ferrox::Ref<System::Object> MoPub_Cocoa::MoPubPrefetcher::GetEnumerator() {
    // Waiting does not keep the prefetch alive; if it is destroyed meanwhile, the wait ends
    // instead of polling forever.
    std::weak_ptr<MoPubPrefetcher> weak = weak_from_this();
    return AsyncOperations::WaitUntil([weak] {
        auto self = weak.lock();
        return !self || self->_isFinished;
    });
}

Ptr<IMoPubInterstitialShow> MoPub_Cocoa::MoPubInterstitial::Show(ShowCallback onFinish) {
    auto show = std::make_shared<MoPubInterstitialShow>(std::move(onFinish));
    // The interstitial keeps no reference to the show. The caller must hold the returned pointer
    // until the ad is closed, or the destructor unsubscribes and onFinish is not called.
    show->Start(_adUnitId);
    return show;
}

MoPub_Cocoa::MoPubInterstitialShow::~MoPubInterstitialShow() {
    if (_dismissHandler != 0)
        MoPubManager::interstitialDidDismissEvent.Remove(_dismissHandler);
}

void MoPub_Cocoa::MoPubInterstitialShow::Start(const std::string& adUnitId) {
    Binding().showInterstitialAd(adUnitId.c_str());
    std::weak_ptr<MoPubInterstitialShow> weak = weak_from_this();
    _dismissHandler = MoPubManager::interstitialDidDismissEvent.Add([weak](const std::string&) {
        auto self = weak.lock();
        if (!self)
            return;
        // Raise runs this closure from its own copy of the handler list, so removing the entry
        // does not destroy the closure in mid-call. The zeroed id tells the destructor that
        // nothing is left to remove.
        MoPubManager::interstitialDidDismissEvent.Remove(self->_dismissHandler);
        self->_dismissHandler = 0;
        self->_isFinished = true;
        if (self->_onFinish)
            self->_onFinish(self);
    });
}

void MoPub_Cocoa::MoPubInterstitialShow::Cancel() {
    ferrox::Throw<System::NotImplementedException>(kShowCancelMessage);
}

ferrox::Ref<System::Object> MoPub_Cocoa::MoPubInterstitialShow::GetEnumerator() {
    std::weak_ptr<MoPubInterstitialShow> weak = weak_from_this();
    return AsyncOperations::WaitUntil([weak] {
        auto self = weak.lock();
        return !self || self->_isFinished;
    });
}

Ptr<IMoPubInterstitialPrefetch> MoPub_Dummy::RequestInterstitialAd(const std::string&,
                                                                   const std::string&,
                                                                   PrefetchCallback onFinish) {
    if (_moPubPrefetcher && !_moPubPrefetcher->isFinished())
        ferrox::Throw<System::NotImplementedException>(kPrefetchBusyMessage);
    auto prefetch = std::make_shared<MoPubPrefetcher>(_coroutineStarter, std::move(onFinish));
    _moPubPrefetcher = prefetch;
    prefetch->Start();
    return prefetch;
}

void MoPub_Dummy::MoPubPrefetcher::Start() {
    _starter.StartCoroutine(Load(shared_from_this()));
}

// Static, with the prefetch passed by value: the coroutine's frame owns a reference across the
// wait, so the load completes even if the caller dropped the prefetch.
ferrox::corlib::IteratorTask MoPub_Dummy::MoPubPrefetcher::Load(Ptr<MoPubPrefetcher> self) {
    co_yield OndraEngine::WaitForSeconds::New(LOADING_TIME);
    std::mt19937 random(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // Both bounds are inclusive, giving 100 equally likely numbers: 0 to 49 load an ad, 50 to 99
    // fail, so callers meet both outcomes about equally often.
    const int number = std::uniform_int_distribution<int>(0, 99)(random);
    if (number < 50)
        self->_result = std::make_shared<MoPubInterstitial>(self->_starter);
    else
        self->_exception = LoadFailed();
    self->_isFinished = true;
    if (self->_onFinish)
        self->_onFinish(self);
}

void MoPub_Dummy::MoPubPrefetcher::Cancel() {
    ferrox::Throw<System::NotImplementedException>(kPrefetchCancelMessage);
}

ferrox::Ref<System::Object> MoPub_Dummy::MoPubPrefetcher::GetEnumerator() {
    // Unlike the plug-in variant, the wait holds a strong reference; the coroutine sets the flag
    // in the end, which ends the wait and releases it.
    Ptr<MoPubPrefetcher> self = shared_from_this();
    return AsyncOperations::WaitUntil([self] { return self->_isFinished; });
}

Ptr<IMoPubInterstitialShow> MoPub_Dummy::MoPubInterstitial::Show(ShowCallback onFinish) {
    auto show = std::make_shared<MoPubInterstitialShow>(std::move(onFinish));
    show->Start(_starter);
    return show;
}

void MoPub_Dummy::MoPubInterstitialShow::Start(
    AsyncOperations::Coroutines::ICoroutineStarter& starter) {
    starter.StartCoroutine(Wait(shared_from_this()));
}

ferrox::corlib::IteratorTask
MoPub_Dummy::MoPubInterstitialShow::Wait(Ptr<MoPubInterstitialShow> self) {
    // The emulated ad closes by itself after SHOW_TIME; there is no failure path, matching the
    // null exception().
    co_yield OndraEngine::WaitForSeconds::New(SHOW_TIME);
    self->_isFinished = true;
    if (self->_onFinish)
        self->_onFinish(self);
}

void MoPub_Dummy::MoPubInterstitialShow::Cancel() {
    ferrox::Throw<System::NotImplementedException>(kShowCancelMessage);
}

ferrox::Ref<System::Object> MoPub_Dummy::MoPubInterstitialShow::GetEnumerator() {
    Ptr<MoPubInterstitialShow> self = shared_from_this();
    return AsyncOperations::WaitUntil([self] { return self->_isFinished; });
}

void RegisterMoPubClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MoPubManager>(image, "Vorn.MoPub");
}

} // namespace Vorn::MoPub
