// Vorn.Tarnwick.UIIoC.Game.Factions.FactionsRegistration: the factions screen's state
// "FactionsUIState" (the titled screen beside a small machine of its two dialogs: idle,
// assistance granted, rewards list), the delegates that open and close the dialogs through
// "UINavigation", the carousel's item factories and the named assistance prefab instance.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Factions/FactionsTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

// The registration class the composition root runs (a default registrator). It runs after the
// shell's, so its "FactionsUIState" replaces the navigation's empty stand-in.
class FactionsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(FactionsRegistration, System::Object)
public:
    FactionsRegistration() = default;
    void Register(DI::Container* container) override;
    // The screen's state: a MultiState of the titled screen and the dialogs' machine.
    static ferrox::Ref<System::Object> BuildFactionsState(DI::Container* c);
    // The dialogs' machine alone (idle, assistance granted, rewards list).
    static ferrox::Ref<System::Object> BuildDialogsMachine(DI::Container* c);
};

// Every class of the factions screen: view models, views, dialogs, events, delegates and the
// registration.
void RegisterFactionsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
