// The structure upgrade notification's view model: the structure's name and icon and whether
// its upgrade started or finished; closing it (its button, the end of its animation or its
// timers) closes the dialog and runs the opener's continuation once, however many of those
// fire.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Starts the notification: the structure, whether its upgrade started or finished, and what to
// run when the notification closes (may be none).
#define VORN_EVTSHOWSTRUCTUREUPGRADENOTIFICATION_FIELDS(F)                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef, structure,   \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::EventType, eventType,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)
class EvtShowStructureUpgradeNotification final : public System::Object {
    FERROX_CLASS(EvtShowStructureUpgradeNotification, System::Object)
public:
    VORN_EVTSHOWSTRUCTUREUPGRADENOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowStructureUpgradeNotification() = default;
};
VORN_NAVIGATION_EVENT(EvtHideUpgradeNotification)

class IStructureUpgradeNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureUpgradeNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureUpgradeNotificationViewModel() = default;
    virtual Readable<EventType> eventType() = 0;
    virtual Readable<ferrox::StringRef> structureName() = 0;
    virtual Readable<ferrox::StringRef> structureIcon() = 0;
    virtual void Close() = 0;
};

// `_exclusions` the play rules.
#define VORN_STRUCTUREUPGRADENOTIFICATIONVIEWMODEL_FIELDS(F)                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef, _structure,  \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::EventType, _eventType,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(bool, _closed, ferrox::kFieldPrivate)

class StructureUpgradeNotificationViewModel final : public IStructureUpgradeNotificationViewModel {
    FERROX_CLASS(StructureUpgradeNotificationViewModel, IStructureUpgradeNotificationViewModel)
public:
    VORN_STRUCTUREUPGRADENOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeNotificationViewModel() = default;
    static ferrox::Ref<StructureUpgradeNotificationViewModel>
    New(StructureStateRef structure, EventType eventType, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Object> exclusions);
    Readable<EventType> eventType() override;
    Readable<ferrox::StringRef> structureName() override;
    Readable<ferrox::StringRef> structureIcon() override;
    // The first call closes; later ones (the other closers firing) do nothing.
    void Close() override;

    EventType ReadEventType() { return _eventType; }
    ferrox::StringRef ReadStructureName();
    ferrox::StringRef ReadStructureIcon();
};

// The caption key of a notification.
const char* UpgradeNotificationCaptionKey(EventType eventType);

// ShowStructureUpgradeNotification and HideUpgradeNotification, each dispatching its event.
class StructureUpgradeRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(StructureUpgradeRegistration, System::Object)
public:
    StructureUpgradeRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterStructureUpgradeNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
