// The craft laboratory's registration: the laboratory's state factory (the titled screen over a
// new view model per visit, beside a machine that opens the assembly details of a tapped
// recipe), the factories of its cards' view models and views, and the two delegates that open
// and close the assembly details through "UINavigation".
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Craft/CraftLaboratoryViews.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

// Closes the assembly details.
class EvtExitFromAssemblyDetail final : public System::Object {
    FERROX_CLASS(EvtExitFromAssemblyDetail, System::Object)
public:
    EvtExitFromAssemblyDetail() = default;
};

// Opens the assembly details of a recipe; the action runs after the dialog closed.
VORN_SHELL_DELEGATE(ShowAssemblyDetails, void, ItemRefRef, ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(ExitFromAssemblyDetail, void)

// The registration class the composition root runs (a default registrator).
class CraftLaboratoryRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(CraftLaboratoryRegistration, System::Object)
public:
    // The event and delegates under the registration's own names.
    using EvtExitFromAssemblyDetail =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::EvtExitFromAssemblyDetail;
    using ShowAssemblyDetails = ::Vorn::Tarnwick::UIIoC::Game::Craft::ShowAssemblyDetails;
    using ExitFromAssemblyDetail = ::Vorn::Tarnwick::UIIoC::Game::Craft::ExitFromAssemblyDetail;
    CraftLaboratoryRegistration() = default;
    void Register(DI::Container* container) override;
    // The laboratory's state (what CraftLaboratoryViewUIStateFactory builds).
    static ferrox::Ref<System::Object> BuildState(DI::Container* c);
};

// Every class of the laboratory, the assembly details and their registrations; put after the
// shell's registration classes.
void RegisterCraftLaboratoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
