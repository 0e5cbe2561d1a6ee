// What the start-up screen needs of the game services' start-up service, declared here in its
// own namespace until the start-up service lands and takes it over: the status record it shares
// with the screens, of which the screen reads and sets whether the logos have been shown in this
// run. The service registers the one record in the container.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

struct StartupService {
#define VORN_STARTUPSTATUS_FIELDS(F) F(bool, introShown, ferrox::kFieldPublic)

    class Status final : public System::Object {
        FERROX_CLASS(Status, System::Object)
    public:
        VORN_STARTUPSTATUS_FIELDS(FERROX_DECLARE_FIELD)
        Status() = default;
    };
};

// Registers StartupService.Status (under "Vorn.Tarnwick.Services.StartupService").
void RegisterStartupStatusClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
