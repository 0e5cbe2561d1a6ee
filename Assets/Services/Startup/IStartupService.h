// Vorn.Tarnwick.Services.IStartupService: what the container builds at each restart of the client.
// Both variants (online and offline) do all their work from their constructor: the online one
// waits for the intro-shown event and then loads the game step by step, the offline one loads
// it at once. Neither carries out the interface's two operations; they raise a not-implemented
// error.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

class IStartupService {
    FERROX_INTERFACE(IStartupService)
public:
    virtual ~IStartupService() = default;
    virtual void StartupGame() = 0;
    virtual void RestartGame() = 0;
};

// Registers IStartupService and its two variants (under "Vorn.Tarnwick.Services"). The progress
// record has its own registration, RegisterStartupStatusClasses, which the start-up screen's
// registration calls.
void RegisterStartupServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
