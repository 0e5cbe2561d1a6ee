// The war schedule's registration: ShowScheduleDialog and ExitScheduleDialog (each dispatches its
// event to "UINavigation") and the row view-model factory.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

VORN_NAVIGATION_EVENT(EvtShowScheduleDialog)
VORN_NAVIGATION_EVENT(EvtExitScheduleDialog)

class ScheduleDialogRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ScheduleDialogRegistration, System::Object)
public:
    ScheduleDialogRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterScheduleRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
