// Vorn.ClientKit.DLC.DLCRegistration: fills the container with the whole content layer — the
// transport, e-tagged files, bundles and their repositories, packs, the asset map, providers and
// downloaders — plus the two download operations of the start-up's downloading dialog and a few
// named settings. Nothing here builds anything: every object is made on its first resolution,
// in the scope its registration gives. A registration class: the composition root finds it by
// its attribute and runs it once at start. Main thread only.
#pragma once

#include "AssetBundlePacks/PackHandler.h"
#include "Foundation/DI/Interfaces.h"

#include <map>
#include <memory>
#include <string>

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::DLC {

// Names of the settings and operations this registration adds or reads.
inline constexpr const char* kBundlesOnlineDir = "BundlesOnlineDir";
inline constexpr const char* kABTestingResolution = "ABTestingResoulution";
inline constexpr const char* kBundlesPathEntry = "bundlesPath";
inline constexpr const char* kLocalRepositoryPath = "localRepositoryPath";
inline constexpr const char* kBundlesPathInStreamingAssets = "bundlesPathInStreamingAssets";
inline constexpr const char* kInitialDownloading = "InitialDownloading";
inline constexpr const char* kInitialBackgroundDownloading = "InitialBackgroundDownloading";
inline constexpr const char* kTestAM = "TestAM";
inline constexpr const char* kRealPackLoader = "Real";
inline constexpr const char* kSimulationPackLoader = "Simulation";
inline constexpr const char* kGatePackSet = "dlc_gate_fue";
inline constexpr const char* kBackgroundPackSet = "dlc_background_fue";

class DLCRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(DLCRegistration, System::Object)
public:
    DLCRegistration() = default;
    // Replaces the pack-handler map by an empty one, then registers.
    void Register(DI::Container* container) override;
    // One handler per pack file name and online folder (the key is the two joined without a
    // separator), made on first ask and kept.
    static std::shared_ptr<AssetBundlePacks::PackHandler>
    GetPackHandler(const std::string& packFileName, const std::string& onlineDir,
                   const std::shared_ptr<AssetBundles::IBundleRepository>& bundleRepository,
                   const std::shared_ptr<AssetBundlePacks::BundleFacts>& facts = nullptr);
    static std::size_t PackHandlerCount() { return PackHandlers().size(); }

private:
    static std::map<std::string, std::shared_ptr<AssetBundlePacks::PackHandler>>& PackHandlers();
};

// The registration class, the service keys, the downloading operation and the tick relay.
void RegisterDLCRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::DLC
