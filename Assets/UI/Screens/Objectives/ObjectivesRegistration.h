// The objectives screen's registration: "ObjectivesUIState" (the titled screen on
// EvtShowObjectives beside a machine that shows the completion popup), the screen's view
// model and appearance, and the popup's state, view model and appearance factories with its
// "ObjectiveCompleteView" object.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

// The screen's registration class (a default registrator); it also registers the popup's
// factories, whose delegate namespace ObjectiveCompleteRegistration a class cannot share.
class BankRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BankRegistration, System::Object)
public:
    BankRegistration() = default;
    void Register(DI::Container* container) override;
    // "ObjectivesUIState": the titled screen and the popup's machine.
    static ferrox::Ref<System::Object> BuildState(DI::Container* c);
};

void RegisterObjectivesRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
