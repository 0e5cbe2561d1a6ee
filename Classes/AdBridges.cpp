#include "Classes/AdBridges.h"

#include "AdKits/FlurryKit.h"
#include "FlurryAds/FlurryAdsInterface.h"
#include "Host/MainRunLoop.h"

#include <memory>

namespace {

std::unique_ptr<Tarnwick::Plugins::FlurryAdsBridge> g_FlurryAds;

} // namespace

void InstallAdBridges() {
    if (g_FlurryAds)
        return;
    g_FlurryAds = std::make_unique<Tarnwick::Plugins::FlurryAdsBridge>(
        Tarnwick::Platform::AdKits::GetFlurryKit(), Tarnwick::Platform::GetMainRunLoop());
    Vorn::FlurryAds::FlurryAdsNativeSlot().Install(g_FlurryAds.get());
}

void UninstallAdBridges() {
    Vorn::FlurryAds::FlurryAdsNativeSlot().Reset();
    g_FlurryAds.reset();
}
