// Vorn.Tarnwick.Registry.UIShellRegistration: the shell's default registration, run by the
// process-wide container at its first use. It registers the dialog appearances and the two
// shared slots, the confirmation, message, fatal-error, network-error and not-enough-resources
// dialogs with their commands, the spend-gold commands, "UINavigation" with its commands over
// empty states for the screens not built yet (VORN_STOOD_IN_SCREEN_STATES and
// VORN_STOOD_IN_STATE_FACTORIES; built screens register their own) and the tutorial overlays'
// view models. The scene
// layout's registration (Layout/UILayoutRegistration.h) is registered with it and runs after it.
#pragma once

#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

class UIShellRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(UIShellRegistration, System::Object)
public:
    UIShellRegistration() = default;
    void Register(DI::Container* container) override;
};

// Needs the container's classes (Vorn.DI) in the image before it.
void RegisterUIShellRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
