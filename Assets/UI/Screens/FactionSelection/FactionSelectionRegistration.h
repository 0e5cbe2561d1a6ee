// Vorn.Tarnwick.UIIoC.Game.FactionSelection.FactionSelectionRegistration: the faction
// selection's state factory for "UINavigation", its card view-model maker and its card view
// maker. Choosing a card enters the game; when the tutorial's step overrides the faction
// selection with the region map, that map opens over the game.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/FactionSelection/FactionSelectionTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

// The registration class the composition root runs (a default registrator). It runs after the
// shell's, so its state factory replaces the navigation's empty stand-in.
class FactionSelectionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(FactionSelectionRegistration, System::Object)
public:
    using ItemViewModelFactory = FactionSelection::ItemViewModelFactory;
    FactionSelectionRegistration() = default;
    // FactionSelectionUIStateFactory, ItemViewModelFactory, FactionViewFactory.
    void Register(DI::Container* container) override;
    // What a chosen card does after its order: ShowGameCommand, then the region map of the
    // tutorial step's override (UI_OverrideScreen from FactionSelection to RegionMap) when the
    // step has one.
    static void ContinueToGame(DI::Container* container);
};

// Every class of the faction selection: view models, views, delegates and the registration.
void RegisterFactionSelectionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
