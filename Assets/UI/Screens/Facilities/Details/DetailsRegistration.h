// Vorn.Tarnwick.UIIoC.Game.Facilities.Details.DetailsRegistration: the facility details
// dialog's state factory (the dialog started by EvtShowFacilityDetails, with an inner machine
// that shows the upgrade notification over it) and the show and hide delegates of that
// notification.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

// Opens the details dialog on a facility.
#define VORN_EVTSHOWFACILITYDETAILS_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityRefRef, facility, ferrox::kFieldPublic)
class EvtShowFacilityDetails final : public System::Object {
    FERROX_CLASS(EvtShowFacilityDetails, System::Object)
public:
    VORN_EVTSHOWFACILITYDETAILS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowFacilityDetails();
    ~EvtShowFacilityDetails() override;
};

class DetailsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(DetailsRegistration, System::Object)
public:
    DetailsRegistration() = default;
    // ShowUpgradeNotification, HideUpgradeNotification, FacilityDetailsUIStateFactory.
    void Register(DI::Container* container) override;
    // The dialog state and its notification machine, closing through `close`.
    static ferrox::Ref<System::Object> BuildDetailsState(DI::Container* container,
                                                         ferrox::Ref<System::Action<>> close);
};

void RegisterDetailsRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
