// The attribute-point feature's registration: the row factories of the player profile and the
// in-game dialog (stat rows, statistics) and the stat effects dispatchers.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// The registration class the composition root runs (a default registrator; the name is the
// feature's own, with its double r).
class APDistrributionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(APDistrributionRegistration, System::Object)
public:
    APDistrributionRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAPDistributionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
