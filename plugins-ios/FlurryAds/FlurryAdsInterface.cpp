/*
 * Carries script requests to the ad SDK and the SDK's delegate calls back to script callbacks. The
 * first initialisation makes the one delegate, registers it and asks for an ad; dismissing a
 * full-screen ad queues the next fetch and then the closed callback. Fetches and callbacks go
 * through the main run loop, while the bridge's other kit calls run on the calling thread. A mutex
 * guards the delegate's creation and lookup.
 */
#include "FlurryAds/FlurryAdsInterface.h"

#include "Host/MainRunLoop.h"

#include <algorithm>
#include <map>

namespace Tarnwick::Plugins {
namespace {

// The application's only window and its root view controller, by name.
constexpr const char* kRootViewController = "root";
constexpr const char* kRootView = "root.view";

// Building a std::string from a null pointer is undefined, so null becomes an empty text here.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

FlurryAdsInterface::FlurryAdsInterface(Platform::AdKits::FlurryKit& kit,
                                       Platform::MainRunLoop& mainLoop, const Callbacks& callbacks,
                                       std::string adSpaceName)
    : m_Kit(kit), m_MainLoop(mainLoop), m_Callbacks(callbacks),
      m_AdSpaceName(std::move(adSpaceName)) {}

void FlurryAdsInterface::FetchAd() {
    m_MainLoop.Post([this] {
        m_Kit.FetchAd(m_AdSpaceName, m_Kit.MainScreenBounds(),
                      Platform::AdKits::kFlurryFullScreenSize);
    });
}

// The pointer is read when the task runs on the main thread; an unset one is skipped.
void FlurryAdsInterface::Post(const std::atomic<Vorn::FlurryAds::AdCallback>& callback) {
    // The reference is captured, not the pointer's present value, so the callbacks object must
    // still exist when the task runs.
    m_MainLoop.Post([&callback] {
        if (Vorn::FlurryAds::AdCallback call = callback.load())
            call();
    });
}

bool FlurryAdsInterface::ShouldDisplayAd(const std::string&, bool fullScreen) {
    if (fullScreen)
        Post(m_Callbacks.opened);
    return true;
}

void FlurryAdsInterface::DidDismissAd(const std::string&, bool fullScreen) {
    // A dismissed banner neither fetches another ad nor reports closed.
    if (!fullScreen)
        return;
    FetchAd();
    Post(m_Callbacks.closed);
}

void FlurryAdsInterface::VideoDidFinish(const std::string&) {
    Post(m_Callbacks.reward);
}

FlurryAdsBridge::FlurryAdsBridge(Platform::AdKits::FlurryKit& kit, Platform::MainRunLoop& mainLoop)
    : m_Kit(kit), m_MainLoop(mainLoop) {}

FlurryAdsBridge::~FlurryAdsBridge() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The kit lets go of the delegate here, before the member's destruction frees it.
    if (m_Interface)
        m_Kit.SetAdDelegate(nullptr);
}

void FlurryAdsBridge::SetCallbacks(Vorn::FlurryAds::AdCallback opened,
                                   Vorn::FlurryAds::AdCallback closed,
                                   Vorn::FlurryAds::AdCallback reward) {
    m_Callbacks.opened = opened;
    m_Callbacks.closed = closed;
    m_Callbacks.reward = reward;
}

// A repeated call starts the session and fetches again, but keeps the first delegate and its ad
// space name.
void FlurryAdsBridge::Initialize(const char* apiKey, const char* adSpaceName) {
    m_Kit.StartSession(Text(apiKey));
    m_Kit.InitializeAds(kRootViewController);
    FlurryAdsInterface* made = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Interface) {
            m_Interface = std::make_unique<FlurryAdsInterface>(m_Kit, m_MainLoop, m_Callbacks,
                                                               Text(adSpaceName));
            m_Kit.SetAdDelegate(m_Interface.get());
        }
        made = m_Interface.get();
    }
    made->FetchAd();
}

// The lock is released on return, so the callers' kit calls run without it, including those that
// lead back into the delegate.
FlurryAdsInterface* FlurryAdsBridge::Interface() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Interface.get();
}

bool FlurryAdsBridge::IsAvailable() {
    const FlurryAdsInterface* made = Interface();
    return made && m_Kit.IsAdReady(made->adSpaceName());
}

bool FlurryAdsBridge::SetUserID(const char* userId) {
    m_Kit.SetUserCookies({{"user_id", Text(userId)}});
    return true;
}

void FlurryAdsBridge::Show() {
    const FlurryAdsInterface* made = Interface();
    if (!made || !m_Kit.IsAdReady(made->adSpaceName()))
        return;
    m_Kit.DisplayAd(made->adSpaceName(), kRootView, kRootViewController);
}

void FlurryAdsBridge::FetchAd() {
    if (FlurryAdsInterface* made = Interface())
        made->FetchAd();
}

} // namespace Tarnwick::Plugins
