/*
 * Builds the analytics, geolocation and Kontagent objects as process-wide singletons and lends
 * them to the script side through service slots. The preference store comes first, because both
 * analytics clients are handed a raw pointer to it, and each object exists before its slot is
 * filled. Uninstalling runs the other way: the slots are emptied, the objects go, and the store is
 * saved and freed last.
 */
#include "Classes/AnalyticsBridges.h"

#include "Classes/DeviceFacts.h"

#include "CloudStream/CloudStream.h"
#include "Core/Files/ApplicationFolders.h"
#include "Geolocation/VornGeolocation.h"
#include "Kontagent/KontagentBridge.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/Kontagent/KontagentNative.h"
#include "Preferences/TypedFileStore.h"
#include "VornAnalytic/VornAnalytic.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Declared before its borrowers, so that static destruction, which runs in reverse order, also
// frees it after them.
std::unique_ptr<Tarnwick::Platform::TypedFileStore> g_UserDefaults;
std::unique_ptr<Tarnwick::Plugins::VornAnalytic> g_Analytic;
std::unique_ptr<Tarnwick::Plugins::VornAnalyticNativeKit> g_AnalyticKit;
std::unique_ptr<Tarnwick::Plugins::VornGeolocationKit> g_Geolocation;
std::unique_ptr<Tarnwick::Plugins::KontagentBridge> g_Kontagent;

// The second analytics service's session start reads the bundle version of the build information.
class BuildInfoBundleVersion final : public Vorn::Kontagent::BundleVersionSource {
public:
    std::string BundleVersion() override {
        return Vorn::OndraBuildSystem::BuildInfo::bundleVersion();
    }
};
BuildInfoBundleVersion g_BundleVersion;

// Returns a copy, so the text a client receives does not depend on the storage behind
// GetVendorIdentifier.
std::string VendorIdentifierText() {
    return GetVendorIdentifier();
}

} // namespace

void InstallAnalyticsBridges() {
    // With no folder, or when g_Analytic shows an earlier install, nothing changes; a second call
    // therefore cannot replace objects the slots still point to.
    const std::string folder = GetPersistentDataPath();
    if (folder.empty() || g_Analytic)
        return; // nowhere to keep records: the script sides answer as their null twins
    const char* collector = std::getenv("TARNWICK_ANALYTICS_COLLECTOR");
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the empty text.
    Tarnwick::Platform::Cloud::SetCloudKitSettings(
        {folder + "/CloudStream", collector ? std::string(collector) : std::string()});
    g_UserDefaults =
        std::make_unique<Tarnwick::Platform::TypedFileStore>(folder + "/Preferences/defaults.db");

    Tarnwick::Plugins::VornAnalyticEnvironment analytic;
    analytic.userDefaults = g_UserDefaults.get();
    analytic.vendorIdentifier = &VendorIdentifierText;
    analytic.shortVersion = Vorn::OndraBuildSystem::BuildInfo::bundleShortVersionString();
    analytic.buildVersion = Vorn::OndraBuildSystem::BuildInfo::bundleVersion();
    g_Analytic = std::make_unique<Tarnwick::Plugins::VornAnalytic>(analytic);
    g_AnalyticKit = std::make_unique<Tarnwick::Plugins::VornAnalyticNativeKit>(*g_Analytic);
    Vorn::VornAnalytic::VornAnalyticNativeSlot().Install(g_AnalyticKit.get());

    g_Geolocation = std::make_unique<Tarnwick::Plugins::VornGeolocationKit>();
    Vorn::Geolocation::GeolocationNativeSlot().Install(g_Geolocation.get());

    Tarnwick::Plugins::KontagentEnvironment kontagent;
    kontagent.userDefaults = g_UserDefaults.get();
    kontagent.vendorIdentifier = &VendorIdentifierText;
    g_Kontagent = std::make_unique<Tarnwick::Plugins::KontagentBridge>(kontagent);
    Vorn::Kontagent::KontagentNativeSlot().Install(g_Kontagent.get());
    Vorn::Kontagent::BundleVersionSourceSlot().Install(&g_BundleVersion);
}

void UninstallAnalyticsBridges() {
    // The slots are emptied before the objects they point to are destroyed, so no script call can
    // reach a freed one.
    Vorn::VornAnalytic::VornAnalyticNativeSlot().Reset();
    Vorn::Geolocation::GeolocationNativeSlot().Reset();
    Vorn::Kontagent::KontagentNativeSlot().Reset();
    Vorn::Kontagent::BundleVersionSourceSlot().Reset();
    g_Kontagent.reset();
    g_Geolocation.reset();
    // The kit was built on a reference to *g_Analytic, so it goes first.
    g_AnalyticKit.reset();
    g_Analytic.reset();
    // The store is null when the install returned early.
    if (g_UserDefaults)
        g_UserDefaults->Save();
    g_UserDefaults.reset();
}
