#include "Classes/AdBridges.h"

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
}

void UninstallAdBridges() {
    Vorn::FlurryAds::FlurryAdsNativeSlot().Reset();
    g_FlurryAds.reset();
    Vorn::MoPub::MoPubBindingSlot().Reset();
    g_MoPub.reset();
    Vorn::PlayHaven::PlayHavenSdkSlot().Reset();
    g_PlayHaven.reset();
}
