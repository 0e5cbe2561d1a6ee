// The assembly details' registration: the dialog's state factory (the dialog over a new view
// model per opening, beside a machine that shows the craft notification when crafting starts or
// a speed-up finishes it), the factories of its component rows and the three delegates that
// show and close the notifications through "UINavigation".
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViews.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

using CraftEventType = ::Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::EventType;

// Opens the assembly details of `item`; `onClosed` runs after its close button closed it.
#define VORN_EVTSTARTCRAFTDETAILS_FIELDS(F)                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, item, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<System::Action<>>, onClosed, ferrox::kFieldPublic)
class EvtStartCraftDetails final : public System::Object {
    FERROX_CLASS(EvtStartCraftDetails, System::Object)
public:
    VORN_EVTSTARTCRAFTDETAILS_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartCraftDetails() = default;
};

#define VORN_EVTCRAFTNOTICE_FIELDS(F)                                                              \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, gearRef, ferrox::kFieldPublic)                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::CraftEventType, eventType,            \
      ferrox::kFieldPublic)
#define VORN_CRAFT_NOTICE_EVENT(Name_)                                                             \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        VORN_EVTCRAFTNOTICE_FIELDS(FERROX_DECLARE_FIELD)                                           \
        Name_() = default;                                                                         \
    };
// Shows the notification that crafting of `gearRef` started, or finished.
VORN_CRAFT_NOTICE_EVENT(EvtShowCraftStartedNotification)
VORN_CRAFT_NOTICE_EVENT(EvtShowCraftFinishedNotification)
#undef VORN_CRAFT_NOTICE_EVENT

// Closes the started notification.
class EvtExitFromCraftNotification final : public System::Object {
    FERROX_CLASS(EvtExitFromCraftNotification, System::Object)
public:
    EvtExitFromCraftNotification() = default;
};

VORN_SHELL_DELEGATE(ShowCraftStartedNotification, void, ItemRefRef)
VORN_SHELL_DELEGATE(ShowCraftFinishedNotification, void, ItemRefRef)
VORN_SHELL_DELEGATE(ExitFromCraftNotification, void)

// One opening of the dialog: the container and the close action the factory was given.
#define VORN_ASSEMBLYDETAILSCONTEXT_FIELDS(F)                                                      \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)
class AssemblyDetailsDialogContext final : public System::Object {
    FERROX_CLASS(AssemblyDetailsDialogContext, System::Object)
public:
    VORN_ASSEMBLYDETAILSCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AssemblyDetailsDialogContext() = default;
    // The dialog's view model for the start event's recipe.
    ferrox::Ref<IAssemblyDetailsViewModel> Make(ferrox::Ref<EvtStartCraftDetails> e);
};

// The registration class the composition root runs (a default registrator).
class AssemblyDetailsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AssemblyDetailsRegistration, System::Object)
public:
    // The events and delegates under the registration's own names.
    using EvtShowCraftStartedNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::EvtShowCraftStartedNotification;
    using EvtShowCraftFinishedNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::EvtShowCraftFinishedNotification;
    using ShowCraftStartedNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::ShowCraftStartedNotification;
    using ShowCraftFinishedNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::ShowCraftFinishedNotification;
    using ExitFromCraftNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::ExitFromCraftNotification;
    AssemblyDetailsRegistration() = default;
    void Register(DI::Container* container) override;
    // The dialog's state around the close action (what AssemblyDetailsUIStateFactory builds).
    static ferrox::Ref<System::Object> BuildState(DI::Container* c,
                                                  ferrox::Ref<System::Action<>> onClose);
};

void RegisterAssemblyDetailsRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
