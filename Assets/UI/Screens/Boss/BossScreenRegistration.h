// The boss screens' registration: the shared lobby "BossLobby", the one live boss channel, the
// digest factory, the fight's view-model factory with its entry factories, and the show and
// exit commands of the boss dialogs (each dispatches its event on "UINavigation"). Every
// action resolves what it needs from the container when it runs.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace BossScreenRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace BossScreenRegistrationSteps

// The registration class the composition root runs (a default registrator).
class BossScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BossScreenRegistration, System::Object)
public:
    BossScreenRegistration() = default;
    void Register(DI::Container* container) override;
};

// Every class of the boss screens and the registration class.
void RegisterBossScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
