// Vorn.Tarnwick.Registry.PlayOperationsRegistration: the default registration of the play
// operations. It registers IPlayOrders (a new PlayOrders from the container's IOperationsQueue,
// IFactoryFactory, OrderExecutor, IPlayInfo, PlayRules, ISerializer, ITimer, the bool
// "useOfflineEmulation", GameEvents and IPlayerPrefsWrapper), the e-tagged file load's factory
// (Content::LoadETaggedFileRegistration), ISystemOperations and IWorldRequests
// (RegisterSystemOperations), each scoped to the container hierarchy.
#pragma once

#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

class PlayOperationsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PlayOperationsRegistration, System::Object)
public:
    PlayOperationsRegistration() = default;
    void Register(DI::Container* container) override;
};

// The order facade's registration (what PlayOperationsRegistration::Register does for it).
void RegisterPlayOrdersServices(DI::Container* container);

void RegisterPlayOperationsRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
