#include "Classes/AdBridges.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/SendMessageQueue.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/NativeMessage/NativeMessage.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"

#include "Attribution/AttributionBridges.h"
#include "HelpShift/HelpShiftBridge.h"
#include "Host/NotificationCenter.h"

#include "AdKits/FlurryKit.h"
#include "AdKits/MoPubKit.h"
#include "FlurryAds/FlurryAdsInterface.h"
#include "Host/MainRunLoop.h"
#include "MoPub/MoPubBridge.h"
#include "OffersKit/OffersKit.h"
#include "PlayHaven/PlayHavenBridge.h"

#include <memory>

namespace {

std::unique_ptr<Tarnwick::Plugins::FlurryAdsBridge> g_FlurryAds;
std::unique_ptr<Tarnwick::Plugins::MoPubBridge> g_MoPub;
std::unique_ptr<Tarnwick::Plugins::PlayHavenBridge> g_PlayHaven;

// The attribution SDKs' stand-ins and their native halves.
struct Attribution {
    Tarnwick::Platform::Attribution::AdXTracker adxTracker;
    Tarnwick::Platform::Attribution::NanigansTracker nanigansTracker;
    Tarnwick::Platform::Attribution::AdjustKit adjustKit;
    // The application's bundle identifier, from the app-info file.
    Tarnwick::Plugins::AdXVornDelegate adxDelegate{adxTracker,
                                                   Vorn::OndraBuildSystem::BuildInfo::bundleId(),
                                                   Tarnwick::Platform::DefaultNotificationCenter(),
                                                   kApplicationWillEnterForegroundNotification};
    Tarnwick::Plugins::AdXBridge adx{adxDelegate};
    Tarnwick::Plugins::NanigansBridge nanigans{nanigansTracker};
    Tarnwick::Plugins::AdjustBridge adjust{adjustKit};
};
std::unique_ptr<Attribution> g_Attribution;

// The support desk's stand-in sends its messages through the send-message queue.
struct SupportDesk {
    Tarnwick::Platform::SupportDesk::SupportDeskKit kit{&OndraSendMessage};
    Tarnwick::Plugins::HelpShiftBridge bridge{kit};
};
std::unique_ptr<SupportDesk> g_SupportDesk;

} // namespace

void InstallAdBridges() {
    if (g_FlurryAds)
        return;
    g_FlurryAds = std::make_unique<Tarnwick::Plugins::FlurryAdsBridge>(
        Tarnwick::Platform::AdKits::GetFlurryKit(), Tarnwick::Platform::GetMainRunLoop());
    Vorn::FlurryAds::FlurryAdsNativeSlot().Install(g_FlurryAds.get());
    g_MoPub = std::make_unique<Tarnwick::Plugins::MoPubBridge>(
        Tarnwick::Platform::AdKits::GetMoPubKit(), Tarnwick::Platform::GetMainRunLoop());
    Vorn::MoPub::MoPubBindingSlot().Install(g_MoPub.get());
    g_PlayHaven = std::make_unique<Tarnwick::Plugins::PlayHavenBridge>(
        Tarnwick::Platform::Offers::GetOffersKit());
    Vorn::PlayHaven::PlayHavenSdkSlot().Install(g_PlayHaven.get());
    g_Attribution = std::make_unique<Attribution>();
    Vorn::AdX::AdXNativeSlot().Install(&g_Attribution->adx);
    Vorn::NanigansNativeSlot().Install(&g_Attribution->nanigans);
    Vorn::AdjustSdkSlot().Install(&g_Attribution->adjust);
    g_SupportDesk = std::make_unique<SupportDesk>();
    Vorn::HelpShiftSdkSlot().Install(&g_SupportDesk->bridge);
    // The offers facade's alerts are the native alerts' (no answer is awaited).
    Vorn::PlayHavenInterface::alertPresenter = [](const std::string& title,
                                                  const std::string& message,
                                                  const std::vector<std::string>& buttons) {
        Vorn::NativeMessage::ShowAlert(title, message, nullptr, buttons);
    };
}

void UninstallAdBridges() {
    Vorn::FlurryAds::FlurryAdsNativeSlot().Reset();
    g_FlurryAds.reset();
    Vorn::MoPub::MoPubBindingSlot().Reset();
    g_MoPub.reset();
    Vorn::PlayHaven::PlayHavenSdkSlot().Reset();
    g_PlayHaven.reset();
    Vorn::AdX::AdXNativeSlot().Reset();
    Vorn::NanigansNativeSlot().Reset();
    Vorn::AdjustSdkSlot().Reset();
    g_Attribution.reset();
    Vorn::HelpShiftSdkSlot().Reset();
    g_SupportDesk.reset();
    Vorn::PlayHavenInterface::alertPresenter = nullptr;
}
