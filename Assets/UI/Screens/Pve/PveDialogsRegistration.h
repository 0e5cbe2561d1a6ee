// Vorn.Tarnwick.UIIoC.Game.Pve.PveDialogsRegistration: the show and exit actions of the PvE
// dialogs (loyalty gained, heal leader, narrative, gear requirement, secret operation and its
// result), each dispatching a new event built from its arguments to "UINavigation"; the
// per-run marks of secret operations seen unfinished (one instance per container); and the
// factories of the operation's mission items and of the dialogs' view models.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

class PveDialogsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PveDialogsRegistration, System::Object)
public:
    PveDialogsRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterPveDialogsRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
