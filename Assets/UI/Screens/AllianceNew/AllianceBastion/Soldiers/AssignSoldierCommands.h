// The soldier assignment dialog's events and the two commands that open and close it: the
// structure deployment screen's slots open it for a place of a structure (with the soldier now
// there, or none); the dialog itself is not built yet.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

#define VORN_EVTASSIGNSOLDIER_FIELDS(F)                                                            \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, targetStructureId, ferrox::kFieldPublic)
class EvtAssignSoldier final : public System::Object {
    FERROX_CLASS(EvtAssignSoldier, System::Object)
public:
    VORN_EVTASSIGNSOLDIER_FIELDS(FERROX_DECLARE_FIELD)
    EvtAssignSoldier() = default;
};
VORN_NAVIGATION_EVENT(EvtExitFromAssignSoldier)

// AssignSoldier and ExitFromAssignSoldier, each dispatching its event to "UINavigation".
class AssignSoldierRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AssignSoldierRegistration, System::Object)
public:
    AssignSoldierRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAssignSoldierCommandClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
