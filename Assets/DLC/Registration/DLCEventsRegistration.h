// Vorn.Tarnwick.Registry.DLCEventsRegistration: the three analytics record factories the content
// layer reports to (A/B-test resolution, configuration loads, content requests), each made anew
// at every resolution over the container's GameEvents hub. The composition root runs it once at
// start, beside DLCRegistration.
#pragma once

#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

class DLCEventsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(DLCEventsRegistration, System::Object)
public:
    DLCEventsRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterDLCEventsRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
