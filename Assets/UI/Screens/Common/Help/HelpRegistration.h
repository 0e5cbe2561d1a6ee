// Vorn.Tarnwick.UIIoC.Game.Help.HelpRegistration: registers the help dialog: its state factory
// (the super-dialog layer's help state, replacing the shell's empty one), the view-model
// factories of sections and topics and the view factories that spawn "HelpSection" and
// "HelpTopic".
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Common/Help/HelpViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::Help {

// The registration class the composition root runs (a default registrator).
class HelpRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(HelpRegistration, System::Object)
public:
    HelpRegistration() = default;
    void Register(DI::Container* container) override;
};

// The start link an EvtStartHelp carries: its boxed HelpTextLink (or integer); None without.
HelpTextLink StartLinkOf(const System::Object* topicId);

// Every class of the help dialog: view models, views, delegates and the registration.
void RegisterHelpClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Help
