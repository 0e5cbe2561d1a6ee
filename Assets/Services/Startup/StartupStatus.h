// Vorn.Tarnwick.Services.StartupService.Status: the start-up progress record, one instance in
// the container for the life of the process. It outlives each start-up service that a restart
// builds, so the one-time initialisations it guards run once however often the client restarts;
// the start-up screen reads `initComplete` and reads and sets `introShown`.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

// The record is the start-up service's nested class; it lives in a namespace of its own so that
// the screens can use it without the service's declaration.
namespace Startup {

#define VORN_STARTUPSTATUS_FIELDS(F)                                                               \
    F(bool, inited_pt1, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt2, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt3, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt4, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt5, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt6, ferrox::kFieldPublic)                                                      \
    F(bool, inited_pt7, ferrox::kFieldPublic)                                                      \
    F(bool, initComplete, ferrox::kFieldPublic)                                                    \
    F(bool, introShown, ferrox::kFieldPublic)

// Every flag is false at creation.
//   inited_pt1  the first device check passed: log filter, device check, social sign-in kit
//   inited_pt2  the first client configuration arrived: analytics
//   inited_pt3  the first player state arrived: the advertising kits
//   inited_pt4  the first player state arrived: pushes, game time, attribution kits, inventory
//   inited_pt5  the player's alliance was first answered: the alliance and war digests
//   inited_pt6  the first player state arrived: the admin-push subscription
//   inited_pt7  the first player state arrived: chat rooms and the mailbox chain
//   initComplete set with inited_pt7
//   introShown  set by the start-up screen once its logos and intro have been shown
class Status final : public System::Object {
    FERROX_CLASS(Status, System::Object)
public:
    VORN_STARTUPSTATUS_FIELDS(FERROX_DECLARE_FIELD)
    Status() = default;
};

} // namespace Startup

using StartupStatus = Startup::Status;

// Registers StartupService.Status (under "Vorn.Tarnwick.Services.StartupService").
void RegisterStartupStatusClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
