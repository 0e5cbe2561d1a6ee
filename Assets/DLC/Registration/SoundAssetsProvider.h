// The sound manager's resource loader in the running game: sounds and the manager's
// configuration come from the built-in resources only, never from packs.
#pragma once

#include "DLC/Providers/AssetsProviders.h"
#include "SoundManager/SoundManagerConfiguration.h"

#include <memory>

namespace Vorn::ClientKit::DLC {

class SoundAssetsProvider final : public ::Vorn::SoundManager::IResourceLoader {
public:
    explicit SoundAssetsProvider(std::shared_ptr<IResourcesProvider> provider)
        : _provider(std::move(provider)) {}
    // The provider's object of the engine's base type, in the sound manager's form (a clip
    // wrapped, the configuration read); nothing when the provider finds nothing.
    std::any Load(const std::string& path) override;

private:
    std::shared_ptr<IResourcesProvider> _provider;
};

} // namespace Vorn::ClientKit::DLC
