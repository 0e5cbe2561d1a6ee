// The gear shop's registration: the screen's state (the main bar's title "IDS_GEAR_STORE", the
// screen over a new view model and a new "GearShopScreenView", and the details machine that opens
// the gear details over the shop), the factories of its view models and views, the two
// navigation delegates, and the gear details' and purchase ribbon's registrations.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Gear/GearShopViews.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

VORN_SHELL_DELEGATE(GearShopViewModelFactory, ferrox::Ref<IGearShopScreenViewModel>)
VORN_SHELL_DELEGATE(GearShopAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IGearShopScreenViewModel>)
VORN_SHELL_DELEGATE(CategoryViewFactory, ferrox::Ref<GearShopCategoryView>, ferrox::Ref<ItemPool>)

// An item's tap: shows the gear's details through the container's ShowGearPurchase.
#define VORN_GEARSHOPTAPCONTEXT_FIELDS(F)                                                          \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, gear, ferrox::kFieldPublic)
class GearShopTapContext final : public System::Object {
    FERROX_CLASS(GearShopTapContext, System::Object)
public:
    VORN_GEARSHOPTAPCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    GearShopTapContext() = default;
    void Run();
};

namespace GearShopScreenRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
// The screen's state (what GearShopScreenUIStateFactory builds).
ferrox::Ref<System::Object> BuildState(DI::Container* c);
} // namespace GearShopScreenRegistrationSteps

// The registration class the composition root runs (a default registrator).
class GearShopScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(GearShopScreenRegistration, System::Object)
public:
    // The nested names of the registration's event and delegates, declared in the namespace as
    // the script image registers them.
    using EvtExitToGearShop = Gear::EvtExitToGearShop;
    using GearShopViewModelFactory = Gear::GearShopViewModelFactory;
    using GearShopAppearanceFactory = Gear::GearShopAppearanceFactory;
    using CategoryViewFactory = Gear::CategoryViewFactory;
    GearShopScreenRegistration() = default;
    void Register(DI::Container* container) override;
};

// Every class of the gear shop, its details and the purchase ribbon; put after the shell's
// registration classes, so that its state factory replaces the shell's empty one.
void RegisterGearShopClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
