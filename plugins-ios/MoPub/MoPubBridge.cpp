/*
 * Passes ad requests down to the kit and the kit's answers back up to six callback pointers. The
 * constructor makes the bridge the kit's delegate and the destructor takes it off again. Each
 * delegate method only queues its ad unit id through Post, and the main loop later runs the
 * message and makes the call. A request also starts PollExpiry, which queues itself again until
 * the kit's Poll returns false; m_Polling keeps this to one chain at a time.
 */
#include "MoPub/MoPubBridge.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"

namespace Tarnwick::Plugins {
namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// One poll a turn while a loaded ad waits; the kit calls its delegate for what expired.
void PollExpiry(Platform::AdKits::MoPubKit& kit, Platform::MainRunLoop& loop,
                std::shared_ptr<std::atomic<bool>> polling) {
    if (kit.Poll())
        loop.Post([&kit, &loop, polling] { PollExpiry(kit, loop, polling); });
    else
        *polling = false;
}

} // namespace

MoPubBridge::MoPubBridge(Platform::AdKits::MoPubKit& kit, Platform::MainRunLoop& mainLoop)
    : m_Kit(kit), m_MainLoop(mainLoop) {
    m_Kit.SetDelegate(this);
}

MoPubBridge::~MoPubBridge() {
    m_Kit.SetDelegate(nullptr);
}

void MoPubBridge::SetCallbacks(Vorn::MoPub::InterstitialCallback didLoad,
                               Vorn::MoPub::InterstitialCallback didFailToLoad,
                               Vorn::MoPub::InterstitialCallback didDismiss) {
    m_DidLoad = didLoad;
    m_DidFail = didFailToLoad;
    m_DidDismiss = didDismiss;
}

void MoPubBridge::requestInterstitialAd(const char* adUnitId, const char* keywords) {
    m_Kit.RequestInterstitial(Text(adUnitId), Text(keywords));
    // exchange returns the previous value, so of several requests made during one poll chain only
    // the first queues a poll. Once the chain has ended, the next request starts another.
    if (!m_Polling->exchange(true)) {
        Platform::AdKits::MoPubKit& kit = m_Kit;
        Platform::MainRunLoop& loop = m_MainLoop;
        m_MainLoop.Post([&kit, &loop, polling = m_Polling] { PollExpiry(kit, loop, polling); });
    }
}

void MoPubBridge::SetBannerCallbacks(Vorn::MoPub::InterstitialCallback adViewDidLoad,
                                     Vorn::MoPub::InterstitialCallback adViewDidFailToLoad,
                                     Vorn::MoPub::InterstitialCallback interstitialDidExpire) {
    m_AdViewDidLoad = adViewDidLoad;
    m_AdViewDidFail = adViewDidFailToLoad;
    m_DidExpire = interstitialDidExpire;
}

void MoPubBridge::showInterstitialAd(const char* adUnitId) {
    // A refused show is only logged here; no callback is posted from this method.
    if (!m_Kit.ShowInterstitial(Text(adUnitId)))
        ONDRA_LOG("MoPub: no loaded interstitial to show for " + Text(adUnitId));
}

void MoPubBridge::reportApplicationOpen(const char* iTunesAppId) {
    m_Kit.ReportApplicationOpen(Text(iTunesAppId));
}

// The callback is read on the main thread, when the message is delivered; an unset one skips it.
void MoPubBridge::Post(const std::atomic<Vorn::MoPub::InterstitialCallback>& callback,
                       const std::string& adUnitId) {
    // The id is copied because the kit's string need not live until the message runs.
    m_MainLoop.Post([&callback, adUnitId] {
        // A single load, so the pointer tested is the pointer called even if SetCallbacks runs in
        // between.
        if (Vorn::MoPub::InterstitialCallback call = callback.load())
            call(adUnitId.c_str());
    });
}

void MoPubBridge::InterstitialDidLoad(const std::string& adUnitId) {
    Post(m_DidLoad, adUnitId);
}
void MoPubBridge::InterstitialDidFailToLoad(const std::string& adUnitId) {
    Post(m_DidFail, adUnitId);
}
void MoPubBridge::InterstitialDidDismiss(const std::string& adUnitId) {
    Post(m_DidDismiss, adUnitId);
}

void MoPubBridge::AdViewDidLoad(const std::string& adUnitId) {
    Post(m_AdViewDidLoad, adUnitId);
}
void MoPubBridge::AdViewDidFailToLoad(const std::string& adUnitId) {
    Post(m_AdViewDidFail, adUnitId);
}
void MoPubBridge::InterstitialDidExpire(const std::string& adUnitId) {
    Post(m_DidExpire, adUnitId);
}

} // namespace Tarnwick::Plugins
