#include "MoPub/MoPubBridge.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"

namespace Tarnwick::Plugins {
namespace {

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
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
}

void MoPubBridge::showInterstitialAd(const char* adUnitId) {
    if (!m_Kit.ShowInterstitial(Text(adUnitId)))
        ONDRA_LOG("MoPub: no loaded interstitial to show for " + Text(adUnitId));
}

void MoPubBridge::reportApplicationOpen(const char* iTunesAppId) {
    m_Kit.ReportApplicationOpen(Text(iTunesAppId));
}

// The callback is read on the main thread, when the message is delivered; an unset one skips it.
void MoPubBridge::Post(const std::atomic<Vorn::MoPub::InterstitialCallback>& callback,
                       const std::string& adUnitId) {
    m_MainLoop.Post([&callback, adUnitId] {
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

} // namespace Tarnwick::Plugins
