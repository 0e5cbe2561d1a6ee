// The mission screen's registration: the screen's state (a new view model and view per
// EvtShowPve, beside a machine that opens the loyalty-gained, gear requirement and heal-leader
// dialogs and returns to idle when they close), the view model's and the appearance's
// factories, the "PveView" object (a new "PveDialog"), the requirement rows' view models and
// views and the mission-complete card's view model and view.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// The registration class the composition root runs (a default registrator). Its name is not
// the delegates' namespace PveRegistration, which a class cannot share.
class PveMissionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PveMissionRegistration, System::Object)
public:
    PveMissionRegistration() = default;
    void Register(DI::Container* container) override;
    // What PveMissionUIStateFactory builds: the screen and its dialogs' machine.
    static ferrox::Ref<System::Object> BuildState(DI::Container* c, CloseAction close);
};

void RegisterPveMissionRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
