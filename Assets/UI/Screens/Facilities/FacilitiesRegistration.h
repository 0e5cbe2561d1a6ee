// The facilities screen's registration: the state "FacilitiesUIState" (the titled list screen
// and the machine that opens the facility details over it), the factories of its view models
// and views, and the two navigation delegates that open and close the details.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Facilities/FacilityListViews.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

// The registration's factories (the category view-model factory is the namespace's
// GroupViewModelFactory, which the list view model expects).
VORN_SHELL_DELEGATE(GroupViewFactory, ferrox::Ref<FacilityGroupView>, ferrox::Ref<FacilityItemPool>)
VORN_SHELL_DELEGATE(ItemViewModelFactory, ferrox::Ref<IFacilityItemViewModel>, FacilityRefRef)
VORN_SHELL_DELEGATE(ItemViewFactory, ferrox::Ref<FacilityItemView>)
VORN_SHELL_DELEGATE(ShowFacilityDetails, void, FacilityRefRef)
VORN_SHELL_DELEGATE(ExitFacilityDetails, void)

// Closes the facility details over the list.
class EvtHideFacilityDetails final : public System::Object {
    FERROX_CLASS(EvtHideFacilityDetails, System::Object)
public:
    EvtHideFacilityDetails() = default;
};

// A row's open action: shows that facility's details through ShowFacilityDetails.
#define VORN_FACILITYOPENCONTEXT_FIELDS(F)                                                         \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityRefRef, facility, ferrox::kFieldPublic)
class FacilityOpenContext final : public System::Object {
    FERROX_CLASS(FacilityOpenContext, System::Object)
public:
    VORN_FACILITYOPENCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    FacilityOpenContext() = default;
    void Run();
};

class FacilitiesRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(FacilitiesRegistration, System::Object)
public:
    // The registration's delegates and event under its own names.
    using GroupViewModelFactory = ::Vorn::Tarnwick::UIIoC::Game::Facilities::GroupViewModelFactory;
    using GroupViewFactory = ::Vorn::Tarnwick::UIIoC::Game::Facilities::GroupViewFactory;
    using ItemViewModelFactory = ::Vorn::Tarnwick::UIIoC::Game::Facilities::ItemViewModelFactory;
    using ItemViewFactory = ::Vorn::Tarnwick::UIIoC::Game::Facilities::ItemViewFactory;
    using ShowFacilityDetails = ::Vorn::Tarnwick::UIIoC::Game::Facilities::ShowFacilityDetails;
    using ExitFacilityDetails = ::Vorn::Tarnwick::UIIoC::Game::Facilities::ExitFacilityDetails;
    using EvtHideFacilityDetails =
        ::Vorn::Tarnwick::UIIoC::Game::Facilities::EvtHideFacilityDetails;
    FacilitiesRegistration() = default;
    void Register(DI::Container* container) override;
    // The screen's state (what "FacilitiesUIState" resolves to).
    static ferrox::Ref<System::Object> BuildState(DI::Container* container);
};

void RegisterFacilitiesRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
