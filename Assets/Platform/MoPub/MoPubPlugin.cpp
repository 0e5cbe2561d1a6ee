/*
 * Carries the ad SDK's messages from native code to script-side handlers. Binding() hands
 * MoPubManager's static entry functions to the installed binding; each entry goes through
 * EnterFromNative, which raises the matching static event with the thread attached and exceptions
 * caught. Handlers are kept in a plain list without a lock, so adding, removing and raising belong
 * on one thread.
 */
#include "Platform/MoPub/MoPubPlugin.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <exception>

namespace Vorn::MoPub {
namespace {

class ManagerLogger : public Diagnostics::LoggerSingleton<ManagerLogger> {
public:
    static constexpr std::string_view kClassName = "MoPubManager";
    ManagerLogger() { SetLoggerName("Package.MoPub.Manager"); }
};

// The rule for native callbacks: attach a foreign thread for the call, catch what a handler
// raises (the native caller cannot handle it), detach what was attached.
void EnterFromNative(const char* what, InterstitialEvent& event, const char* adUnitId) {
    // Stays null when the thread was already known to the runtime, so that only an attachment made
    // here is undone at the end.
    ferrox::ThreadRecord* attached = nullptr;
    if (!ferrox::CurrentThread())
        attached = ferrox::AttachCurrentThread();
    try {
        // A null id reaches the handlers as an empty string; building a std::string from null
        // would be undefined.
        event.Raise(adUnitId ? std::string(adUnitId) : std::string());
    } catch (const ferrox::ScriptException& e) {
        ManagerLogger::Instance()->Error("{0} failed: {1}", std::string(what),
                                         ferrox::ToUtf8(e.Get()->ToString().Get()));
    } catch (const std::exception& e) {
        ManagerLogger::Instance()->Error("{0} failed: {1}", std::string(what),
                                         std::string(e.what()));
    }
    if (attached)
        ferrox::DetachThread(attached);
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(MoPubBindingSlot, MoPubBinding, NullMoPubBinding)

MoPubBinding& Binding() {
    // Handed over on every use: the installed binding may have been replaced by another at the
    // same address, and setting them again costs nothing.
    MoPubBinding& binding = MoPubBindingSlot().Get();
    // Also needed without a kit: the null binding keeps the failure entry and calls it from
    // requestInterstitialAd, which is how a request fails at once.
    binding.SetCallbacks(&MoPubManager::interstitialDidLoadAd,
                         &MoPubManager::interstitialDidFailToLoadAd,
                         &MoPubManager::interstitialDidDismiss);
    binding.SetBannerCallbacks(&MoPubManager::adViewDidLoadAd, &MoPubManager::adViewDidFailToLoadAd,
                               &MoPubManager::interstitialDidExpire);
    return binding;
}

std::uint64_t InterstitialEvent::Add(Handler handler) {
    // Ids count up from 1 and are not reused, so callers can keep 0 for not subscribed and an old
    // id can't hit a newer handler.
    const std::uint64_t id = m_Next++;
    m_Handlers.emplace_back(id, std::move(handler));
    return id;
}

void InterstitialEvent::Remove(std::uint64_t id) {
    // An unknown or already removed id matches nothing and is ignored.
    std::erase_if(m_Handlers, [id](const auto& entry) { return entry.first == id; });
}

void InterstitialEvent::Raise(const std::string& adUnitId) {
    // A copy, because handlers may add or remove entries while they run, which would invalidate
    // iterators and destroy a closure in mid-call. A handler added during the raise is first
    // called by the next one.
    const auto handlers = m_Handlers;
    for (const auto& entry : handlers) {
        const std::uint64_t id = entry.first;
        // Looks the id up in the live list. With handlers 1, 2 and 3, if 1 removes 2, the copy
        // still holds 2 but this test skips it, and 3 runs as usual.
        const bool still = std::any_of(m_Handlers.begin(), m_Handlers.end(),
                                       [id](const auto& other) { return other.first == id; });
        if (still)
            entry.second(adUnitId);
    }
}

FERROX_DESCRIBE(MoPubManager) {}

void MoPubManager::interstitialDidLoadAd(const char* adUnitId) {
    EnterFromNative("interstitialDidLoadAd", interstitialDidLoadAdEvent, adUnitId);
}
void MoPubManager::interstitialDidFailToLoadAd(const char* adUnitId) {
    EnterFromNative("interstitialDidFailToLoadAd", interstitialDidFailToLoadAdEvent, adUnitId);
}
void MoPubManager::interstitialDidDismiss(const char* adUnitId) {
    EnterFromNative("interstitialDidDismiss", interstitialDidDismissEvent, adUnitId);
}

void MoPubManager::adViewDidLoadAd(const char* adUnitId) {
    EnterFromNative("adViewDidLoadAd", adViewDidLoadAdEvent, adUnitId);
}
void MoPubManager::adViewDidFailToLoadAd(const char* adUnitId) {
    EnterFromNative("adViewDidFailToLoadAd", adViewDidFailToLoadAdEvent, adUnitId);
}
void MoPubManager::interstitialDidExpire(const char* adUnitId) {
    EnterFromNative("interstitialDidExpire", interstitialDidExpireEvent, adUnitId);
}

} // namespace Vorn::MoPub
